#include "services/notification_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "services/test_support.h"

namespace services {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

constexpr std::int64_t kStartUnixSeconds = 1772532000;  // 2026-03-03 10:00:00 UTC

class NotificationServiceTest : public ::testing::Test {
 protected:
  nlohmann::json File() const { return nlohmann::json::parse(ReadText(file)); }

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
  EXPECT_EQ(entry["intent_data"], R"({"title":"Notification 1", "data":"200"})");
  EXPECT_EQ(entry["fire_after_seconds"], 10800);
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
  EXPECT_TRUE(service.Schedule(Reminder(0)));
  EXPECT_EQ(File()["scheduled"].size(), 1u);
}

TEST_F(NotificationServiceTest, RegisteringAgainUpdatesTheChannel) {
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
  WriteText(file, R"({"channels": [{"id": 1}]})");
  FileNotificationService service(file, clock);
  EXPECT_TRUE(service.Channels().empty());
  service.RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
  EXPECT_EQ(nlohmann::json::parse(ReadText(file))["channels"][0]["id"], "Varnholt");
}

}  // namespace
}  // namespace services
