#include "RegisterView.h"

#include "Storage.h"

std::int32_t RegisterView::Rows() const {
  if (kind_ == Kind::First) return 1;
  return storage_ ? storage_->Count() : 0;
}

std::int32_t RegisterView::Banks() const {
  const std::int32_t live = storage_ ? storage_->Count() : 0;
  return kind_ == Kind::First ? (live > 0 ? 1 : 0) : live;
}

std::optional<std::int32_t> RegisterView::BankAt(std::int64_t row) const {
  if (row < 0 || row >= Banks()) return std::nullopt;
  return static_cast<std::int32_t>(row);
}

std::optional<std::int32_t> RegisterView::RowOf(std::int32_t place) const {
  if (place < 0 || place >= Banks()) return std::nullopt;
  return place;
}

void RegisterView::Apply(const RegisterChange& change) {
  if (change.What == RegisterChange::Kind::Changed && !change.Replayed) return;
  kind_ = Kind::All;
}
