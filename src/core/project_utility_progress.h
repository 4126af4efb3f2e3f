#pragma once

#include <string>
#include <vector>

#include "core/config.h"

namespace Varnholt {
class Tables;
}

// Game rules shared by many screens and systems. This header holds the rules about progress:
// feature unlocks, machine copies per level, stage-upgrade effects, the next event theme, the
// storage keys of player records, event mission texts and the running stage.
namespace ProjectUtility {

// The master data the rules read: Varnholt::Tables::Instance() unless replaced (tests pass
// their own; null goes back to the loaded set).
void SetMasterData(const Varnholt::Tables* tables);
const Varnholt::Tables* MasterData();

// Locked without a row for the feature. A later stage than the row's opens it; on its own stage
// it waits for the row's stage upgrade, when one is named.
bool ContentsOpenCheck(Config::ContentsOpenType type);
// Machine copies a line has at a level: 1 plus the slot-add levels reached, uncapped.
int GetOpendSlotCount(int level);
// Whether reaching level adds a copy on the stage, within its machine_slot_max copies.
bool IsNewSlotOpen(int stage, int level);
// Applies one bought stage upgrade (its ability type, target and value) to the current mode's
// stage and the loaded floor, then asks for the debounced save, whatever the type.
void SetAbilityReward(int type, int target, int value);

// Whether the opened event's theme is fully cleared and another theme is left to enter.
bool CheckNextTheme();
// Ends the opened event and enters it again, which loads its next theme. False, with nothing
// ended, while a stage start is in flight (the switch would be refused after the event ended)
// or when the opened event has no row.
bool NextTheme();

// Storage keys of the record counters and values; only OpenSuitCase and SeasonalMissionClear
// use the first object (suitcase, theme).
std::string GetRecordCountText(Config::RecordCountKeys key, const std::vector<int>& objs = {});
std::string GetRecordValueText(Config::RecordKeys key, const std::vector<int>& objs = {});

// The localised text of an event mission of type on machine target of stage.
std::string GetEventMissionText(int stage, int type, int target, int count);

// The event idx while an event is played, -1 before any play mode, else the stage index.
int GetRunStage();

// The top bar's shortcut to a shop section: nothing opens from there.
inline void GotoShop(int /*section*/) {}

}  // namespace ProjectUtility
