/*
 * Chains of lookups that pass a null on from step to step, so a caller needs to check just the
 * final result. Nothing is cached here: each call walks its chain again from the game root or the
 * tables, and so follows a change of the current mode.
 */
#include "restaurant/floor/floor_data.h"

#include <string>

#include "core/root/game_root.h"
#include "masterdata/define.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"

namespace FloorData {

const Varnholt::Tables* Tables() {
  return Varnholt::Tables::Instance();
}

UserDataSystem* User() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->UserData();
}

StageData* CurStage() {
  UserDataSystem* user = User();
  return user == nullptr || user->CurMode == nullptr ? nullptr : &user->CurMode->GetStageData();
}

SlotData* SlotOf(int machineNum) {
  StageData* stage = CurStage();
  auto* slot = stage == nullptr ? nullptr : stage->SlotState.Find(machineNum);
  // Find points at the stored holder, not at the slot, so a missing key and an empty holder both
  // end in null.
  return slot == nullptr ? nullptr : slot->get();
}

StaffData* StaffOf(int staffType) {
  StageData* stage = CurStage();
  auto* staff = stage == nullptr ? nullptr : stage->StaffDatas.Find(staffType);
  return staff == nullptr ? nullptr : staff->get();
}

const Varnholt::StageSetData* StageRow(int stage) {
  const Varnholt::Tables* tables = Tables();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  return stages == nullptr ? nullptr : stages->GetData(stage);
}

int DefineValue(std::string_view key, int fallback) {
  const Varnholt::Tables* tables = Tables();
  const auto* define = tables == nullptr ? nullptr : tables->GetTable<Varnholt::Define>();
  const auto* row = define == nullptr ? nullptr : define->GetData(std::string(key));
  // A row that holds 0 returns 0; the fallback is for a missing table or row.
  return row == nullptr ? fallback : row->value();
}

}  // namespace FloorData
