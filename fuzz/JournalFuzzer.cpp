// Any bytes as a journal: the reader keeps exactly the whole records, which
// framed again give back the bytes they came from, and the replay of
// whatever they say does no harm, whether it rebuilds a register or not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "JournalFormat.h"
#include "JournalReplay.h"
#include "Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const journal::JournalRead read = journal::ReadJournal(bytes);
  FUZZ_CHECK(read.WholeBytes <= size);
  if (read.End == journal::ReadEnd::Whole || read.End == journal::ReadEnd::Torn) {
    std::string again = journal::Header();
    for (const journal::Record& record : read.Records)
      again += journal::Frame(record.Kind, record.Payload);
    FUZZ_CHECK(again == bytes.substr(0, read.WholeBytes));
    FUZZ_CHECK((read.End == journal::ReadEnd::Whole) == (read.WholeBytes == size));
  } else {
    FUZZ_CHECK(read.Records.empty());
  }
  // No file is ever loaded: the bases are the register made, or refused.
  const journal::Replayed replayed = journal::Replay(
      read.Records, [](BanksStorage&, const std::filesystem::path&, Progress*) { return false; },
      "/nonexistent/ledgerow-fuzz");
  if (replayed.What == journal::Replayed::Outcome::Done) {
    FUZZ_CHECK(replayed.Banks.Count() >= 0);
    FUZZ_CHECK(replayed.Used.size() <= read.Records.size());
  }
  return 0;
}
