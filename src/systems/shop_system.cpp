#include "systems/shop_system.h"

void ShopSystem::Init() {}

void ShopSystem::Update() {}
