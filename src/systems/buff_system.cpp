#include "systems/buff_system.h"

void BuffSystem::Create() {}

void BuffSystem::UpdateOneSeconds() {}

float BuffSystem::GetValueForAllStaff() const {
  return 1.0f;
}
