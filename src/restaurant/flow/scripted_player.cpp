/*
 * Plays the restaurant one decision at a time: each call to Step looks at the floor afresh and
 * returns after the first action that succeeds. Waiting boxes come first, then tip jars, a cat on
 * offer and the check for a complete stage, and only then spending. For spending, machine
 * installs, machine levels and stage upgrades compete as offers, and the cheapest is carried out
 * if the current mode's money covers it. Between calls the object keeps just its purchase count
 * and the last stage it found complete with no successor.
 */
#include "restaurant/flow/scripted_player.h"

#include <optional>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor/tip.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"

namespace {

// One candidate purchase. The price is held by value, so it stays as it was when the offer was
// made, even after the purchase changes the machine's level.
struct Offer {
  ScriptedPlayer::Action kind = ScriptedPlayer::Action::None;
  engine::BigInteger price;
  int target = 0;  // machine number, or stage-upgrade order
};

// Scans the whole upgrade table for the given stage and skips orders already recorded in the mode.
// Empty when the table is missing or nothing is left to buy. The template lets main and event
// stages share the scan, as both row types offer stage, order and cost.
template <class UpgradeTable>
std::optional<Offer> CheapestUpgrade(const Varnholt::Tables& tables, int stage,
                                     IUserDataMode& mode) {
  const UpgradeTable* upgrades = tables.GetTable<UpgradeTable>();
  if (upgrades == nullptr) {
    return std::nullopt;
  }
  std::optional<Offer> best;
  for (const auto& row : upgrades->DataList()) {
    if (row.stage() != stage) {
      continue;
    }
    bool bought = false;
    for (const int order : mode.UpdatedData()) {
      bought = bought || order == row.order();
    }
    // Strictly less, so the earlier row wins a tie: with unbought costs 300, 120 and 120, the
    // first 120 is kept.
    if (!bought && (!best || row.cost() < best->price)) {
      best = Offer{ScriptedPlayer::Action::BoughtUpgrade, row.cost(), row.order()};
    }
  }
  return best;
}

// A payment is a reward of negative money: a price of 50 is passed on as -50. Callers check the
// balance first.
void Pay(UserDataSystem& user, const engine::BigInteger& price) {
  user.SetReward(static_cast<int>(Config::RewardType::Currency),
                 static_cast<int>(Config::CurrencyID::Money), -price, true);
}

}  // namespace

bool ScriptedPlayer::StageComplete(const InGameRestaurant& restaurant) {
  const StageData* stage = FloorData::CurStage();
  const Varnholt::StageSetData* row = FloorData::StageRow(restaurant.StageIdx);
  // Without the empty check, the loop below would find no unfinished machine and report a stage
  // with no machines as complete.
  if (stage == nullptr || row == nullptr || stage->SlotState.Empty()) {
    return false;
  }
  for (const auto& [machine, slot] : stage->SlotState) {
    // With a top level of 50, a single machine at 49, or one with no slots, keeps the stage open.
    if (!slot || slot->SlotCount <= 0 || slot->LevelProperty.Value() < row->machine_max_lv()) {
      return false;
    }
  }
  return true;
}

ScriptedPlayer::Action ScriptedPlayer::Step(InGameRestaurant& restaurant) {
  InGameRestaurantStage* stage = restaurant.GetStage();
  UserDataSystem* user = FloorData::User();
  const Varnholt::Tables* tables = FloorData::Tables();
  if (stage == nullptr || !stage->IsSetUp() || user == nullptr || user->CurMode == nullptr ||
      tables == nullptr) {
    return Action::None;
  }
  // Every waiting box first: a new copy, desk or cat only works once it is out of its box.
  for (const auto& line : stage->SlotList) {
    // One line's boxes open together and end the step; another line's boxes wait for the next
    // call.
    if (line->HasWaitingBox()) {
      line->OpenAllBox();
      return Action::OpenedBox;
    }
  }
  for (const auto& desk : stage->SubDeskList) {
    if (desk->isWaitOpend()) {
      desk->onClick();
      return Action::OpenedBox;
    }
  }
  for (const auto& group : stage->CustomerGroupList) {
    if (group->Desk()->isWaitOpend()) {
      group->Desk()->onClick();
      return Action::OpenedBox;
    }
  }
  for (IStaff* staff : restaurant.activeWaiter) {
    if (staff->isClosed() && !staff->isEventStaff) {
      staff->OnClick();
      return Action::OpenedBox;
    }
  }
  // Full tip jars are emptied on the way; that costs no decision.
  for (const auto* list : {&stage->DeskList, &stage->SubDeskList}) {
    for (const auto& desk : *list) {
      for (const auto& jar : desk->tips) {
        jar->OnClick();
      }
    }
  }
  for (const auto& group : stage->CustomerGroupList) {
    for (const auto& jar : group->Desk()->tips) {
      jar->OnClick();
    }
  }
  if (InGameRestaurantFront* front = stage->GetFront(); front != nullptr && front->Tip) {
    front->Tip->OnClick();
  }
  // A rapid cat on offer is hired with a watched ad, as the popup would after one.
  if (stage->EventStaffObj != nullptr && stage->EventStaffObj->Visible &&
      stage->OnClickEventStaff()) {
    stage->AddEventStaff(true);
    return Action::HiredPartTimer;
  }
  if (StageComplete(restaurant)) {
    // The last stage of the road is played on; asked once, not once a decision.
    const auto* stages = tables->GetTable<Varnholt::StageSet>();
    if (restaurant.StageIdx == lastStageKept_ ||
        (stages != nullptr && stages->GetData(restaurant.StageIdx + 1) == nullptr)) {
      if (restaurant.StageIdx != lastStageKept_) {
        lastStageKept_ = restaurant.StageIdx;
        engine::Log().info("Stage {} is complete and the last one; playing on", lastStageKept_);
      }
      return Action::None;
    }
    GameRoot* root = GameRoot::Instance();
    // Reached again on later steps if the move is refused, for instance while another stage start
    // is in flight, because nothing is remembered here.
    if (root != nullptr && root->InGameSystem().NextGameStage(false)) {
      return Action::ClearedStage;
    }
    return Action::None;
  }

  const auto* machines = tables->GetTable<Varnholt::StageMachine>();
  const Varnholt::StageSetData* row = FloorData::StageRow(restaurant.StageIdx);
  if (machines == nullptr || row == nullptr) {
    return Action::None;
  }
  std::optional<Offer> best;
  const auto consider = [&best](Offer offer) {
    // Ties keep the offer seen first, so a machine beats a stage upgrade of equal price.
    if (!best || offer.price < best->price) {
      best = std::move(offer);
    }
  };
  for (const auto& line : stage->SlotList) {
    const SlotData* slot = FloorData::SlotOf(line->SlotGroupIdx);
    if (slot == nullptr) {
      continue;
    }
    // A line with no open slot can only be installed, never levelled. If it is not installable
    // yet, it makes no offer and the scan goes on.
    if (line->OpenSlotCount <= 0) {
      if (line->Installable) {
        if (const auto price = Varnholt::StageMachineExtention::GetInstallPrice(
                *machines, restaurant.StageIdx, line->SlotGroupIdx)) {
          consider({Action::Installed, *price, line->SlotGroupIdx});
        }
      }
      continue;
    }
    const int level = slot->LevelProperty.Value();
    if (level >= row->machine_max_lv()) {
      continue;
    }
    if (const auto* entry =
            Varnholt::StageMachineExtention::GetUpgradeData(*machines, line->SlotGroupIdx, level)) {
      consider({Action::LevelledUp, entry->UpgradePrice, line->SlotGroupIdx});
    }
  }
  // The stage number picks the table: 10000 still reads StageUpgrade, 10001 reads
  // EventStageUpgrade. The same flag must be used again when the purchase is applied, since the
  // order is looked up in that table.
  const bool event = restaurant.StageIdx > 10000;
  const auto upgrade =
      event ? CheapestUpgrade<Varnholt::EventStageUpgrade>(*tables, restaurant.StageIdx,
                                                           *user->CurMode)
            : CheapestUpgrade<Varnholt::StageUpgrade>(*tables, restaurant.StageIdx, *user->CurMode);
  if (upgrade) {
    consider(*upgrade);
  }
  // Testing the cheapest offer is enough, because if it is out of reach, so is every dearer one.
  // Money equal to the price suffices.
  if (!best || user->CurMode->Money().Value() < best->price) {
    return Action::None;
  }
  switch (best->kind) {
    case Action::Installed:
      // Machine numbers start at 1 and slot groups at 0, so machine 3 is group 2. A refused
      // install returns before the purchase is counted.
      if (!stage->GetSlotGroup(best->target - 1)->Install()) {
        return Action::None;
      }
      break;
    case Action::LevelledUp: {
      // What the machine's upgrade panel does: the level first, then the payment.
      SlotData* slot = FloorData::SlotOf(best->target);
      // The scan made this offer only for a machine with a slot record and a level below the top,
      // so a machine at level 7 goes to 8 and cannot pass the limit here.
      slot->IncreaseLevel(slot->LevelProperty.Value() + 1);
      Pay(*user, best->price);
      break;
    }
    case Action::BoughtUpgrade: {
      // What the stage-upgrade tooltip does: pay, record the order, apply its effect.
      int type = 0;
      int target = 0;
      int value = 0;
      if (event) {
        const auto* rows = tables->GetTable<Varnholt::EventStageUpgrade>();
        const auto* bought = rows->GetData(restaurant.StageIdx, best->target);
        type = bought->ability_type();
        target = bought->ability_target();
        value = bought->ability_value();
      } else {
        const auto* rows = tables->GetTable<Varnholt::StageUpgrade>();
        const auto* bought = rows->GetData(restaurant.StageIdx, best->target);
        type = bought->ability_type();
        target = bought->ability_target();
        value = bought->ability_value();
      }
      Pay(*user, best->price);
      // This record is what makes CheapestUpgrade pass over the row next time; without it the same
      // upgrade would be bought again.
      user->CurMode->UpdatedData().Add(best->target);
      ProjectUtility::SetAbilityReward(type, target, value);
      break;
    }
    // No offer is ever made with these kinds; they are listed to cover the whole enum.
    case Action::None:
    case Action::OpenedBox:
    case Action::ClearedStage:
    case Action::HiredPartTimer:
      return Action::None;
  }
  ++purchases_;
  return best->kind;
}
