#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/device/io_result.h"

namespace engine {
class Clock;
}

namespace services {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
};

struct Notification {
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string intentData;
  // Seconds from now on the device clock.
  std::int64_t fireAfterSeconds = 0;
};

// The operating system's local notifications: one or more channels, notifications scheduled
// ahead, cancel all.
class NotificationService {
 public:
  virtual ~NotificationService() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // False when the channel is not registered or the delay is negative; nothing is scheduled.
  virtual bool Schedule(const Notification& notification) = 0;
  virtual void CancelAll() = 0;
};

// Records channels and scheduled notifications in "notifications.json" in the data folder
// (rewritten atomically on every change), so a person or a test can see what would fire and
// when. The file survives a restart the way the system's schedule would.
class FileNotificationService final : public NotificationService {
 public:
  static constexpr std::string_view kFileName = "notifications.json";

  struct Scheduled {
    Notification notification;
    // Fire time in UTC date ticks.
    std::int64_t fireUtcTicks = 0;
  };

  // Reads an existing file. One that cannot be used (unreadable, not JSON, fields of the wrong
  // type) is logged and moved aside, and the service starts with no schedule; an entry with a
  // number out of range is logged and dropped. The clock must outlive the service.
  FileNotificationService(std::filesystem::path file, const engine::Clock& clock);

  void RegisterChannel(const NotificationChannel& channel) override;
  bool Schedule(const Notification& notification) override;
  void CancelAll() override;

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  const std::vector<Scheduled>& Pending() const { return scheduled_; }

 private:
  void Load();
  // Fills channels and schedule from the file's object; gives what is wrong with its shape,
  // empty when nothing.
  std::string ReadSchedule(const nlohmann::ordered_json& root);
  engine::IoResult Write() const;

  std::filesystem::path file_;
  const engine::Clock& clock_;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> scheduled_;
};

}  // namespace services
