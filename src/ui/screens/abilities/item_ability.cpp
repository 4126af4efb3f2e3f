/*
 * Shows one ability's state and sells its unlock or next level. Set joins the table row with the
 * player's owned record, stores MaxLevel and Cost, fills the texts and ends in UpdateCash, which
 * decides on the button and the maximum mark. OnClickItem charges the Cost that Set stored last,
 * so Set has to run again whenever the level or the No-Ads state changes the price. After a
 * purchase the row refreshes itself first, then tells its popup through UpdateCallback, and saves
 * last.
 */
#include "ui/screens/abilities/item_ability.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/general_tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/abilities/ability_levels.h"

namespace {

constexpr int kFirstAbility = 1;
constexpr const char* kOwnedColour = "<color=#3DA274>";
constexpr const char* kNowColour = "<color=#8D4050>";

// A missing record is what marks an ability as locked, so callers treat null as "not bought yet".
// Empty entries in the list are skipped.
std::shared_ptr<AbilityData> Owned(UserDataSystem& user, int idx) {
  for (const auto& ability : user.AbilityData) {
    if (ability && ability->Idx == idx) {
      return ability;
    }
  }
  return nullptr;
}

bool NoAds() {
  const GameRoot* root = GameRoot::Existing();
  return root != nullptr && root->ShopSystem().NoAds;
}

int StageIdx(UserDataSystem& user) {
  return user.CurMode != nullptr ? user.CurMode->GetStageData().StageIdx : 0;
}

void SetActive(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

void SetTextActive(const engine::Handle<engine::Text>& text, bool on) {
  if (text) {
    SetActive(text->Owner().GetHandle(), on);
  }
}

}  // namespace

void ItemAbility::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    // The listener holds a handle instead of a raw pointer, so a click after the row is gone does
    // nothing.
    engine::Handle<ItemAbility> self(this);
    button->OnClick().AddListener([self] {
      if (ItemAbility* item = self.Get()) {
        item->OnClickItem();
      }
    });
  }
}

// Safe to repeat for the same row: it rebuilds what is shown from the table and the player's data.
// Without a game root or a table row it returns early, leaving the earlier Cost and MaxLevel in
// place.
void ItemAbility::Set(int idx) {
  AbilityIdx = idx;
  GameRoot* root = GameRoot::Existing();
  const auto* infos = UiTables::Table<Varnholt::AbilityInfo>();
  const Varnholt::AbilityInfoData* row = infos != nullptr ? infos->GetData(idx) : nullptr;
  if (root == nullptr || row == nullptr) {
    return;
  }
  // Set runs again after each purchase, so the component check keeps the tutorial from registering
  // the same button twice.
  if (idx == kFirstAbility && Btn && Btn->Owner().GetComponent<TutorialRegister>() == nullptr) {
    Btn->Owner().AddComponent<TutorialRegister>().AddData(TutorialIdent::FirstAbilityBtn);
  }
  UserDataSystem& user = root->UserData();
  const std::shared_ptr<AbilityData> owned = Owned(user, idx);
  // Must be stored before the value text and UpdateCash below, since both compare the level with
  // it.
  MaxLevel = row->max_level();
  if (Config* config = Config::Instance()) {
    const auto sprite = config->GetAilityImg(std::string(row->icon()));
    SetImageSprite(Icon.Get(), sprite);
    SetImageSprite(SilhouetteIcon.Get(), sprite);
  }
  if (owned) {
    const int level = owned->LevelProperty.Value();
    SetActive(LockObj, false);
    SetTextActive(ValueText, true);
    SetTextActive(DescText, true);
    SetTextActive(LevelText, true);
    // Also computed at the maximum level, where it is not charged: OnClickItem refuses the
    // purchase.
    Cost = AbilityLevels::LevelUpCost(*row, level);
    const int boost = root->BoostSystem().booster_increment_value();
    const float now =
        AbilityLevels::DisplayValue(idx, AbilityLevels::CurrentValue(*row, level), boost);
    const float next =
        AbilityLevels::DisplayValue(idx, AbilityLevels::NextValue(*row, level), boost);
    const std::string format = AbilityLevels::DisplayFormat(idx, UiTables::Text("str_multiple2"));
    const auto formatted = [&format](float value) {
      const std::string number = AbilityLevels::NumberText(value);
      return Varnholt::LocalizeExtention::FillPlaceholders(format, {&number, 1});
    };
    if (engine::Text* text = LevelText.Get()) {
      const std::string number = std::to_string(level);
      text->SetText(Varnholt::LocalizeExtention::FillPlaceholders("Level {0}", {&number, 1}));
    }
    if (engine::Text* text = ValueText.Get()) {
      // Below the maximum both values show, the current one and the next: a raw 150 that gains 10
      // per level gives the numbers 1.5 and 1.6. At the maximum only the current value is left, in
      // the second colour.
      text->SetText(level < MaxLevel ? std::string(kNowColour) + formatted(now) + " > </color>" +
                                           kOwnedColour + formatted(next) + "</color>"
                                     : std::string(kOwnedColour) + formatted(now) + "</color>");
    }
    const std::string number = AbilityLevels::NumberText(now);
    // With No-Ads the booster-time ability has its own text without a number; otherwise the
    // current display value fills the description's placeholder.
    fitted_text::Set(DescText.Get(),
                     NoAds() && idx == AbilityLevels::kBoosterTimeIdx
                         ? UiTables::Text("str_desc_goods7_noads")
                         : Varnholt::LocalizeExtention::FillPlaceholders(
                               UiTables::Text(row->desc()), {&number, 1}),
                     kDescSize);
  } else {
    // A locked row hides the texts that need a level. Its Cost is the unlock price, or 0 for
    // booster time with No-Ads.
    SetActive(LockObj, true);
    SetTextActive(ValueText, false);
    SetTextActive(DescText, false);
    SetTextActive(LevelText, false);
    SetActive(MaxObj, false);
    Cost = NoAds() && idx == AbilityLevels::kBoosterTimeIdx ? 0 : row->unlock_cost();
  }
  // A price of 0 hides the gem icon and writes the localised "free" text instead of a number.
  SetActive(PriceIcon, Cost > 0);
  if (engine::Text* text = PriceText.Get()) {
    text->SetText(Cost > 0 ? std::to_string(Cost) : UiTables::Text("str_free"));
  }
  UpdateCash();
}

// Relies on the MaxLevel that Set stored. A locked ability has no record and so is not at its
// maximum.
bool ItemAbility::AtMax() const {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return false;
  }
  const std::shared_ptr<AbilityData> owned = Owned(root->UserData(), AbilityIdx);
  return owned && owned->LevelProperty.Value() >= MaxLevel;
}

// The unlock chain goes by index: ability 3 gets its button once ability 2 is owned, so table
// indices have to run on without gaps from 1. The gem balance plays no part here; the button stays
// usable for a player who is short, and OnClickItem then answers the tap.
void ItemAbility::UpdateCash() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  const bool previousOwned =
      AbilityIdx == kFirstAbility || Owned(root->UserData(), AbilityIdx - 1) != nullptr;
  const bool atMax = AtMax();
  if (Btn) {
    SetActive(Btn->Owner().GetHandle(), previousOwned && !atMax);
    Btn->SetInteractable(!atMax);
  }
  SetActive(MaxObj, atMax);
}

// The checks run before anything changes, so a refused tap leaves gems, level and save untouched.
// Once they pass, the order is charge, log, grant, refresh and save.
void ItemAbility::OnClickItem() {
  GameRoot* root = GameRoot::Existing();
  const auto* infos = UiTables::Table<Varnholt::AbilityInfo>();
  const Varnholt::AbilityInfoData* row = infos != nullptr ? infos->GetData(AbilityIdx) : nullptr;
  if (root == nullptr || row == nullptr) {
    return;
  }
  // A tap on a popup already closing buys nothing.
  if (Screen && !Screen->IsOpen()) {
    return;
  }
  // Unscaled time keeps the window in real seconds even if game time is slowed or paused. A
  // negative lastPurchase_ means no purchase yet. After one at 10.0 s, a tap at 10.3 s is dropped
  // and one at 10.5 s counts.
  const double now = GetRuntime().GetTime().unscaledTime;
  if (lastPurchase_ >= 0.0 && now - lastPurchase_ < kRepeatTapSeconds) {
    return;
  }
  UserDataSystem& user = root->UserData();
  if (AtMax() || user.Cash.Value() < Cost) {
    // The maximum is never bought: its button is hidden, and a tap that reaches it anyway says
    // what a player short of gems hears.
    if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::shop)) {
      root->UISystem().OpenUI<PopupInsufficient>();
    } else {
      root->UISystem().OpenUI<PopupToastmessage>([](PopupToastmessage* toast) {
        toast->Show("", UiTables::Text("str_toast_notenough_gem"));
      });
    }
    return;
  }
  // Set only once the purchase goes ahead, so a refused tap does not block the next one.
  lastPurchase_ = now;
  // Copied because Set below overwrites Cost with the price of the next step; the charge and the
  // logs use this one figure.
  const int paid = Cost;
  // The charge is a reward of a negative amount; a free unlock passes 0 through the same path.
  user.SetReward(static_cast<int>(Config::RewardType::Currency),
                 static_cast<int>(Config::CurrencyID::Cash), engine::BigInteger(-paid), true);
  ProjectUtility::ConsumeCashLog(paid,
                                 static_cast<int>(VhAnalyticsProp::LogCostCashType::AbilityGoods));
  VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get();
  const int stage = StageIdx(user);
  if (const std::shared_ptr<AbilityData> owned = Owned(user, AbilityIdx)) {
    // Raised before the event is built, so the log carries the new level: going from 3 to 4
    // reports 4.
    owned->LevelProperty.Set(owned->LevelProperty.Value() + 1);
    if (analytics != nullptr) {
      analytics->AllEvent(
          IngameEventType::None, "m_goods_upgrade",
          VhParameterList{VhParameter("idx", AbilityIdx), VhParameter("usegem", paid),
                          VhParameter("lv", owned->LevelProperty.Value()),
                          VhParameter("stage", stage)});
    }
  } else {
    auto bought = std::make_shared<AbilityData>();
    bought->Idx = AbilityIdx;
    // With No-Ads, booster time is granted at its last level at once, so there are no further
    // steps to buy.
    bought->Level = NoAds() && AbilityIdx == AbilityLevels::kBoosterTimeIdx ? row->max_level() : 1;
    bought->Create();
    // Added only after its index, level and Create() are done, so readers of the list do not meet
    // a half-filled record.
    user.AbilityData.Add(bought);
    if (analytics != nullptr) {
      analytics->AllEvent(
          IngameEventType::None, "m_goods_buy",
          VhParameterList{VhParameter("idx", AbilityIdx), VhParameter("usegem", paid),
                          VhParameter("stage", stage)});
    }
  }
  // Recomputes the price, texts and button from the new level before the popup refreshes the other
  // rows.
  Set(AbilityIdx);
  if (UpdateCallback) {
    // Runs a copy, so that replacing UpdateCallback during the call cannot destroy the function
    // being executed.
    const std::function<void()> update = UpdateCallback;
    update();
  }
  user.Save(false);
}
