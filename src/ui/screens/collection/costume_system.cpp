#include "ui/screens/collection/costume_system.h"

void CostumeSystem::Init() {}
