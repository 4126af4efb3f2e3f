#include "restaurant/flow/start_popup_queue.h"

#include <utility>

#include "engine/log/log.h"

std::string_view StartPopupName(StartPopup popup) {
  switch (popup) {
    case StartPopup::WelcomeToast:
      return "welcome toast";
    case StartPopup::PlayGuide:
      return "first-stage guide";
    case StartPopup::OfflineReward:
      return "offline reward";
    case StartPopup::HelpedOffline:
      return "helped offline";
    case StartPopup::PackageOffer:
      return "package offer";
    case StartPopup::SeasonPass:
      return "mission pass";
    case StartPopup::StageOpenEffect:
      return "stage-open effect";
    case StartPopup::Count:
      break;
  }
  return "unknown";
}

void StartPopupOpeners::Open(StartPopup popup, const StartPopupRequest& request,
                             std::function<void()> closed) const {
  const StartPopupOpener& opener = openers_[static_cast<std::size_t>(popup)];
  if (!opener) {
    engine::Log().info("Start of play: the {} is not built yet; skipped", StartPopupName(popup));
    if (closed) {
      closed();
    }
    return;
  }
  opener(request, std::move(closed));
}

void StartPopupQueue::Push(std::string name, Entry entry) {
  pending_.push_back(Item{std::move(name), std::move(entry)});
}

std::deque<std::string> StartPopupQueue::PendingNames() const {
  std::deque<std::string> names;
  for (const Item& item : pending_) {
    names.push_back(item.name);
  }
  return names;
}

void StartPopupQueue::Next() {
  if (running_ || inNext_) {
    return;
  }
  inNext_ = true;
  // Keeps the run alive while its entries run, whoever else lets go of it.
  const std::shared_ptr<StartPopupQueue> self = shared_from_this();
  while (!running_ && !pending_.empty()) {
    Item item = std::move(pending_.front());
    pending_.pop_front();
    running_ = true;
    handedOverInside_ = false;
    const std::uint64_t ticket = ++ticket_;
    if (item.entry) {
      // The hand-over holds its run: a popup still open when a later run starts goes on with
      // its own queue.
      item.entry([self, ticket] { self->HandOver(ticket); });
    } else {
      running_ = false;
    }
    if (handedOverInside_) {
      running_ = false;
    }
  }
  inNext_ = false;
}

void StartPopupQueue::HandOver(std::uint64_t ticket) {
  if (!running_ || ticket != ticket_) {
    return;
  }
  if (inNext_) {
    // Closed inside its own open: the loop in Next goes on.
    handedOverInside_ = true;
    return;
  }
  running_ = false;
  Next();
}
