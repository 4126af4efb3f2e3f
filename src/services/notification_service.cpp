/*
 * Holds notification channels and scheduled notifications in memory and mirrors them in one JSON
 * file. The constructor reads the file back, and each later change rewrites it whole, so what was
 * recorded survives a restart. A notification is accepted only for a channel already registered or
 * loaded. Loading keeps entries whose fire time has passed. No lock is taken here, so calls must
 * not overlap.
 */
#include "services/notification_service.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/file_io.h"
#include "engine/device/json_file.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "services/support/json_record.h"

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
  auto read = engine::ReadJsonObjectFile<Json>(file_, kMaxFileBytes);
  if (read.status == engine::JsonFileStatus::Missing)
    return;
  const std::string problem = read.Damaged() ? read.problem : ReadSchedule(read.value);
  if (!problem.empty()) {
    // ReadSchedule adds records as it goes, so a fault in a later entry leaves earlier ones
    // behind; both lists are emptied so that no half-read schedule is kept.
    channels_.clear();
    scheduled_.clear();
    engine::SetAsideUnusableFile("notifications", file_, problem, "starting with no schedule",
                                 &clock_);
  }
}

// Fills channels_ and scheduled_ and returns the first shape fault, or an empty text. A missing
// list counts as an empty one, while a list of the wrong type or a misshapen entry stops the
// reading and condemns the whole file.
std::string FileNotificationService::ReadSchedule(const Json& root) {
  const std::string file = file_.string();
  // A list of records; gives what is wrong with its shape, or empty.
  const auto forEach = [&](std::string_view key, const auto& read) -> std::string {
    const auto list = root.find(std::string(key));
    if (list == root.end())
      return {};
    if (!list->is_array())
      return fmt::format("\"{}\" in \"{}\" is a {}, not a list", key, file, list->type_name());
    std::size_t index = 0;
    for (const auto& item : *list) {
      JsonRecord record(item, fmt::format("entry {} of \"{}\" in \"{}\"", index++, key, file));
      read(record);
      if (record.GetFault() == JsonRecord<Json>::Fault::Shape)
        return record.Problem();
      // A number out of range spoils only its own entry.
      if (record.GetFault() == JsonRecord<Json>::Fault::Range)
        engine::Log().warn("notifications: {}; that entry is dropped", record.Problem());
    }
    return {};
  };

  std::string problem = forEach("channels", [this](JsonRecord<Json>& record) {
    NotificationChannel channel;
    channel.id = record.Text("id");
    channel.name = record.Text("name");
    channel.description = record.Text("description");
    // Bounded to int so the cast below cannot change the value. The optional is read only after
    // Ok() has passed.
    const auto importance = record.Whole("importance", std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max());
    if (!record.Ok())
      return;
    channel.importance = static_cast<int>(*importance);
    channels_.push_back(std::move(channel));
  });
  if (!problem.empty())
    return problem;
  return forEach("scheduled", [this](JsonRecord<Json>& record) {
    Scheduled scheduled;
    Notification& n = scheduled.notification;
    n.channelId = record.Text("channel");
    n.title = record.Text("title");
    n.text = record.Text("text");
    n.smallIcon = record.Text("small_icon");
    n.intentData = record.Text("intent_data");
    const auto after = record.Whole("fire_after_seconds", 0);
    // The ticks alone decide the time: fire_time_utc is written for people to read and is ignored
    // here, so editing it changes nothing.
    const auto ticks = record.Whole("fire_ticks", 0, engine::DateTime::kMaxTicks);
    if (!record.Ok())
      return;
    n.fireAfterSeconds = *after;
    scheduled.fireUtcTicks = *ticks;
    scheduled_.push_back(std::move(scheduled));
  });
}

// The keys must match those ReadSchedule asks for. A failure is logged here, and RegisterChannel,
// Schedule and CancelAll ignore the result, so memory stays ahead of the file until a later write
// succeeds.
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
  // Without the replace handler, dump would throw on a title or text that is not valid UTF-8.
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

// True means accepted in memory, even when the write to the file failed. The same notification
// scheduled twice makes two entries.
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
  // The delay becomes an absolute time at once: 3600 s asked for at 10:00:00 UTC is stored as
  // 11:00:00, so a restart does not begin the delay again. A delay of 0 is due now.
  const engine::DateTime fire =
      engine::DateTime(clock_.NowUtcTicks()).AddSeconds(notification.fireAfterSeconds);
  scheduled_.push_back({notification, fire.Ticks()});
  Write();
  engine::Log().info("notifications: \"{}\" scheduled for {} UTC", notification.title,
                     fire.ToLogText());
  return true;
}

// Channels stay registered. With nothing scheduled the file is left as it is.
void FileNotificationService::CancelAll() {
  if (scheduled_.empty())
    return;
  scheduled_.clear();
  Write();
}

}  // namespace services
