/*
 * Builds the wrappers around the outside services, starts those services in Init, and then reacts
 * to pause and resume. The constructor only connects things; Init makes the requests, and their
 * answers arrive later through callbacks that first check that the hub still exists. A pause
 * stamps the time, saves and schedules the offline reminder, while a resume goes through the
 * app-open ad gate, which stays shut until Init has read the country. What the hub needs from the
 * game it asks through the hooks, and a missing hook has a fallback or is skipped.
 */
#include "platform/plugin_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "masterdata/define.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/general_tables.h"
#include "masterdata/localize.h"
#include "masterdata/tables.h"
#include "platform/local_notification.h"
#include "platform/varnholt_native.h"
#include "platform/vh_remote_prop.h"
#include "services/services.h"

namespace {

constexpr const char* kOfflineMaxTimeKey = "offline_reward_max_time";
constexpr const char* kAppOpenFirstStageKey = "appopen_ad_first_stage";

// The values are matched to the fields of Units by position: rewarded, app-open, interstitial.
// Reordering either side would swap ad units without a compile error.
VhMaxProp::Units UnitsFrom(const services::Settings& settings) {
  return {settings.Get(services::setting::kAdRewardedUnitId),
          settings.Get(services::setting::kAdAppOpenUnitId),
          settings.Get(services::setting::kAdInterstitialUnitId)};
}

}  // namespace

// Construction follows the dependencies: the ad wrapper takes the analytics wrapper and the cloud
// wrapper takes the login wrapper, so those two must exist first. The wrappers are given the
// member hooks_, since the parameter has been moved from by then.
PluginSystem::PluginSystem(services::Services& services, engine::Runtime& runtime,
                           PlatformHooks hooks)
    : services_(services),
      runtime_(runtime),
      hooks_(std::move(hooks)),
      frameRateTuner_(services.FrameRate()) {
  AnalyticsProp = std::make_unique<VhAnalyticsProp>(services.Analytics());
  ADProp = std::make_unique<VhMaxProp>(services.Ads(), *AnalyticsProp, runtime, hooks_,
                                       UnitsFrom(services.GetSettings()));
  // Lets the ad wrapper request the start of the ad service without knowing the hub. The captured
  // pointer is good for as long as the hub owns the wrapper.
  ADProp->SetInitMax([this](std::function<void()> action) { InitMax(std::move(action)); });
  LoginProp = std::make_unique<VhPlatformLoginProp>(services.SignIn(), hooks_);
  LoginProp->SetWebClientId(services.GetSettings().Get(services::setting::kGoogleWebClientId));
  DataProp = std::make_unique<VhCloudDataProp>(services.Cloud(), *LoginProp, hooks_);
  // The static wrappers reach their services from here on.
  VhRemoteProp::SetService(&services.Remote());
  LocalNotification::SetService(&services.Notifications());
  VarnholtNative::ApplySettings(services.GetSettings());
}

PluginSystem::~PluginSystem() {
  // The flag is cleared before any member is destroyed. Callbacks hold their own share of it, so
  // they can still read it after the hub is gone. The static wrappers outlive the hub, so their
  // service pointers are reset as well.
  alive_->store(false);
  VhRemoteProp::SetService(nullptr);
  LocalNotification::SetService(nullptr);
}

void PluginSystem::Init() {
  // This uses up the first call. A later InitMax with an action runs it immediately, even if the
  // ad service has not reported its start yet, because initMax records the request and not the
  // completion.
  InitMax(nullptr);

  // The review flow is asked for a frame after start-up and kept for the first press.
  runtime_.GetTimers().AfterRealtime(
      0.0f,
      [this] {
        reviewRequested_ = true;
        // The answer may arrive after the hub is gone, so the token is captured by value and
        // checked before the member is written.
        services_.Review().RequestReviewFlow(
            [this, token = Token()](std::optional<services::ReviewInfo> info) {
              if (token->alive)
                reviewInfo_ = info;
            });
      },
      engine::OwnerRef(this));

  frameRateTuner_.Start();
  frameRateTuner_.SetUploadLogHandler([](const std::string&) {});

  LocalNotification::Init();

  services_.Push().SetTokenHandler([this, token = Token()](const std::string& pushToken) {
    if (token->alive)
      OnTokenReceived(pushToken);
  });
  services_.Push().SetMessageHandler([this, token = Token()](const services::PushMessage& message) {
    if (token->alive)
      OnMessageReceived(message);
  });

  services_.Remote().CheckDependencies([](services::DependencyStatus status) {
    if (status != services::DependencyStatus::Available)
      engine::Log().error("Could not resolve all cloud dependencies: status {}",
                          static_cast<int>(status));
  });

  services::SignInService& signIn = services_.SignIn();
  if (signIn.IsSocialInitialized()) {
    signIn.ActivateSocialApp();
  } else {
    signIn.InitSocial(
        [this, token = Token()] {
          if (token->alive)
            InitCallback();
        },
        [this, token = Token()](bool gameShown) {
          // The provider's own screen covers the game: nothing moves underneath it.
          if (token->alive)
            runtime_.SetTimeScale(gameShown ? 1.0f : 0.0f);
        });
  }

  // The country is read once here and the answer kept, so a locale change during the run does not
  // alter the ad gate.
  InitAppOpenAvailable();
}

void PluginSystem::InitCallback() {
  services::SignInService& signIn = services_.SignIn();
  // The completion callback carries no result, so the service is asked whether initialisation
  // really succeeded before the app is activated.
  if (!signIn.IsSocialInitialized()) {
    engine::Log().warn("Failed to initialize the social login");
    return;
  }
  signIn.ActivateSocialApp();
  IsInitSocial = true;
}

void PluginSystem::InitAppOpenAvailable() {
  appOpenAvailable = IsAppOpenCountryAllowed(VarnholtNative::getLocaleCountry());
}

// The list names exclusions, so whatever is not in it is allowed: "KR" gives false, while "FR",
// "kr" and an empty country give true.
bool PluginSystem::IsAppOpenCountryAllowed(std::string_view country) {
  return std::find(kNoAppOpenCountries.begin(), kNoAppOpenCountries.end(), country) ==
         kNoAppOpenCountries.end();
}

void PluginSystem::InitMax(std::function<void()> InitAction) {
  if (initMax) {
    if (InitAction)
      InitAction();
    return;
  }
  // Set before Initialize, so that a call made while the start is still pending, or from inside
  // it, does not start the service twice.
  initMax = true;
  services::AdService& ads = services_.Ads();
  // Runs where the ad service delivers its events: it only sets the ads up, and hands the
  // action to the main thread.
  ads.Initialize(services_.GetSettings().Get(services::setting::kAdSdkKey),
                 [this, alive = alive_, &ads, action = std::move(InitAction)] {
                   // The atomic flag is used here instead of the token because this callback may
                   // run on another thread.
                   if (!alive->load())
                     return;
                   ADProp->InitializeRewardedAds();
                   ADProp->InitializeAppOpenAds();
                   if (action) {
                     // The hub can go away between queueing the step and running it, so the flag
                     // is tested a second time.
                     PostToMain([alive, action] {
                       if (alive->load())
                         action();
                     });
                   }
                   ads.SetCreativeDebuggerEnabled(false);
                 });
}

// The hook replaces the wrapper's own update, so the sign-in work is not done twice in one frame.
void PluginSystem::Update() {
  if (hooks_.updateSignIn)
    hooks_.updateSignIn();
  else if (LoginProp)
    LoginProp->Update();
}

void PluginSystem::HandleAppPause(bool value) {
  if (!value) {
    ShowAppOpenAdIfAvailable();
    return;
  }
  // A missing hook counts as no root. In each state but Ready the pause ends here, with no save
  // and no reminder.
  const auto state =
      hooks_.playerDataState ? hooks_.playerDataState() : PlatformHooks::PlayerDataState::NoRoot;
  switch (state) {
    case PlatformHooks::PlayerDataState::NoRoot:
      engine::Log().warn("GameRoot is Null");
      return;
    case PlatformHooks::PlayerDataState::NoUserData:
      engine::Log().warn("UserData is Null");
      return;
    case PlatformHooks::PlayerDataState::NoCurMode:
      engine::Log().warn("CurMode is Null");
      return;
    case PlatformHooks::PlayerDataState::Ready:
      break;
  }
  // The time is stamped before the save so that the written file contains it.
  if (hooks_.setLastLoginTime)
    hooks_.setLastLoginTime(TimeSystem::GetCurTime());
  if (hooks_.save)
    hooks_.save(true);
  ScheduleOfflineReminder();
}

int PluginSystem::OfflineReminderDelay(int maxOfflineSeconds, float abilityPercent) {
  // Written as a negation so that NaN takes this branch along with zero and negative percentages.
  if (!(abilityPercent > 0.0f))
    return maxOfflineSeconds;
  // The percentage replaces the base instead of adding to it: 7200 seconds at 150 gives 10800, and
  // at 50 gives 3600. The largest int rounds up to 2147483648 as a float, so the upper test has to
  // be a strict less-than to keep that value away from the cast.
  const float scaled = abilityPercent * static_cast<float>(maxOfflineSeconds) / 100.0f;
  // A delay past what an int holds is as good as never; the cast itself would be undefined.
  if (!(scaled < static_cast<float>(std::numeric_limits<int>::max())))
    return std::numeric_limits<int>::max();
  if (!(scaled > static_cast<float>(std::numeric_limits<int>::min())))
    return std::numeric_limits<int>::min();
  return static_cast<int>(scaled);
}

void PluginSystem::ScheduleOfflineReminder() {
  const Varnholt::Tables* tables = CurrentTables();
  if (tables == nullptr)
    return;
  const auto* pushes = tables->GetTable<Varnholt::LocalPush>();
  const auto* define = tables->GetTable<Varnholt::Define>();
  if (pushes == nullptr)
    return;
  // A missing text table does not stop the reminder. The empty static table gives the reference
  // something to bind to that outlives the call.
  static const Varnholt::Localize kNoTexts;
  const auto* localize = tables->GetTable<Varnholt::Localize>();
  const Varnholt::Localize& texts = localize != nullptr ? *localize : kNoTexts;

  // The loop does not stop at the first match, so two rows with the reminder's idx would schedule
  // two notifications.
  for (const Varnholt::LocalPushData& row : pushes->DataList()) {
    if (row.idx() != kOfflineReminderIdx)
      continue;
    const Varnholt::DefineData* maxTime =
        define != nullptr ? define->GetData(kOfflineMaxTimeKey) : nullptr;
    if (maxTime == nullptr) {
      engine::Log().error("Define has no \"{}\"; no reminder scheduled", kOfflineMaxTimeKey);
      return;
    }
    const float ability = hooks_.offlineTimeAbilityValue ? hooks_.offlineTimeAbilityValue() : 0.0f;
    const int delay = OfflineReminderDelay(maxTime->value(), ability);
    // A negative delay schedules nothing, while zero still goes through.
    if (delay < 0)
      continue;
    LocalNotification::CallNotification(row.idx(), static_cast<double>(delay),
                                        Varnholt::LocalizeExtention::GetString(texts, row.title()),
                                        Varnholt::LocalizeExtention::GetString(texts, row.desc()));
  }
}

// Every gate must pass before an ad is shown. A missing purchase or sign-in hook does not block
// it, but missing master data does, because the first allowed stage is then unknown.
void PluginSystem::ShowAppOpenAdIfAvailable() {
  if (!appOpenAvailable)
    return;
  if (hooks_.hasBoughtAnything && hooks_.hasBoughtAnything())
    return;
  if (hooks_.isPurchaseInProgress && hooks_.isPurchaseInProgress())
    return;
  if (hooks_.isSignInInProgress && hooks_.isSignInInProgress())
    return;
  const Varnholt::Tables* tables = CurrentTables();
  const auto* define = tables != nullptr ? tables->GetTable<Varnholt::Define>() : nullptr;
  const Varnholt::DefineData* firstStage =
      define != nullptr ? define->GetData(kAppOpenFirstStageKey) : nullptr;
  if (firstStage == nullptr) {
    engine::Log().error("Define has no \"{}\"; no app-open ad", kAppOpenFirstStageKey);
    return;
  }
  const int stage = hooks_.currentStageIndex ? hooks_.currentStageIndex() : 0;
  // The configured stage itself qualifies: with a value of 5, stage 4 returns and stage 5 goes on.
  // Without the stage hook the stage is 0, which passes only if the value is 0 or less.
  if (stage < firstStage->value())
    return;
  ADProp->ShowAppOpenAd();
}

void PluginSystem::StartReview() {
  // Empty while the request is unanswered, when the service returned nothing, and after the prompt
  // has been used.
  if (!reviewInfo_) {
    OpenStorePage();
    return;
  }
  // Copied before the reset below destroys the stored value, because the launch happens later from
  // the timer.
  const services::ReviewInfo info = *reviewInfo_;
  // One prompt per run: later presses go to the store page.
  reviewInfo_.reset();
  runtime_.GetTimers().AfterRealtime(
      0.0f,
      [this, info] {
        // A prompt that fails to launch falls back to the store page, so the press still has an
        // effect.
        services_.Review().LaunchReviewFlow(info, [this, token = Token()](bool ok) {
          if (token->alive && !ok)
            OpenStorePage();
        });
      },
      engine::OwnerRef(this));
}

void PluginSystem::OpenStorePage() {
  const std::string url = services_.GetSettings().Get(services::setting::kStorePageUrl);
  if (url.empty()) {
    engine::Log().warn("no store page is configured");
    return;
  }
  // The link is a setting: only whether it opened is logged.
  const services::OpenUrlResult result = services_.Urls().Open(url);
  if (!result.ok)
    engine::Log().warn("the store page could not be opened: {}", result.error);
}

std::string PluginSystem::SupportMail() const {
  return services_.GetSettings().Get(services::setting::kSupportMail);
}

bool PluginSystem::OpenURL(const std::string& url) {
  const services::OpenUrlResult result = services_.Urls().Open(url);
  if (!result.ok)
    engine::Log().warn("a link could not be opened: {}", result.error);
  return result.ok;
}

void PluginSystem::PostToMain(std::function<void()> step) {
  if (hooks_.postToMain)
    hooks_.postToMain(std::move(step));
  else
    runtime_.Post(std::move(step));
}

void PluginSystem::OnTokenReceived(const std::string&) {}

void PluginSystem::OnMessageReceived(const services::PushMessage&) {}

const Varnholt::Tables* PluginSystem::CurrentTables() const {
  // A hook that is set has the final word: if it returns null, the loaded asset is not tried
  // instead.
  if (hooks_.tables)
    return hooks_.tables();
  return Varnholt::Tables::Instance();
}
