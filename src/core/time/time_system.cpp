#include "core/time/time_system.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/routine/awaitables.h"

namespace {

constexpr std::int64_t kNanosPerTick = 100;
constexpr const char* kTimeServerVariable = "WHISKER_TIME_SERVER_URL";

const engine::DeviceClock kDeviceClock{};
// The device clock's steady reading at process start: the game clock counts from here.
const std::int64_t kProcessStartNanos = engine::MonotonicClock::NowNanos();

const engine::Clock* gClock = &kDeviceClock;
std::int64_t gStartNanos = kProcessStartNanos;
std::string gConfiguredServerUrl;
// The latest moment the game clock has answered (or was seeded with) in this run, in ticks.
// Atomic: the services may stamp a reading from their worker threads.
std::atomic<std::int64_t> gLatestTicks{0};

void RaiseLatest(std::int64_t ticks) {
  std::int64_t seen = gLatestTicks.load();
  while (ticks > seen && !gLatestTicks.compare_exchange_weak(seen, ticks)) {
  }
}

}  // namespace

void TimeSystem::SetClock(const engine::Clock* clock) {
  gClock = clock ? clock : &kDeviceClock;
  gStartNanos = clock ? clock->MonotonicNanos() : kProcessStartNanos;
  // A new clock is a new run.
  gLatestTicks.store(0);
}

const engine::Clock& TimeSystem::CurrentClock() {
  return *gClock;
}

engine::DateTime TimeSystem::GetCurTime() {
  const std::int64_t elapsed = gClock->MonotonicNanos() - gStartNanos;
  RaiseLatest(standardTime.AddTicks(elapsed / kNanosPerTick).Ticks());
  return engine::DateTime(gLatestTicks.load());
}

void TimeSystem::KeepAtLeast(engine::DateTime moment) {
  RaiseLatest(moment.Ticks());
}

void TimeSystem::SetStandardTimeFromHeader(const std::optional<std::string>& dateHeader) {
  std::optional<engine::DateTime> utc;
  if (dateHeader)
    utc = engine::DateTime::ParseHttpDate(*dateHeader);
  // Dates saturate at the end of the range: a clock that close to it could not move on, and
  // every "now plus a while" would stop there. No real server is that far ahead.
  constexpr std::int64_t kRoomBeforeTheEnd = engine::DateTime::kTicksPerDay * 36'525;
  if (utc && utc->Ticks() > engine::DateTime::kMaxTicks - kRoomBeforeTheEnd) {
    engine::Log().warn("The network time \"{}\" is too close to the end of the calendar",
                       *dateHeader);
    utc.reset();
  }
  if (!utc) {
    engine::Log().info("Network time unavailable, using the device clock");
    utc = engine::DateTime(gClock->NowUtcTicks());
  }
  standardTime = engine::ToLocalTime(*utc);
  // The base of a run: earlier readings belonged to the time before it was known.
  gLatestTicks.store(0);
}

engine::Routine TimeSystem::GetGoogleTime(std::function<void()> onLoad) {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) {
    SetStandardTimeFromHeader(std::nullopt);
    if (onLoad)
      onLoad();
    co_return;
  }
  // Shared with the request, which may finish after this routine was stopped.
  auto done = std::make_shared<bool>(false);
  RequestNetworkTime([runtime](std::function<void()> task) { runtime->Post(std::move(task)); },
                     [done, onLoad = std::move(onLoad)] {
                       *done = true;
                       if (onLoad)
                         onLoad();
                     });
  co_await engine::WaitUntil([done] { return *done; });
}

void TimeSystem::RequestNetworkTime(engine::PostTask post, std::function<void()> onLoad) {
  engine::HttpOptions options;
  options.connectTimeoutMs = kRequestConnectTimeoutMs;
  options.totalTimeoutMs = kRequestTotalTimeoutMs;
  RequestNetworkTime(TimeServerUrl(), options, std::move(post), std::move(onLoad));
}

void TimeSystem::RequestNetworkTime(const std::string& url, const engine::HttpOptions& options,
                                    engine::PostTask post, std::function<void()> onLoad) {
  const auto finish = [onLoad = std::move(onLoad)](std::optional<std::string> header) {
    SetStandardTimeFromHeader(header);
    if (onLoad)
      onLoad();
  };
  if (url.empty()) {
    post([finish] { finish(std::nullopt); });
    return;
  }
  engine::HttpGetAsync(url, options, std::move(post), [finish](engine::HttpResponse response) {
    std::optional<std::string> header;
    if (response.ok) {
      if (const auto it = response.headers.find("date"); it != response.headers.end())
        header = it->second;
    } else {
      engine::Log().warn("Time request failed (status {}): {}", response.status, response.error);
    }
    finish(std::move(header));
  });
}

engine::DateTime TimeSystem::GetConvertUSTimeFromString(std::string_view strTime) {
  return engine::DateTime::ParseUsDate(strTime).value_or(engine::DateTime{});
}

void TimeSystem::SetTimeServerUrl(std::string url) {
  gConfiguredServerUrl = std::move(url);
}

std::string TimeSystem::TimeServerUrl() {
  if (const char* fromEnvironment = std::getenv(kTimeServerVariable);
      fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  return gConfiguredServerUrl;
}
