#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"
#include "ui/hud/hud_slide.h"

class SlotData;

namespace engine {
class Assets;
class BigInteger;
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

// The head-up display of restaurant play: the money and gem counters, the settings and shop
// buttons, the stage progress bar, the stage-upgrade button and the next-stage area, and the
// buttons to the feature screens. One HUD per loaded stage: the stage load opens it and the
// stage unload releases it with every cached screen, so its creation rules run once per stage.
// It only displays and dispatches; the counters show the HUD display copies of the currencies.
class HUDTotal : public Varnholt::UIBase,
                 public Varnholt::IScreenAction,
                 public Varnholt::ILocalizeRefresh {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/HUDTotal", true, false};
  // The stage of every seventh stage ends a chapter: its next-stage area offers the next
  // chapter instead.
  static constexpr int kChapterLength = 7;
  static constexpr int kTopOrder = 20000;
  static constexpr int kPageOrder = 100;
  static constexpr const char* kProgressMaxSprite = "Dynamic_Progress_Gauge_Max";

  HUDTotal();

  // One boost-token widget: its object, the token's icon and its remaining time.
  struct TokenObject {
    engine::Handle<engine::SceneObject> Object;
    engine::Handle<engine::Image> TokenIcon;
    engine::Handle<engine::Text> RemainTime;
  };

  std::vector<HUDType> aniType{HUDType::All, HUDType::OnlyBottom};
  HudSlideState slide;

  engine::Handle<engine::SceneObject> TopRoot;
  engine::Handle<engine::SceneObject> BottomRoot;
  engine::Handle<engine::SceneObject> NextStageRoot;
  engine::Handle<engine::Text> MoneyText;
  engine::Handle<engine::Text> CashText;
  engine::Handle<engine::SceneObject> MoneyIcon;
  engine::Handle<engine::SceneObject> CashIcon;
  engine::Handle<engine::SceneObject> CashObj;
  engine::Handle<engine::Button> MoneyBtn;
  engine::Handle<engine::Button> CashBtn;
  engine::Handle<engine::Button> ShopBtn;
  engine::Handle<engine::Button> MenuBtn;
  engine::Handle<engine::Button> NextStageBtn;
  engine::Handle<engine::Button> NextChapterBtn;
  engine::Handle<engine::Button> UpgradeBtn;
  engine::Handle<engine::Slider> Progress;
  engine::Handle<engine::Image> ProgressFillImg;
  engine::Handle<engine::SceneObject> PackageTrans;
  engine::Handle<engine::Button> CheatBtn;
  engine::Handle<engine::Button> BoostBtn;
  engine::Handle<engine::Button> AbilityItemBtn;
  engine::Handle<engine::Button> AbilityItemDisableBtn;
  engine::Handle<engine::Button> ItemBtn;
  engine::Handle<engine::Text> BoostValueText;
  std::vector<TokenObject> TokenObjs;

  engine::SubscriptionGroup boostDisposables;
  engine::SubscriptionGroup revenueDisposables;
  engine::SubscriptionGroup hitmenuDisposables;
  engine::SubscriptionGroup helperDisposables;
  engine::SubscriptionGroup eventDisposables;
  // One group per boost token, in the order of the player's token records.
  std::vector<std::unique_ptr<engine::SubscriptionGroup>> tokenDisposables;

  // --- visibility operations for tutorials and the first-stage guide ---
  void HideAll();
  void ShowTopRoot();
  void ShowBottomRoot();
  void ShowNextStageRoot();
  void ShowShopRoot(bool value);
  void ShowBoostBtn(bool value);
  void ShowAbilityBtn();

  // Where money (1) and gem (2) flights land; the zero vector for any other currency.
  engine::Vec3 GetHUDWorldPos(int currencyId) const;
  engine::Vec3 GetShopPos() const;
  engine::Vec3 GetPackagePos() const;

  // --- binding steps of the show step ---
  void SyncData();
  void SetProgress();
  // The boost-token widgets; tokens beyond the widgets the layout holds are left unshown.
  void SetBoost();
  // The bar's value: levels reached over levels possible; a stage with no machine reads as
  // empty rather than dividing by zero.
  static float ProgressValue(long long levelSum, long long total);

  // --- button handlers ---
  void OnClickNextStage();
  void OnClickUpgrade();
  void OnClickAbility();
  void OnClickCostume();
  void OnClickSetting();
  void OnClickMoney();
  void OnClickCash();
  void OnClickShop();
  void OnClickBoost();
  void OnClickCheat();

  // --- Varnholt::IScreenAction ---
  const std::vector<HUDType>& HudType() const override { return aniType; }
  bool IsScreenAction() const override { return slide.screenAction; }
  void ScreenAction(bool value) override { slide.ScreenAction(value); }
  bool IsScreenTopOn() const override;
  void ScreenTopOn(bool value) override;
  void OnScreenActionStep() { slide.OnScreenActionStep(); }
  void OnScreenActionComplete() { slide.OnScreenActionComplete(); }

  // --- Varnholt::ILocalizeRefresh ---
  void RefreshText() override {}

  void OnShowBefore() override;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static int CurrentStageIdx();
  void SetMoneyText(const engine::BigInteger& money);
  void SetCashText(int cash);
  void ClearGroups();
  void RecomputeProgress();
  void OnTokenState(std::size_t position, bool on);
  // The total multiplier shows while any token runs.
  void ApplyMultiplierRule();

  // Subscriptions that end only when the HUD object goes.
  engine::SubscriptionGroup lifetime_;
  // The machine entries the bar was bound to at the show step, and the levels they can reach.
  std::vector<std::weak_ptr<SlotData>> observedSlots_;
  long long progressTotal_ = 0;
};
