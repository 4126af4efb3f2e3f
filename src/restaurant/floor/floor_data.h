#pragma once

#include <string_view>

namespace Varnholt {
class Tables;
struct StageMachineData;
struct StageSetData;
}  // namespace Varnholt
class SlotData;
class StaffData;
class StageData;
class UserDataSystem;

// The player data and master data the floor reads, found through the game root. Each answers
// null (or the fallback) while the root, its data or the row is not there.
namespace FloorData {

const Varnholt::Tables* Tables();
UserDataSystem* User();
StageData* CurStage();
SlotData* SlotOf(int machineNum);
StaffData* StaffOf(int staffType);
const Varnholt::StageSetData* StageRow(int stage);
// A Define value; the fallback when the key has no row.
int DefineValue(std::string_view key, int fallback);

}  // namespace FloorData
