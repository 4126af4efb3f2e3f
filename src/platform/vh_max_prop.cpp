/*
 * Turns the ad service's events into answers for the game. ShowRewardAD stores the callback, and
 * ShowStep then either shows the loaded ad or loads a new one, which the loaded handler shows
 * because requestPending_ is set. Reward, dismissal, failure and timeout all end in DeliverResult,
 * where the first to arrive takes the callback and clears the request. The Initialize calls must
 * come first: without their handlers an ad request would be answered by the timeout alone.
 */
#include "platform/vh_max_prop.h"

#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "platform/analytics_catalogue.h"
#include "platform/vh_analytics_prop.h"

using services::AdFormat;

VhMaxProp::VhMaxProp(services::AdService& ads, VhAnalyticsProp& analytics, engine::Runtime& runtime,
                     const PlatformHooks& hooks, Units units)
    : adInterstitialUnitId(std::move(units.interstitial)),
      adRewardUnitId(std::move(units.rewarded)),
      adAppOpenUnitId(std::move(units.appOpen)),
      ads_(ads),
      analytics_(analytics),
      runtime_(runtime),
      hooks_(hooks) {}

VhMaxProp::~VhMaxProp() {
  // The service may outlive this; it must not call back into a wrapper that is gone.
  ads_.SetHandlers(AdFormat::Rewarded, {});
  ads_.SetHandlers(AdFormat::AppOpen, {});
}

void VhMaxProp::SetInitMax(std::function<void(std::function<void()>)> initMax) {
  initMax_ = std::move(initMax);
}

std::string_view VhMaxProp::AdRewardTypeName(AdRewardType type) {
  switch (type) {
    case AdRewardType::None:
      return "";
    case AdRewardType::Offline:
      return "offline";
    case AdRewardType::Booster:
      return "booster";
    case AdRewardType::AdSupply:
      return "adsupply";
    case AdRewardType::FreeBox:
      return "freebox";
    case AdRewardType::RapidCat:
      return "rapidcat";
  }
  return "";
}

// The token is checked when the step runs, not when it is posted, so a step still queued when this
// object goes does nothing. Without the hook the runtime's own queue takes the step.
void VhMaxProp::PostToMain(std::function<void()> step) {
  auto guarded = [token = Token(), step = std::move(step)] {
    if (token->alive)
      step();
  };
  if (hooks_.postToMain)
    hooks_.postToMain(std::move(guarded));
  else
    runtime_.Post(std::move(guarded));
}

void VhMaxProp::ShowRewardAD(AdRewardType type, std::function<void(bool)> OnSuccess) {
  if (OnRewardResult) {
    // Replacing the waiting callback would leave its caller without an answer for ever.
    engine::Log().warn("ads: a rewarded ad is already on its way; request refused");
    // The refusal leaves the spinner, adType_ and the serial alone, because they still belong to
    // the request that waits.
    PostToMain([this, callback = std::move(OnSuccess)] {
      if (hooks_.showToast)
        hooks_.showToast(kNoAdsToastKey);
      if (callback)
        callback(false);
    });
    return;
  }
  if (hooks_.showLoading)
    hooks_.showLoading(false);
  // An empty callback becomes one that does nothing, because a non-empty OnRewardResult is what
  // marks a request as waiting.
  OnRewardResult = OnSuccess ? std::move(OnSuccess) : [](bool) {};
  adType_ = type;
  // Tells the requests apart for the timeout: if request 1 is answered after 5 s and request 2
  // follows, the timer of request 1 finds serial 2 and leaves the new request alone.
  const std::uint64_t serial = ++requestSerial_;
  adShown_.store(false);

  // With ads bought off, the reward is granted without an ad. requestPending_ is still false here,
  // so a load that ends meanwhile shows nothing.
  if (hooks_.hasNoAds && hooks_.hasNoAds()) {
    onRewardResult(true);
    return;
  }
  // Set before the step, so that a load already under way shows its ad for this request when it
  // ends.
  requestPending_.store(true);
  auto step = [this, serial, token = Token()] {
    if (token->alive)
      ShowStep(serial);
  };
  if (initMax_)
    initMax_(std::move(step));
  else
    step();
}

void VhMaxProp::ShowStep(std::uint64_t serial) {
  const std::int64_t nowTicks = TimeSystem::GetCurTime().Ticks();
  // Before the first load adLoadedTicks_ is 0, which makes the age count from the default date;
  // that is far above 3300 s, so the step loads instead of showing.
  const double age = static_cast<double>(nowTicks - adLoadedTicks_.load()) /
                     static_cast<double>(engine::DateTime::kTicksPerSecond);
  engine::Log().info("ShowRewardAd DiffTotalSec: {}", age);
  if (ads_.IsAdReady(AdFormat::Rewarded, adRewardUnitId) && age < kMaxAdAgeSeconds) {
    ads_.ShowAd(AdFormat::Rewarded, adRewardUnitId);
  } else {
    engine::Log().info("Reload");
    ads_.LoadAd(AdFormat::Rewarded, adRewardUnitId);
  }
  // The 30 s start here, not in ShowRewardAD, so time spent waiting in initMax_ does not count
  // against the ad.
  runtime_.GetTimers().AfterRealtime(
      kAnswerTimeoutSeconds,
      [this, serial] {
        // The timeout gives up only on the request it was started for, and only while no ad has
        // been displayed; a player watching a long ad is not cut off.
        if (!OnRewardResult || serial != requestSerial_ || adShown_.load())
          return;
        engine::Log().warn("ads: no rewarded ad reached the screen in {} s; answering false",
                           kAnswerTimeoutSeconds);
        DeliverResult(false);
      },
      engine::OwnerRef(this));
}

void VhMaxProp::onRewardResult(bool value) {
  PostToMain([this, value] { DeliverResult(value); });
}

void VhMaxProp::DeliverResult(bool value) {
  if (!OnRewardResult)
    return;
  // Cleared before the call, so a callback that asks for the next ad starts a fresh request.
  std::function<void(bool)> callback = std::move(OnRewardResult);
  OnRewardResult = nullptr;
  // SendRewardAnalytics needs adType_, which is why the reward handler posts it ahead of the
  // result that clears the type here.
  adType_ = AdRewardType::None;
  requestPending_.store(false);
  if (!value && hooks_.showToast)
    hooks_.showToast(kNoAdsToastKey);
  // Hidden before the callback runs, since a callback that asks for the next ad shows the spinner
  // again and would otherwise lose it.
  if (hooks_.hideLoading)
    hooks_.hideLoading(true);
  callback(value);
}

void VhMaxProp::LoadLater(AdFormat format) {
  PostToMain([this, format] {
    // The hook is given no owner, so the load carries its own token and does nothing if this
    // object goes during the 64 s.
    auto load = [this, format, token = Token()] {
      if (token->alive)
        ads_.LoadAd(format, format == AdFormat::Rewarded ? adRewardUnitId : adAppOpenUnitId);
    };
    if (hooks_.waitTimeAndCallback)
      hooks_.waitTimeAndCallback(kLoadRetrySeconds, std::move(load));
    else
      runtime_.GetTimers().After(kLoadRetrySeconds, std::move(load), engine::OwnerRef(this));
  });
}

void VhMaxProp::InitializeRewardedAds() {
  services::AdHandlers handlers;
  handlers.onLoaded = [this](const services::AdInfo& info) { OnRewardedAdLoadedEvent(info); };
  handlers.onLoadFailed = [this](const std::string& unit, const services::AdError& error) {
    OnRewardedAdFailedEvent(unit, error);
  };
  handlers.onDisplayFailed = [this](const services::AdError& error, const services::AdInfo& info) {
    OnRewardedAdFailedToDisplayEvent(error, info);
  };
  handlers.onDisplayed = [this](const services::AdInfo& info) { OnRewardedAdDisplayedEvent(info); };
  handlers.onClicked = [](const services::AdInfo&) {};
  handlers.onHidden = [this](const services::AdInfo& info) { OnRewardedAdDismissedEvent(info); };
  handlers.onRewardReceived = [this](const services::AdInfo& info) {
    OnRewardedAdReceivedRewardEvent(info);
  };
  handlers.onRevenuePaid = [this](const services::AdInfo& info) {
    OnRewardedAdRevenuePaidEvent(info);
  };
  // Handlers go in before the first load, so that its outcome finds them in place.
  ads_.SetHandlers(AdFormat::Rewarded, std::move(handlers));
  ads_.LoadAd(AdFormat::Rewarded, adRewardUnitId);
}

void VhMaxProp::InitializeAppOpenAds() {
  services::AdHandlers handlers;
  handlers.onHidden = [this](const services::AdInfo& info) { OnAppOpenDismissedEvent(info); };
  handlers.onLoaded = [](const services::AdInfo&) {};
  handlers.onLoadFailed = [this](const std::string& unit, const services::AdError& error) {
    OnAppOpenLoadFailedEvent(unit, error);
  };
  ads_.SetHandlers(AdFormat::AppOpen, std::move(handlers));
  ads_.LoadAd(AdFormat::AppOpen, adAppOpenUnitId);
}

// An ad that is not ready is only loaded, not shown on arrival, because the app-open onLoaded
// handler does nothing; showing it takes another call.
void VhMaxProp::ShowAppOpenAd() {
  if (ads_.IsAdReady(AdFormat::AppOpen, adAppOpenUnitId))
    ads_.ShowAd(AdFormat::AppOpen, adAppOpenUnitId);
  else
    ads_.LoadAd(AdFormat::AppOpen, adAppOpenUnitId);
}

void VhMaxProp::OnRewardedAdLoadedEvent(const services::AdInfo&) {
  const engine::DateTime now = TimeSystem::GetCurTime();
  adLoadedTicks_.store(now.Ticks());
  engine::Log().info("AdLoaded : {}", now.ToLogText());
  if (requestPending_.load())
    ads_.ShowAd(AdFormat::Rewarded, adRewardUnitId);
}

void VhMaxProp::OnRewardedAdFailedEvent(const std::string&, const services::AdError& error) {
  engine::Log().warn("ads: rewarded load failed ({}): {}", error.code, error.message);
  onRewardResult(false);
  LoadLater(AdFormat::Rewarded);
}

void VhMaxProp::OnRewardedAdFailedToDisplayEvent(const services::AdError& error,
                                                 const services::AdInfo&) {
  engine::Log().warn("ads: rewarded ad failed to show ({}): {}", error.code, error.message);
  onRewardResult(false);
  // Reloads at once, unlike a failed load, which waits in LoadLater so that a service without ads
  // is not asked in a tight loop.
  ads_.LoadAd(AdFormat::Rewarded, adRewardUnitId);
}

void VhMaxProp::OnRewardedAdDisplayedEvent(const services::AdInfo&) {
  adShown_.store(true);
}

void VhMaxProp::OnRewardedAdDismissedEvent(const services::AdInfo&) {
  // After a reward, the true result was posted first and has taken the callback, so this false
  // finds none. An ad closed without a reward is answered by it.
  onRewardResult(false);
  ads_.LoadAd(AdFormat::Rewarded, adRewardUnitId);
}

void VhMaxProp::OnRewardedAdReceivedRewardEvent(const services::AdInfo&) {
  // The reward event reads the request and the player's state, so it is sent from the main
  // thread, queued ahead of the result it belongs to.
  PostToMain([this] { SendRewardAnalytics(); });
  onRewardResult(true);
}

void VhMaxProp::SendRewardAnalytics() {
  if (adType_ == AdRewardType::None || (hooks_.hasNoAds && hooks_.hasNoAds()))
    return;
  // A missing hook counts as main play, and a missing order or stage as 0.
  const bool mainMode = !hooks_.isMainGameType || hooks_.isMainGameType();
  const int mission = analytics_catalogue::MissionValue(
      !mainMode, hooks_.eventMissionOrder ? hooks_.eventMissionOrder() : 0);
  const int stage = hooks_.currentStageIndex ? hooks_.currentStageIndex() : 0;
  const AnalyticsEvent event = analytics_catalogue::AdsReward(
      std::string(AdRewardTypeName(adType_)), stage, mainMode, mission);
  analytics_.AllEvent(IngameEventType::None, event.name, event.args);
}

void VhMaxProp::OnRewardedAdRevenuePaidEvent(const services::AdInfo& info) {
  const AnalyticsEvent event =
      analytics_catalogue::AdImpression(info.networkName, info.format, info.revenue);
  analytics_.AllEvent(IngameEventType::None, event.name, event.args);
}

void VhMaxProp::OnAppOpenDismissedEvent(const services::AdInfo&) {
  ads_.LoadAd(AdFormat::AppOpen, adAppOpenUnitId);
}

void VhMaxProp::OnAppOpenLoadFailedEvent(const std::string&, const services::AdError& error) {
  engine::Log().warn("ads: app-open load failed ({}): {}", error.code, error.message);
  onRewardResult(false);
  LoadLater(AdFormat::AppOpen);
}
