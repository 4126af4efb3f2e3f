/*
 * Manages one line of machine copies, from the purchase to the opening of each box. Init builds
 * the copies from the layout and opens as many as the save record counts; Install and level
 * changes both go through AddSlot, which puts the next copy behind a box. OpenSlotCount therefore
 * includes copies still waiting for a tap. OpenAllBox frees them and tells the floor. The install
 * flag and the pointer arrow are kept beside this and do not change the copies.
 */
#include "restaurant/floor/in_game_restaurant_slot_group.h"

#include <algorithm>
#include <string>

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace {

// The line number makes the id unique per line, for example "3_ArrowNavi", so one line's timer can
// be killed without touching another's.
std::string ArrowTweenId(int slotGroup) {
  return std::to_string(slotGroup) + "_ArrowNavi";
}

void SendAnalytics(const std::string& name, VhParameterList parameters) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  if (auto& analytics = root->PluginSystem().AnalyticsProp) {
    analytics->AllEvent(IngameEventType::None, name, std::move(parameters));
  }
}

}  // namespace

void InGameRestaurantSlotGroup::Init(InGameRestaurantStage& stage, int group, int x_pos,
                                     const StageLayout::MachineLine& line,
                                     const StageLayout& layout) {
  stage_ = &stage;
  SlotGroupIdx = group;
  XPos = x_pos;
  UpgradeUItrans = layout.WorldOf(line.upgradeAnchor);
  const Varnholt::StageSetData* row = FloorData::StageRow(stage.StageIdx);
  // Without a stage row the limit keeps the value it already had.
  MaxSlot = row == nullptr ? MaxSlot : row->machine_slot_max();
  const SlotData* slot = FloorData::SlotOf(group);
  ProductionTime = slot == nullptr ? 0.0f : slot->ProductionTime;
  OpenSlotCount = slot == nullptr ? 0 : slot->SlotCount;
  // Copies beyond the stage's limit are not set up; the layout check makes sure there are
  // enough of them.
  const int made = std::min(MaxSlot, static_cast<int>(line.copies.size()));
  // The save is checked on load; this keeps the copies indexable whatever the record holds.
  OpenSlotCount = std::clamp(OpenSlotCount, 0, std::max(made, 0));
  // This destroys the copies of an earlier Init, so pointers to them must not be held across a
  // second one.
  Slots.clear();
  for (int i = 0; i < made; ++i) {
    Slots.push_back(std::make_unique<InGameRestaurantSlot>());
    const StageLayout::MachineCopy& copy = line.copies[static_cast<std::size_t>(i)];
    // With 2 open out of 3, copies 0 and 1 start idle and copy 2 starts closed. A copy whose box
    // was still waiting when the game was saved also comes back open if the record counts it.
    Slots.back()->Init(*this, i < OpenSlotCount, layout.WorldOf(copy.cell),
                       layout.WorldOf(copy.workSpot));
  }
  subscriptions_.Clear();
  if (SlotData* data = FloorData::SlotOf(group)) {
    subscriptions_.Add(data->LevelProperty.Subscribe([this](int level) { OnChangeLevel(level); }));
  }
  SetOpenGuideStatus();
  OpenBoxCallBack = nullptr;
}

InGameRestaurantSlot* InGameRestaurantSlotGroup::GetSlot(int idx) {
  // The index counts from 0 over the copies actually made, which can be fewer than MaxSlot.
  if (idx < 0 || idx >= MaxSlotCount()) {
    return nullptr;
  }
  return Slots[static_cast<std::size_t>(idx)].get();
}

void InGameRestaurantSlotGroup::AddSlot() {
  // A line already holding every copy it has room for opens nothing more.
  if (OpenSlotCount >= MaxSlotCount()) {
    return;
  }
  // The count goes up first and then serves as the copy's number: going from 1 to 2 opens the copy
  // at index 1. The record is given the new total, not a step.
  ++OpenSlotCount;
  if (SlotData* data = FloorData::SlotOf(SlotGroupIdx)) {
    data->OpenSlot(OpenSlotCount);
  }
  Slots[static_cast<std::size_t>(OpenSlotCount - 1)]->SetWaitOpend();
  SendAnalytics("m_machine_open",
                {{"stage", stage_->StageIdx}, {"idx", SlotGroupIdx}, {"num", OpenSlotCount}});
}

void InGameRestaurantSlotGroup::OnChangeLevel(int level) {
  // If the level allows 3 copies and 1 is open, this call opens only the second; the third has to
  // wait for the next level value.
  const int count = ProjectUtility::GetOpendSlotCount(level);
  // At most one copy per delivered level value; level 1 never opens one.
  if (level >= 2 && OpenSlotCount < std::min(MaxSlot, count)) {
    AddSlot();
  }
}

bool InGameRestaurantSlotGroup::HasWaitingBox() const {
  return std::any_of(Slots.begin(), Slots.end(),
                     [](const auto& slot) { return slot->isWaitOpen(); });
}

void InGameRestaurantSlotGroup::OpenAllBox() {
  const auto waiting =
      std::find_if(Slots.begin(), Slots.end(), [](const auto& slot) { return slot->isWaitOpen(); });
  // Taken before the loop, because afterwards no copy is waiting and the position for the event
  // would be lost. With no box waiting, the panel anchor stands in.
  const engine::Vec3 at = waiting != Slots.end() ? (*waiting)->Position : UpgradeUItrans;
  for (const auto& slot : Slots) {
    if (slot->isWaitOpen()) {
      slot->OpenBox();
    }
  }
  if (stage_ != nullptr) {
    stage_->Events().Raise(BoxOpened{this, nullptr, nullptr, at});
  }
  if (OpenBoxCallBack) {
    // The callback is moved out and the member emptied before the call, so it runs once and may
    // set a new callback for the next box without that one being wiped.
    std::function<void()> once = std::move(OpenBoxCallBack);
    OpenBoxCallBack = nullptr;
    once();
  }
}

bool InGameRestaurantSlotGroup::Install() {
  UserDataSystem* user = FloorData::User();
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  // An open count above 0 means the line is already bought, so a second tap cannot pay twice.
  if (user == nullptr || user->CurMode == nullptr || machines == nullptr || OpenSlotCount > 0) {
    return false;
  }
  const auto price =
      Varnholt::StageMachineExtention::GetInstallPrice(*machines, stage_->StageIdx, SlotGroupIdx);
  // Money equal to the price is enough. An absent price refuses the purchase, which is not the
  // same as a price of zero.
  if (!price || user->CurMode->Money().Value() < *price) {
    return false;
  }
  const int stageIdx = stage_->StageIdx;
  // The price is paid as a negative reward, after the check above has made sure the balance covers
  // it. Payment comes before AddSlot, so no copy opens unpaid.
  user->SetReward(static_cast<int>(Config::RewardType::Currency),
                  static_cast<int>(Config::CurrencyID::Money), -*price, true);
  AddSlot();
  SendAnalytics("m_machine_install", {{"stage", stageIdx}, {"idx", SlotGroupIdx}});
  // The first line's install decides whether the others can be offered, so the flags of the whole
  // floor are computed again.
  if (SlotGroupIdx == 1) {
    stage_->UpdateSlotOpenStatus();
  }
  return true;
}

void InGameRestaurantSlotGroup::SetOpenGuideStatus() {
  if (OpenSlotCount > 0) {
    Installable = false;
    return;
  }
  bool anyInstalled = false;
  if (const StageData* stage = FloorData::CurStage()) {
    // One bought machine anywhere on the stage is enough; entries without a record count as not
    // bought.
    for (const auto& [machine, slot] : stage->SlotState) {
      anyInstalled = anyInstalled || (slot && slot->SlotCount > 0);
    }
  }
  UserDataSystem* user = FloorData::User();
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  const auto price = machines == nullptr ? std::nullopt
                                         : Varnholt::StageMachineExtention::GetInstallPrice(
                                               *machines, stage_->StageIdx, SlotGroupIdx);
  const engine::BigInteger money = user == nullptr || user->CurMode == nullptr
                                       ? engine::BigInteger(0)
                                       : user->CurMode->Money().Value();
  // The first line also opens when the player can pay it: a free first machine on a new floor
  // with no money yet would otherwise never be offered, and nothing could ever be earned.
  const bool canPay = price.has_value() && money >= *price;
  Installable = SlotGroupIdx == 1 ? (money > engine::BigInteger(0) || canPay) : anyInstalled;
}

void InGameRestaurantSlotGroup::ShowArrowNavi() {
  if (stage_ == nullptr) {
    return;
  }
  engine::TweenManager& tweens = stage_->GetRuntime().GetTweens();
  const std::string id = ArrowTweenId(SlotGroupIdx);
  // Without this, a second call after 2 s would have its arrow hidden 1 s later by the first
  // call's timer.
  tweens.KillById(id);
  if (engine::SceneObject* arrow = NaviArrow.Get()) {
    arrow->SetActive(true);
  }
  // The arrow is reached by its handle: the line and its floor may be gone by then.
  tweens
      .DelayedCall(kArrowNaviSeconds,
                   [arrow = NaviArrow] {
                     if (engine::SceneObject* shown = arrow.Get()) {
                       shown->SetActive(false);
                     }
                   })
      .SetId(id);
}

void InGameRestaurantSlotGroup::HideArrowNavi() {
  engine::SceneObject* arrow = NaviArrow.Get();
  if (arrow == nullptr || stage_ == nullptr) {
    return;
  }
  // The pending timer goes too, so it cannot fire later on an arrow that was shown again in the
  // meantime.
  stage_->GetRuntime().GetTweens().KillById(ArrowTweenId(SlotGroupIdx));
  arrow->SetActive(false);
}

engine::Vec3 InGameRestaurantSlotGroup::ArrowTrans() const {
  const engine::SceneObject* arrow = NaviArrow.Get();
  return arrow != nullptr ? arrow->Position() : UpgradeUItrans;
}
