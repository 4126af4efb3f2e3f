#pragma once

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "playerdata/records/read_only_data.h"

// One machine line of a stage, kept in StageData::SlotState under its machine number.
class SlotData final : public IReadOnlyData {
 public:
  SlotData(int group, int slotcount, int lv, float productionTime, int buff);
  SlotData(const SlotData&) = delete;
  SlotData& operator=(const SlotData&) = delete;

  int SlotGroup = 0;  // machine number
  int SlotCount = 0;  // opened copies of the machine, 0 = not opened
  int Level = 0;
  float ProductionTime = 0.0f;  // seconds
  int ValueBuff = 0;            // value multiplier, 1 = none

  engine::ReactiveProperty<int> SlotCountProperty;
  engine::ReactiveProperty<int> LevelProperty;
  engine::ReactiveProperty<int> BuffProperty;

  void Create() override;

  // Each of the first two requests the debounced save; the production time does not.
  void OpenSlot(int slotCount);
  void IncreaseLevel(int level);
  void SetProductionTime(float time);

 private:
  engine::SubscriptionGroup bindings_;
};
