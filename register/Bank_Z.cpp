#include "Bank_Z.h"

#include <string_view>

#include "Text.h"

namespace {

// Upper-cases the first character in place. Only that character is handed
// to UpperCaseFirst: copying the whole text for it would double the cost of
// loading a large bank file.
void CapitaliseFirst(std::string& text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length > text.size()) length = text.size();
  const std::string_view first(text.data(), length);
  const std::string upper = UpperCaseFirst(first);
  if (upper != first) text.replace(0, length, upper);
}

}  // namespace

Bankz::Bankz(std::string name, std::string address, std::string status,
             std::int32_t percent, std::int32_t capital)
    : name_(std::move(name)),
      address_(std::move(address)),
      status_(std::move(status)),
      percent_(percent),
      capital_(capital) {
  // A bank with any text missing keeps all three as typed.
  if (!name_.empty() && !address_.empty() && !status_.empty()) {
    CapitaliseFirst(name_);
    CapitaliseFirst(address_);
    CapitaliseFirst(status_);
  }
}
