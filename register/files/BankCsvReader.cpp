#include "BankCsvReader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "BankFields.h"
#include "Numbers.h"
#include "RussianCount.h"
#include "Text.h"
#include "TextFitMessage.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Line ends inside a field: CR LF, LF and a lone CR count one each.
std::int64_t LineBreaks(std::string_view text) {
  std::int64_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++breaks;
  }
  return breaks;
}

// The end of the physical line at `pos`, past its line end: LF, CR LF, or
// a lone CR.
std::size_t LineEnd(std::string_view csv, std::size_t pos) {
  const char* begin = csv.data() + pos;
  const std::size_t rest = csv.size() - pos;
  const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', rest));
  const std::size_t span = lf ? static_cast<std::size_t>(lf - begin) : rest;
  if (const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', span))) {
    if (cr + 1 != lf) return pos + static_cast<std::size_t>(cr - begin) + 1;  // a lone CR
  }
  return lf ? pos + span + 1 : csv.size();
}

// The UTF-8 prefix of the first n characters of a text known to encode one
// byte per character.
std::string_view FirstCharacters(std::string_view utf8, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < n && pos < utf8.size(); ++k) pos += Utf8CharacterLength(utf8, pos);
  return utf8.substr(0, pos);
}

class Reader {
 public:
  Reader(bool cut, const AcceptedRow& accepted, const RecordsFlush& flush)
      : cut_(cut), accepted_(accepted), flush_(flush) {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    // Blanks around a field are part of it.
    csv_set_space_func(&parser_, [](unsigned char) { return 0; });
  }
  ~Reader() { csv_free(&parser_); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  CsvBanks Run(std::string_view csv) {
    if (csv.substr(0, kBom.size()) == kBom) csv.remove_prefix(kBom.size());
    ReserveRecords(csv);
    // Fed one physical line at a time, so that every row knows its line.
    std::size_t pos = 0;
    while (pos < csv.size()) {
      const std::size_t end = LineEnd(csv, pos);
      ++line_;
      if (!Feed(csv.substr(pos, end - pos))) return Finish();
      pos = end;
    }
    if (csv_fini(&parser_, &Reader::OnField, &Reader::OnRow, this) != 0) {
      if (csv_error(&parser_) == CSV_ENOMEM) throw std::bad_alloc();
      Error(lastRowLine_ + 1, {}, "кавычка открыта и не закрыта до конца файла");
    }
    return Finish();
  }

 private:
  // At most one record per line after the header: room for all at once,
  // instead of growing (and copying) a file of a million records step by step.
  void ReserveRecords(std::string_view csv) {
    std::size_t lines = 0;
    for (const char* p = csv.data(); (p = static_cast<const char*>(std::memchr(p, '\n', csv.data() + csv.size() - p)));
         ++p)
      ++lines;
    // A row takes at least five bytes: four commas and its line end.
    const std::size_t all = std::min(lines, csv.size() / 5 + 1) * bank_record::kSize;
    result_.Records.reserve(flush_ ? std::min(all, kFlushBytes + bank_record::kSize) : all);
  }

  bool Feed(std::string_view chunk) {
    if (csv_parse(&parser_, chunk.data(), chunk.size(), &Reader::OnField, &Reader::OnRow, this) == chunk.size())
      return true;
    if (csv_error(&parser_) == CSV_ENOMEM) throw std::bad_alloc();
    Error(line_, {}, "кавычка не на своём месте: поле с кавычками берут в кавычки целиком, а кавычку внутри удваивают");
    return false;
  }

  CsvBanks Finish() {
    if (!headerSeen_ && result_.Errors.empty())
      Error(1, {}, "нет строки заголовка «Название,Адрес,Статус,Проценты,Капитал»");
    if (!result_.Errors.empty()) {
      result_.Records.clear();
    } else if (flush_ && !result_.Records.empty()) {
      flush_(result_.Records);
      result_.Records.clear();
    }
    return std::move(result_);
  }

  static void OnField(void* data, std::size_t size, void* self) {
    auto& r = *static_cast<Reader*>(self);
    const std::string_view field(static_cast<const char*>(data), data ? size : 0);
    if (r.fieldCount_ == 0) r.rowLine_ = r.line_ - LineBreaks(field);
    if (r.fieldCount_ < r.fields_.size()) r.fields_[r.fieldCount_].assign(field);
    ++r.fieldCount_;
  }

  static void OnRow(int, void* self) {
    auto& r = *static_cast<Reader*>(self);
    if (r.fieldCount_ == 0) return;
    r.lastRowLine_ = r.line_;
    if (!r.headerSeen_) {
      r.Header();
    } else {
      r.Row();
    }
    r.fieldCount_ = 0;
  }

  void Header() {
    headerSeen_ = true;
    bool ok = fieldCount_ == fields_.size();
    for (std::size_t i = 0; ok && i < fields_.size(); ++i) ok = fields_[i] == bank_fields::kTitles[i];
    if (!ok) Error(rowLine_, {}, "первая строка должна быть заголовком «Название,Адрес,Статус,Проценты,Капитал»");
  }

  void Row() {
    ++result_.Rows;
    if (fieldCount_ != fields_.size()) {
      Error(rowLine_, {},
            RussianCount(static_cast<std::int64_t>(fieldCount_), "поле", "поля", "полей") + ", а нужно 5");
      return;
    }
    const std::size_t errorsBefore = result_.Errors.size();
    bank_record::Bytes record{};
    for (std::size_t f = 0; f < 3; ++f) {
      const bank_record::TextArea area = bank_fields::kAreas[f];
      const bank_record::TextFit fit = bank_record::EncodeText(fields_[f], area, encoded_);
      if (fit.Problem == bank_record::TextFit::TooLong && cut_) {
        Warning(rowLine_, bank_fields::kTitles[f], TextFitMessage(fit, area, fields_[f]) + "; текст обрезан");
        if (accepted_) fields_[f].resize(FirstCharacters(fields_[f], area.Room).size());
      } else if (fit.Problem != bank_record::TextFit::Fits) {
        Error(rowLine_, bank_fields::kTitles[f], TextFitMessage(fit, area, fields_[f]));
        continue;
      }
      bank_record::PutText(record.data(), area, encoded_);
    }
    std::int32_t numbers[2] = {0, 0};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string& text = fields_[3 + k];
      if (text.empty()) continue;
      const ParsedInteger parsed = ParseInteger(text);
      if (parsed.ErrorPos != 0) {
        Error(rowLine_, bank_fields::kTitles[3 + k], "«" + text + "» не целое число");
        continue;
      }
      numbers[k] = parsed.Value;
    }
    if (result_.Errors.size() != errorsBefore) return;
    bank_record::PutInteger(record.data(), bank_record::kPercentOffset, numbers[0]);
    bank_record::PutInteger(record.data(), bank_record::kCapitalOffset, numbers[1]);
    // After the first error the file will not be written; only checking goes on.
    if (result_.Errors.empty()) {
      result_.Records.append(record.data(), record.size());
      if (flush_ && result_.Records.size() >= kFlushBytes) {
        flush_(result_.Records);
        result_.Records.clear();
      }
    }
    if (accepted_) accepted_(bank_record::Fields{fields_[0], fields_[1], fields_[2], numbers[0], numbers[1]});
  }

  void Error(std::int64_t line, std::string_view field, std::string what) {
    result_.Errors.push_back({line, std::string(field), std::move(what)});
  }
  void Warning(std::int64_t line, std::string_view field, std::string what) {
    result_.Warnings.push_back({line, std::string(field), std::move(what)});
  }

  const bool cut_;
  const AcceptedRow& accepted_;
  const RecordsFlush& flush_;
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  csv_parser parser_{};
  std::int64_t line_ = 0;
  std::int64_t rowLine_ = 0;
  std::int64_t lastRowLine_ = 0;
  bool headerSeen_ = false;
  std::array<std::string, 5> fields_;
  std::size_t fieldCount_ = 0;
  std::string encoded_;
  CsvBanks result_;
};

}  // namespace

CsvBanks BanksFromCsv(std::string_view csv, bool cut, const AcceptedRow& accepted, const RecordsFlush& flush) {
  Reader reader(cut, accepted, flush);
  return reader.Run(csv);
}
