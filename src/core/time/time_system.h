#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/time/count_down_observable.h"
#include "engine/net/http_client.h"
#include "engine/routine/routine.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"

// The game clock: the network time read once at start-up (as local time) plus the real time
// since the app started. Every timer of the game compares stored dates with GetCurTime, so
// changing the device clock while the game runs changes nothing.
class TimeSystem {
 public:
  // The clock the game clock runs on; null restores the device clock. The time since start is
  // counted from the moment a clock is installed, so tests start from zero.
  static void SetClock(const engine::Clock* clock);
  static const engine::Clock& CurrentClock();

  // standardTime plus the real time since start. Year 1 until the network time is read.
  // Never earlier than a moment it answered before in this run (or was told to keep with
  // KeepAtLeast): a clock set back reads as the latest moment seen, so every timer agrees that
  // no remaining time grows again and no cooldown ends early.
  static engine::DateTime GetCurTime();
  // Raises that floor, e.g. to the moments the save says the game was last left, so a clock set
  // back across a restart reads as that moment.
  static void KeepAtLeast(engine::DateTime moment);
  static engine::DateTime TimeUTC() { return standardTime; }

  // The start-up step: reads the network time (or falls back to the device clock) through the
  // runtime's main-thread queue, then calls onLoad. Ends within the request's bounds.
  static engine::Routine GetGoogleTime(std::function<void()> onLoad);

  // Bounds of the time request: start-up waits for it, so it must never hang.
  static constexpr long kRequestConnectTimeoutMs = 2'000;
  static constexpr long kRequestTotalTimeoutMs = 3'000;

  // One GET to the time server on a worker thread; its answer is applied as below through
  // post (the main-thread queue), then onLoad runs there. Without a server address the device
  // clock is applied the same way, with no request.
  static void RequestNetworkTime(engine::PostTask post, std::function<void()> onLoad);
  static void RequestNetworkTime(const std::string& url, const engine::HttpOptions& options,
                                 engine::PostTask post, std::function<void()> onLoad);

  // The step after the time request: the header's moment when it is a valid "date" header,
  // else the device clock's; converted to local time and kept as standardTime.
  static void SetStandardTimeFromHeader(const std::optional<std::string>& dateHeader);

  // Month first, as US English writes dates; year 1 when the text does not parse.
  static engine::DateTime GetConvertUSTimeFromString(std::string_view strTime);

  // countTime, countTime - 1, ... one second apart while above zero, then completion.
  CountDownObservable CreateCountDownObservable(float countTime) const {
    return CountDownObservable(countTime);
  }

  // The server whose "date" header gives the network time: the environment variable
  // WHISKER_TIME_SERVER_URL when set, else the configured address; empty means none, and the
  // device clock is used.
  static void SetTimeServerUrl(std::string url);
  static std::string TimeServerUrl();

 private:
  static inline engine::DateTime standardTime{};
};
