#include "systems/event_system.h"

namespace Varnholt {

void EventSystem::Init() {}

void EventSystem::InitMission() {}

void EventSystem::UpdateEventStaffTime() {}

void EventSystem::UpdateOneSeconds() {}

}  // namespace Varnholt
