#pragma once
// A progress that says stop at its n-th report (counted from 1) and counts
// the reports, for tests of work that can be cancelled.
#include <cstdint>

#include "Progress.h"

class StopAt : public Progress {
 public:
  explicit StopAt(int n) : n_(n) {}
  bool Report(std::int64_t, std::int64_t) override { return ++reports_ < n_; }
  int Reports() const { return reports_; }

 private:
  int n_;
  int reports_ = 0;
};
