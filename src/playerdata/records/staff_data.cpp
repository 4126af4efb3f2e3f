/*
 * Binds the speed to its mirror; the count has none, so AddCount changes the plain field with no
 * notification.
 */
#include "playerdata/records/staff_data.h"

StaffData::StaffData(int type, int count, float speed)
    : StaffType(type), StaffCount(count), StaffSpeed(speed) {
  Create();
}

void StaffData::Create() {
  bindings_.Clear();
  SpeedProperty.Set(StaffSpeed);
  bindings_.Add(SpeedProperty.Subscribe([this](float value) { StaffSpeed = value; }));
}

void StaffData::AddCount(int count) {
  StaffCount += count;
}
