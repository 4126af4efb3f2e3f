#include "systems/ad_supply_system.h"

void AdSupplySystem::Init() {}

void AdSupplySystem::UpdateOneSeconds() {}
