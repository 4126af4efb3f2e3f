#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "platform/platform_hooks.h"
#include "services/ads/ad_service.h"

namespace engine {
class Runtime;
}
class VhAnalyticsProp;

// Rewarded and app-open ads. Its promise: one ShowRewardAD, one answer, on the main thread,
// whatever the ad service does; the spinner covers the screen in between.
//
// The ad service calls the handlers on its own thread. There they only call the service, send
// "ad_impression" and hand results to the main thread; everything that reads or touches game
// state runs in the posted main-thread step.
class VhMaxProp : public engine::Trackable {
 public:
  enum class AdRewardType {
    None = -1,
    Offline = 0,
    Booster = 1,
    AdSupply = 2,
    FreeBox = 3,
    RapidCat = 4
  };

  // An ad loaded this long ago (game clock) is reloaded before it is shown.
  static constexpr double kMaxAdAgeSeconds = 3300.0;
  // Scaled game time between a failed load and the next one; no retry limit.
  static constexpr float kLoadRetrySeconds = 64.0f;
  // A request whose ad has not reached the screen by then (unscaled time) is answered with
  // false, so a service that never reports a load cannot leave the spinner up for ever.
  static constexpr float kAnswerTimeoutSeconds = 30.0f;
  static constexpr const char* kNoAdsToastKey = "str_toast_no_ads";

  struct Units {
    std::string rewarded;
    std::string appOpen;
    std::string interstitial;
  };

  // Everything given must outlive this. Handlers are registered by the Initialize calls.
  VhMaxProp(services::AdService& ads, VhAnalyticsProp& analytics, engine::Runtime& runtime,
            const PlatformHooks& hooks, Units units);
  ~VhMaxProp();
  VhMaxProp(const VhMaxProp&) = delete;
  VhMaxProp& operator=(const VhMaxProp&) = delete;

  // How the show step waits for the ad service's start (the hub's InitMax); empty runs it at
  // once.
  void SetInitMax(std::function<void(std::function<void()>)> initMax);

  // Main thread. A request made while another one waits is refused with false at once.
  void ShowRewardAD(AdRewardType type, std::function<void(bool)> OnSuccess);
  void ShowAppOpenAd();

  // Register the handlers and load the first ad; run where the service reports its start.
  void InitializeRewardedAds();
  void InitializeAppOpenAds();

  // "offline", "booster", ... as the "idx" of "m_ads_reward"; empty for None.
  static std::string_view AdRewardTypeName(AdRewardType type);

  bool IsRequestPending() const { return static_cast<bool>(OnRewardResult); }
  AdRewardType adType() const { return adType_; }

  const std::string adInterstitialUnitId;
  const std::string adRewardUnitId;
  const std::string adBannerUnitId;
  const std::string adAppOpenUnitId;

 private:
  void OnRewardedAdLoadedEvent(const services::AdInfo& info);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const services::AdError& error);
  void OnRewardedAdFailedToDisplayEvent(const services::AdError& error,
                                        const services::AdInfo& info);
  void OnRewardedAdDisplayedEvent(const services::AdInfo& info);
  void OnRewardedAdDismissedEvent(const services::AdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const services::AdInfo& info);
  void OnRewardedAdRevenuePaidEvent(const services::AdInfo& info);
  void OnAppOpenDismissedEvent(const services::AdInfo& info);
  void OnAppOpenLoadFailedEvent(const std::string& adUnitId, const services::AdError& error);

  // Any thread: hands one result to the main thread.
  void onRewardResult(bool value);
  // Main thread: the first result of a request answers it; later ones find none and drop.
  void DeliverResult(bool value);
  void ShowStep(std::uint64_t serial);
  void SendRewardAnalytics();
  // Any thread: a load of that format after the retry wait, started on the main thread.
  void LoadLater(services::AdFormat format);
  void PostToMain(std::function<void()> step);

  services::AdService& ads_;
  VhAnalyticsProp& analytics_;
  engine::Runtime& runtime_;
  const PlatformHooks& hooks_;
  std::function<void(std::function<void()>)> initMax_;

  // Main thread only.
  std::function<void(bool)> OnRewardResult;
  AdRewardType adType_ = AdRewardType::None;
  std::uint64_t requestSerial_ = 0;

  // Read by the handlers on the ad thread.
  std::atomic<bool> requestPending_{false};
  std::atomic<bool> adShown_{false};
  // Game-clock ticks of the end of the last rewarded load; 0 (the default date) until then.
  std::atomic<std::int64_t> adLoadedTicks_{0};
};
