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
