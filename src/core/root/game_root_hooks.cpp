/*
 * Connects the platform wrappers, the shop and the UI components to the game's systems through
 * tables of callbacks, so those parts never hold the root themselves. WirePlatformHooks writes
 * into tables owned by the plugin and shop systems, with lambdas that capture this root.
 * WireUiHooks installs static tables shared by the whole process, so its lambdas look the root up
 * when they run, and ClearUiHooks puts empty tables back. The plugin, shop and UI systems must
 * exist before wiring, while the other systems are only touched when a hook is called.
 */
#include <functional>
#include <utility>

#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/sound/sound_player.h"
#include "engine/log/log.h"
#include "engine/scene/camera_component.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/ability_system.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/ui_color.h"
#include "ui/framework/components/ui_sound.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"

namespace {

// Null while there is no sound player, which turns the three sound hooks below into no-ops instead
// of null dereferences.
SoundPlayer* Sound() {
  return SoundPlayer::IsCreate() ? SoundPlayer::Instance() : nullptr;
}

}  // namespace

// The service wrappers reach the player data, the covers and the toast through these.
void GameRoot::WirePlatformHooks() {
  // A reference to the plugin system's own table, so each assignment takes effect at once. The
  // lambdas hold a bare this and may only run while this root lives.
  PlatformHooks& hooks = pluginSystem_->Hooks();
  // Lets a caller tell missing player data from real values. The hooks below that need CurMode do
  // not report its absence themselves: they drop the call or answer 0.
  hooks.playerDataState = [this] {
    return userData_->CurMode == nullptr ? PlatformHooks::PlayerDataState::NoCurMode
                                         : PlatformHooks::PlayerDataState::Ready;
  };
  // A login time that arrives before there is a current mode is dropped, not kept for later.
  hooks.setLastLoginTime = [this](engine::DateTime time) {
    if (userData_->CurMode != nullptr) {
      userData_->CurMode->SetLastLoginTime(time);
    }
  };
  hooks.save = [this](bool immediately) { userData_->Save(immediately); };
  // Success is read from the state after the save, since the Save call itself gives no answer
  // here. Both tests count: with no change pending, the answer is still false while saving is
  // blocked.
  hooks.saveNow = [this] {
    userData_->Save(true);
    return !userData_->HasUnsavedChanges() && !userData_->IsSavingBlocked();
  };
  hooks.saveFilePath = [this] { return userData_->GetSaveFilePath(); };
  hooks.backUpSaveFilePath = [this] { return userData_->GetBackUpSaveFilePath(); };
  // The loader's own checks: the verifier, the state's rules and the master data.
  hooks.checkSaveBytes = [](std::span<const std::uint8_t> bytes) {
    // The result is an error text. A decoding failure returns the decoder's message and ends the
    // check, because there is no state to compare with the tables.
    const save_codec::DecodeResult decoded = save_codec::Decode(bytes);
    if (!decoded) {
      return decoded.error;
    }
    // Until the master data is loaded the comparison with it is skipped, and the bytes are judged
    // by decoding alone.
    const Varnholt::Tables* tables = Varnholt::Tables::Instance();
    return tables == nullptr ? std::string()
                             : save_codec::CheckAgainstTables(*decoded.state, *tables);
  };
  // 0 is also the answer without a current mode, so it does not prove that a stage is loaded;
  // playerDataState does.
  hooks.currentStageIndex = [this] {
    return userData_->CurMode == nullptr ? 0 : userData_->CurMode->GetStageData().StageIdx;
  };
  hooks.isMainGameType = [this] { return CurGameType == GameType::Main; };
  hooks.hasNoAds = [this] { return shopSystem_->NoAds; };
  hooks.isPurchaseInProgress = [this] {
    return shopSystem_->state == ShopSystem::ShopState::Purchasing;
  };
  hooks.offlineTimeAbilityValue = [this] {
    return abilitySystem_->GetAbilityBuffValue(AbilitySystem::AbilityType::OfflineTime);
  };
  hooks.waitTimeAndCallback = [this](float seconds, std::function<void()> callback) {
    WaitTimeAndCallback(seconds, std::move(callback));
  };
  hooks.hasBoughtAnything = [this] { return !userData_->BuyInappIds.empty(); };
  // LoginProp is tested before its state is read, so a platform without a login service reports no
  // sign-in running.
  hooks.isSignInInProgress = [this] {
    return pluginSystem_->LoginProp &&
           pluginSystem_->LoginProp->state == VhPlatformLoginProp::LoginState::Login;
  };
  hooks.eventMissionOrder = [this] {
    return userData_->userEventData.MissionOrderProperty.Value();
  };
  // The ad wrapper's spinner is the general cover.
  hooks.showLoading = [this](bool worldTranslate) {
    // The leading :: is needed: inside GameRoot the plain name Loading means the member that holds
    // the cover, not its class.
    if (::Loading* cover = Loading.Get()) {
      cover->Show(worldTranslate);
    }
  };
  hooks.hideLoading = [this](bool immediately) {
    if (::Loading* cover = Loading.Get()) {
      cover->Hide(immediately, {});
    }
  };
  hooks.showToast = [this](const std::string& localizeKey) { ShowToast(localizeKey); };

  // A signed-in buyer's purchase goes to the cloud copy; a signed-out one is offered the
  // data-save popup.
  shopSystem_->hooks.uploadSave = [this] {
    // Without a data service the upload is skipped without any message to the shop.
    if (pluginSystem_->DataProp) {
      pluginSystem_->DataProp->UpLoadData();
    }
  };
  shopSystem_->hooks.openDataSave = [this] {
    // Tested when the hook runs rather than when it is wired, so the screen can be registered
    // after this method has finished.
    if (screens.openDataSave) {
      screens.openDataSave(/*autoSave=*/true);
    } else {
      engine::Log().warn("there is no data-save popup at \"{}\" yet", kDataSaveAddress);
    }
  };
}

void GameRoot::ShowToast(const std::string& localizeKey) {
  // The key is resolved in the capture, before the popup opens, so the lambda does not keep the
  // localizeKey reference, which may be gone by the time the popup calls back.
  uiSystem_->OpenUI<PopupToastmessage>(
      [text = UiTables::Text(localizeKey)](PopupToastmessage* toast) { toast->Show("", text); });
}

// Every hook asks for the stored root when it runs, so a hook that outlives a root finds none
// instead of a dead one.
void GameRoot::WireUiHooks() {
  // Captures nothing, so the loading cover and the toast below can each hold a copy. It answers 0
  // when there is no root or no current mode.
  const auto currentStageIndex = [] {
    GameRoot* root = Stored();
    if (root == nullptr || root->UserData().CurMode == nullptr) {
      return 0;
    }
    return root->UserData().CurMode->GetStageData().StageIdx;
  };
  UiSoundHooks sound;
  sound.playSound = [](const std::string& key) {
    if (SoundPlayer* player = Sound()) {
      player->PlaySound(key);
    }
  };
  sound.playBgm = [](const std::string& key, bool remember) {
    if (SoundPlayer* player = Sound()) {
      player->PlayBGM(key, remember);
    }
  };
  sound.recoveryBgm = [] {
    if (SoundPlayer* player = Sound()) {
      player->RecoveryBGM();
    }
  };
  UiSound::SetHooks(std::move(sound));

  UiColorHooks colors;
  colors.curGameType = [] {
    GameRoot* root = Stored();
    // The colour hook deals in plain integers, so the enum is cast; with no root it reports
    // GameType::None.
    return static_cast<int>(root == nullptr ? GameType::None : root->CurGameType);
  };
  colors.curOpenedEventTheme = [] {
    GameRoot* root = Stored();
    return root == nullptr ? 0 : root->EventSystem().CurOpenedEventTheme;
  };
  UiColors::SetHooks(std::move(colors));

  UiRewardHooks reward;
  reward.rewardIcon = [](int rewardType, int rewardIdx) {
    return ProjectUtility::GetRewardIconImg(rewardType, rewardIdx);
  };
  reward.syncHUDCurrency = [](int currencyId) {
    if (GameRoot* root = Stored()) {
      root->UserData().SyncHUDCurrency(currencyId);
    }
  };
  UiReward::SetHooks(std::move(reward));

  Loading::SetHooks(LoadingHooks{currentStageIndex});

  PopupToastHooks toast;
  toast.currentStageIndex = currentStageIndex;
  // The toast's reward only flies: it was granted when it was earned.
  toast.playGoodsEffect = [](int rewardType, int rewardIdx, int rewardCount,
                             std::function<void()> onLanded) {
    ProjectUtility::PlayGoodsEffect({}, rewardType, rewardIdx, engine::BigInteger(rewardCount),
                                    /*isCenterStart=*/true, std::move(onLanded));
  };
  PopupToastmessage::SetHooks(std::move(toast));

  // Full-screen pages hide the restaurant behind them: its camera stops drawing meanwhile.
  uiSystem_->setWorldCameraActive = [](bool active) {
    GameRoot* root = Stored();
    // Root, mode and camera are looked up in turn, and the first one missing ends the call. A page
    // opened while no restaurant is loaded therefore changes no camera.
    InGameMode* mode = root == nullptr ? nullptr : root->InGameSystem().CurInGame.Get();
    if (engine::CameraComponent* camera = mode == nullptr ? nullptr : mode->MainCamera.Get()) {
      camera->SetEnabled(active);
    }
  };
}

// Resets the five static tables that WireUiHooks fills. A table added there needs its reset here
// as well, or its callbacks stay installed after the root is done.
void GameRoot::ClearUiHooks() {
  UiSound::SetHooks({});
  UiColors::SetHooks({});
  UiReward::SetHooks({});
  Loading::SetHooks({});
  PopupToastmessage::SetHooks({});
}
