/*
 * Pairs the slot's plain fields with observables: changes go in through the mirrors, and the
 * subscriptions made by Create copy them back before a save is requested.
 */
#include "playerdata/records/slot_data.h"

#include "playerdata/user_data_system.h"

SlotData::SlotData(int group, int slotcount, int lv, float productionTime, int buff)
    : SlotGroup(group),
      SlotCount(slotcount),
      Level(lv),
      ProductionTime(productionTime),
      ValueBuff(buff) {
  Create();
}

void SlotData::Create() {
  bindings_.Clear();
  // Seeded before subscribing, so the fields' values replace whatever the mirrors held.
  LevelProperty.Set(Level);
  BuffProperty.Set(ValueBuff);
  SlotCountProperty.Set(SlotCount);
  bindings_.Add(LevelProperty.Subscribe([this](int value) { Level = value; }));
  bindings_.Add(BuffProperty.Subscribe([this](int value) { ValueBuff = value; }));
  bindings_.Add(SlotCountProperty.Subscribe([this](int value) { SlotCount = value; }));
}

void SlotData::OpenSlot(int slotCount) {
  SlotCountProperty.Set(slotCount);
  UserDataSystem::RequestSave();
}

void SlotData::IncreaseLevel(int level) {
  // Takes the new level, not a step: 5 on level 3 leaves 5.
  LevelProperty.Set(level);
  UserDataSystem::RequestSave();
}

void SlotData::SetProductionTime(float time) {
  ProductionTime = time;
}
