/*
 * Builds a bank from its values, upper-casing the texts' first letters in place.
 */
#include "Bank_Z.h"

#include "Text.h"

Bankz::Bankz(std::string name, std::string address, std::string status, std::int32_t percent,
             std::int32_t capital)
    : name_(std::move(name)),
      address_(std::move(address)),
      status_(std::move(status)),
      percent_(percent),
      capital_(capital) {
  // Tests the members, not the parameters, whose content has been moved out by now.
  if (CapitalisesTexts(name_, address_, status_)) {
    UpperCaseFirstInPlace(name_.data(), name_.size());
    UpperCaseFirstInPlace(address_.data(), address_.size());
    UpperCaseFirstInPlace(status_.data(), status_.size());
  }
}
