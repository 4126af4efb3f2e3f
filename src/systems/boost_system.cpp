#include "systems/boost_system.h"

void BoostSystem::Init() {}

void BoostSystem::UpdateOneSeconds() {}
