/*
 * Turns a delay, a title and a text into one reminder on a single channel, through a service
 * pointer kept in static state. SetService has to come before Init, because Init registers the
 * channel only when a service is present and nothing here retries it later.
 */
#include "platform/local_notification.h"

#include <cmath>
#include <cstdint>

#include "engine/log/log.h"

services::NotificationChannel LocalNotification::notificationChannel;

void LocalNotification::SetService(services::NotificationService* service) {
  service_ = service;
}

void LocalNotification::Init() {
  notificationChannel = {kChannelId, kChannelId, kChannelId, kChannelImportance};
  if (service_ != nullptr)
    service_->RegisterChannel(notificationChannel);
}

void LocalNotification::CallNotification(int, double remainTime, const std::string& title,
                                         const std::string& context) {
  if (service_ == nullptr)
    return;
  // Past what the service's whole seconds hold the conversion itself would be undefined.
  constexpr double kLongestDelaySeconds = 9.0e18;
  // NaN and both infinities stop here. A finite negative delay passes and goes to the service as
  // it is.
  if (!std::isfinite(remainTime) || std::abs(remainTime) > kLongestDelaySeconds) {
    engine::Log().warn("notification: delay {} is not a time; nothing scheduled", remainTime);
    return;
  }
  services::Notification notification;
  notification.channelId = kChannelId;
  notification.title = title;
  notification.text = context;
  notification.smallIcon = kSmallIcon;
  notification.intentData = kIntentData;
  // The cast drops the fraction, so 90.9 becomes 90 seconds.
  notification.fireAfterSeconds = static_cast<std::int64_t>(remainTime);
  if (!service_->Schedule(notification))
    engine::Log().warn("notification: the reminder was refused by the service");
}

void LocalNotification::AllClearNotification() {
  if (service_ != nullptr)
    service_->CancelAll();
}
