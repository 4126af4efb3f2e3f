#include "systems/main_food_system.h"

void MainFoodSystem::Init() {}

void MainFoodSystem::UpdateOneSeconds() {}
