#pragma once
// Long work tells how far it has come and learns whether to stop. Plain C++,
// so the models can report without knowing about windows.
#include <cstdint>
#include <exception>

class Progress {
 public:
  virtual ~Progress() = default;
  // `done` of `total` steps (total 0: not known). Returns false to stop.
  virtual bool Report(std::int64_t done, std::int64_t total) = 0;
  // The same from work past its last chance to stop, which goes on whatever
  // the answer; a window keeps painting.
  virtual void Advance(std::int64_t /*done*/, std::int64_t /*total*/) {}
};

// Thrown by work told to stop; the work has then changed nothing. A command
// that ends this way shows no error.
class Cancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "Cancelled"; }
};

// Reports to `progress` when there is one, and throws Cancelled when it says
// to stop.
inline void ReportProgress(Progress* progress, std::int64_t done, std::int64_t total) {
  if (progress && !progress->Report(done, total)) throw Cancelled();
}

// Reports work that can no longer stop.
inline void ReportWithoutStop(Progress* progress, std::int64_t done, std::int64_t total) {
  if (progress) progress->Advance(done, total);
}

// One part of longer work, reporting on the scale of the whole: `before`
// steps of earlier parts done, `after` steps of later parts to come.
class ProgressPart final : public Progress {
 public:
  ProgressPart(Progress* whole, std::int64_t before, std::int64_t after)
      : whole_(whole), before_(before), after_(after) {}
  bool Report(std::int64_t done, std::int64_t total) override {
    done_ = done;
    return !whole_ || whole_->Report(before_ + done, before_ + total + after_);
  }
  void Advance(std::int64_t done, std::int64_t total) override {
    done_ = done;
    if (whole_) whole_->Advance(before_ + done, before_ + total + after_);
  }
  // The steps done by this part and those before it, as last reported: a
  // part's total may be only a bound, and the next part goes on from here.
  std::int64_t Through() const { return before_ + done_; }

 private:
  Progress* whole_;
  std::int64_t before_, after_;
  std::int64_t done_ = 0;
};
