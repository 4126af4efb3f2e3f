#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/singleton.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "playerdata/game_type.h"

namespace engine {
class Assets;
class Prefs;
class Canvas;
class SceneObject;
}  // namespace engine
namespace services {
class Services;
}
namespace Varnholt {
class Define;
class EventSystem;
class InAppPurchaseManager;
class UISystem;
}  // namespace Varnholt
class AbilitySystem;
class AdSupplySystem;
class BoostSystem;
class BuffSystem;
class CostumeSystem;
class EffectSystem;
class GameNotificationSystem;
class HelperSystem;
class InGameSystem;
class PlayModeHost;
class Loading;
class MainFoodSystem;
class MainThreadDispatcher;
class PluginSystem;
class SceneSystem;
class ShopSystem;
class SnapshotCamera;
class TimeSystem;
class TimerSystem;
class TutorialSystem;
class UserDataSystem;

// The one persistent object of the game: made from the "GameRoot" template, it owns the
// game-wide systems, runs the start-up and data load, and drives every system's time.
class GameRoot : public Varnholt::Singleton<GameRoot> {
 public:
  static constexpr const char* kAddress = "GameRoot";
  static constexpr GameType kNoGameType = GameType::None;
  // Above every popup, so the update prompt cannot be covered.
  static constexpr int kForceUpdateSortingOrder = 30001;
  // Devices with this much memory or less get the slow graphics and no popup cache.
  static constexpr int kLowMemoryMb = 2000;
  // The exit confirmation leaves this long after saving.
  static constexpr float kExitDelaySeconds = 1.0f;
  // The loading covers draw on the top layer above its screens, over every page and popup, so
  // nothing opened under a cover shows through it.
  static constexpr int kCoverSortingOrder = 30000;

  // What the process hands the root before it boots; the services must outlive the root.
  struct Environment {
    services::Services* services = nullptr;
    std::filesystem::path dataFolder;
    std::string appVersion;
    int deviceMemoryMb = 4096;
  };
  static void SetEnvironment(Environment environment);

  // A message to show in the message popup.
  struct MessageRequest {
    std::string titleKey;
    std::string messageKey;
    std::string buttonKey;
    int sortingOrder = 0;  // 0 keeps the popup's own order
    bool clickHide = true;
    std::function<void()> onYes;
  };
  // The screens the root opens. An empty openMessage uses PopupMessage and an empty
  // openOfflineReward PopupOfflineReward; an empty openHelpedOffline logs and passes on to
  // `next` until its popup exists.
  struct Screens {
    std::function<void(const MessageRequest&)> openMessage;
    std::function<void(int seconds, std::function<void()> next)> openOfflineReward;
    std::function<void(std::function<void()> next)> openHelpedOffline;
    // The data-save popup, its autoSave flag set once it is shown when asked.
    std::function<void(bool autoSave)> openDataSave;
    // The suitcase detail of a shop suitcase offer; closed runs when it closes (at once when
    // there is none).
    std::function<void(int offerIdx, std::function<void()> closed)> openSuitcaseDetail;
    // The costume detail in its preview form.
    std::function<void(int costumeIdx, int grade, int level)> openCostumePreview;
  };
  static constexpr const char* kDataSaveAddress = "UI/Popup/PopupDataSave";
  Screens screens;

  GameRoot();
  ~GameRoot() override;
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  // The template the root is made from (the root object with its main-thread queue, purchase
  // component, UI roots, canvases, loading covers, lock screen, cheat panel and debug overlay),
  // the data assets its data load reads, the reward flights and the common message and toast
  // popups, from the loader's asset root, and the play modes' scenes.
  static void RegisterAssets(engine::Assets& assets);

  // ---- bootstrap ----
  static void Load();
  static bool IsInit();
  static bool LoadComplete() { return loadComplete_; }
  // The data load stopped on something it needs; what it was. Empty while all is well.
  static const std::optional<std::string>& StartError() { return startError_; }

  // ---- systems, in construction order ----
  Varnholt::UISystem& UISystem() const { return *uiSystem_; }
  ::UserDataSystem& UserData() const { return *userData_; }
  ::InGameSystem& InGameSystem() const { return *inGameSystem_; }
  // The stage flow as the floor's model sees it.
  PlayModeHost* ModeHost() const;
  ::EffectSystem& EffectSystem() const { return *effectSystem_; }
  ::TimeSystem& TimeSystem() const { return *timeSystem_; }
  ::TimerSystem& TimerSystem() const { return *timerSystem_; }
  ::BuffSystem& BuffSystem() const { return *buffSystem_; }
  ::ShopSystem& ShopSystem() const { return *shopSystem_; }
  ::BoostSystem& BoostSystem() const { return *boostSystem_; }
  ::GameNotificationSystem& GameNotification() const { return *gameNotification_; }
  ::PluginSystem& PluginSystem() const { return *pluginSystem_; }
  // Runs without services (some tests boot the root bare) have no hub.
  bool HasPluginSystem() const { return pluginSystem_ != nullptr; }
  ::TutorialSystem& TutorialSystem() const { return *tutorialSystem_; }
  ::CostumeSystem& CostumeSystem() const { return *costumeSystem_; }
  ::AbilitySystem& AbilitySystem() const { return *abilitySystem_; }
  ::AdSupplySystem& AdSupplySystem() const { return *adSupplySystem_; }
  ::MainFoodSystem& MainFoodSystem() const { return *mainFoodSystem_; }
  ::HelperSystem& HelperSystem() const { return *helperSystem_; }
  Varnholt::EventSystem& EventSystem() const { return *eventSystem_; }
  ::SceneSystem& SceneSystem() const { return *sceneSystem_; }

  // ---- template references ----
  engine::Handle<engine::SceneObject> MainUITrans;
  engine::Handle<engine::SceneObject> HUDUITrans;
  engine::Handle<engine::Canvas> MainCanvas;
  engine::Handle<engine::Canvas> WorldCanvas;
  engine::Handle<engine::SceneObject> CheatWindow;
  engine::Handle<engine::SceneObject> DebugObj;
  // Made by the start routine.
  engine::Handle<::SnapshotCamera> SnapshotCam;
  // The purchase component on the root object, when it has one; found by the start routine.
  engine::Handle<Varnholt::InAppPurchaseManager> InAppPurchaseManager;
  engine::Handle<::MainThreadDispatcher> MainThreadDispatcher;
  // The covers of stage changes (plain, next stage, new region, event) and, as a spinner, of
  // ads and purchases.
  engine::Handle<::Loading> Loading;
  engine::Handle<::Loading> RenovateLoading;
  engine::Handle<::Loading> ChapterLoading;
  engine::Handle<::Loading> SeasonalLoading;
  engine::Handle<engine::SceneObject> UILock;

  // ---- play mode, language, gates ----
  void ChangeGameType(GameType type, bool changeData, std::function<void()> callBackAction,
                      bool isForce);
  void SetNativeLanguage();
  bool ForceUpdateByAppVersion() const;
  // The test itself: the version's last dot-separated part below "force_update_version".
  static bool ForceUpdateByAppVersion(std::string_view appVersion, const Varnholt::Define* define);
  void OnDeepLinkActivated(std::string_view url);
  void InitGameType();

  // ---- frame, pause, helpers ----
  // true when the app goes to the background, false when it comes back.
  void OnApplicationPause(bool pause);
  void WaitTimeAndCallback(float time, std::function<void()> callback);
  void WaitEndFrameCallback(std::function<void()> callback);
  engine::Vec3 GetRewardEndPos(Config::RewardType rewardType, int rewardIdx, bool ispopup) const;
  engine::Canvas* GetMainCanvasTR() const { return MainCanvas.Get(); }
  void SetCheatWindow(bool value);

  float deltaTime = 0.0f;
  GameType CurGameType = GameType::None;
  std::deque<std::function<void()>> PauseActions;
  bool EventDeepLink = false;

 protected:
  void OnStart() override;
  void Update(float frameDeltaTime) override;
  void OnDestroy() override;

 private:
  engine::Routine StartSequence();
  static GameRoot* Stored() { return stored_.Get(); }
  static void FailStartStatic(std::string reason);
  engine::Routine LoadGameData();
  // Stops the start: the reason is logged and kept for StartError.
  void FailStart(std::string reason);
  void OneSecondTick();
  // Points the UI components' hooks at this root's systems; cleared again when the root goes.
  void WireUiHooks();
  static void ClearUiHooks();
  void WirePlatformHooks();
  void OpenExitMessage();
  void ShowToast(const std::string& localizeKey);
  void OpenForceUpdateMessage();
  void QueueResumePopups();
  // Starts the first queued resume action; each popup hands this on as its close action.
  void RunNextPauseAction();
  void OpenMessage(const MessageRequest& request);
  const Varnholt::Define* DefineTable() const;
  std::optional<int> DefineValue(std::string_view key) const;

  static inline engine::Handle<GameRoot> stored_;
  static inline bool InitTry = false;
  static inline bool loadComplete_ = false;
  static inline std::optional<std::string> startError_;
  static Environment& environment();

  std::unique_ptr<Varnholt::UISystem> uiSystem_;
  std::unique_ptr<::UserDataSystem> userData_;
  std::unique_ptr<::InGameSystem> inGameSystem_;
  std::unique_ptr<::EffectSystem> effectSystem_;
  std::unique_ptr<::TimeSystem> timeSystem_;
  std::unique_ptr<::TimerSystem> timerSystem_;
  std::unique_ptr<::BuffSystem> buffSystem_;
  std::unique_ptr<::ShopSystem> shopSystem_;
  std::unique_ptr<::BoostSystem> boostSystem_;
  std::unique_ptr<::GameNotificationSystem> gameNotification_;
  std::unique_ptr<::PluginSystem> pluginSystem_;
  std::unique_ptr<::TutorialSystem> tutorialSystem_;
  std::unique_ptr<::CostumeSystem> costumeSystem_;
  std::unique_ptr<::AbilitySystem> abilitySystem_;
  std::unique_ptr<::AdSupplySystem> adSupplySystem_;
  std::unique_ptr<::MainFoodSystem> mainFoodSystem_;
  std::unique_ptr<::HelperSystem> helperSystem_;
  std::unique_ptr<Varnholt::EventSystem> eventSystem_;
  std::unique_ptr<::SceneSystem> sceneSystem_;

  // The device preferences (stage start time and the like), beside the save.
  std::unique_ptr<engine::Prefs> devicePrefs_;
  bool slowGraphicForced_ = false;
};
