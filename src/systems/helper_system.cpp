#include "systems/helper_system.h"

void HelperSystem::Init() {}

void HelperSystem::UpdateOneSeconds() {}
