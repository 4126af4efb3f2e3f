#include "systems/buff_system.h"

void BuffSystem::Create() {}

void BuffSystem::UpdateOneSeconds() {}
