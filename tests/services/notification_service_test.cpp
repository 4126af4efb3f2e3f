/*
 * Checks FileNotificationService, which keeps channels and scheduled notifications in a JSON file.
 * A channel has to be registered before anything can be scheduled on it; changes are then read
 * back from the file, and a second service on the same path plays the part of a restart. The later
 * tests put bad files in place before the service is built and tell two grades of trouble apart: a
 * file that cannot be used is set aside whole, while a single number out of range costs only its
 * own entry.
 */
#include "services/notification_service.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "services/test_support.h"

namespace services {
namespace {

using testing::AsideCopies;
using testing::LogCapture;
using testing::MakeUnreadable;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

constexpr std::int64_t kStartUnixSeconds = 1772532000;  // 2026-03-03 10:00:00 UTC

class NotificationServiceTest : public ::testing::Test {
 protected:
  // Reads the disk each time, so a change the service holds only in memory would be missing here
  // and fail the test.
  nlohmann::json File() const { return nlohmann::json::parse(ReadText(file)); }

  // The channel id is the first field, so Schedule refuses this until "Varnholt" is registered.
  // The delay counts from the clock's current time.
  Notification Reminder(std::int64_t seconds) const {
    return {"Varnholt",
            "Your cats kept cooking",
            "Come back for your earnings",
            "ic_pushnoti",
            R"({"title":"Notification 1", "data":"200"})",
            seconds};
  }

  engine::FakeClock clock{engine::DateTime::FromUnixSeconds(kStartUnixSeconds).Ticks()};
  TempFolder folder;
  std::filesystem::path file = folder.Path() / "notifications.json";
  FileNotificationService service{file, clock};
};

TEST_F(NotificationServiceTest, ScheduleRecordsEverythingThatWouldFire) {
  service.RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
  ASSERT_TRUE(service.Schedule(Reminder(10800)));

  const auto root = File();
  ASSERT_EQ(root["channels"].size(), 1u);
  EXPECT_EQ(root["channels"][0]["importance"], 3);
  ASSERT_EQ(root["scheduled"].size(), 1u);
  const auto& entry = root["scheduled"][0];
  EXPECT_EQ(entry["channel"], "Varnholt");
  EXPECT_EQ(entry["title"], "Your cats kept cooking");
  EXPECT_EQ(entry["small_icon"], "ic_pushnoti");
  // Kept as text, not turned into nested JSON, so even the space after the comma must come back
  // unchanged.
  EXPECT_EQ(entry["intent_data"], R"({"title":"Notification 1", "data":"200"})");
  EXPECT_EQ(entry["fire_after_seconds"], 10800);
  // 10:00:00 plus 10800 s, which is three hours.
  EXPECT_EQ(entry["fire_time_utc"], "2026-03-03 13:00:00");
}

TEST_F(NotificationServiceTest, CancelAllEmptiesTheScheduleButKeepsChannels) {
  service.RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
  service.Schedule(Reminder(60));
  service.Schedule(Reminder(120));
  service.CancelAll();
  const auto root = File();
  EXPECT_TRUE(root["scheduled"].empty());
  EXPECT_EQ(root["channels"].size(), 1u);
}

TEST_F(NotificationServiceTest, RefusesUnknownChannelsAndNegativeDelays) {
  EXPECT_FALSE(service.Schedule(Reminder(60)));
  service.RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
  EXPECT_FALSE(service.Schedule(Reminder(-1)));
  // Zero is the lowest delay accepted. The two refused calls must leave nothing behind, so the
  // file ends with one entry.
  EXPECT_TRUE(service.Schedule(Reminder(0)));
  EXPECT_EQ(File()["scheduled"].size(), 1u);
}

TEST_F(NotificationServiceTest, RegisteringAgainUpdatesTheChannel) {
  // The id decides: it is the same in both calls, so the second updates the channel instead of
  // adding another.
  service.RegisterChannel({"Varnholt", "Old", "Old", 2});
  service.RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
  ASSERT_EQ(service.Channels().size(), 1u);
  EXPECT_EQ(service.Channels()[0].importance, 3);
}

TEST_F(NotificationServiceTest, ScheduleSurvivesARestartAndCanBeCancelledThen) {
  service.RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
  service.Schedule(Reminder(60));
  FileNotificationService next(file, clock);
  ASSERT_EQ(next.Pending().size(), 1u);
  EXPECT_EQ(next.Pending()[0].notification.title, "Your cats kept cooking");
  next.CancelAll();
  EXPECT_TRUE(File()["scheduled"].empty());
}

TEST(NotificationService, DamagedFileStartsEmptyAndIsReplacedOnChange) {
  TempFolder folder;
  engine::FakeClock clock;
  const auto file = folder.Path() / "notifications.json";
  // Each of these spoils the whole file: an id that is a number, a schedule that is an object, a
  // delay given as text, an array at the top, and JSON cut short. The parentheses around the third
  // join its two pieces into one element.
  const char* damaged[] = {
      R"({"channels": [{"id": 1}]})",
      R"({"channels": [], "scheduled": {"a": 1}})",
      (R"({"scheduled": [{"channel": "Varnholt", "title": "t", "text": "x", "small_icon": "i",)"
       R"( "intent_data": "", "fire_after_seconds": "60", "fire_ticks": 1}]})"),
      "[]",
      "{",
  };
  for (const char* contents : damaged) {
    WriteText(file, contents);
    LogCapture log;
    FileNotificationService service(file, clock);
    EXPECT_TRUE(service.Channels().empty()) << contents;
    EXPECT_TRUE(log.Contains("\"" + file.string() + "\"")) << log.Text();
    const auto aside = AsideCopies(folder.Path(), "notifications.json");
    ASSERT_EQ(aside.size(), 1u) << contents;
    EXPECT_EQ(ReadText(aside[0]), contents);
    // Removed so that the next round again finds exactly one copy.
    std::filesystem::remove(aside[0]);
    service.RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["channels"][0]["id"], "Varnholt");
  }
}

TEST_F(NotificationServiceTest, NumbersOutOfRangeDropOnlyTheirEntry) {
  // Numbers are passed as text and pasted in, so 1e308 or 1.5 reaches the parser just as written.
  const auto scheduled = [](const std::string& after, const std::string& ticks) {
    return R"({"channel": "Varnholt", "title": "t", "text": "x", "small_icon": "i",)"
           R"( "intent_data": "", "fire_after_seconds": )" +
           after + R"(, "fire_ticks": )" + ticks + "}";
  };
  const std::string good = scheduled("60", "638000000000000000");
  const std::string channel = R"({"id": "Varnholt", "name": "n", "description": "d", )";
  struct Case {
    std::string channels;
    std::string entries;
    std::string field;
    std::size_t channelsKept;
  };
  // Each case spoils one number next to a good entry. 18446744073709551615 is 2^64 - 1, too big
  // for a signed 64-bit value; 3155378976000000000 would fit in one, so ticks have a lower limit
  // of their own. 3000000000 is past the largest 32-bit int, 2147483647. In the last two cases the
  // bad channel repeats the good one's id, and the count must stay at one.
  const Case cases[] = {
      {channel + R"("importance": 3})", good + ", " + scheduled("1e308", "1"),
       "\"fire_after_seconds\"", 1},
      {channel + R"("importance": 3})", good + ", " + scheduled("60", "1e308"), "\"fire_ticks\"",
       1},
      {channel + R"("importance": 3})", good + ", " + scheduled("-5", "1"),
       "\"fire_after_seconds\"", 1},
      {channel + R"("importance": 3})", good + ", " + scheduled("1.5", "1"),
       "\"fire_after_seconds\"", 1},
      {channel + R"("importance": 3})", good + ", " + scheduled("60", "18446744073709551615"),
       "\"fire_ticks\"", 1},
      {channel + R"("importance": 3})", good + ", " + scheduled("60", "3155378976000000000"),
       "\"fire_ticks\"", 1},
      {channel + R"("importance": 3}, )" + channel + R"("importance": 1e308})", good,
       "\"importance\"", 1},
      {channel + R"("importance": 3}, )" + channel + R"("importance": 3000000000})", good,
       "\"importance\"", 1},
  };
  for (const Case& c : cases) {
    const std::string contents =
        R"({"channels": [)" + c.channels + R"(], "scheduled": [)" + c.entries + "]}";
    WriteText(file, contents);
    LogCapture log;
    FileNotificationService next(file, clock);
    EXPECT_EQ(next.Channels().size(), c.channelsKept) << contents;
    ASSERT_EQ(next.Pending().size(), 1u) << contents;
    EXPECT_EQ(next.Pending()[0].notification.fireAfterSeconds, 60);
    EXPECT_EQ(next.Pending()[0].fireUtcTicks, 638000000000000000);
    EXPECT_TRUE(log.Contains("field " + c.field)) << c.field << " in " << log.Text();
    EXPECT_TRUE(log.Contains("that entry is dropped")) << log.Text();
    // Dropping an entry does not count as damage, so no copy is set aside.
    EXPECT_TRUE(AsideCopies(folder.Path(), "notifications.json").empty()) << contents;
  }
}

TEST(NotificationService, UnreadableFileSaysWhyAndNeverBlocks) {
  engine::FakeClock clock;
  struct Case {
    const char* name;
    std::function<bool(const std::filesystem::path&)> make;
    std::string said;  // {file} stands for the path
  };
  const Case cases[] = {
      {"folder", [](const auto& p) { return std::filesystem::create_directory(p); },
       "\"{file}\" is a folder, not a regular file"},
      {"no permission", [](const auto& p) { return MakeUnreadable(p); },
       "no permission to read \"{file}\""},
      {"FIFO", [](const auto& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
       "\"{file}\" is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const auto file = folder.Path() / "notifications.json";
    if (!c.make(file))
      continue;  // no unreadable file can be had on this machine
    LogCapture log;
    // Opening a FIFO for reading normally waits until someone opens it for writing.
    EXPECT_TRUE(engine::testing::RunsWithoutBlocking({file}, [&] {
      FileNotificationService next(file, clock);
    })) << c.name;
    std::string said = c.said;
    said.replace(said.find("{file}"), 6, file.string());
    EXPECT_TRUE(log.Contains(said)) << c.name << ": " << log.Text();
    // The trouble lies in reaching the contents, not in what they say, so the log may not call
    // them damaged. The file is still set aside.
    EXPECT_FALSE(log.Contains("damaged")) << c.name;
    EXPECT_EQ(AsideCopies(folder.Path(), "notifications.json").size(), 1u) << c.name;
  }
}

}  // namespace
}  // namespace services
