#pragma once
// The live banks in pieces, each gathered (BankRun) and made into a result
// on any core, and used on the caller's thread in order. Progress is
// reported before each piece, as a bank-by-bank pass would report it, so a
// stop comes at the same points; while only helpers work the window paints.
// The results' memory is used again for later pieces.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "BankRun.h"
#include "Progress.h"
#include "Storage.h"
#include "TaskCrew.h"

// Banks First .. End - 1 of the register.
struct BankPiece {
  std::int32_t First = 0;
  std::int32_t End = 0;
};

struct PieceCrew {
  unsigned Helpers = 0;
  std::size_t Ahead = 8;
  // The caller only watches the helpers, reporting throughout, rather than
  // take pieces itself.
  bool Watch = false;
};

// make(k, banks, result) on any core, then use(k, result) here, for each
// piece k in order.
template <class Result, class Make, class Use>
void InBankPieces(const BanksStorage& storage, const std::vector<BankPiece>& pieces,
                  const PieceCrew& crewOf, Progress* progress, Make&& make, Use&& use) {
  struct Piece {
    BankRun Banks;
    Result Out{};
  };
  const std::int32_t count = storage.Count();
  std::vector<Piece> results(pieces.size());
  std::vector<Piece> spare;  // pieces used, their memory kept
  std::mutex spareMutex;
  TaskCrew crew(
      pieces.size(),
      [&](std::size_t k) {
        Piece piece;
        {
          const std::lock_guard<std::mutex> lock(spareMutex);
          if (!spare.empty()) {
            piece = std::move(spare.back());
            spare.pop_back();
          }
        }
        piece.Banks.Gather(storage, pieces[k].First, pieces[k].End);
        make(k, piece.Banks, piece.Out);
        results[k] = std::move(piece);
      },
      crewOf.Helpers, crewOf.Ahead);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const std::int32_t first = pieces[k].First;
    ReportProgress(progress, first, count);
    const auto waiting = [&] { ReportWithoutStop(progress, first, count); };
    if (crewOf.Watch)
      crew.WatchFor(k, waiting);
    else
      crew.WaitFor(k, waiting);
    use(k, results[k].Out);
    const std::lock_guard<std::mutex> lock(spareMutex);
    spare.push_back(std::move(results[k]));
  }
}
