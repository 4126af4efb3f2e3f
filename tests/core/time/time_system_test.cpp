/*
 * Checks that the game clock is set from a network Date header, moves on with elapsed time, and
 * falls back to the device clock when the header or the request is unusable. TimeSystem keeps its
 * clock, base time and server address in static state, so what a test sets has to be put back.
 * Requests go to local servers and hand their result to a queue; the test thread runs the queued
 * task before it checks the resulting time.
 */
#include "core/time/time_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/net/local_http_server.h"
#include "engine/net/main_queue.h"
#include "engine/time/test_time.h"

namespace {

using engine::DateTime;
using engine::testing::Civil;

// Runs each test on a device at UTC+9 with a fake clock, and puts everything back after.
class TimeSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::warn);
    // TimeSystem gets the address of a fixture member, so TearDown must unset it before the
    // fixture is destroyed.
    TimeSystem::SetClock(&clock);
  }
  void TearDown() override {
    TimeSystem::SetClock(nullptr);
    // Drops any network time a test has set. It comes after the clock reset, so the fallback does
    // not start from the fake clock.
    TimeSystem::SetStandardTimeFromHeader(std::nullopt);
    engine::SetLogLevel(spdlog::level::info);
  }

  // The device believes it is 2027-01-01 12:00 UTC: a year ahead of the network.
  engine::FakeClock clock{Civil(2027, 1, 1, 12).Ticks()};

 private:
  // POSIX zone strings count hours west of Greenwich, so -9 means nine hours ahead of UTC.
  engine::testing::ScopedTimeZone zone_{"JST-9"};
};

TEST_F(TimeSystemTest, NetworkDateHeaderBecomesLocalGameTime) {
  TimeSystem::SetStandardTimeFromHeader("Tue, 03 Mar 2026 10:00:00 GMT");
  // 10:00 GMT plus nine hours is 19:00: TimeUTC gives the device's local time.
  EXPECT_EQ(TimeSystem::TimeUTC(), Civil(2026, 3, 3, 19));
  // The device clock set a year ahead does not matter while the network answered.
  EXPECT_EQ(TimeSystem::GetCurTime(), Civil(2026, 3, 3, 19));
}

TEST_F(TimeSystemTest, GameClockAdvancesWithRealTimeNotWithTheDeviceClock) {
  clock.AdvanceSeconds(2);  // the request took two seconds
  TimeSystem::SetStandardTimeFromHeader("Tue, 03 Mar 2026 10:00:00 GMT");
  // Time since start includes the start-up delay.
  EXPECT_EQ(TimeSystem::GetCurTime(), Civil(2026, 3, 3, 19, 0, 2));

  // The hour moves 19:00:02 to 20:00:02, and the jump to 2030 adds nothing, since elapsed time is
  // kept apart from the date.
  clock.AdvanceSeconds(3600);
  clock.SetUtcTicks(Civil(2030, 5, 5).Ticks());  // the user changes the device clock
  EXPECT_EQ(TimeSystem::GetCurTime(), Civil(2026, 3, 3, 20, 0, 2));

  clock.AdvanceNanos(500'000'000);
  EXPECT_EQ(TimeSystem::GetCurTime().Ticks(),
            Civil(2026, 3, 3, 20, 0, 2).Ticks() + DateTime::kTicksPerSecond / 2);
}

TEST_F(TimeSystemTest, UnusableHeaderFallsBackToTheDeviceClock) {
  const std::optional<std::string> headers[] = {
      std::nullopt,
      "",
      "Wed, 03 Mar 2026 10:00:00 GMT",  // weekday does not match
      "2026-03-03T10:00:00Z",
      "Tue, 03 Mar 2026 10:00:00 UTC",
      // Readable, but a clock there could not move on.
      "Fri, 31 Dec 9999 23:59:00 GMT",
      "Sun, 01 Jan 9950 00:00:00 GMT",
  };
  // Each header must give the fake device time, 12:00 UTC, plus nine hours: 21:00.
  for (const auto& header : headers) {
    TimeSystem::SetStandardTimeFromHeader(header);
    EXPECT_EQ(TimeSystem::TimeUTC(), Civil(2027, 1, 1, 21)) << header.value_or("(none)");
  }
}

using engine::testing::LocalHttpServer;
using engine::testing::LocalSocket;
using engine::testing::MainQueue;

class NetworkTimeTest : public TimeSystemTest {
 protected:
  // Requests, waits for the answer on this thread and returns whether onLoad ran.
  bool Request(const std::string& url, const engine::HttpOptions& options) {
    // The callback holds a reference to this local, so it has to run before the method returns.
    bool loaded = false;
    TimeSystem::RequestNetworkTime(url, options, queue.Poster(), [&loaded] { loaded = true; });
    EXPECT_FALSE(loaded);  // never inside the call
    // RunNext goes first, as loaded is set while the task runs. False means that no task ran or
    // that onLoad was not called.
    return queue.RunNext() && loaded;
  }
  static engine::HttpOptions Quick() {
    engine::HttpOptions options;
    options.connectTimeoutMs = 300;
    options.totalTimeoutMs = 500;
    return options;
  }

  MainQueue queue;
  const DateTime deviceLocal = Civil(2027, 1, 1, 21);
  const DateTime networkLocal = Civil(2026, 3, 3, 19);
};

TEST_F(NetworkTimeTest, AnswerFromTheServerSetsTheClock) {
  LocalHttpServer server([](const std::string&) {
    return LocalHttpServer::Response("200 OK", "Date: Tue, 03 Mar 2026 10:00:00 GMT\r\n", "");
  });
  ASSERT_TRUE(Request(server.Url("/"), Quick()));
  EXPECT_EQ(TimeSystem::TimeUTC(), networkLocal);
}

TEST_F(NetworkTimeTest, EveryFailureFallsBackToTheDeviceClock) {
  LocalHttpServer noDate(
      [](const std::string&) { return LocalHttpServer::Response("200 OK", "", "ok"); });
  LocalHttpServer serverError([](const std::string&) {
    // Carries a valid date, so the fallback here shows that the status counts as well as the
    // header.
    return LocalHttpServer::Response("503 Service Unavailable",
                                     "Date: Tue, 03 Mar 2026 10:00:00 GMT\r\n", "");
  });
  LocalHttpServer badDate([](const std::string&) {
    return LocalHttpServer::Response("200 OK", "Date: 03/03/2026 10:00\r\n", "");
  });
  LocalSocket refused(false);
  // Accepts connections into its backlog and never answers.
  LocalSocket silent(true);

  const std::pair<const char*, std::string> cases[] = {
      {"no date header", noDate.Url("/")},
      {"server error", serverError.Url("/")},
      {"header in another form", badDate.Url("/")},
      {"connection refused", refused.Url("/")},
      {"no answer", silent.Url("/")},
      {"not http", "file:///etc/hostname"},
  };
  for (const auto& [what, url] : cases) {
    // A good network time goes in first, so the check proves that the failed request replaced it
    // and that no earlier fallback was simply left in place.
    TimeSystem::SetStandardTimeFromHeader("Tue, 03 Mar 2026 10:00:00 GMT");
    ASSERT_TRUE(Request(url, Quick())) << what;
    EXPECT_EQ(TimeSystem::TimeUTC(), deviceLocal) << what;
  }
}

TEST_F(NetworkTimeTest, DefaultRequestGivesUpOnASilentServer) {
  LocalSocket silent(true);
  setenv("WHISKER_TIME_SERVER_URL", silent.Url("/").c_str(), 1);
  bool loaded = false;
  // This overload takes no options, so the request has to end by its default time limits.
  TimeSystem::RequestNetworkTime(queue.Poster(), [&loaded] { loaded = true; });
  ASSERT_TRUE(queue.RunNext());
  unsetenv("WHISKER_TIME_SERVER_URL");
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TimeSystem::TimeUTC(), deviceLocal);
}

TEST_F(NetworkTimeTest, ServerAddressComesFromTheEnvironmentBeforeTheSetting) {
  LocalHttpServer server([](const std::string&) {
    return LocalHttpServer::Response("200 OK", "Date: Tue, 03 Mar 2026 10:00:00 GMT\r\n", "");
  });
  TimeSystem::SetTimeServerUrl("http://127.0.0.1:1/configured");
  setenv("WHISKER_TIME_SERVER_URL", server.Url("/time").c_str(), 1);
  EXPECT_EQ(TimeSystem::TimeServerUrl(), server.Url("/time"));
  bool loaded = false;
  TimeSystem::RequestNetworkTime(queue.Poster(), [&loaded] { loaded = true; });
  ASSERT_TRUE(queue.RunNext());
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TimeSystem::TimeUTC(), networkLocal);
  // One recorded path shows that a single request was sent, and to the environment's address.
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/time"});

  // With the variable gone the setting applies again; it is cleared afterwards because it is
  // static.
  unsetenv("WHISKER_TIME_SERVER_URL");
  EXPECT_EQ(TimeSystem::TimeServerUrl(), "http://127.0.0.1:1/configured");
  TimeSystem::SetTimeServerUrl("");
}

TEST_F(NetworkTimeTest, NoServerAddressUsesTheDeviceClockWithoutARequest) {
  unsetenv("WHISKER_TIME_SERVER_URL");
  TimeSystem::SetTimeServerUrl("");
  bool loaded = false;
  TimeSystem::RequestNetworkTime(queue.Poster(), [&loaded] { loaded = true; });
  // Even with no request to wait for, the callback is queued and not run inside the call.
  EXPECT_FALSE(loaded);
  ASSERT_TRUE(queue.RunNext());
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TimeSystem::TimeUTC(), deviceLocal);
}

class RoutineHost : public engine::Component {};

TEST_F(NetworkTimeTest, StartUpRoutineEndsOnceTheTimeIsSet) {
  LocalHttpServer server([](const std::string&) {
    return LocalHttpServer::Response("200 OK", "Date: Tue, 03 Mar 2026 10:00:00 GMT\r\n", "");
  });
  setenv("WHISKER_TIME_SERVER_URL", server.Url("/").c_str(), 1);
  engine::Runtime runtime;
  RoutineHost& host = runtime.CreateObject("Host").AddComponent<RoutineHost>();
  int loads = 0;
  engine::RoutineHandle routine =
      host.StartRoutine(TimeSystem::GetGoogleTime([&loads] { ++loads; }));
  // The answer comes from a worker thread; frames go on until it is applied.
  for (int frame = 0; frame < 3000 && routine.IsRunning(); ++frame) {
    // The frame step is simulated, so the sleep gives the worker real time: 3000 frames allow at
    // least three seconds before the loop gives up.
    runtime.Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  unsetenv("WHISKER_TIME_SERVER_URL");
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(TimeSystem::TimeUTC(), networkLocal);
}

// 3/4/2026 is 4 March, and 13/4/2026 is not retried as day first. A time may be in 12-hour form,
// where 11:59:59 PM becomes 23:59:59, or in 24-hour form without seconds.
TEST(TimeSystemDates, UsDatesAreMonthFirstAndBadTextIsYearOne) {
  const std::pair<const char*, DateTime> cases[] = {
      {"3/4/2026", Civil(2026, 3, 4)},
      {"12/31/2026 11:59:59 PM", Civil(2026, 12, 31, 23, 59, 59)},
      {"3/4/2026 17:30", Civil(2026, 3, 4, 17, 30)},
      {"13/4/2026", DateTime{}},
      {"not a date", DateTime{}},
      {"", DateTime{}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(TimeSystem::GetConvertUSTimeFromString(text), expected) << text;
}

}  // namespace
