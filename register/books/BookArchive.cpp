/*
 * Opens a ZIP archive with libzip and streams its parts to a callback. Both constructors test the
 * first bytes before libzip sees the data, so the commonest wrong files get a precise message.
 * Read inflates a small part on the calling thread; for a larger one a second thread fills a ring
 * of buffers that the caller empties in order. libzip failures are turned into exceptions in one
 * place, Refuse, and its callers release their error objects while the exception passes through.
 */
#include "BookArchive.h"

#include <zip.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BookRefusal.h"
#include "IoError.h"

namespace {

// Inflated bytes handed over at a time: enough to keep a parser busy for
// well under a millisecond, few enough to stay in the caches.
constexpr std::size_t kPieceBytes = std::size_t{128} << 10;
// Bounds the memory of one Read: 4 pieces of 128 KiB, so 512 KiB at most, however large the part
// is.
constexpr std::size_t kPiecesInFlight = 4;

constexpr std::string_view kZipHead = "PK\x03\x04";
constexpr std::string_view kEmptyZipHead = "PK\x05\x06";
constexpr std::string_view kOleHead = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

std::string ZipProblem(zip_error_t* error) {
  return "архив книги повреждён (" + std::string(zip_error_strerror(error)) + ")";
}

// Never returns. Failures of reading or opening become IoError and lack of memory becomes
// bad_alloc; the remaining codes blame the workbook itself and become BookRefusal.
[[noreturn]] void Refuse(zip_error_t* error) {
  const int code = zip_error_code_zip(error);
  if (code == ZIP_ER_READ || code == ZIP_ER_OPEN) {
    const int system = zip_error_code_system(error);
    // EIO stands in when libzip recorded no system error, so the exception does not carry errno 0.
    throw IoError::FromErrno(system != 0 ? system : EIO);
  }
  if (code == ZIP_ER_MEMORY) throw std::bad_alloc();
  if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_WRONGPASSWD)
    throw BookRefusal(
        "книга зашифрована паролем: снимите пароль в табличной программе и сохраните её снова");
  // The file begins as an archive does (Check): its end is what is missing.
  if (code == ZIP_ER_NOZIP)
    throw BookRefusal(
        "архив книги повреждён: в нём нет оглавления, файл, похоже, записан не до конца");
  throw BookRefusal(ZipProblem(error));
}

}  // namespace

BookArchive::BookArchive(const std::filesystem::path& file) {
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IoError::FromErrno(errno != 0 ? errno : ENOENT);
    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    // Only the bytes really read are passed on: a file of 3 bytes gives a view of 3, which matches
    // no signature and is refused.
    Check(std::string_view(head.data(), static_cast<std::size_t>(in.gcount())));
  }
  int code = 0;
  archive_ = zip_open(file.c_str(), ZIP_RDONLY, &code);
  if (!archive_) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Refuse always throws, so the error object has to be released in the handler; code after the
    // call would not run.
    try {
      Refuse(&error);
    } catch (...) {
      zip_error_fini(&error);
      throw;
    }
  }
}

BookArchive::BookArchive(std::string_view bytes) {
  Check(bytes.substr(0, 8));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    // libzip takes over the source only when the open succeeds; after a failure it is still ours
    // to free.
    if (!archive_) zip_source_free(source);
  }
  if (!archive_) {
    try {
      Refuse(&error);
    } catch (...) {
      zip_error_fini(&error);
      throw;
    }
  }
  zip_error_fini(&error);
}

BookArchive::~BookArchive() {
  // Closes the archive without writing anything back.
  if (archive_) zip_discard(archive_);
}

void BookArchive::Check(std::string_view head) {
  // Tested before the ZIP signatures, as such a file would otherwise get the less helpful message
  // below.
  if (head.substr(0, kOleHead.size()) == kOleHead)
    throw BookRefusal(
        "файл не архив ZIP, а составной документ: это книга, зашифрованная паролем, или книга "
        "старого формата .xls; снимите пароль или сохраните её в табличной программе как .xlsx");
  if (head.substr(0, 4) != kZipHead && head.substr(0, 4) != kEmptyZipHead)
    throw BookRefusal("это не книга .xlsx или .ods: файл не архив ZIP");
}

std::int64_t BookArchive::Locate(const std::string& name) const {
  return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

bool BookArchive::Has(const std::string& name) const { return Locate(name) >= 0; }

std::uint64_t BookArchive::Size(const std::string& name) const {
  const std::int64_t index = Locate(name);
  zip_stat_t stat;
  // libzip marks in `valid` which fields it filled, so the size is used only when its bit is set.
  if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE))
    return 0;
  return stat.size;
}

void BookArchive::Read(const std::string& name,
                       const std::function<void(std::string_view)>& take) const {
  const std::int64_t index = Locate(name);
  if (index < 0) throw BookRefusal("в архиве нет части «" + name + "»: это не книга");
  zip_file_t* part = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (!part) Refuse(zip_get_error(archive_));

  // A small part (the relations, the workbook, the styles, the manifest) is
  // inflated here: a thread and a ring of pieces would cost more than it.
  zip_stat_t stat;
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_SIZE) && stat.size < kPieceBytes) {
    // The extra byte keeps the buffer from being empty when the stated size is 0. The stated size
    // is only a starting point: the loop reads on until libzip reports the end.
    std::string piece(static_cast<std::size_t>(stat.size) + 1, '\0');
    try {
      for (;;) {
        const zip_int64_t got = zip_fread(part, piece.data(), piece.size());
        if (got < 0) {
          zip_error_t failure;
          zip_error_init(&failure);
          // The error belongs to the part, so it is copied before the part is closed.
          zip_error_set(&failure, zip_error_code_zip(zip_file_get_error(part)),
                        zip_error_code_system(zip_file_get_error(part)));
          zip_fclose(part);
          // Keeps the outer handler from closing the part a second time when Refuse throws.
          part = nullptr;
          try {
            Refuse(&failure);
          } catch (...) {
            zip_error_fini(&failure);
            throw;
          }
        }
        if (got == 0) break;
        take(std::string_view(piece.data(), static_cast<std::size_t>(got)));
      }
    } catch (...) {
      if (part) zip_fclose(part);
      throw;
    }
    zip_fclose(part);
    return;
  }

  // A ring of pieces: the inflating thread fills them in turn, this one
  // parses them in turn.
  std::vector<std::string> pieces(kPiecesInFlight, std::string(kPieceBytes, '\0'));
  std::vector<std::size_t> sizes(kPiecesInFlight, 0);
  std::mutex mutex;
  std::condition_variable changed;
  // Both counters only grow, and their difference is the number of pieces waiting. With filled 5
  // and used 2, three wait in slots 2, 3 and 0, and the next is inflated into slot 5 % 4 = 1.
  std::size_t filled = 0, used = 0;  // pieces filled and taken so far
  bool ended = false, stop = false;
  zip_error_t failure;
  zip_error_init(&failure);
  bool failed = false;
  std::exception_ptr thrown;

  std::thread inflating([&] {
    try {
      for (;;) {
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stop || filled - used < kPiecesInFlight; });
          if (stop) return;
        }
        std::string& piece = pieces[filled % kPiecesInFlight];
        // Inflates without the lock: the slot is not visible to the parsing side until `filled` is
        // raised.
        const zip_int64_t got = zip_fread(part, piece.data(), piece.size());
        const std::lock_guard<std::mutex> lock(mutex);
        if (got < 0) {
          zip_error_set(&failure, zip_error_code_zip(zip_file_get_error(part)),
                        zip_error_code_system(zip_file_get_error(part)));
          failed = true;
        }
        if (got <= 0) {
          ended = true;
          changed.notify_all();
          return;
        }
        sizes[filled % kPiecesInFlight] = static_cast<std::size_t>(got);
        ++filled;
        changed.notify_all();
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      // An exception leaving a thread would end the program, so it is carried over and rethrown by
      // the caller after the join.
      thrown = std::current_exception();
      ended = true;
      changed.notify_all();
    }
  });
  const auto finish = [&] {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      // Wakes the inflating thread if it waits for a free slot, as it does when `take` threw. The
      // join must come before the close, since that thread reads from the part.
      stop = true;
      changed.notify_all();
    }
    inflating.join();
    zip_fclose(part);
  };
  try {
    for (;;) {
      std::size_t slot = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return used < filled || ended; });
        // Leaves only when every filled piece has been taken, so the pieces inflated before an
        // error still reach `take` first.
        if (used == filled) break;
        slot = used % kPiecesInFlight;
      }
      take(std::string_view(pieces[slot].data(), sizes[slot]));
      const std::lock_guard<std::mutex> lock(mutex);
      // Raised only after `take` returns: until then the slot counts as occupied and is not
      // overwritten.
      ++used;
      changed.notify_all();
    }
  } catch (...) {
    finish();
    zip_error_fini(&failure);
    throw;
  }
  finish();
  // The thread has been joined, so its results are read here without the lock.
  if (thrown) {
    zip_error_fini(&failure);
    std::rethrow_exception(thrown);
  }
  if (failed) {
    try {
      Refuse(&failure);
    } catch (...) {
      zip_error_fini(&failure);
      throw;
    }
  }
  zip_error_fini(&failure);
}
