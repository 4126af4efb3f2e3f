#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "engine/time/date_time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"
#include "ui/hud/hud_slide.h"

class ItemArticle;
class SlotData;
class TooltipUpgrade;

namespace Varnholt {
struct EventMissionData;
}  // namespace Varnholt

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
  // The offer of the next stage upgrade beside the upgrade button, on the first stages.
  engine::Handle<TooltipUpgrade> UpgradeTooltip;
  engine::Handle<engine::SceneObject> PackageTrans;
  engine::Handle<engine::Button> CheatBtn;
  engine::Handle<engine::Button> BoostBtn;
  engine::Handle<engine::Button> AbilityItemBtn;
  engine::Handle<engine::Button> AbilityItemDisableBtn;
  engine::Handle<engine::Button> ItemBtn;
  engine::Handle<engine::Text> BoostValueText;
  std::vector<TokenObject> TokenObjs;

  // --- boost panel ---
  engine::Handle<engine::SceneObject> BoostRemainTimeBg;
  engine::Handle<engine::Text> BoostRemainTime;
  engine::Handle<engine::Text> BoostMultipleValue;
  engine::Handle<engine::Text> BoostIncreamentTime;
  engine::Handle<engine::SceneObject> AdIcon;
  engine::Handle<engine::SceneObject> FreeText;
  engine::Handle<engine::SceneObject> InfiniteIcon;

  // --- ad-supply bubble ---
  engine::Handle<engine::SceneObject> AdSupplyObj;
  engine::Handle<engine::Button> AdSupplyBtn;
  engine::Handle<engine::Image> AdSupplyRewardIcon;
  engine::Handle<engine::Text> AdSupplyRewardValue;
  engine::Handle<engine::SceneObject> AdSupplyBuffObj;
  engine::Handle<engine::Text> AdSupplyBuffText;

  // --- featured dish ---
  engine::Handle<engine::SceneObject> HitMenuObj;
  engine::Handle<engine::Button> HitMenuBtn;
  engine::Handle<engine::SceneObject> HitMenuOnObj;
  engine::Handle<engine::Button> HitMenuCancelBtn;
  engine::Handle<engine::Image> HitMenuIcon;
  engine::Handle<engine::Text> HitMenuRemainTime;

  // --- helper ---
  engine::Handle<engine::SceneObject> HelperObj;
  engine::Handle<engine::Button> HelperBtn;
  engine::Handle<engine::SceneObject> HelperOnObj;
  engine::Handle<engine::Button> HelperOnBtn;
  engine::Handle<engine::Text> HelperRemainTime;

  // --- event entry (main play) ---
  engine::Handle<engine::SceneObject> SeasonalRoot;
  engine::Handle<engine::Button> SeasonalBtn;
  engine::Handle<engine::Image> SeasonalIcon;
  engine::Handle<engine::Text> SeasonalTime;
  engine::Handle<engine::SceneObject> SeasonalNotOpenObj;
  engine::Handle<engine::Image> SeasonalBGImg1;
  engine::Handle<engine::Image> SeasonalBGImg2;
  engine::Handle<engine::Image> SeasonalLockImg;

  // --- mission strip and the way back (event play) ---
  engine::Handle<engine::SceneObject> MainRoot;
  engine::Handle<engine::Button> MainBtn;
  engine::Handle<engine::SceneObject> MissionRoot;
  engine::Handle<engine::Button> MissionBtn;
  engine::Handle<engine::Text> MissionName;
  engine::Handle<ItemArticle> MissionReward;
  engine::Handle<ItemArticle> PremiumReward;
  engine::Handle<engine::SceneObject> PremiumRewardRoot;
  engine::Handle<engine::Text> MissionSeasonalTime;
  engine::Handle<engine::Button> MissionNaviBtn;
  engine::Handle<engine::SceneObject> MissionOrderRoot;
  // The chip every mission-order chip copies: its rectangle and its image's look.
  engine::Handle<engine::SceneObject> MissionOrderObj;
  engine::Handle<engine::SceneObject> MissionRewardRoot;
  engine::Handle<engine::SceneObject> MissionPassRoot;
  engine::Handle<engine::SceneObject> MissionNormalPassObj;
  engine::Handle<engine::SceneObject> MissionPremiumPassObj;

  // --- package area ---
  engine::Handle<engine::SceneObject> PackageArea;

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
  // The tutorial form: the button shows for either flag; with isTutorial the free mark stands
  // in for the ad mark and the added time once isShow is set.
  void ShowBoostBtn(bool isShow, bool isTutorial);
  void ShowAbilityBtn();
  void ShowHitMenu(bool value);
  void ShowHelper(bool value);
  void ShowPackageArea(bool value);
  void ShowMissionArea(bool value);
  void ShowEventExit(bool value);

  // Where money (1) and gem (2) flights land; the zero vector for any other currency.
  engine::Vec3 GetHUDWorldPos(int currencyId) const;
  engine::Vec3 GetShopPos() const;
  engine::Vec3 GetPackagePos() const;
  // Where a reward of that type flies: an item to the shop button, a currency to its counter.
  // When the HUD does not show that target (the gem counter before stage 2, a bare HUD), the
  // flight ends in the top bar's middle, at the counters' row, instead of at a hidden spot.
  engine::Vec3 GetRewardTarget(int rewardType, int rewardIdx) const;

  // --- binding steps of the show step ---
  void SyncData();
  void SetProgress();
  // The ad boost, the multipliers and the boost-token widgets; tokens beyond the widgets the
  // layout holds are left unshown.
  void SetBoost();
  void SetAdSupply();
  void SetHitMenu();
  void SetHelper();
  void SetSeasonal();

  // --- drawing steps ---
  void UpdateBoostTime(int seconds);
  void UpdateHitMenuTime(int seconds);
  void UpdateHelperTime(int seconds);
  void DrawHitMenu(int menuSlotIdx, bool isInit);
  void SetHitMenuTween(bool show, bool direct);
  void DrawHelper(int helperIdx);
  void SetAdSupplyTween(bool show, bool direct);
  void UpdateEvent(int eventIdx);
  void UpdateEventOpened(bool isOpened);
  void UpdateSeasonalTime(int remainTime);
  void DrawMissionOrder();
  void UpdateMission(int missionOrder);
  void UpdatePass(bool isPass);
  // The once-a-day package offer, considered each time the stage-upgrade popup closes.
  void CheckPackageOpen();
  // The rule the offer follows: another day, or the same day with another first package.
  static bool PackageOfferDue(engine::DateTime now, engine::DateTime lastShown, int lastIdx,
                              int offerIdx);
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
  void OnClickAdSupply();
  void OnClickHitMenu();
  void OnClickCancelHitMenu();
  void OnClickHelper();
  void OnClickSeasonal();
  void OnClickMission();
  void OnClickMissionNavi();
  void OnClickMain();

  // --- Varnholt::IScreenAction ---
  const std::vector<HUDType>& HudType() const override { return aniType; }
  bool IsScreenAction() const override { return slide.screenAction; }
  void ScreenAction(bool value) override { slide.ScreenAction(value); }
  bool IsScreenTopOn() const override;
  void ScreenTopOn(bool value) override;
  void OnScreenActionStep() { slide.OnScreenActionStep(); }
  void OnScreenActionComplete() { slide.OnScreenActionComplete(); }

  // --- Varnholt::ILocalizeRefresh ---
  void RefreshText() override;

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
  void OnBoostState(bool on);
  // The total multiplier shows while the ad boost or any token runs, else only with double
  // revenue owned.
  void ApplyMultiplierRule();
  void OnAdSupplyStatus(int status);
  void SetBoostValueShown(bool shown);
  // The ad-supply bubble's slide; the running one is dropped when another starts.
  void MoveAdSupply(float toX, float seconds, engine::Ease ease, std::function<void()> done);
  // The current event mission row, or null when the theme's missions are done.
  static const Varnholt::EventMissionData* CurrentMission(int missionOrder);

  // Subscriptions that end only when the HUD object goes.
  engine::SubscriptionGroup lifetime_;
  // The ad-supply bubble's running slide.
  engine::TweenHandle adSupplyTween_;
  // The machine entries the bar was bound to at the show step, and the levels they can reach.
  std::vector<std::weak_ptr<SlotData>> observedSlots_;
  long long progressTotal_ = 0;
};
