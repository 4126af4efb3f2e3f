/*
 * Runs the panel that sells levels of one machine group. SetSlotGroup binds the panel to a group
 * and subscribes to its level, its buff, the player's money and the upgrade-price buffs; all of
 * these lead into OnUpdateLv, which recomputes the price, texts, bar and button. A tap goes
 * through OnClickBtn, which checks again, raises the level and takes the money. CurLevel, Level
 * and UpgradePrice carry the state from OnUpdateLv to the click, so they must be refreshed before
 * a purchase can be right.
 */
#include "restaurant/view/widgets/in_game_upgrade_ui.h"

#include <fmt/format.h>
#include <cmath>

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_types.h"
#include "restaurant/view/effects/text_effects.h"
#include "restaurant/view/widgets/button_state_animator.h"
#include "restaurant/view/widgets/widget_support.h"
#include "systems/buff_system.h"
#include "systems/game_notification_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/ui_system.h"

namespace {

constexpr float kDirPointerX = 126.0f;
constexpr float kDirPivotRight = 0.87f;
constexpr float kDirPivotLeft = 0.13f;
constexpr int kStarsPerTier = 5;
constexpr int kTierCount = 5;
// Stages whose purchases are worth an analytics event: the first two, where players learn.
constexpr int kLastLoggedStage = 2;
// The stage whose guide points at a machine panel's buy button.
constexpr int kFirstStage = 1;
constexpr float kPercent = 100.0f;
constexpr engine::Color kButtonOn{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kButtonOff{0.55f, 0.55f, 0.55f, 1.0f};

// Null while the tables are not available; callers have to check it.
const Varnholt::StageMachine* Machines() {
  const Varnholt::Tables* tables = FloorData::Tables();
  return tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
}

std::string TierSprite(std::string_view base, int tier) {
  // The first tier uses the bare name and later ones count from 2: tier 1 gives "_02" and tier 4
  // gives "_05".
  return tier == 0 ? std::string(base) : fmt::format("{}_0{}", base, tier + 1);
}

// The share of a price the buffs take off, in whole percent: truncated after multiplying by
// 100, and never beyond the price (a broken buff sum must not make a level pay the player).
int PriceCutPercent(float buffSum) {
  // Also catches NaN, whose conversion to int would be undefined, and keeps a negative sum from
  // raising the price.
  if (!std::isfinite(buffSum) || buffSum <= 0.0f) {
    return 0;
  }
  const float percent = buffSum * kPercent;
  // A sum of 0.255 cuts 25 percent, and a sum of 1.5 cuts 100.
  return percent >= kPercent ? static_cast<int>(kPercent) : static_cast<int>(percent);
}

void SendUpgradeEvent(int stage, int slotGroup, int level) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  if (auto& analytics = root->PluginSystem().AnalyticsProp) {
    analytics->AllEvent(IngameEventType::None, "m_machine_upgrade",
                        VhParameterList{{"stage", stage}, {"idx", slotGroup}, {"lv", level}});
  }
}

}  // namespace

SlotData* InGameUpgradeUI::Slot() const {
  // Looked up afresh on each call instead of being kept, so no pointer to slot data is held
  // between calls. A group of 0 or less means the panel is not bound.
  return SlotGroup > 0 ? FloorData::SlotOf(SlotGroup) : nullptr;
}

void InGameUpgradeUI::OnCreate() {
  if (ButtonPressed* button = UpgradeBtn.Get()) {
    button->OnPressed = [self = engine::Handle<InGameUpgradeUI>(this)] {
      if (InGameUpgradeUI* widget = self.Get()) {
        widget->OnClickBtn();
      }
    };
  }
  if (GameRoot* root = GameRoot::Instance()) {
    // The UI system is handed a plain pointer, so OnDestroy has to take it back; registered_
    // records that there is something to remove.
    root->UISystem().AddLocalizeRefresh(this);
    registered_ = true;
  }
}

void InGameUpgradeUI::OnDestroy() {
  if (registered_) {
    if (GameRoot* root = GameRoot::Instance()) {
      root->UISystem().RemoveLocalizeRefresh(this);
    }
  }
  subscriptions_.Clear();
  doubleNotiTimer_.Cancel();
  addSlotNotiTimer_.Cancel();
}

void InGameUpgradeUI::OnEnable() {
  // Hide cancels the timers that would switch these notices off, so one still standing at that
  // moment is cleared here when the panel comes back.
  Varnholt::Utility::SetActiveCheck(AddSlotNoti, false);
  Varnholt::Utility::SetActiveCheck(DoubleNoti, false);
  if (const SlotData* slot = Slot()) {
    UpdateCoolTime(slot->ProductionTime);
  }
  // The button's animation is left to the next Update, which reads Interactable then and so
  // includes changes made after enabling.
  buttonStateDue_ = true;
}

void InGameUpgradeUI::Update(float deltaTime) {
  InGameFloatingUI::Update(deltaTime);
  if (!buttonStateDue_) {
    return;
  }
  buttonStateDue_ = false;
  ButtonPressed* button = UpgradeBtn.Get();
  engine::AnimatorComponent* animator =
      button == nullptr ? nullptr : button->Owner().GetComponent<engine::AnimatorComponent>();
  if (animator != nullptr) {
    // SetInteractable leaves the look of an animated button alone, so after enabling this is what
    // puts it in its normal or disabled state.
    animator->Play(
        button->Interactable() ? ButtonStateAnimator::kNormal : ButtonStateAnimator::kDisabled, 0,
        0.0f);
  }
}

void InGameUpgradeUI::SetSlotGroup(int slotGroup) {
  // Set first, because RefreshText and Slot both read it.
  SlotGroup = slotGroup;
  // Cuts the ties to the previous group, whose changes would otherwise keep redrawing this panel.
  subscriptions_.Clear();
  RefreshText();
  if (SlotData* slot = Slot()) {
    CurLevel = slot->LevelProperty.Value();
    const engine::Handle<InGameUpgradeUI> self(this);
    // Runs the whole update again at the unchanged level, since money and buffs alter the price or
    // what the player can afford.
    const auto refresh = [self] {
      if (InGameUpgradeUI* widget = self.Get()) {
        widget->OnUpdateLv(widget->CurLevel);
      }
    };
    subscriptions_.Add(slot->LevelProperty.Subscribe([self](int level) {
      if (InGameUpgradeUI* widget = self.Get()) {
        widget->OnUpdateLv(level);
      }
    }));
    if (UserDataSystem* user = FloorData::User(); user != nullptr && user->CurMode != nullptr) {
      subscriptions_.Add(
          user->CurMode->Money().Subscribe([refresh](const engine::BigInteger&) { refresh(); }));
    }
    subscriptions_.Add(slot->BuffProperty.Subscribe([refresh](int) { refresh(); }));
    if (GameRoot* root = GameRoot::Instance()) {
      auto& buffs = root->BuffSystem().BuffList();
      const auto priceBuff = [refresh](const BuffSystem::BuffPtr& buff) {
        // Other kinds of buff do not enter the price, so their coming and going is ignored.
        if (buff && buff->BuffType == BuffSystem::BuffType::DecreaseSlotUpgradePrice) {
          refresh();
        }
      };
      subscriptions_.Add(buffs.ObserveAdd(
          [priceBuff](const engine::ListAddEvent<BuffSystem::BuffPtr>& e) { priceBuff(e.value); }));
      subscriptions_.Add(
          buffs.ObserveRemove([priceBuff](const engine::ListRemoveEvent<BuffSystem::BuffPtr>& e) {
            priceBuff(e.value);
          }));
      // A reset names no single buff to test, so it always refreshes.
      subscriptions_.Add(buffs.ObserveReset(refresh));
    }
    OnUpdateLv(CurLevel);
    const Varnholt::StageSetData* row = FloorData::StageRow(WidgetSupport::StageIdx());
    stepLvUpReward = row != nullptr && row->bonus_gem() > 0;
    Varnholt::Utility::SetActiveCheck(BonusGem, stepLvUpReward);
    // Needed here because OnUpdateLv draws the stars only at the top level.
    SetStar();
  }
  // The first stage's guide points at the buy button of the first panel bound there.
  if (WidgetSupport::StageIdx() == kFirstStage) {
    // The check for an existing component keeps a panel bound several times from registering the
    // button again.
    if (ButtonPressed* button = UpgradeBtn.Get();
        button != nullptr && button->Owner().GetComponent<TutorialRegister>() == nullptr) {
      button->Owner().AddComponent<TutorialRegister>().AddData(TutorialIdent::Machine_UpgradeBtn);
    }
  }
}

void InGameUpgradeUI::SetDir(int dir) {
  // The sign of dir picks the side: 1 gives arrow x 126 and pivot 0.87, -1 gives -126 and 0.13,
  // and 0 centres both.
  const float x = dir > 0 ? kDirPointerX : (dir < 0 ? -kDirPointerX : 0.0f);
  const float pivot = dir > 0 ? kDirPivotRight : (dir < 0 ? kDirPivotLeft : 0.5f);
  if (engine::RectTransform* arrow = ArrowRectTrans.Get()) {
    arrow->SetAnchoredPosition({x, arrow->AnchoredPosition().y});
  }
  if (engine::RectTransform* body = UIRectTrans.Get()) {
    body->SetPivot({pivot, body->Pivot().y});
  }
}

void InGameUpgradeUI::UpdateCoolTime(float time) {
  if (engine::Text* text = ProductionTimeText.Get()) {
    // A time of 3 reads "3.0s"; an infinite or NaN time reads "0.0s".
    text->SetText(fmt::format("{:.1f}s", std::isfinite(time) ? time : 0.0f));
  }
}

void InGameUpgradeUI::RefreshText() {
  engine::Text* name = NameText.Get();
  const Varnholt::StageMachine* machines = Machines();
  const Varnholt::Tables* tables = FloorData::Tables();
  if (name == nullptr || machines == nullptr || tables == nullptr) {
    return;
  }
  const auto* machine = machines->GetData(WidgetSupport::StageIdx(), SlotGroup);
  const auto* menus = tables->GetTable<Varnholt::Menu>();
  const auto* menu =
      machine == nullptr || menus == nullptr ? nullptr : menus->GetData(machine->menu_idx());
  // Without a menu row the label keeps its former text.
  if (menu != nullptr) {
    name->SetText(WidgetSupport::Text(menu->name()));
  }
}

void InGameUpgradeUI::Hide() {
  // The base call does nothing on a panel already hiding, but the resets and cancels below still
  // run.
  InGameFloatingUI::Hide();
  for (const engine::Handle<IconTextEffect>& handle : valueAnim) {
    if (IconTextEffect* effect = handle.Get()) {
      effect->Reset();
    }
  }
  // The notices belong to the purchase just made; a panel shown again starts without them.
  doubleNotiTimer_.Cancel();
  addSlotNotiTimer_.Cancel();
}

void InGameUpgradeUI::SetInteractable(bool value) {
  if (ButtonPressed* button = UpgradeBtn.Get()) {
    button->SetInteractable(value);
    // A button with its own looks plays them; a plain one is tinted.
    if (button->Owner().GetComponent<engine::AnimatorComponent>() != nullptr) {
      return;
    }
    if (auto* image = button->Owner().GetComponent<engine::Image>()) {
      image->SetColor(value ? kButtonOn : kButtonOff);
    }
  }
}

void InGameUpgradeUI::OnUpdateLv(int level) {
  // Stored before anything else, because SetStar and later OnClickBtn work from this member.
  CurLevel = level;
  const Varnholt::StageMachine* machines = Machines();
  const Varnholt::StageMachineAlreadyData* d =
      machines == nullptr
          ? nullptr
          : Varnholt::StageMachineExtention::GetUpgradeData(*machines, SlotGroup, level);
  const SlotData* slot = Slot();
  // Shared by the top-level branch and the normal one. The buff is a whole multiplier: an object
  // value of 50 with a buff of 2 shows 100. Without an upgrade row the text is left alone.
  const auto setValue = [&] {
    if (engine::Text* text = ObjectValueText.Get(); text != nullptr && d != nullptr) {
      const int buff = slot == nullptr ? 1 : slot->BuffProperty.Value();
      text->SetText(
          Varnholt::Utility::CalculateMoneyToString(d->ObjectValue * engine::BigInteger(buff)));
    }
  };
  const int maxLevel = Varnholt::StageMachineExtention::MaxLevel;
  // This branch returns without touching UpgradePrice or Level, which keep their earlier values;
  // OnClickBtn therefore tests the level itself.
  if (level >= maxLevel) {
    SetStar();
    if (engine::Text* text = LevelText.Get()) {
      text->SetText("MAX");
    }
    if (engine::Slider* slider = LevelProgress.Get()) {
      slider->SetValueWithoutNotify(1.0f);
    }
    SetInteractable(false);
    if (engine::Text* text = UpgradeText.Get()) {
      text->SetText("MAX");
    }
    setValue();
    // Runs on every refresh at the top level, including those caused by a change of money.
    if (GameRoot* root = GameRoot::Instance()) {
      root->GameNotification().UpdateNotification(
          GameNotificationSystem::NotificationCategory::NextStageOpen);
    }
    return;
  }
  const engine::BigInteger money = WidgetSupport::Money();
  float buffSum = 0.0f;
  if (GameRoot* root = GameRoot::Instance()) {
    buffSum = root->BuffSystem().GetValueForSlotUpgrade();
  }
  // These bounds stand only when there is no machine table to ask.
  int low = 0;
  int high = 1;
  if (machines != nullptr) {
    Varnholt::StageMachineExtention::GetLimitLevel(*machines, level, low, high);
  }
  UpgradePrice = d == nullptr ? engine::BigInteger(0) : d->UpgradePrice;
  if (const int cut = PriceCutPercent(buffSum); cut > 0) {
    // Multiplying before dividing keeps the precision of whole numbers: 999 with a cut of 25 loses
    // 24975 / 100 = 249 and costs 750.
    UpgradePrice = UpgradePrice - UpgradePrice * engine::BigInteger(cut) / engine::BigInteger(100);
  }
  if (engine::Text* text = UpgradeText.Get()) {
    text->SetText(Varnholt::Utility::CalculateMoneyToString(UpgradePrice));
  }
  // The level a click will buy, one above the level shown.
  Level = level + 1;
  if (engine::Text* text = LevelText.Get()) {
    text->SetText(WidgetSupport::Format("str_level", level));
  }
  if (engine::Slider* slider = LevelProgress.Get()) {
    // Past the last step level the bar runs on to the top level instead.
    const int top = high > low ? high : maxLevel;
    // The bar covers the stretch between two step levels: with bounds 10 and 25, level 16 gives 6
    // / 15 = 0.4. An empty stretch counts as full, which also avoids dividing by zero.
    const float share =
        top > low ? static_cast<float>(level - low) / static_cast<float>(top - low) : 1.0f;
    slider->SetValueWithoutNotify(std::clamp(share, 0.0f, 1.0f));
  }
  // A level without a row in the upgrade table cannot be sold.
  SetInteractable(d != nullptr && money >= UpgradePrice);
  setValue();
}

void InGameUpgradeUI::SetStar() {
  const Varnholt::StageMachine* machines = Machines();
  if (machines == nullptr) {
    return;
  }
  const int L = CurLevel;
  const int M = Varnholt::StageMachineExtention::MaxLevel;
  const int a = Varnholt::StageMachineExtention::GetStep(*machines, L);
  const int T = Varnholt::StageMachineExtention::GetTotalStepLevel(*machines);
  // Taking one off first keeps a completed row in its own tier: 5 steps give tier 0 and 6 give
  // tier 1. After five tiers the looks start over, so 26 steps give tier 0 again.
  const int tier = (std::max(a - 1, 0) / kStarsPerTier) % kTierCount;
  const std::string star = TierSprite("Common_Icon_Star_Enable", tier);
  const std::string gauge = TierSprite("Common_Progress_Gauge", tier);
  // A multiple of five shows a full row instead of an empty one: 5 steps fill 5 stars, 7 fill 2,
  // and 0 fill none.
  const int filled = a >= 1 && a % kStarsPerTier == 0 ? kStarsPerTier : a % kStarsPerTier;
  // The last row may be short. With 12 steps in all, reaching step 11 leaves 2 stars visible; up
  // to step 10 the limit is 12, so a row of five shows whole.
  const int visible = a > (T / kStarsPerTier) * kStarsPerTier ? T % kStarsPerTier : T;
  const bool max = L >= M;
  for (std::size_t i = 0; i < StepStars.size(); ++i) {
    engine::Image* image = StepStars[i].Get();
    if (image == nullptr) {
      continue;
    }
    const int index = static_cast<int>(i);
    Varnholt::Utility::SetActiveCheck(image->Owner().GetHandle(), index < visible);
    WidgetSupport::SetCommonSprite(
        *image,
        max ? "Common_Icon_Star_Max" : (index < filled ? star : "Common_Icon_Star_Disable"));
  }
  for (const auto& handle : Stars) {
    if (engine::Image* image = handle.Get()) {
      WidgetSupport::SetCommonSprite(*image, max ? "Common_Icon_Star_Max" : star);
    }
  }
  if (engine::Image* image = ProgressImg.Get()) {
    WidgetSupport::SetCommonSprite(*image, max ? "Common_Progress_Gauge_Max" : gauge);
  }
}

void InGameUpgradeUI::OnClickBtn() {
  SlotData* slot = Slot();
  // A closing panel takes no purchase: a tap that lands while it fades must not buy unseen.
  if (slot == nullptr || isHide || !Owner().ActiveInHierarchy()) {
    return;
  }
  // The top level has no next level to sell, whatever the button shows.
  if (CurLevel >= Varnholt::StageMachineExtention::MaxLevel) {
    return;
  }
  UserDataSystem* user = FloorData::User();
  // Checked again at the moment of the tap, against the same price the button shows.
  if (user == nullptr || user->CurMode == nullptr ||
      user->CurMode->Money().Value() < UpgradePrice) {
    return;
  }
  const Varnholt::StageMachine* machines = Machines();
  // The same row test that OnUpdateLv uses to enable the button: a level without a row is not
  // sold.
  if (machines == nullptr ||
      Varnholt::StageMachineExtention::GetUpgradeData(*machines, SlotGroup, CurLevel) == nullptr) {
    return;
  }
  const int stage = WidgetSupport::StageIdx();
  if (stage == 1 || stage == kLastLoggedStage) {
    // Reports the level about to be bought, so it comes before the update that moves Level on.
    SendUpgradeEvent(stage, SlotGroup, Level);
  }
  // Copied first, because raising the level can bring OnUpdateLv in through the subscription, and
  // that overwrites UpgradePrice with the next level's price.
  const engine::BigInteger price = UpgradePrice;
  slot->IncreaseLevel(Level);
  // The payment is booked as a reward of a negative amount.
  user->SetReward(static_cast<int>(Config::RewardType::Currency),
                  static_cast<int>(Config::CurrencyID::Money), -price, true);
  int low = 0;
  int high = 1;
  Varnholt::StageMachineExtention::GetLimitLevel(*machines, CurLevel, low, high);
  // From here on CurLevel is read as the level just bought, as left by the level subscription. A
  // step is reached when the lower bound equals it: bounds of 25 and 50 at level 25 make a step,
  // at level 26 they do not.
  const bool stepLevel = low == CurLevel;
  if (stepLvUpReward && stepLevel) {
    engine::Vec3 start;
    GameRoot* root = GameRoot::Instance();
    engine::SceneObject* gem = BonusGem.Get();
    if (root != nullptr && gem != nullptr) {
      // The flight crosses the screen's UI, so its start is taken on the main canvas.
      if (engine::Canvas* canvas = root->MainCanvas.Get()) {
        start = Varnholt::Utility::worldToUISpace(*canvas, gem->Position());
      }
    }
    ProjectUtility::PlayGoodsEffect(start, static_cast<int>(Config::RewardType::Currency),
                                    static_cast<int>(Config::CurrencyID::Cash),
                                    engine::BigInteger(kStepBonusGems), false, {}, 0.0f, {}, false,
                                    true, false);
  }
  // Level 1 is left out, so it brings no notice or sound even where a step begins there. The stars
  // are redrawn here because an ordinary level change does not touch them.
  if (CurLevel > 1 && stepLevel) {
    ShowNotice(DoubleNoti, doubleNotiTimer_);
    WidgetSupport::PlaySound("effect_rankup");
    SetStar();
  }
  if (ProjectUtility::IsNewSlotOpen(stage, CurLevel)) {
    ShowNotice(AddSlotNoti, addSlotNotiTimer_);
  }
}

void InGameUpgradeUI::ShowNotice(engine::Handle<engine::SceneObject> notice,
                                 engine::TimerHandle& timer) {
  Varnholt::Utility::SetActiveCheck(notice, true);
  // The running timer is dropped first; otherwise a second purchase soon after would have its
  // notice switched off early by the first one's timer.
  timer.Cancel();
  timer = GetRuntime().GetTimers().After(
      kNoticeSeconds, [notice] { Varnholt::Utility::SetActiveCheck(notice, false); },
      engine::OwnerRef(engine::Handle<InGameUpgradeUI>(this)));
}
