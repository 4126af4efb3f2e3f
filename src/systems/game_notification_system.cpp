#include "systems/game_notification_system.h"

void GameNotificationSystem::Create() {}

void GameNotificationSystem::UpdateOneSeconds() {}
