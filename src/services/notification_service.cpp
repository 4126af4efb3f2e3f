#include "services/notification_service.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/device/file_io.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxFileBytes = 1024 * 1024;

}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path file,
                                                 const engine::Clock& clock)
    : file_(std::move(file)), clock_(clock) {
  Load();
}

void FileNotificationService::Load() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error))
    return;
  const auto bytes = engine::ReadFile(file_, kMaxFileBytes);
  const auto parsed = bytes ? Json::parse(bytes->begin(), bytes->end(), nullptr, false)
                            : Json(Json::value_t::discarded);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log().warn("notifications: \"{}\" is damaged; starting with no schedule",
                       file_.string());
    return;
  }
  try {
    for (const auto& entry : parsed.value("channels", Json::array())) {
      channels_.push_back({entry.at("id").get<std::string>(), entry.at("name").get<std::string>(),
                           entry.at("description").get<std::string>(),
                           entry.at("importance").get<int>()});
    }
    for (const auto& entry : parsed.value("scheduled", Json::array())) {
      Scheduled scheduled;
      scheduled.notification.channelId = entry.at("channel").get<std::string>();
      scheduled.notification.title = entry.at("title").get<std::string>();
      scheduled.notification.text = entry.at("text").get<std::string>();
      scheduled.notification.smallIcon = entry.at("small_icon").get<std::string>();
      scheduled.notification.intentData = entry.at("intent_data").get<std::string>();
      scheduled.notification.fireAfterSeconds = entry.at("fire_after_seconds").get<std::int64_t>();
      scheduled.fireUtcTicks = entry.at("fire_ticks").get<std::int64_t>();
      scheduled_.push_back(std::move(scheduled));
    }
  } catch (const Json::exception& e) {
    engine::Log().warn("notifications: \"{}\" is damaged ({}); starting with no schedule",
                       file_.string(), e.what());
    channels_.clear();
    scheduled_.clear();
  }
}

engine::IoResult FileNotificationService::Write() const {
  Json root = Json::object();
  Json channels = Json::array();
  for (const auto& channel : channels_) {
    channels.push_back({{"id", channel.id},
                        {"name", channel.name},
                        {"description", channel.description},
                        {"importance", channel.importance}});
  }
  Json scheduled = Json::array();
  for (const auto& entry : scheduled_) {
    const auto& n = entry.notification;
    scheduled.push_back({{"channel", n.channelId},
                         {"title", n.title},
                         {"text", n.text},
                         {"small_icon", n.smallIcon},
                         {"intent_data", n.intentData},
                         {"fire_after_seconds", n.fireAfterSeconds},
                         {"fire_time_utc", engine::DateTime(entry.fireUtcTicks).ToLogText()},
                         {"fire_ticks", entry.fireUtcTicks}});
  }
  root["channels"] = std::move(channels);
  root["scheduled"] = std::move(scheduled);
  const auto result =
      engine::WriteFileAtomic(file_, root.dump(2, ' ', false, Json::error_handler_t::replace));
  if (!result)
    engine::Log().error("notifications: cannot record the schedule: {}", result.error);
  return result;
}

void FileNotificationService::RegisterChannel(const NotificationChannel& channel) {
  const auto it = std::find_if(channels_.begin(), channels_.end(),
                               [&channel](const auto& known) { return known.id == channel.id; });
  // Registering again updates the channel, as the system does.
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
  Write();
}

bool FileNotificationService::Schedule(const Notification& notification) {
  const auto it = std::find_if(channels_.begin(), channels_.end(), [&notification](const auto& c) {
    return c.id == notification.channelId;
  });
  if (it == channels_.end()) {
    engine::Log().warn("notifications: channel \"{}\" is not registered; nothing scheduled",
                       notification.channelId);
    return false;
  }
  if (notification.fireAfterSeconds < 0) {
    engine::Log().warn("notifications: a negative delay ({} s); nothing scheduled",
                       notification.fireAfterSeconds);
    return false;
  }
  const engine::DateTime fire =
      engine::DateTime(clock_.NowUtcTicks()).AddSeconds(notification.fireAfterSeconds);
  scheduled_.push_back({notification, fire.Ticks()});
  Write();
  engine::Log().info("notifications: \"{}\" scheduled for {} UTC", notification.title,
                     fire.ToLogText());
  return true;
}

void FileNotificationService::CancelAll() {
  if (scheduled_.empty())
    return;
  scheduled_.clear();
  Write();
}

}  // namespace services
