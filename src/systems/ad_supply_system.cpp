/*
 * Runs a countdown that alternates between a hidden wait and a visible offer, and pays the offer
 * out when an ad succeeds. Init loads the tuning and calls Create, which restarts the countdown
 * hidden and decides whether it may run. UpdateOneSeconds then drives it, and has SetReward choose
 * the offer just before it is shown. ShowAd and OnAdResult are the two halves of one request, tied
 * together by adPending_. The offer stays in AdSupplyReward until it is paid or replaced, so an ad
 * that ends after the bubble has hidden can still pay.
 */
#include "systems/ad_supply_system.h"

#include <cmath>

#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "masterdata/define.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "platform/vh_max_prop.h"
#include "platform/vh_parameter.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_system.h"
#include "systems/ability_system.h"

namespace {

constexpr int kMachineSlotOne = 1;
constexpr int kRewardCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kMoney = static_cast<int>(Config::CurrencyID::Money);
constexpr int kGems = static_cast<int>(Config::CurrencyID::Cash);
constexpr int kAdSupplyAbilityIdx = static_cast<int>(AbilitySystem::AbilityType::AdSupplyGemRatio);

// Null when the root, the current mode or the slot record is missing; callers must test for it.
std::shared_ptr<SlotData> SlotOne() {
  GameRoot* root = GameRoot::Instance();
  IUserDataMode* mode = root ? root->UserData().CurMode : nullptr;
  if (mode == nullptr) {
    return nullptr;
  }
  const auto* slot = mode->GetStageData().SlotState.Find(kMachineSlotOne);
  return slot ? *slot : nullptr;
}

}  // namespace

void AdSupplySystem::Init() {
  supply_ad_appear_cooltime =
      Varnholt::DefinePeriodOr("supply_ad_appear_cooltime", supply_ad_appear_cooltime);
  supply_ad_appear_holdtime =
      Varnholt::DefinePeriodOr("supply_ad_appear_holdtime", supply_ad_appear_holdtime);
  supply_ad_money_value = Varnholt::DefineValue("supply_ad_money_value").value_or(0);
  supply_ad_gem_value = Varnholt::DefineValue("supply_ad_gem_value").value_or(0);
  Create();
}

bool AdSupplySystem::SlotOneOpen() const {
  const std::shared_ptr<SlotData> slot = SlotOne();
  return slot && slot->SlotCountProperty.Value() > 0;
}

// Can be called again to start over: the old watch is dropped first, so a second call never leaves
// two watches behind. An offer already chosen and a pending ad are left as they are.
void AdSupplySystem::Create() {
  disposables.Dispose();
  RemainTimeProperty.Set(supply_ad_appear_cooltime);
  AdSupplyProperty.Set(Status::Hide);
  const bool open = ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::adsupply);
  const std::shared_ptr<SlotData> slot = SlotOne();
  // With no slot record there is no count to test or watch, so the unlock check alone decides.
  if (!slot) {
    bPossible = open;
    return;
  }
  bPossible = open && slot->SlotCountProperty.Value() > 0;
  if (slot->SlotCountProperty.Value() > 0) {
    return;
  }
  // The current count was just found to be zero or less, so its first delivery is skipped. The
  // watch stays on while the content is still locked, and the next change of the count tests both
  // conditions again.
  disposables = slot->SlotCountProperty.SubscribeSkipFirst([this](int count) {
    if (count <= 0) {
      return;
    }
    bPossible =
        ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::adsupply) && SlotOneOpen();
    if (bPossible) {
      // Safe inside the delivery: the callback is freed once it has returned.
      disposables.Dispose();
    }
  });
}

// With the fallback lengths, tick 300 brings the count to 0 and shows the offer, and 60 ticks
// later it hides. While bPossible is false the countdown stands still.
void AdSupplySystem::UpdateOneSeconds() {
  if (!bPossible) {
    return;
  }
  RemainTimeProperty.Set(RemainTimeProperty.Value() - 1);
  if (RemainTimeProperty.Value() > 0) {
    return;
  }
  if (AdSupplyProperty.Value() == Status::Show) {
    RemainTimeProperty.Set(supply_ad_appear_cooltime);
    AdSupplyProperty.Set(Status::Hide);
    return;
  }
  // The offer is in place before Show is published, so whoever reacts to Show can already read it.
  SetReward();
  RemainTimeProperty.Set(supply_ad_appear_holdtime);
  AdSupplyProperty.Set(Status::Show);
}

void AdSupplySystem::SetReward() {
  GameRoot* root = GameRoot::Instance();
  const float g =
      root ? root->AbilitySystem().GetAbilityBuffValue(AbilitySystem::AbilityType::AdSupplyGemRatio)
           : 0.0f;
  const auto r = static_cast<float>(engine::GameRandom().Below(100));
  // The draw is a whole number in 0..99, so a ratio of 30 wins on 0 to 29, which is 30 percent. A
  // ratio of 0 never wins.
  if (g > r) {
    AdSupplyReward =
        Config::RewardItemData(kRewardCurrency, kGems, engine::BigInteger(supply_ad_gem_value));
    return;
  }
  float a = root ? root->AbilitySystem().GetAbilityBuffValue(
                       AbilitySystem::AbilityType::AdSupplyMoneyValue)
                 : 0.0f;
  // No ability value means the plain 100 percent; without this the money offer would be worth 0
  // seconds. With a = 150 and a tuning value of 600, the offer is the offline income of 900
  // seconds.
  if (a <= 0.0f) {
    a = 100.0f;
  }
  const auto seconds =
      static_cast<std::int64_t>(std::trunc(a * static_cast<float>(supply_ad_money_value) / 100.0f));
  AdSupplyReward =
      Config::RewardItemData(kRewardCurrency, kMoney, ProjectUtility::GetOfflineValue(seconds));
}

void AdSupplySystem::ShowAd() {
  // One request at a time: a second tap while the ad plays must not grant a second time.
  if (AdSupplyProperty.Value() != Status::Show || adPending_) {
    return;
  }
  // Set before the request goes out, so a shower that answers at once clears the flag and does not
  // leave it stuck. The callback holds a bare this, so the system must outlive the ad.
  adPending_ = true;
  const auto onResult = [this](bool success) { OnAdResult(success); };
  if (adShower_) {
    adShower_(onResult);
    return;
  }
  GameRoot* root = GameRoot::Instance();
  VhMaxProp* ads = root ? root->PluginSystem().ADProp.get() : nullptr;
  if (ads == nullptr) {
    engine::Log().warn("ad supply: no ad service");
    // No answer will come, so the flag is released here or every later tap would be ignored.
    adPending_ = false;
    return;
  }
  ads->ShowRewardAD(VhMaxProp::AdRewardType::AdSupply, onResult);
}

void AdSupplySystem::OnAdResult(bool success) {
  // A failed ad also frees the flag and leaves the offer up, so the player can try again while it
  // still shows.
  adPending_ = false;
  // Only the reward still on offer is granted, and it is taken off before the grant, so a late
  // or repeated success cannot pay twice.
  if (!success || !AdSupplyReward) {
    return;
  }
  const Config::RewardItemData reward = *AdSupplyReward;
  AdSupplyReward.reset();
  ProjectUtility::PlayGoodsEffect({}, reward.rewardType, reward.rewardIdx, reward.rewardValue, true,
                                  {}, 0.0f, {}, false, true);
  // A paid offer starts a full hidden period, whatever was left of the hold time.
  RemainTimeProperty.Set(supply_ad_appear_cooltime);
  AdSupplyProperty.Set(Status::Hide);
  GameRoot* root = GameRoot::Instance();
  VhAnalyticsProp* analytics = root ? root->PluginSystem().AnalyticsProp.get() : nullptr;
  if (analytics == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  int abilityLevel = 0;
  for (const auto& ability : user.AbilityData) {
    if (ability && ability->Idx == kAdSupplyAbilityIdx) {
      abilityLevel = ability->Level;
      break;
    }
  }
  const int stage = user.CurMode ? user.CurMode->GetStageData().StageIdx : 0;
  const bool gems = reward.rewardIdx == kGems;
  // -1 stands for the main game, where no mission order is reported.
  const int mission =
      root->CurGameType != GameType::Main ? user.userEventData.MissionOrderProperty.Value() : -1;
  analytics->AllEvent(
      IngameEventType::None, "m_adsupply_reward",
      VhParameterList{VhParameter("stage", stage), VhParameter("reward_type", reward.rewardIdx - 1),
                      VhParameter("ability_lv", abilityLevel),
                      VhParameter("gem_value", gems ? supply_ad_gem_value : 0),
                      VhParameter("mission", mission)});
}
