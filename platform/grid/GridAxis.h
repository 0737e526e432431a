#pragma once
// The geometry of one axis of a StringGrid.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace grid {

// One axis of the grid (rows or columns): how many, how many fixed, their
// sizes and which one is the first scrollable one shown. Positions are 64-bit
// because a count times a size goes far past 2^31; each cell is followed by a
// one-pixel line, counted in its position step.
class Axis {
 public:
  Axis(int count, int fixed, int defaultSize)
      : count_(count), fixed_(fixed), first_(fixed), default_(defaultSize) {
    prefix_.push_back(0);
  }

  int Count() const { return count_; }
  int Fixed() const { return fixed_; }
  int First() const { return first_; }
  int Default() const { return default_; }

  void SetCount(int count) { count_ = count; }
  void SetFixed(int fixed) { fixed_ = fixed; }
  void SetFirst(int first) { first_ = first; }

  int Size(int i) const {
    return i >= 0 && i < static_cast<int>(sizes_.size()) && sizes_[i] >= 0 ? sizes_[i] : default_;
  }
  int ExplicitCount() const { return static_cast<int>(sizes_.size()); }

  void SetDefault(int size) {
    default_ = std::max(0, size);
    Rebuild();
  }
  void SetSize(int i, int size) {
    if (i < 0) return;
    if (i >= static_cast<int>(sizes_.size())) {
      if (size < 0) return;
      sizes_.resize(static_cast<size_t>(i) + 1, -1);
    }
    sizes_[i] = std::max(0, size);
    Rebuild();
  }
  void SetSizes(std::vector<int> sizes) {
    sizes_ = std::move(sizes);
    Rebuild();
  }

  // The pixel offset of the start of index i from the start of index 0.
  int64_t Pos(int64_t i) const {
    const int64_t e = static_cast<int64_t>(sizes_.size());
    if (i <= e) return prefix_[static_cast<size_t>(std::max<int64_t>(i, 0))];
    return prefix_.back() + (i - e) * (static_cast<int64_t>(default_) + 1);
  }
  // The index whose cell (or line after it) holds pixel p.
  int64_t IndexAt(int64_t p) const {
    if (p < 0) return -1;
    if (p < prefix_.back()) {
      return std::upper_bound(prefix_.begin(), prefix_.end(), p) - prefix_.begin() - 1;
    }
    return static_cast<int64_t>(sizes_.size()) +
           (p - prefix_.back()) / (static_cast<int64_t>(default_) + 1);
  }
  // The smallest index whose start lies at or after pixel p.
  int64_t FirstAtOrAfter(int64_t p) const {
    if (p <= 0) return 0;
    if (p <= prefix_.back()) {
      return std::lower_bound(prefix_.begin(), prefix_.end(), p) - prefix_.begin();
    }
    const int64_t step = static_cast<int64_t>(default_) + 1;
    return static_cast<int64_t>(sizes_.size()) + (p - prefix_.back() + step - 1) / step;
  }

  // The last value that First may take when `avail` pixels show the
  // scrollable part: the end of the last cell then stays in view.
  int MaxFirst(int64_t avail) const {
    const int64_t f = FirstAtOrAfter(Pos(count_) - 1 - avail);
    return static_cast<int>(std::clamp<int64_t>(f, fixed_, std::max(fixed_, count_ - 1)));
  }
  // The first value that shows index i whole (or from its start, when it
  // cannot fit), changing First as little as possible.
  int FirstShowing(int i, int64_t avail) const {
    if (i < fixed_) return first_;
    if (i < first_) return i;
    const int64_t f = FirstAtOrAfter(Pos(static_cast<int64_t>(i) + 1) - 1 - avail);
    return static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(f, first_), fixed_, i));
  }
  // How many scrollable cells from First fit whole into `avail` pixels.
  int FullyShown(int64_t avail) const {
    const int64_t last = FirstAtOrAfter(Pos(first_) + avail + 2) - 1;
    return static_cast<int>(std::clamp<int64_t>(last - first_, 0, count_ - first_));
  }

  QString Text() const {
    QStringList parts;
    for (size_t i = 0; i < sizes_.size(); ++i) parts << QString::number(Size(static_cast<int>(i)));
    return parts.join(' ');
  }

 private:
  void Rebuild() {
    std::vector<int64_t> prefix(sizes_.size() + 1);
    for (size_t i = 0; i < sizes_.size(); ++i) {
      prefix[i + 1] = prefix[i] + (sizes_[i] >= 0 ? sizes_[i] : default_) + 1;
    }
    prefix_ = std::move(prefix);
  }

  int count_;
  int fixed_;
  int first_;
  int default_;
  std::vector<int> sizes_;       // explicit sizes; -1 = the default
  std::vector<int64_t> prefix_;  // prefix_[i] = Pos(i) for i <= sizes_.size()
};

// The texts of the rows that were written, in chunks of rows so that a grid

}  // namespace grid
