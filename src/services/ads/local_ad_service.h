#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "services/ads/ad_service.h"

namespace engine {
class Clock;
}

namespace services {

// What the next local ad does.
enum class AdOutcome {
  Reward,       // loads, plays, grants the reward, then hides
  CloseEarly,   // loads, plays, hides halfway without a reward
  LoadFail,     // fails to load
  DisplayFail,  // loads, then fails to show
  NoAnswer,     // never reports the load at all
};

// "reward", "close_early", "load_fail", "display_fail", "no_answer"; anything else is empty.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);

struct LocalAdConfig {
  AdOutcome outcome = AdOutcome::Reward;
  std::int64_t loadMillis = 500;
  std::int64_t playSeconds = 5;
  double revenueUsd = 0.0;
};

// Ads that "play" on this machine for the configured time. Events are timed on the given
// clock. Threaded mode delivers them on a worker thread, as a real service does; manual mode
// delivers them only inside Pump, so a test with a fake clock decides exactly when.
class LocalAdService final : public AdService {
 public:
  enum class Mode { Threaded, Manual };

  static constexpr std::string_view kNetworkName = "Local";

  // The clock must outlive the service.
  LocalAdService(LocalAdConfig config, const engine::Clock& clock, Mode mode);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
  bool IsInitialized() const override;
  void SetHandlers(AdFormat format, AdHandlers handlers) override;
  void LoadAd(AdFormat format, const std::string& adUnitId) override;
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
  void ShowAd(AdFormat format, const std::string& adUnitId) override;
  void SetCreativeDebuggerEnabled(bool enabled) override;

  // Manual mode: delivers, on the calling thread, every event that was due by the clock when
  // the call began; events raised by those handlers wait for the next call. Returns how many
  // were delivered. Does nothing in threaded mode.
  std::size_t Pump();

  // The outcome of the next loads, one each, before the configured one applies again.
  void PushOutcome(AdOutcome outcome);

  bool CreativeDebuggerEnabled() const;

 private:
  enum class SlotState { Empty, Loading, Ready, Showing };
  enum class EventKind {
    Initialized,
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,
    RevenuePaid,
    RewardReceived,
    Hidden,
  };
  struct Slot {
    SlotState state = SlotState::Empty;
    AdOutcome outcome = AdOutcome::Reward;
    std::uint64_t generation = 0;
  };
  struct Event {
    std::int64_t dueNanos = 0;
    std::uint64_t sequence = 0;
    EventKind kind = EventKind::Loaded;
    AdFormat format = AdFormat::Rewarded;
    std::string unit;
    std::uint64_t generation = 0;
    int errorCode = 0;
    std::string error;
    std::function<void()> onInitialized;
  };
  using SlotKey = std::tuple<AdFormat, std::string>;

  // Callers hold mutex_.
  void ScheduleLocked(Event event, std::int64_t delayNanos);
  AdInfo InfoLocked(AdFormat format, const std::string& unit) const;
  std::optional<std::function<void()>> TakeDueLocked(std::int64_t now, std::uint64_t limit);
  std::function<void()> ApplyLocked(Event& event);

  void RunWorker();

  LocalAdConfig config_;
  const engine::Clock& clock_;
  Mode mode_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Set while the worker runs a handler outside the lock; SetHandlers waits for it, so a
  // handler that was replaced never runs after SetHandlers returns.
  bool delivering_ = false;
  std::condition_variable delivered_;
  bool stopping_ = false;
  bool initialized_ = false;
  bool debugger_ = false;
  std::uint64_t nextSequence_ = 0;
  std::vector<Event> events_;
  std::map<SlotKey, Slot> slots_;
  std::map<AdFormat, AdHandlers> handlers_;
  std::deque<AdOutcome> scripted_;
  std::thread worker_;
};

}  // namespace services
