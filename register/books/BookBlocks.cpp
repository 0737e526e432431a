#include "BookBlocks.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "BookArchive.h"
#include "BookRefusal.h"
#include "TaskCrew.h"

namespace {

struct Block {
  std::string Bytes;
  bool Last = false;
  std::unique_ptr<BlockRecorder> Recorder;
  bool Done = false;
  bool Fits = false;  // parsed, and ended where it began
};

// Parses blocks handed to it on helper threads; the caller takes them in order.
class Crew {
 public:
  Crew(const std::string& part, const BlockReading& reading, unsigned helpers)
      : part_(part), reading_(reading), helpers_(helpers) {}
  ~Crew() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // Starts the helpers, for a part that has more than one block.
  void Start(const std::string& context, int depth) {
    context_ = context;
    depth_ = depth;
    for (unsigned k = 0; k < helpers_; ++k) threads_.emplace_back([this] { Work(); });
  }

  void Add(std::shared_ptr<Block> block) {
    block->Recorder = reading_.Make(true);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(block);
      order_.push_back(std::move(block));
    }
    changed_.notify_all();
  }

  std::size_t InFlight() const { return order_.size(); }

  // The oldest block once parsed, waiting with progress reports; null when
  // none is in flight.
  std::shared_ptr<Block> Front(const std::function<void()>& waiting) {
    if (order_.empty()) return nullptr;
    std::shared_ptr<Block> front = order_.front();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!front->Done) {
      // A block not yet started is parsed here rather than waited for:
      // the oldest first, the one this thread waits for.
      if (!queue_.empty()) {
        std::shared_ptr<Block> block = queue_.front();
        queue_.pop_front();
        lock.unlock();
        Parse(*block);
        waiting();
        lock.lock();
        continue;
      }
      changed_.wait_for(lock, std::chrono::milliseconds(10));
      if (!front->Done) {
        lock.unlock();
        waiting();
        lock.lock();
      }
    }
    return front;
  }
  bool FrontDone() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !order_.empty() && order_.front()->Done;
  }
  void PopFront() { order_.pop_front(); }

  // Every block still in flight, in order, their results given up.
  std::vector<std::shared_ptr<Block>> TakeAll() {
    std::vector<std::shared_ptr<Block>> all(order_.begin(), order_.end());
    order_.clear();
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    return all;
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<Block> block;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        block = queue_.front();
        queue_.pop_front();
      }
      Parse(*block);
    }
  }

  void Parse(Block& block) {
    bool fits = false;
    try {
      BookXml xml(part_, *block.Recorder, context_);
      xml.Feed(block.Bytes);
      if (block.Last) {
        xml.Finish();
        fits = true;
      } else {
        fits = xml.EndsAtDepth(depth_);
      }
    } catch (...) {
      fits = false;  // parsed again in order, which says what is wrong
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      block.Fits = fits;
      block.Done = true;
    }
    changed_.notify_all();
  }

  const std::string& part_;
  const BlockReading& reading_;
  const unsigned helpers_;
  std::string context_;
  int depth_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Block>> queue_;  // not yet started
  std::deque<std::shared_ptr<Block>> order_;  // in flight, in the part's order (caller's)
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// Nothing is left to read.
struct Enough {};

// The first place at or after `from` where `tag` starts a tag of that name.
std::size_t CutAt(std::string_view bytes, std::size_t from, std::string_view tag) {
  while (from < bytes.size()) {
    const std::size_t at = bytes.find(tag, from);
    if (at == std::string_view::npos || at + tag.size() >= bytes.size())
      return std::string_view::npos;
    const char after = bytes[at + tag.size()];
    if (after == ' ' || after == '>' || after == '/' || after == '\t' || after == '\n' ||
        after == '\r')
      return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

class Reading {
 public:
  Reading(const BookArchive& archive, const std::string& part, const BlockCut& cut,
          const BlockReading& reading)
      : archive_(archive),
        part_(part),
        cut_(cut),
        reading_(reading),
        // As many parsers as the process may use cores, taskset and
        // containers included.
        crew_(part, reading, std::max(1u, TaskCrew::CoreCount() - 1)),
        inflight_(2 * TaskCrew::CoreCount() + 2) {}

  void Run() {
    try {
      archive_.Read(part_, [&](std::string_view piece) {
        inflated_ += piece.size();
        reading_.Progress(inflated_);
        if (mode_ == Mode::InOrder) {
          // Bytes not yet cut into a block come first.
          if (!pending_.empty()) InOrder(std::exchange(pending_, {}), false);
          InOrder(piece, false);
          return;
        }
        pending_.append(piece);
        const std::size_t most = std::max<std::size_t>(cut_.Bytes, 1);
        if (mode_ == Mode::Head && pending_.size() / 4 > most) {
          // No row's tag to cut before: one parser through it, never the whole part held.
          mode_ = Mode::InOrder;
          inOrderRecorder_ = reading_.Make(false);
          inOrder_ = std::make_unique<BookXml>(part_, *inOrderRecorder_);
          InOrder(std::exchange(pending_, {}), false);
          return;
        }
        for (;;) {
          const std::size_t bytes = std::max<std::size_t>(cut_.Bytes, 1);
          if (pending_.size() < std::max(searched_, bytes) + cut_.Tag.size()) break;
          const std::size_t at = CutAt(pending_, std::max(searched_, bytes), cut_.Tag);
          if (at == std::string_view::npos) {
            searched_ = pending_.size() > cut_.Tag.size() ? pending_.size() - cut_.Tag.size() : 0;
            break;
          }
          // The block keeps the buffer; the bytes after the cut move to a new one.
          std::string block = std::move(pending_);
          pending_.assign(block, at, std::string::npos);
          block.resize(at);
          Dispatch(std::move(block), false);
          searched_ = 0;
        }
        TakeDone(false);
      });
      Dispatch(std::move(pending_), true);
      while (crew_.InFlight() != 0) TakeDone(true);
    } catch (const Enough&) {
      // A damaged part is refused as damaged, whatever was found before
      // the damage: the rest is parsed, keeping nothing.
      Whole();
    } catch (const BookRefusal&) {
      // The same; and a parser started at a cut counts lines from there:
      // the whole part again, to say where it is wrong as its reader would.
      Whole();
      throw;
    }
  }

 private:
  enum class Mode { Head, Blocks, InOrder };

  void Dispatch(std::string bytes, bool last) {
    switch (mode_) {
      case Mode::Head: {
        head_ = std::make_unique<BookXml>(part_, *(headRecorder_ = reading_.Make(false)));
        head_->KeepNamesTo(cut_.Depth);
        head_->Feed(bytes);
        if (last) {
          head_->Finish();
          Take(*headRecorder_);
          return;
        }
        if (head_->EndsAtDepth(cut_.Depth)) {
          Take(*headRecorder_);
          contextText_ = head_->OpenContext();
          crew_.Start(contextText_, cut_.Depth);
          mode_ = Mode::Blocks;
        } else {
          // No cut fits this part: one parser through it all, again from its start.
          mode_ = Mode::InOrder;
          inOrderRecorder_ = reading_.Make(false);
          inOrder_ = std::make_unique<BookXml>(part_, *inOrderRecorder_);
          InOrder(bytes, last);
        }
        head_.reset();
        return;
      }
      case Mode::Blocks: {
        auto block = std::make_shared<Block>();
        block->Bytes = std::move(bytes);
        block->Last = last;
        crew_.Add(std::move(block));
        return;
      }
      case Mode::InOrder:
        InOrder(bytes, last);
        return;
    }
  }

  void InOrder(std::string_view bytes, bool last) {
    inOrder_->Feed(bytes);
    if (last) inOrder_->Finish();
    Take(*inOrderRecorder_);
  }

  // Takes the blocks parsed, in order; `all`: waits for each.
  void TakeDone(bool all) {
    const auto waiting = [&] { reading_.Progress(inflated_); };
    while (crew_.InFlight() != 0 && (all || crew_.InFlight() >= inflight_ || crew_.FrontDone())) {
      const std::shared_ptr<Block> front = crew_.Front(waiting);
      if (front->Fits) {
        crew_.PopFront();
        Take(*front->Recorder);
        continue;
      }
      // From this block on, one parser in order: it starts where the
      // block did, among the elements open at every cut so far.
      mode_ = Mode::InOrder;
      inOrderRecorder_ = reading_.Make(true);
      inOrder_ = std::make_unique<BookXml>(part_, *inOrderRecorder_, contextText_);
      for (const std::shared_ptr<Block>& block : crew_.TakeAll()) {
        InOrder(block->Bytes, block->Last);
        reading_.Progress(inflated_);
      }
    }
  }

  void Take(BlockRecorder& recorder) {
    if (!reading_.Take(recorder)) throw Enough{};
  }

  // The whole part through one parser whose handler keeps nothing, for its error.
  void Whole() {
    struct Nothing : BookXmlHandler {
      void Start(std::string_view, std::string_view, const char**) override {}
      void End(std::string_view, std::string_view) override {}
      void Text(std::string_view) override {}
    } nothing;
    BookXml xml(part_, nothing);
    std::size_t parsed = 0;
    archive_.Read(part_, [&](std::string_view piece) {
      xml.Feed(piece);
      // The window keeps painting, and a cancel stops this too.
      reading_.Progress(parsed += piece.size());
    });
    xml.Finish();
  }

  const BookArchive& archive_;
  const std::string& part_;
  const BlockCut& cut_;
  const BlockReading& reading_;
  Crew crew_;
  const std::size_t inflight_;
  Mode mode_ = Mode::Head;
  std::string pending_;
  std::size_t searched_ = 0;
  std::size_t inflated_ = 0;
  std::string contextText_;
  std::unique_ptr<BookXml> head_;
  std::unique_ptr<BlockRecorder> headRecorder_;
  std::unique_ptr<BookXml> inOrder_;
  std::unique_ptr<BlockRecorder> inOrderRecorder_;
};

}  // namespace

void ReadInBlocks(const BookArchive& archive, const std::string& part, const BlockCut& cut,
                  const BlockReading& reading) {
  Reading(archive, part, cut, reading).Run();
}
