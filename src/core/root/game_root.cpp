/*
 * Builds the one object that owns the game's systems, boots it and then drives it. Load
 * instantiates the registered template and stores its root; OnStart runs StartSequence, which
 * readies the platform side and the clock and then awaits LoadGameData for the assets, the save
 * and the systems in turn. Only when that reaches its end is loadComplete_ set, and until then
 * Update and OnApplicationPause do nothing. A failed step records a reason and ends the load
 * there. Afterwards Update feeds the systems each frame and once a second, and a resume queues
 * popups that open one after another. When the stored root is destroyed, it resets the boot flags
 * and releases the shared assets so that a later boot can start anew.
 */
#include "core/root/game_root.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <utility>

#if WHISKER_CHEATS
#include "core/root/cheat_window.h"
#endif
#include "core/config_art_atlases.h"
#include "core/materials.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/main_thread_dispatcher.h"
#include "core/root/scene_system.h"
#include "core/root/snapshot_camera.h"
#include "core/sound/sound_player.h"
#include "core/time/time_system.h"
#include "core/time/timer_system.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/prefs.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/routine/awaitables.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/derived/costume_upgrade_extention.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/in_app_purchase_manager.h"
#include "platform/local_notification.h"
#include "platform/plugin_system.h"
#include "platform/varnholt_native.h"
#include "platform/vh_remote_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_templates.h"
#include "restaurant/view/widgets/spare/spare_widget_templates.h"
#include "restaurant/view/widgets/widget_templates.h"
#include "services/services.h"
#include "services/settings.h"
#include "services/url_opener.h"
#include "systems/ability_system.h"
#include "systems/ad_supply_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"
#include "systems/event_system.h"
#include "systems/game_notification_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"
#include "systems/shop_system.h"
#include "tutorial/scenario/tutorial_scenario.h"
#include "tutorial/tutorial_system.h"
#include "tutorial/ui/page_play_guide.h"
#include "tutorial/ui/popup_tutorial_boost_give.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/popups/popup_toast_small.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/hud/page_navigator.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/account/popup_data_save.h"
#include "ui/screens/boost/popup_boost_toast.h"
#include "ui/screens/collection/costume_colors.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_costume_merge_success.h"
#include "ui/screens/collection/page_gacha.h"
#include "ui/screens/collection/popup_costume_ability.h"
#include "ui/screens/collection/popup_costume_detail.h"
#include "ui/screens/collection/popup_costume_level_reset.h"
#include "ui/screens/collection/popup_merge_manual.h"
#include "ui/screens/collection/popup_restore_gem.h"
#include "ui/screens/collection/popup_suitcase_detail.h"
#include "ui/screens/event/event_screen_flow.h"
#include "ui/screens/helper/popup_helped_offline.h"
#include "ui/screens/helper/popup_helper.h"
#include "ui/screens/helper/popup_helper_info.h"
#include "ui/screens/hitmenu/popup_hit_menu.h"
#include "ui/screens/hitmenu/popup_hit_menu_stop.h"
#include "ui/screens/offline/popup_offline_reward.h"
#include "ui/screens/options/popup_option.h"
#include "ui/screens/options/popup_review.h"
#include "ui/screens/progress/event_screens.h"
#include "ui/screens/shop/shop_screens.h"
#include "ui/screens/stage/popup_upgrades.h"
#include "ui/screens/stage_clear/page_stage_map.h"
#include "ui/screens/stage_clear/popup_renovate.h"

namespace {

// A hundred canvas units make one world unit; ChangeGameType applies it to the world canvas when a
// play mode starts.
constexpr float kWorldCanvasScale = 0.01f;

bool IsPlayMode(GameType type) {
  return type == GameType::Main || type == GameType::Event;
}

// The offline reward of a return: a popup still open from an earlier return is refreshed and
// hands over to next when it has closed; otherwise it opens with next as its close action.
void OpenOfflineReward(GameRoot& root, int seconds, std::function<void()> next) {
  Varnholt::UISystem& ui = root.UISystem();
  if (PopupOfflineReward* open = ui.GetUI<PopupOfflineReward>();
      open != nullptr && open->IsOpen()) {
    // Replaces the close action from the earlier return. QueueResumePopups has already emptied
    // that return's queue, so the popup must now carry on with the new one.
    open->OnUIHideAfter = std::move(next);
    open->Set(seconds);
    return;
  }
  ui.OpenUI<PopupOfflineReward>(
      [seconds](PopupOfflineReward* popup) {
        if (popup != nullptr) {
          popup->Set(seconds);
        }
      },
      std::move(next), true, -1);
}

}  // namespace

GameRoot::Environment& GameRoot::environment() {
  // Created on first use, so it can be set before any root exists. The constructor reads it, so
  // the services have to be in place before Load.
  static Environment env;
  return env;
}

void GameRoot::SetEnvironment(Environment env) {
  environment() = std::move(env);
}

PlayModeHost* GameRoot::ModeHost() const {
  return inGameSystem_.get();
}

GameRoot::GameRoot() {
  // Dereferenced just below, so a current runtime must exist before a root is built; Load checks
  // this before it instantiates the template.
  engine::Runtime* runtime = engine::Runtime::Current();
  uiSystem_ = std::make_unique<Varnholt::UISystem>(*runtime);
  // The leading :: is needed where an accessor of this class has the same name as the system's
  // type and would hide it.
  userData_ = std::make_unique<::UserDataSystem>();
  inGameSystem_ = std::make_unique<::InGameSystem>();
  effectSystem_ = std::make_unique<::EffectSystem>();
  timeSystem_ = std::make_unique<::TimeSystem>();
  timerSystem_ = std::make_unique<::TimerSystem>();
  buffSystem_ = std::make_unique<::BuffSystem>();
  shopSystem_ = std::make_unique<::ShopSystem>();
  boostSystem_ = std::make_unique<::BoostSystem>();
  gameNotification_ = std::make_unique<::GameNotificationSystem>();
  // A copy placed in a scene while the real root runs only destroys itself; its own service
  // hub would unhook the services from the real one when it goes.
  if (environment().services != nullptr && Stored() == nullptr) {
    // Without services in the environment there is no plugin system at all, which is why later
    // uses test the pointer first.
    pluginSystem_ = std::make_unique<::PluginSystem>(*environment().services, *runtime);
  }
  tutorialSystem_ = std::make_unique<::TutorialSystem>();
  costumeSystem_ = std::make_unique<::CostumeSystem>();
  abilitySystem_ = std::make_unique<::AbilitySystem>();
  adSupplySystem_ = std::make_unique<::AdSupplySystem>();
  mainFoodSystem_ = std::make_unique<::MainFoodSystem>();
  helperSystem_ = std::make_unique<::HelperSystem>();
  eventSystem_ = std::make_unique<Varnholt::EventSystem>();
  sceneSystem_ = std::make_unique<::SceneSystem>();
  CurGameType = GameType::None;

  // These hooks let the UI, event and resume code open screens or ask about tutorials without
  // knowing the classes involved. They capture this, which holds because the root owns the objects
  // that store them.
  uiSystem_->isTutorialActive = [this](std::string_view key) {
    return tutorialSystem_->IsActive(key);
  };
  uiSystem_->openExitMessage = [this] { OpenExitMessage(); };
  screens.openHelpedOffline = [this](std::function<void()> next) {
    event_screen_flow::OpenHelpedOffline(*uiSystem_, std::move(next));
  };
  eventSystem_->screens.openEventEnd = [this](int theme, std::function<void()> closed) {
    event_screen_flow::OpenEventEnd(*uiSystem_, theme, std::move(closed));
  };
  eventSystem_->screens.openMissionClear = [this](std::function<void()> closed) {
    event_screen_flow::OpenMissionClear(*uiSystem_, std::move(closed));
  };
  screens.openDataSave = [this](bool autoSave) {
    uiSystem_->OpenUI<PopupDataSave>([autoSave](PopupDataSave* popup) {
      if (popup != nullptr && autoSave) {
        popup->SetAutoSave(true);
      }
    });
  };
  screens.openSuitcaseDetail = [](int offerIdx, std::function<void()> closed) {
    PopupSuitCaseDetail::OpenFor(offerIdx, std::move(closed));
  };
  screens.openCostumePreview = [this](int costumeIdx, int grade, int level) {
    uiSystem_->OpenUI<PopupCostumeDetail>([costumeIdx, grade, level](PopupCostumeDetail* popup) {
      popup->Show(costumeIdx, grade, level);
    });
  };
  if (pluginSystem_) {
    WirePlatformHooks();
  }
  // Nothing is stored yet while the template's root is being constructed, since Load stores it
  // only once the object is made. A stray copy built later finds the real root and leaves the
  // process-wide hooks alone.
  if (Stored() == nullptr) {
    // The language is read at each lookup instead of copied, so a change made by the save or the
    // options takes effect without wiring it again.
    Varnholt::LocalizeExtention::SetLanguageSource([this] { return userData_->Language; });
    WireUiHooks();
  }
}

GameRoot::~GameRoot() = default;

// Registers factories and builders under their addresses; the lambdas run later, when something
// loads or instantiates them. Load needs the kAddress template and LoadGameData the data assets,
// so this has to run before the boot.
void GameRoot::RegisterAssets(engine::Assets& assets) {
  // No shipped file holds materials or configuration yet: both start empty, but for the
  // sprite atlases, which hold the drawings of the art folder.
  assets.RegisterDataAsset<Materials>("Materials", [] { return std::make_shared<Materials>(); });
  assets.RegisterDataAsset<Config>("Config", [&assets] {
    auto config = std::make_shared<Config>();
    // Atlases and costume colours go in while the Config is still private to the factory, so
    // whoever loads it gets it filled.
    FillConfigArtAtlasesFromFolder(*config, assets.AssetRoot() / "art");
    AddCostumeColors(*config);
    return config;
  });
  SoundPlayer::RegisterAssets(assets);
  PopupMessage::RegisterTemplate(assets);
  PopupToastmessage::RegisterTemplate(assets);
  PopupToastEventUnfulfilled::RegisterTemplate(assets);
  PopupToastSmall::RegisterTemplate(assets);
  PopupInsufficient::RegisterTemplate(assets);
  PopupUpgrades::RegisterTemplate(assets);
  PopupAbility::RegisterTemplate(assets);
  PopupOfflineReward::RegisterTemplate(assets);
  PopupRenovate::RegisterTemplate(assets);
  PageStageMap::RegisterTemplate(assets);
  PopupBoostToast::RegisterTemplate(assets);
  PopupOption::RegisterTemplate(assets);
  PopupReview::RegisterTemplate(assets);
  PopupHitMenu::RegisterTemplate(assets);
  PopupHitMenuStop::RegisterTemplate(assets);
  PageCostume::RegisterTemplate(assets);
  PopupCostumeDetail::RegisterTemplate(assets);
  PopupCostumeLevelReset::RegisterTemplate(assets);
  PopupCostumeAbility::RegisterTemplate(assets);
  PopupMergeManual::RegisterTemplate(assets);
  PageCostumeMergeSuccess::RegisterTemplate(assets);
  PopupRestoreGem::RegisterTemplate(assets);
  PopupSuitCaseDetail::RegisterTemplate(assets);
  PageGacha::RegisterTemplate(assets);
  GoodEffect::RegisterTemplates(assets);
  RegisterEffectTemplates(assets);
  HUDTotal::RegisterTemplate(assets);
  RegisterFloorWidgetTemplates(assets);
  RegisterSpareWidgetTemplates(assets);
  PageNavigator::RegisterTemplate(assets);
  RegisterShopScreens(assets);
  PopupDataSave::RegisterTemplate(assets);
  PopupHelper::RegisterTemplate(assets);
  PopupHelperInfo::RegisterTemplate(assets);
  PopupHelpedOffline::RegisterTemplate(assets);
  PageEventMap::RegisterTemplate(assets);
  PageSeasonPass::RegisterTemplate(assets);
  PopupEventMissionClear::RegisterTemplate(assets);
  PopupEventClearPromo::RegisterTemplate(assets);
  PopupEventRemaining::RegisterTemplate(assets);
  PopupEventEnd::RegisterTemplate(assets);
  PageEventDim::RegisterTemplate(assets);
  PopupRapidCat::RegisterTemplate(assets);
  PopupTutorialBoostGive::RegisterTemplate(assets);
  tutorial_scenario::RegisterTemplates(assets);
  PagePlayGuide::RegisterTemplate(assets);
  Varnholt::Tables::RegisterDataAsset(assets);
  // The play modes' scenes are loaded by address like the rest of the content.
  if (engine::Runtime* runtime = engine::Runtime::Current()) {
    SceneSystem::RegisterScenes(runtime->GetScenes());
  }
  assets.RegisterTemplate(kAddress, [](engine::SceneObject& root) {
    // Added first, so the constructor has run before any child exists. The handles to canvases,
    // covers and helper objects are filled in below, and StartSequence passes them on.
    auto& gameRoot = root.AddComponent<GameRoot>();
    gameRoot.MainThreadDispatcher =
        engine::Handle<::MainThreadDispatcher>(&root.AddComponent<::MainThreadDispatcher>());
    root.AddComponent<Varnholt::InAppPurchaseManager>();
    engine::SceneObject& mainCanvas = root.CreateChild("MainCanvas");
    gameRoot.MainCanvas =
        engine::Handle<engine::Canvas>(&mainCanvas.AddComponent<engine::Canvas>());
    gameRoot.MainUITrans = mainCanvas.CreateChild("MainUI").GetHandle();
    gameRoot.HUDUITrans = mainCanvas.CreateChild("HUDUI").GetHandle();
    // Both roots fill the canvas, so screens anchored to an edge sit at the screen's edge. The
    // canvas gets its rectangle first: a child that finds none keeps placing itself at the origin.
    engine::EnsureRectTransform(mainCanvas);
    Varnholt::ScreenBuilder::Place(*gameRoot.MainUITrans.Get(), Varnholt::RectSpec::Stretch());
    Varnholt::ScreenBuilder::Place(*gameRoot.HUDUITrans.Get(), Varnholt::RectSpec::Stretch());
    engine::SceneObject& worldCanvas = root.CreateChild("WorldCanvas");
    gameRoot.WorldCanvas =
        engine::Handle<engine::Canvas>(&worldCanvas.AddComponent<engine::Canvas>());
    // The floor's widgets stand in the world, where the main camera shows them, drawn over the
    // floor's sprites and under the screens.
    gameRoot.WorldCanvas.Get()->SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    gameRoot.WorldCanvas.Get()->SetSortingLayerName("InGame");
    const auto cover = [&mainCanvas](const char* name, ::Loading::CoverKind kind) {
      engine::SceneObject& object = mainCanvas.CreateChild(name);
      auto& canvas = object.AddComponent<engine::Canvas>();
      // Covers leave their parent canvas's order and sort in the top layer at a fixed order, so
      // they can lie over the screens beneath the same canvas.
      canvas.SetOverrideSorting(true);
      canvas.SetSortingLayerName(std::string(Varnholt::UISystem::STR_SORTINGLAYER_TOP));
      canvas.SetSortingOrder(kCoverSortingOrder);
      return engine::Handle<::Loading>(&::Loading::BuildCover(object, kind));
    };
    gameRoot.Loading = cover("Loading", ::Loading::CoverKind::General);
    gameRoot.RenovateLoading = cover("RenovateLoading", ::Loading::CoverKind::Renovate);
    gameRoot.ChapterLoading = cover("ChapterLoading", ::Loading::CoverKind::Chapter);
    gameRoot.SeasonalLoading = cover("SeasonalLoading", ::Loading::CoverKind::Seasonal);
    engine::SceneObject& lock = mainCanvas.CreateChild("UILock");
    // Starts inactive, since an active lock would block the UI from the first frame. StartSequence
    // hands it to the UI system as LockScreen.
    lock.SetActive(false);
    gameRoot.UILock = lock.GetHandle();
    // The object exists in every build so that its handle can be used without conditions; only
    // cheat builds put the panel on it.
    engine::SceneObject& cheat = root.CreateChild("CheatWindow");
#if WHISKER_CHEATS
    cheat.AddComponent<::CheatWindow>();
#endif
    gameRoot.CheatWindow = cheat.GetHandle();
    gameRoot.DebugObj = root.CreateChild("DebugObj").GetHandle();
  });
}

// ---- bootstrap ----

void GameRoot::Load() {
  if (InitTry) {
    return;
  }
  // Set before the attempt and kept after a failure, so IsInit does not try again on each call.
  // Only the destruction of a stored root clears it.
  InitTry = true;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) {
    engine::Log().error("The game root cannot boot without a runtime");
    return;
  }
  runtime->GetAssets().Instantiate(kAddress, [](engine::Handle<engine::SceneObject> made) {
    engine::SceneObject* object = made.Get();
    GameRoot* root = object == nullptr ? nullptr : object->GetComponent<GameRoot>();
    if (root == nullptr) {
      FailStartStatic("the \"GameRoot\" template gave no game root");
      return;
    }
    // From here Stored() finds this root, which is how StartSequence and OnDestroy tell the real
    // one from a copy.
    SetInstance(root);
    stored_ = engine::Handle<GameRoot>(root);
    object->SetName(kAddress);
  });
}

// Asking also starts the boot if none was tried. True means only that a root is stored; its data
// load may still be running, which loadComplete_ tracks.
bool GameRoot::IsInit() {
  if (Stored() == nullptr && !InitTry) {
    Load();
  }
  return Stored() != nullptr;
}

void GameRoot::FailStartStatic(std::string reason) {
  // Logged before the move, which leaves reason without its text.
  engine::Log().error("Start-up stopped: {}", reason);
  startError_ = std::move(reason);
}

void GameRoot::FailStart(std::string reason) {
  FailStartStatic(std::move(reason));
}

void GameRoot::OnStart() {
  static_cast<void>(StartRoutine(StartSequence()));
}

void GameRoot::OnDestroy() {
  // Only the stored root ends the process's boot; a stray copy leaves it alone.
  if (Stored() == this) {
    InitTry = false;
    loadComplete_ = false;
    startError_.reset();
    // The source captured this root, so it must be dropped before the root's memory goes.
    Varnholt::LocalizeExtention::SetLanguageSource({});
    ClearUiHooks();
    // devicePrefs_ dies with this object, and the helpers would otherwise keep a dangling pointer.
    ProjectUtility::SetDevicePrefs(nullptr);
    // The data load's assets go with the root that loaded them; a later boot loads them anew.
    Materials::Release();
    SoundPlayer::Release();
    Config::Release();
    Varnholt::Tables::Release();
  }
}

// Everything that has to stand before the save is read: plugins, purchases, the clock and the UI
// roots, in that order. It runs as a routine because the clock and the data load have to be
// awaited.
engine::Routine GameRoot::StartSequence() {
  if (Stored() != this) {
    // Placed straight into a scene: boot the real root from its template instead.
    Load();
    // Load does nothing if a boot was already tried, so a copy beside the real root just
    // disappears, while a copy without one is replaced by a root made from the template.
    engine::Destroy(Owner());
    co_return;
  }
  if (engine::SceneObject* debug = DebugObj.Get()) {
    debug->SetActive(false);
  }
  // Strictly above the limit turns caching on; a device exactly at the limit counts as low on
  // memory, as it does in the slow-graphics test of LoadGameData.
  uiSystem_->SetCacheType(static_cast<float>(environment().deviceMemoryMb) / 1000.0f >
                          static_cast<float>(kLowMemoryMb) / 1000.0f);
  PauseActions.clear();
  // The desktop window keeps the screen awake while it is open and its one pointer is the
  // touch, so there is no sleep to switch off and no multi-touch to switch on.
  if (pluginSystem_) {
    // Set before the services start: from then on their threads may post.
    if (const ::MainThreadDispatcher* dispatcher = MainThreadDispatcher.Get()) {
      pluginSystem_->Hooks().postToMain = dispatcher->Poster();
    }
    pluginSystem_->Init();
  }
  if (auto* purchases = Owner().GetComponent<Varnholt::InAppPurchaseManager>()) {
    InAppPurchaseManager = engine::Handle<Varnholt::InAppPurchaseManager>(purchases);
    if (environment().services != nullptr) {
      // Store and ledger are attached before Init, so the purchase manager does not start without
      // them when services exist.
      purchases->SetStore(&environment().services->Store());
      purchases->SetLedger(&environment().services->Purchases());
    }
    purchases->Init();
  }
  engine::SceneObject& snapshot = Owner().CreateChild(SnapshotCamera::kObjectName);
  snapshot.SetLocalPosition({0.0f, 0.0f, -1.0f});
  SnapshotCam = engine::Handle<::SnapshotCamera>(&snapshot.AddComponent<::SnapshotCamera>());

  if (const services::Services* services = environment().services) {
    // The environment variable, when set, still wins (the settings read it first, and so does
    // the clock).
    ::TimeSystem::SetTimeServerUrl(services->GetSettings().Get(services::setting::kTimeServerUrl));
  }
  // Awaited before the data load, which compares the clock with the saved login times and starts
  // time-based systems.
  co_await ::TimeSystem::GetGoogleTime({});
  // The UI roots are handed over before LoadGameData because it can already open the forced-update
  // message.
  uiSystem_->SetMainUI(MainUITrans.Get());
  uiSystem_->SetHudUI(HUDUITrans.Get());
  uiSystem_->SetWorldCanvas(WorldCanvas.Get());
  uiSystem_->LockScreen = UILock;
  co_await LoadGameData();
  // No link opens the desktop game and none reaches it while it runs, so the deep-link handler
  // has no event to join here.
}

// Each asset is awaited and checked before the next step uses it. Leaving early keeps
// loadComplete_ false, so neither frames nor pauses reach systems that are only half set up.
engine::Routine GameRoot::LoadGameData() {
  co_await Materials::Create();
  if (!Materials::IsCreate()) {
    FailStart("the data asset \"Materials\" could not be loaded");
    co_return;
  }
  co_await SoundPlayer::Create();
  if (!SoundPlayer::IsCreate()) {
    FailStart("the data asset \"SoundPlayer\" could not be loaded");
    co_return;
  }
  SoundPlayer::Instance()->SetRoot(Owner().GetHandle());
  co_await Config::Create();
  if (!Config::IsCreate()) {
    FailStart("the data asset \"Config\" could not be loaded");
    co_return;
  }
  co_await Varnholt::Tables::Create();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  if (tables == nullptr) {
    FailStart("the data asset \"Tables\" could not be loaded");
    co_return;
  }
  co_await VhRemoteProp::FetchRemote();

  // Checked as soon as the tables are there and before the save is opened, so an outdated build
  // shows its message without reading or changing the player's data.
  if (ForceUpdateByAppVersion()) {
    OpenForceUpdateMessage();
    co_return;
  }

  if (environment().dataFolder.empty()) {
    engine::Log().warn("No data folder set; the save goes to the working folder");
  }
  // Before the sign-in restore, which reads the provider of the last sign-in from them.
  devicePrefs_ =
      std::make_unique<engine::Prefs>(environment().dataFolder / engine::Prefs::kFileName);
  ProjectUtility::SetDevicePrefs(devicePrefs_.get());
  if (pluginSystem_ && pluginSystem_->LoginProp) {
    pluginSystem_->LoginProp->SetPrefs(devicePrefs_.get());
    pluginSystem_->LoginProp->InitPlatformLogin();
  }
  // Tables, folder and No-Ads handler are given before Load, so they are in place while the save
  // is being read.
  userData_->SetTables(tables);
  userData_->SetDataFolder(environment().dataFolder);
  userData_->SetNoAdsHandler([] { ProjectUtility::SetNoAds(); });
  userData_->Load();
  if (const auto& error = userData_->LoadError()) {
    // Going on after a failed load would start the systems on incomplete data and could later
    // write that over the player's save.
    FailStart(*error);
    co_return;
  }
  engine::Destroy(CheatWindow);
  // A clock set back across a restart reads as the moment the game was last left.
  ::TimeSystem::KeepAtLeast(userData_->mainData->LastLoginTime());
  ::TimeSystem::KeepAtLeast(userData_->eventData->LastLoginTime());

  StageData& stage = userData_->CurMode->GetStageData();
  const auto* costumeUpgrade = tables->GetTable<Varnholt::CostumeUpgrade>();
  // Both conditions are needed: stage 1 with any slot state is a game in progress, and a later
  // stage with no slots yet is an existing player who has just moved on.
  const bool newPlayer = stage.SlotState.Empty() && stage.StageIdx == 1;
  if (newPlayer) {
    if (costumeUpgrade != nullptr) {
      // Calculated before the first stage is entered. An error is only logged, so the start goes
      // on.
      if (auto error = Varnholt::CostumeUpgradeExtention::CalculateUpgradeTable(*costumeUpgrade)) {
        engine::Log().error("Costume upgrade table: {}", *error);
      }
    }
    inGameSystem_->NextGameStage(true);
    SetNativeLanguage();
    if (pluginSystem_) {
      ::PluginSystem* plugins = pluginSystem_.get();
      // The install event waits for the callback, and the analytics part is tested inside it
      // because it is needed only then. The plugin pointer is held raw, so the plugin system must
      // still exist when it runs.
      plugins->InitMax([plugins] {
        if (plugins->AnalyticsProp) {
          plugins->AnalyticsProp->AllEvent(IngameEventType::None, "install");
        }
      });
    }
    eventSystem_->Init();
    shopSystem_->Init();
    if (environment().deviceMemoryMb <= kLowMemoryMb) {
      ProjectUtility::SlowGraphic(true);
      // Keeps the option from being set a second time further down in this start.
      slowGraphicForced_ = true;
    }
  } else {
    if (const auto* machines = tables->GetTable<Varnholt::StageMachine>()) {
      // The derived table belongs to one stage and one kind of mode, so it is calculated for the
      // stage in the save and for whether the player was last in the event.
      if (auto error = Varnholt::StageMachineExtention::CalculateUpgradeTable(
              *machines, *tables, stage.StageIdx, userData_->LastMode == GameType::Event)) {
        engine::Log().error("Machine upgrade table of stage {}: {}", stage.StageIdx, *error);
      }
    }
    if (costumeUpgrade != nullptr) {
      if (auto error = Varnholt::CostumeUpgradeExtention::CalculateUpgradeTable(*costumeUpgrade)) {
        engine::Log().error("Costume upgrade table: {}", *error);
      }
    }
    // Comes after both upgrade tables, so buffs are built once the values derived from them are
    // ready.
    buffSystem_->Create();
    if (pluginSystem_) {
      pluginSystem_->InitMax({});
    }
    eventSystem_->Init();
    shopSystem_->Init();
  }

  // These run on both paths, once the save, the tables and the current stage are settled.
  costumeSystem_->Init();
  abilitySystem_->Init(*userData_, *tables);
  boostSystem_->Init();
  adSupplySystem_->Init();
  mainFoodSystem_->Init();
  helperSystem_->Init();
  // Mission and staff-time state matters only when play resumes in the event, and it is set up
  // after eventSystem_->Init in either branch above.
  if (userData_->LastMode == GameType::Event) {
    eventSystem_->InitMission();
    eventSystem_->UpdateEventStaffTime();
  }
  // Every start, not only a new player's first stage: the device-change hook lives from here.
  SoundPlayer::Instance()->Init();
  SoundPlayer::Instance()->BgmSwitch(userData_->Bgm);
  SoundPlayer::Instance()->EffectSwitch(userData_->Effect);
  if (!slowGraphicForced_) {
    ProjectUtility::SlowGraphic(userData_->SlowGraphic);
  }
  if (pluginSystem_ && pluginSystem_->AnalyticsProp) {
    pluginSystem_->AnalyticsProp->AllEvent(IngameEventType::None, "launch");
  }
  // Set before the mode change, so frames and pauses that arrive while the mode is loading are
  // already handled.
  loadComplete_ = true;
  // CurGameType is still None from the constructor, so either play mode passes the same-mode check
  // without force. The data mode is left as the save set it. Notifications and the app-open ad are
  // handed over as the callback, to follow the mode change.
  ChangeGameType(
      userData_->LastMode, false,
      [this] {
        gameNotification_->Create();
        if (pluginSystem_) {
          pluginSystem_->ShowAppOpenAdIfAvailable();
        }
      },
      false);
}

// ---- play mode, language, gates ----

void GameRoot::ChangeGameType(GameType type, bool changeData, std::function<void()> callBackAction,
                              bool isForce) {
  // Returning here also drops callBackAction without calling it; a caller that needs it to run for
  // the current mode passes isForce.
  if (!isForce && type == CurGameType) {
    return;
  }
  tutorialSystem_->ClearRegisiter();
  // Set before ChangeMode, so code run by the change already reads the new mode.
  CurGameType = type;
  if (IsPlayMode(type)) {
    // The callback is handed on only for play modes; for another type it is not called.
    inGameSystem_->ChangeMode(type, std::move(callBackAction));
    if (engine::Canvas* canvas = WorldCanvas.Get()) {
      canvas->Owner().SetLocalScale({kWorldCanvasScale, kWorldCanvasScale, kWorldCanvasScale});
    }
  }
  // Only a move into the event switches the data here, and only when the caller asks for it.
  if (changeData && CurGameType == GameType::Event) {
    userData_->ChangeDataMode(DataState::Event);
  }
}

void GameRoot::SetNativeLanguage() {
  // The locale code is first tried as the exact name of a language. "pt-BR" cannot be an
  // enumerator because of its hyphen, so it is mapped by hand, and whatever else fails to match
  // becomes English.
  const std::string code = VarnholtNative::getLocaleCode();
  if (const auto exact = Config::ParseEnum<Config::Language>(code)) {
    userData_->Language = *exact;
  } else {
    userData_->Language = code == "pt-BR" ? Config::Language::ptbr : Config::Language::en;
  }
}

bool GameRoot::ForceUpdateByAppVersion(std::string_view appVersion,
                                       const Varnholt::Define* define) {
  // Only the part after the last dot counts: "1.4.27" gives 27, so a required value of 30 forces
  // an update and 27 does not. A version without a dot is read whole.
  const std::size_t dot = appVersion.rfind('.');
  const std::string_view last =
      dot == std::string_view::npos ? appVersion : appVersion.substr(dot + 1);
  int parsed = 0;
  const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), parsed);
  if (last.empty() || error != std::errc() || end != last.data() + last.size()) {
    // Text such as "27b" cannot be compared, so it does not lock the player out.
    return false;
  }
  const auto* row =
      define == nullptr ? nullptr : define->GetData(std::string("force_update_version"));
  // Without the table or the row no update is forced.
  return row != nullptr && parsed < row->value();
}

bool GameRoot::ForceUpdateByAppVersion() const {
  return ForceUpdateByAppVersion(environment().appVersion, DefineTable());
}

void GameRoot::OnDeepLinkActivated(std::string_view url) {
  // Only a link with a query part raises the flag; the address itself is not kept.
  if (url.find('?') != std::string_view::npos) {
    EventDeepLink = true;
  }
}

void GameRoot::InitGameType() {
  // With None as the current mode, the next ChangeGameType passes its same-mode check even for the
  // mode just left.
  CurGameType = GameType::None;
  userData_->InitDataState();
}

void GameRoot::OpenForceUpdateMessage() {
  MessageRequest request;
  request.titleKey = "str_title_update";
  request.messageKey = "str_context_update";
  request.buttonKey = "str_button_update";
  request.sortingOrder = kForceUpdateSortingOrder;
  // A click beside the message must not dismiss it, since the load has stopped and there is no
  // game behind it.
  request.clickHide = false;
  request.onYes = [] {
    // Looked up when the button is pressed, so it uses the services and the address that are set
    // at that moment.
    services::Services* services = environment().services;
    const std::string url = services == nullptr
                                ? std::string()
                                : services->GetSettings().Get(services::setting::kStorePageUrl);
    if (url.empty()) {
      engine::Log().warn("no store page is configured");
      return;
    }
    if (const services::OpenUrlResult result = services->Urls().Open(url); !result.ok) {
      engine::Log().warn("the store page could not be opened: {}", result.error);
    }
  };
  OpenMessage(request);
}

void GameRoot::OpenMessage(const MessageRequest& request) {
  // An installed hook takes the message over completely; the popup below is the default.
  if (screens.openMessage) {
    screens.openMessage(request);
    return;
  }
  uiSystem_->OpenUI<PopupMessage>(
      [request](PopupMessage* popup) {
        // 0 means no wish, and the popup keeps its own order. The forced-update message sets one.
        if (request.sortingOrder != 0) {
          if (engine::Canvas* canvas = popup->GetCanvas()) {
            canvas->SetSortingOrder(request.sortingOrder);
          }
        }
        // Title and message are looked up as text here, while the button passes its key on
        // unchanged.
        popup->Show(UiTables::Text(request.titleKey), UiTables::Text(request.messageKey),
                    request.onYes, request.buttonKey, request.clickHide);
      },
      {}, true, ProjectUtility::GetRunStage());
}

const Varnholt::Define* GameRoot::DefineTable() const {
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  return tables == nullptr ? nullptr : tables->GetTable<Varnholt::Define>();
}

// nullopt covers both an unloaded table and an unknown key, so a caller can tell them from a
// stored value of 0.
std::optional<int> GameRoot::DefineValue(std::string_view key) const {
  const Varnholt::Define* define = DefineTable();
  const auto* row = define == nullptr ? nullptr : define->GetData(std::string(key));
  if (row == nullptr) {
    return std::nullopt;
  }
  return row->value();
}

// ---- frame, tick, back key ----

namespace {

// Both parameters are taken by value so that they live in the routine's own frame; a reference
// could dangle once the caller has returned during the wait.
engine::Routine WaitThenCall(float seconds, std::function<void()> callback) {
  co_await engine::WaitSeconds(seconds);
  if (callback) {
    callback();
  }
}

engine::Routine WaitEndOfFrameThenCall(std::function<void()> callback) {
  co_await engine::EndOfFrame();
  if (callback) {
    callback();
  }
}

}  // namespace

void GameRoot::Update(float frameDeltaTime) {
  if (!loadComplete_) {
    return;
  }
  userData_->Update();
  shopSystem_->Update(frameDeltaTime);
  if (pluginSystem_) {
    pluginSystem_->Update();
  }
  // At most one tick per frame, tested before this frame's time counts: a long frame catches
  // up one tick per following frame.
  if (deltaTime >= 1.0f) {
    OneSecondTick();
    deltaTime -= 1.0f;
  }
  deltaTime += frameDeltaTime;
  if (engine::Input::BackKeyReleased()) {
    uiSystem_->HandleBackKey();
  }
}

// The systems tick in a fixed order, boosts and buffs first, so those after them in the same
// second see updated values.
void GameRoot::OneSecondTick() {
  engine::Log().trace("one-second tick");
  boostSystem_->UpdateOneSeconds();
  buffSystem_->UpdateOneSeconds();
  timerSystem_->UpdateOneSeconds();
  eventSystem_->UpdateOneSeconds();
  adSupplySystem_->UpdateOneSeconds();
  mainFoodSystem_->UpdateOneSeconds();
  helperSystem_->UpdateOneSeconds();
  gameNotification_->UpdateOneSeconds();
}

void GameRoot::OpenExitMessage() {
  MessageRequest request;
  request.titleKey = "str_popup_exit_title";
  request.messageKey = "str_popup_exit_desc";
  request.buttonKey = "str_confirm";
  request.clickHide = true;
  // Holds a handle rather than this, because the message can outlive the root; a vanished root
  // makes the button do nothing.
  request.onYes = [handle = engine::Handle<GameRoot>(this)] {
    GameRoot* root = handle.Get();
    if (root == nullptr) {
      return;
    }
    if (root->userData_->CurMode != nullptr) {
      // Stamped before the save, so the next start measures the absence from this moment.
      root->userData_->CurMode->SetLastLoginTime(::TimeSystem::GetCurTime());
    }
    root->userData_->Save(true);
    // Leaving is put off a little after the save has been asked for instead of following it at
    // once.
    root->WaitTimeAndCallback(kExitDelaySeconds, [] { VarnholtNative::Exit(); });
  };
  OpenMessage(request);
}

// ---- pause and resume ----

void GameRoot::OnApplicationPause(bool pause) {
  if (!loadComplete_) {
    return;
  }
  if (pluginSystem_) {
    // Told of both directions; the popups below belong to a resume only.
    pluginSystem_->HandleAppPause(pause);
  }
  if (pause) {
    return;
  }
  QueueResumePopups();
}

void GameRoot::RunNextPauseAction() {
  if (PauseActions.empty()) {
    return;
  }
  // Taken out and removed before it runs, because an action may call next at once. That call comes
  // back in here and would otherwise find the same entry in front and run it again.
  std::function<void()> action = std::move(PauseActions.front());
  PauseActions.pop_front();
  if (action) {
    action();
  }
}

// Rebuilds the queue on each return and starts it. Offline earnings come first and helped-offline
// second, and each action receives next, which it must see called when its popup closes or the
// queue stops there.
void GameRoot::QueueResumePopups() {
  PauseActions.clear();
  LocalNotification::AllClearNotification();
  if (tutorialSystem_->IsActive("")) {
    return;
  }
  IUserDataMode* mode = userData_->CurMode;
  if (mode == nullptr) {
    return;
  }
  // A mode never left before has no absence to speak of.
  if (mode->LastLoginTime().Ticks() == 0) {
    return;
  }
  const engine::DateTime now = ::TimeSystem::GetCurTime();
  const engine::Handle<GameRoot> self(this);
  // Goes through a handle, since a popup may close after the root has been destroyed.
  const auto next = [self] {
    if (GameRoot* root = self.Get()) {
      root->RunNextPauseAction();
    }
  };

  // The same rule as on entering a stage: a working machine, an absence past the minimum (a
  // clock set back counts as none), held to the maximum.
  if (const std::optional<int> seconds = ::InGameSystem::OfflineRewardSeconds(*this, *mode, now)) {
    // The seconds are fixed now, so time spent on popups ahead in the queue does not add to the
    // reward.
    PauseActions.push_back([self, seconds = *seconds, next] {
      GameRoot* root = self.Get();
      if (root == nullptr) {
        return;
      }
      if (root->screens.openOfflineReward) {
        root->screens.openOfflineReward(seconds, next);
        return;
      }
      OpenOfflineReward(*root, seconds, next);
    });
  }

  const engine::DateTime helped = userData_->LastHelpedTime;
  // Due from the start of the day after the last help, not 24 hours later: help at 15:00 on one
  // day is due again at 00:00 on the next, nine hours on. Zero ticks, with no time recorded,
  // counts as due.
  const bool helpedDue = helped.Ticks() == 0 || now.Ticks() >= helped.StartOfDay().Ticks() +
                                                                   engine::DateTime::kTicksPerDay;
  if (helpedDue && ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::helper)) {
    PauseActions.push_back([self, next] {
      GameRoot* root = self.Get();
      if (root == nullptr) {
        return;
      }
      if (root->screens.openHelpedOffline) {
        root->screens.openHelpedOffline(next);
        return;
      }
      engine::Log().info("Helped offline: no helped-offline popup is built yet");
      // With no popup to close, the queue has to be moved on by hand.
      next();
    });
  }
  // Starts only the first action; the others follow through next. With nothing queued it returns
  // at once.
  RunNextPauseAction();
}

// ---- helpers ----

void GameRoot::WaitTimeAndCallback(float time, std::function<void()> callback) {
  static_cast<void>(StartRoutine(WaitThenCall(time, std::move(callback))));
}

void GameRoot::WaitEndFrameCallback(std::function<void()> callback) {
  static_cast<void>(StartRoutine(WaitEndOfFrameThenCall(std::move(callback))));
}

// The HUD chooses the landing point from the reward's type and index, so flights follow its
// current layout.
engine::Vec3 GameRoot::GetRewardEndPos(Config::RewardType rewardType, int rewardIdx,
                                       bool ispopup) const {
  static_cast<void>(ispopup);
  const HUDTotal* hud = uiSystem_ == nullptr ? nullptr : uiSystem_->GetUI<HUDTotal>();
  // Without a HUD the flight ends at the origin, where it still lands and syncs.
  return hud == nullptr ? engine::Vec3{}
                        : hud->GetRewardTarget(static_cast<int>(rewardType), rewardIdx);
}

void GameRoot::SetCheatWindow(bool value) {
  // Once the data load has destroyed the object the handle gives nothing, and the call has no
  // effect.
  if (engine::SceneObject* cheat = CheatWindow.Get()) {
    cheat->SetActive(value);
  }
}
