#pragma once

#include <string>

#include "services/notification_service.h"

// The game's one notification channel and the reminder it schedules while the app is in the
// background.
class LocalNotification {
 public:
  static constexpr const char* kChannelId = "Varnholt";
  static constexpr int kChannelImportance = 3;
  static constexpr const char* kSmallIcon = "ic_pushnoti";
  // Handed back to the app when the reminder is tapped; kept exactly as written.
  static constexpr const char* kIntentData = R"({"title":"Notification 1", "data":"200"})";

  // The service every call below uses; the start-up sets it once. Null: the calls do nothing.
  static void SetService(services::NotificationService* service);

  // Registers the channel.
  static void Init();
  // One notification remainTime seconds from now on the device clock. pushID is not used:
  // the service picks the id.
  static void CallNotification(int pushID, double remainTime, const std::string& title,
                               const std::string& context);
  // Cancels every scheduled or shown notification of the app.
  static void AllClearNotification();

  static services::NotificationChannel notificationChannel;

 private:
  static inline services::NotificationService* service_ = nullptr;
};
