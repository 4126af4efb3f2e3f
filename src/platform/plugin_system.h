#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "platform/platform_hooks.h"
#include "platform/vh_analytics_prop.h"
#include "platform/vh_cloud_data_prop.h"
#include "platform/vh_max_prop.h"
#include "platform/vh_platform_login_prop.h"
#include "services/quiet_services.h"

namespace engine {
class Runtime;
}
namespace services {
class Services;
}

// The one place the outside services are started and reached: the ad and analytics wrappers,
// the start-up order, the deferred ad-service start, the app-open ad gate, pause and resume,
// and the review prompt. Created by the game root, which wires the hooks and drives it.
class PluginSystem : public engine::Trackable {
 public:
  // Countries where app-open ads are never shown (compared exactly, case-sensitively).
  static constexpr std::array<std::string_view, 8> kNoAppOpenCountries = {"TW", "KR", "AU", "DE",
                                                                          "JP", "US", "CA", "UK"};
  // The LocalPush row of the offline-reward reminder.
  static constexpr int kOfflineReminderIdx = 1;

  // The services, the runtime and the settings inside the services must outlive the hub.
  PluginSystem(services::Services& services, engine::Runtime& runtime, PlatformHooks hooks = {});
  ~PluginSystem();
  PluginSystem(const PluginSystem&) = delete;
  PluginSystem& operator=(const PluginSystem&) = delete;

  // The root wires these once its systems exist; the wrappers read them at each call.
  PlatformHooks& Hooks() { return hooks_; }

  // Once per run, from the root's start routine. No step waits for another.
  void Init();
  // The first call starts the ad service and runs InitAction once it reports its start;
  // every later call runs InitAction at once.
  void InitMax(std::function<void()> InitAction);
  // Every frame after the data load.
  void Update();
  // true on pause, false on resume; first thing of the root's own handling.
  void HandleAppPause(bool value);
  void ShowAppOpenAdIfAvailable();
  // The in-app review prompt the first time it is ready, else the store page.
  void StartReview();

  // The support mail address, a deployment setting; empty when none is set.
  std::string SupportMail() const;
  // Opens a "mailto:" or web link with the desktop's handler (never through a shell); false
  // when it was refused or could not be opened.
  bool OpenURL(const std::string& url);

  static bool IsAppOpenCountryAllowed(std::string_view country);
  // The reminder's delay: the max offline time, scaled by the offline-time ability's percent
  // when that is above 0 (single precision, truncated).
  static int OfflineReminderDelay(int maxOfflineSeconds, float abilityPercent);

  std::unique_ptr<VhAnalyticsProp> AnalyticsProp;
  std::unique_ptr<VhMaxProp> ADProp;
  std::unique_ptr<VhPlatformLoginProp> LoginProp;
  // After the login wrapper, whose user it reads.
  std::unique_ptr<VhCloudDataProp> DataProp;

  bool IsInitSocial = false;
  bool initMax = false;
  bool appOpenAvailable = false;

 private:
  void InitAppOpenAvailable();
  void InitCallback();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const services::PushMessage& message);
  void ScheduleOfflineReminder();
  void OpenStorePage();
  // Any thread: the step runs on the main thread, through the root's queue when it has one.
  void PostToMain(std::function<void()> step);
  const Varnholt::Tables* CurrentTables() const;

  services::Services& services_;
  engine::Runtime& runtime_;
  PlatformHooks hooks_;
  services::FrameRateTuner& frameRateTuner_;
  bool reviewRequested_ = false;
  std::optional<services::ReviewInfo> reviewInfo_;
  // Cleared when the hub goes; read where the ad service delivers its start.
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};
