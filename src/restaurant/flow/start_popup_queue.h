#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What the start of play can show, in the order a run queues them. Each is shown by the opener
// registered for it; one without an opener is skipped with a log line.
enum class StartPopup {
  WelcomeToast,
  PlayGuide,
  OfflineReward,
  HelpedOffline,
  PackageOffer,
  SeasonPass,
  // Not a popup: the effect played when a next-stage or new-region cover has faded.
  StageOpenEffect,
  Count,
};

std::string_view StartPopupName(StartPopup popup);

// What an opener needs to fill its popup.
struct StartPopupRequest {
  int seconds = 0;     // the offline reward's time away
  int packageIdx = 0;  // the offered package
};

// Opens one popup and calls closed when it has closed (at once when it cannot open). Calling
// closed more than once is harmless: the queue counts the first call only.
using StartPopupOpener =
    std::function<void(const StartPopupRequest& request, std::function<void()> closed)>;

// The openers, one per kind; the game registers each popup once, when it exists.
class StartPopupOpeners {
 public:
  void Register(StartPopup popup, StartPopupOpener opener) {
    openers_[static_cast<std::size_t>(popup)] = std::move(opener);
  }
  bool Has(StartPopup popup) const {
    return static_cast<bool>(openers_[static_cast<std::size_t>(popup)]);
  }
  // Runs the kind's opener; without one, logs the skip and calls closed at once.
  void Open(StartPopup popup, const StartPopupRequest& request, std::function<void()> closed) const;

 private:
  std::array<StartPopupOpener, static_cast<std::size_t>(StartPopup::Count)> openers_;
};

// One run of the start-of-play queue: entries run one after another, each when the one before
// it has handed over. Held by shared pointer: the hand-over of an open popup keeps its run.
class StartPopupQueue : public std::enable_shared_from_this<StartPopupQueue> {
 public:
  // An entry gets its hand-over; the next entry runs when it is called (once counts).
  using Entry = std::function<void(std::function<void()> handOver)>;

  static std::shared_ptr<StartPopupQueue> Create() {
    return std::shared_ptr<StartPopupQueue>(new StartPopupQueue());
  }

  void Push(std::string name, Entry entry);
  // Runs the first pending entry, when there is one and no entry is running.
  void Next();
  // Drops every pending entry; the one running may still close, and nothing follows it.
  void Clear() { pending_.clear(); }

  bool Empty() const { return pending_.empty(); }
  std::size_t Pending() const { return pending_.size(); }
  // True while an entry has run and not yet handed over.
  bool Running() const { return running_; }
  // The names of the pending entries, first first (tests and logs).
  std::deque<std::string> PendingNames() const;

 private:
  StartPopupQueue() = default;
  struct Item {
    std::string name;
    Entry entry;
  };
  void HandOver(std::uint64_t ticket);

  std::deque<Item> pending_;
  bool running_ = false;
  // Which entry's hand-over counts: a late or repeated call of an earlier one does nothing.
  std::uint64_t ticket_ = 0;
  // Entries that hand over inside their own call are run by the loop in Next, not by
  // recursion, so a long run of popups that close at once cannot grow the stack.
  bool inNext_ = false;
  bool handedOverInside_ = false;
};
