/*
 * Plays the part of an ad network inside the process. Requests never call a handler themselves:
 * they check or change a slot, kept per format and ad unit, and queue timed events. The worker
 * thread or Pump later takes each due event, applies it to the slot and runs the matching handler.
 * One mutex guards the shared state and is released while a handler runs, so that handler may call
 * the service again. Initialisation must have been delivered before a load, and the load before a
 * show.
 */
#include "services/ads/local_ad_service.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/log/log.h"
#include "engine/time/clock.h"

namespace services {
namespace {

constexpr std::int64_t kNanosPerMilli = 1'000'000;
// The worker looks at the clock at least this often, so a clock that jumps is noticed.
constexpr std::int64_t kMaxWorkerWaitNanos = 100 * kNanosPerMilli;

// Error codes the handlers see; only their being distinct matters.
enum AdErrorCode : int {
  // ApplyLocked also uses this code to recognise a load that ran and failed, so a refusal made in
  // LoadAd must carry another one.
  kNoFill = 204,
  kNotReady = -24,
  kDisplayFailed = -23,
  kNotInitialized = -5601,
  kNoUnit = -5603,
};

std::string_view FormatText(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::AppOpen:
      return "APPOPEN";
    case AdFormat::Interstitial:
      return "INTER";
  }
  return "REWARDED";
}

}  // namespace

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
  if (text == "reward")
    return AdOutcome::Reward;
  if (text == "close_early")
    return AdOutcome::CloseEarly;
  if (text == "load_fail")
    return AdOutcome::LoadFail;
  if (text == "display_fail")
    return AdOutcome::DisplayFail;
  if (text == "no_answer")
    return AdOutcome::NoAnswer;
  return std::nullopt;
}

LocalAdService::LocalAdService(LocalAdConfig config, const engine::Clock& clock, Mode mode)
    : config_(config), clock_(clock), mode_(mode) {
  config_.loadMillis = std::max<std::int64_t>(config_.loadMillis, 0);
  config_.playSeconds = std::max<std::int64_t>(config_.playSeconds, 0);
  if (mode_ == Mode::Threaded)
    worker_ = std::thread([this] { RunWorker(); });
}

LocalAdService::~LocalAdService() {
  {
    // Set under the lock so the worker cannot miss it between testing stopping_ and going to
    // sleep. Events still queued are dropped.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable())
    worker_.join();
}

void LocalAdService::Initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
  engine::Log().info("ads: initialising the local ad service (SDK key {})",
                     sdkKey.empty() ? "not set; none is needed here" : "set");
  std::lock_guard lock(mutex_);
  Event event;
  event.kind = EventKind::Initialized;
  event.onInitialized = std::move(onInitialized);
  // initialized_ turns true only when this event is delivered, so a LoadAd made straight after
  // Initialize is still refused.
  ScheduleLocked(std::move(event), 0);
}

bool LocalAdService::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void LocalAdService::SetHandlers(AdFormat format, AdHandlers handlers) {
  std::unique_lock lock(mutex_);
  // An owner that clears its handlers before it goes away must not be called a moment later
  // by a delivery already under way. The worker itself may replace handlers freely.
  if (std::this_thread::get_id() != worker_.get_id())
    delivered_.wait(lock, [this] { return !delivering_; });
  // Handlers are looked up at delivery, not when an event is queued, so the new set also receives
  // events from earlier requests.
  handlers_[format] = std::move(handlers);
}

void LocalAdService::PushOutcome(AdOutcome outcome) {
  std::lock_guard lock(mutex_);
  scripted_.push_back(outcome);
}

void LocalAdService::SetCreativeDebuggerEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  debugger_ = enabled;
}

bool LocalAdService::CreativeDebuggerEnabled() const {
  std::lock_guard lock(mutex_);
  return debugger_;
}

// The sequence number orders events due at the same nanosecond and gives Pump its cut-off. The
// notify makes a sleeping worker work out its wait again, as the new event may be due sooner.
void LocalAdService::ScheduleLocked(Event event, std::int64_t delayNanos) {
  event.dueNanos = clock_.MonotonicNanos() + delayNanos;
  event.sequence = nextSequence_++;
  events_.push_back(std::move(event));
  wake_.notify_all();
}

AdInfo LocalAdService::InfoLocked(AdFormat format, const std::string& unit) const {
  return AdInfo{unit, std::string(kNetworkName), std::string(FormatText(format)),
                config_.revenueUsd};
}

void LocalAdService::LoadAd(AdFormat format, const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // Refusals go through the queue as well, so onLoadFailed does not run inside LoadAd.
  const auto fail = [&](int code, std::string why) {
    Event event;
    event.kind = EventKind::LoadFailed;
    event.format = format;
    event.unit = adUnitId;
    event.errorCode = code;
    event.error = std::move(why);
    ScheduleLocked(std::move(event), 0);
  };
  if (adUnitId.empty())
    return fail(kNoUnit, "no ad unit id is configured");
  if (!initialized_)
    return fail(kNotInitialized, "the ad service is not initialised");

  Slot& slot = slots_[{format, adUnitId}];
  // A load already running answers for this request too; a playing ad must finish first.
  if (slot.state == SlotState::Loading || slot.state == SlotState::Showing)
    return;
  slot.outcome = config_.outcome;
  // A scripted outcome is used up only by a load that really starts; refused and merged requests
  // have returned above.
  if (!scripted_.empty()) {
    slot.outcome = scripted_.front();
    scripted_.pop_front();
  }
  slot.state = SlotState::Loading;
  // Events carry the generation of their load, so one left over from an earlier load cannot change
  // the slot's newer state.
  ++slot.generation;
  // The slot stays Loading with nothing queued, so later requests for this unit also get no
  // answer.
  if (slot.outcome == AdOutcome::NoAnswer)
    return;

  Event event;
  event.kind = slot.outcome == AdOutcome::LoadFail ? EventKind::LoadFailed : EventKind::Loaded;
  event.format = format;
  event.unit = adUnitId;
  event.generation = slot.generation;
  event.errorCode = kNoFill;
  event.error = "no fill";
  ScheduleLocked(std::move(event), config_.loadMillis * kNanosPerMilli);
}

// Ready is set when the Loaded event is delivered, so in manual mode an ad whose load time is over
// still needs a Pump.
bool LocalAdService::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  const auto it = slots_.find({format, adUnitId});
  return it != slots_.end() && it->second.state == SlotState::Ready;
}

void LocalAdService::ShowAd(AdFormat format, const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  Slot& slot = slots_[{format, adUnitId}];
  const auto event = [&](EventKind kind) {
    Event e;
    e.kind = kind;
    e.format = format;
    e.unit = adUnitId;
    e.generation = slot.generation;
    return e;
  };
  if (slot.state != SlotState::Ready) {
    Event failed = event(EventKind::DisplayFailed);
    failed.errorCode = kNotReady;
    failed.error = "the ad is not ready";
    ScheduleLocked(std::move(failed), 0);
    return;
  }
  if (slot.outcome == AdOutcome::DisplayFail) {
    slot.state = SlotState::Empty;
    Event failed = event(EventKind::DisplayFailed);
    failed.errorCode = kDisplayFailed;
    failed.error = "the ad could not be shown";
    ScheduleLocked(std::move(failed), 0);
    return;
  }
  // Changed before any event is delivered, so a second ShowAd in the meantime is refused as not
  // ready.
  slot.state = SlotState::Showing;
  const std::int64_t play = config_.playSeconds * engine::kNanosPerSecond;
  ScheduleLocked(event(EventKind::Displayed), 0);
  ScheduleLocked(event(EventKind::RevenuePaid), 0);
  // Both events are due after the same play time; the reward is queued first and so is delivered
  // before the hide.
  if (format == AdFormat::Rewarded && slot.outcome == AdOutcome::Reward) {
    ScheduleLocked(event(EventKind::RewardReceived), play);
    ScheduleLocked(event(EventKind::Hidden), play);
  } else if (slot.outcome == AdOutcome::CloseEarly) {
    // With the default 5 s of play, the ad hides after 2.5 s.
    ScheduleLocked(event(EventKind::Hidden), play / 2);
  } else {
    // Reached by a Reward outcome on an app-open or interstitial ad, which plays in full and
    // grants nothing.
    ScheduleLocked(event(EventKind::Hidden), play);
  }
}

// Changes the state under the lock and returns the call to make once it is released. The call
// holds copies of the handler and its data, so it does not depend on handlers_ or the event any
// more. Since the state changes first, onLoaded already finds the ad ready and onHidden can load
// the next one.
std::function<void()> LocalAdService::ApplyLocked(Event& event) {
  if (event.kind == EventKind::Initialized) {
    initialized_ = true;
    return std::move(event.onInitialized);
  }
  const AdHandlers& handlers = handlers_[event.format];
  const AdInfo info = InfoLocked(event.format, event.unit);
  Slot* slot = nullptr;
  if (const auto it = slots_.find({event.format, event.unit}); it != slots_.end())
    slot = &it->second;

  switch (event.kind) {
    case EventKind::Initialized:
      break;
    case EventKind::Loaded:
      if (slot == nullptr || slot->generation != event.generation)
        return {};
      slot->state = SlotState::Ready;
      if (handlers.onLoaded)
        return [handler = handlers.onLoaded, info] { handler(info); };
      return {};
    case EventKind::LoadFailed:
      // A refusal made before any load started leaves the slot alone.
      if (event.errorCode == kNoFill && slot != nullptr && slot->generation == event.generation)
        slot->state = SlotState::Empty;
      if (handlers.onLoadFailed) {
        return [handler = handlers.onLoadFailed, unit = event.unit,
                error = AdError{event.errorCode, event.error}] { handler(unit, error); };
      }
      return {};
    // ShowAd has already settled the slot; touching it here would let a refused ShowAd disturb an
    // ad that is loading or playing.
    case EventKind::DisplayFailed:
      if (handlers.onDisplayFailed) {
        return [handler = handlers.onDisplayFailed, info,
                error = AdError{event.errorCode, event.error}] { handler(error, info); };
      }
      return {};
    case EventKind::Displayed:
      return handlers.onDisplayed ? [handler = handlers.onDisplayed, info] { handler(info); }
                                  : std::function<void()>();
    case EventKind::RevenuePaid:
      return handlers.onRevenuePaid ? [handler = handlers.onRevenuePaid, info] { handler(info); }
                                    : std::function<void()>();
    case EventKind::RewardReceived:
      return handlers.onRewardReceived
                 ? [handler = handlers.onRewardReceived, info] { handler(info); }
                 : std::function<void()>();
    case EventKind::Hidden:
      if (slot != nullptr && slot->generation == event.generation)
        slot->state = SlotState::Empty;
      return handlers.onHidden ? [handler = handlers.onHidden, info] { handler(info); }
                               : std::function<void()>();
  }
  return {};
}

// Say now is 100, limit is 5 and the queue holds (due 100, sequence 3), (100, 2) and (90, 5): the
// last is skipped because 5 is not below the limit, and (100, 2) is taken. nullopt means nothing
// is due, whereas an empty function means an event was used up without a handler.
std::optional<std::function<void()>> LocalAdService::TakeDueLocked(std::int64_t now,
                                                                   std::uint64_t limit) {
  auto best = events_.end();
  for (auto it = events_.begin(); it != events_.end(); ++it) {
    if (it->dueNanos > now || it->sequence >= limit)
      continue;
    if (best == events_.end() ||
        std::tie(it->dueNanos, it->sequence) < std::tie(best->dueNanos, best->sequence))
      best = it;
  }
  if (best == events_.end())
    return std::nullopt;
  Event event = std::move(*best);
  events_.erase(best);
  return ApplyLocked(event);
}

std::size_t LocalAdService::Pump() {
  if (mode_ != Mode::Manual)
    return 0;
  std::size_t delivered = 0;
  std::uint64_t limit = 0;
  std::int64_t now = 0;
  {
    std::lock_guard lock(mutex_);
    // Pumped every frame: with nothing queued there is no clock to read.
    if (events_.empty())
      return 0;
    // Both bounds are fixed before the first handler runs, so a handler that keeps queueing
    // zero-delay events cannot keep this loop going.
    limit = nextSequence_;
    now = clock_.MonotonicNanos();
  }
  for (;;) {
    std::optional<std::function<void()>> call;
    {
      std::lock_guard lock(mutex_);
      call = TakeDueLocked(now, limit);
    }
    if (!call)
      break;
    ++delivered;
    if (*call)
      (*call)();
  }
  return delivered;
}

void LocalAdService::RunWorker() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const std::int64_t now = clock_.MonotonicNanos();
    auto call = TakeDueLocked(now, std::numeric_limits<std::uint64_t>::max());
    if (call) {
      // Raised before the lock is dropped, so SetHandlers on another thread cannot slip in unseen
      // while the handler runs.
      delivering_ = true;
      lock.unlock();
      if (*call)
        (*call)();
      lock.lock();
      delivering_ = false;
      delivered_.notify_all();
      continue;
    }
    std::int64_t wait = kMaxWorkerWaitNanos;
    for (const auto& event : events_)
      wait = std::min(wait, std::max<std::int64_t>(event.dueNanos - now, 0));
    // An event due in 30 ms gives a wait of 30 ms; one due in 500 ms gives the 100 ms cap. A
    // spurious wake-up only costs another pass.
    wake_.wait_for(lock, std::chrono::nanoseconds(wait));
  }
}

}  // namespace services
