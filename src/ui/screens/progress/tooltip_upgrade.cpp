/*
 * Offers the current stage's first unbought upgrade and keeps that offer in step with money and
 * purchases. Init decides by stage whether there is an offer at all, SetUpgradeItem picks the row
 * and subscribes, and OnMoney sets the visibility from the price. A purchase leads back to
 * SetUpgradeItem, which drops the old subscriptions before it makes new ones. targetOrder is -1
 * while nothing is on offer.
 */
#include "ui/screens/progress/tooltip_upgrade.h"

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "ui/screens/stage/item_upgrades.h"
#include "ui/screens/stage/stage_upgrade_purchase.h"

namespace {

IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

}  // namespace

void TooltipUpgrade::Init() {
  IUserDataMode* mode = CurMode();
  const int stage = mode != nullptr ? mode->GetStageData().StageIdx : 0;
  // Without a mode the stage reads 0, which would pass the stage test, so the mode is checked as
  // well.
  const bool open = mode != nullptr && stage < close_stage;
  Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), open);
  if (!open) {
    // A later stage keeps no watch: nothing here can change until the next HUD.
    disposables_.Clear();
    targetOrder = -1;
    return;
  }
  SetUpgradeItem();
}

void TooltipUpgrade::SetUpgradeItem() {
  disposables_.Clear();
  IUserDataMode* mode = CurMode();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* rows = tables != nullptr ? tables->GetTable<Varnholt::StageUpgrade>() : nullptr;
  if (mode == nullptr || rows == nullptr) {
    targetOrder = -1;
    Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), false);
    return;
  }
  // The main table whatever the play mode: event stages never reach here (see Init).
  const int stage = mode->GetStageData().StageIdx;
  const Varnholt::StageUpgradeData* next = nullptr;
  // The first match in table order wins; the rows are not sorted by order() here.
  for (const auto& row : rows->DataList()) {
    if (row.stage() == stage && !StageUpgradePurchase::Bought(*mode, row.order())) {
      next = &row;
      break;
    }
  }
  if (next == nullptr) {
    targetOrder = -1;
    Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), false);
    Varnholt::Utility::SetActiveCheck(Reddot, false);
    return;
  }
  targetOrder = next->order();
  // True for order 1 of stage 1 alone. OnMoney then still updates the badge but keeps the tooltip
  // hidden.
  holdBack_ = targetOrder == 1 && stage == 1;
  if (ItemUpgrades* item = UpgradeItem.Get()) {
    item->Set(targetOrder);
    item->Clickupgrade = [self = engine::Handle<TooltipUpgrade>(this)](int order) {
      if (TooltipUpgrade* tooltip = self.Get()) {
        tooltip->OnClickUpgrade(order);
      }
    };
  }
  // Must be in place before the money subscription below, whose OnMoney compares against it.
  Price = ItemUpgrades::DiscountedPrice(next->cost());
  // Bought here or anywhere else: the next row takes its place.
  disposables_.Add(mode->UpdatedData().ObserveAdd([this](const engine::ListAddEvent<int>& added) {
    if (added.value == targetOrder) {
      SetUpgradeItem();
    }
  }));
  disposables_.Add(
      mode->Money().Subscribe([this](const engine::BigInteger& money) { OnMoney(money); }));
}

void TooltipUpgrade::OnMoney(const engine::BigInteger& money) {
  const bool affordable = money >= Price;
  // The badge follows the price alone, while the tooltip also needs the hold-back to be off. The
  // test is inclusive: money 50 affords a price of 50.
  Varnholt::Utility::SetActiveCheck(Reddot, affordable);
  Varnholt::Utility::SetActiveCheck(Owner().GetHandle(), affordable && !holdBack_);
  if (ItemUpgrades* item = UpgradeItem.Get()) {
    item->UpdatePriceState();
  }
}

void TooltipUpgrade::OnClickUpgrade(int order) {
  // A refused purchase leaves the present offer and its subscriptions as they are.
  if (StageUpgradePurchase::Buy(order)) {
    SetUpgradeItem();
  }
}
