/*
 * Translates between the rows of a view and places in the register. Unfiltered, row and place are
 * the same number; filtered, the row is an index into an ascending list of places, which BankAt
 * reads directly and RowOf searches. Apply keeps that list true after a change and must run once
 * the register has changed, since filtering again reads it.
 */
#include "RegisterView.h"

#include <algorithm>
#include <cstring>

#include "FilterMatch.h"
#include "Progress.h"
#include "Storage.h"

std::int32_t RegisterView::Live() const { return storage_ ? storage_->Count() : 0; }

void RegisterView::ShowAll() {
  kind_ = Kind::All;
  filter_ = BankFilter();
  // Assigning an empty list also frees the old one's memory.
  places_ = PlaceList();
}

void RegisterView::ShowFirst() {
  ShowAll();
  kind_ = Kind::First;
}

void RegisterView::ShowFiltered(const BankFilter& filter, Progress* progress) {
  if (filter.Empty() || !storage_) return ShowAll();
  // Matched into a local first, so that a cancelled search leaves the view untouched.
  PlaceList places = MatchingPlaces(*storage_, filter, progress);
  filter_ = filter;
  places_ = std::move(places);
  kind_ = Kind::Filtered;
}

std::int32_t RegisterView::Rows() const {
  if (kind_ == Kind::First) return 1;
  if (kind_ == Kind::Filtered) return static_cast<std::int32_t>(places_.size());
  return Live();
}

std::int32_t RegisterView::Banks() const {
  const std::int32_t live = Live();
  if (kind_ == Kind::Filtered) return static_cast<std::int32_t>(places_.size());
  return kind_ == Kind::First ? (live > 0 ? 1 : 0) : live;
}

std::optional<std::int32_t> RegisterView::BankAt(std::int64_t row) const {
  // Checked in 64 bits before the casts below, so a huge row can't wrap into a valid one.
  if (row < 0 || row >= Banks()) return std::nullopt;
  if (kind_ == Kind::Filtered) return places_[static_cast<std::size_t>(row)];
  return static_cast<std::int32_t>(row);
}

std::optional<std::int32_t> RegisterView::RowOf(std::int32_t place) const {
  if (kind_ == Kind::Filtered) {
    const std::int32_t* end = places_.data() + places_.size();
    // With places 2, 5, 9, place 5 gives row 1; place 6 lands on 9, which differs, so no row shows
    // it.
    const std::int32_t* at = std::lower_bound(places_.data(), end, place);
    if (at == end || *at != place) return std::nullopt;
    return static_cast<std::int32_t>(at - places_.data());
  }
  if (place < 0 || place >= Banks()) return std::nullopt;
  return place;
}

bool RegisterView::FiltersAgain(const RegisterChange& change) const {
  return kind_ == Kind::Filtered &&
         (change.Replayed || change.What == RegisterChange::Kind::Reordered);
}

void RegisterView::Apply(const RegisterChange& change, Progress* progress) {
  // The bank keeps its row even if it no longer meets the filter.
  if (change.What == RegisterChange::Kind::Changed && !change.Replayed) return;
  if (kind_ != Kind::Filtered) {
    kind_ = Kind::All;
    return;
  }
  if (FiltersAgain(change)) {
    // A copy, because ShowFiltered and ShowAll overwrite filter_ while the argument is still in
    // use.
    const BankFilter filter = filter_;
    try {
      ShowFiltered(filter, progress);
    } catch (const Cancelled&) {
      // The old list no longer fits the changed register, so it can't be kept.
      ShowAll();
      throw;
    }
    return;
  }
  // A command's removal without its places is the bankrupts', which ends
  // the filter, as an added bank and a load do.
  if (change.What != RegisterChange::Kind::Removed || change.Places.empty()) return ShowAll();
  // The removed places leave; each place behind moves up by the removed
  // places before it.
  std::size_t out = 0;
  // Both lists ascend, so one pass over each is enough.
  auto removed = change.Places.begin();
  for (std::size_t k = 0; k < places_.size(); ++k) {
    const std::int32_t place = places_[k];
    while (removed != change.Places.end() && *removed < place) ++removed;
    if (removed != change.Places.end() && *removed == place) continue;
    // Places 1, 3, 4, 8 with 2, 3, 6 removed become 1, 2, 5: 3 leaves, 4 has two removed before
    // it, 8 has three. Writing in place is possible as out never passes k.
    places_[out++] = place - static_cast<std::int32_t>(removed - change.Places.begin());
  }
  places_.Truncate(out);
}
