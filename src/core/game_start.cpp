/*
 * Passes the start callback straight on to GameRoot::Load and keeps no state of its own.
 */
#include "core/game_start.h"

#include "core/game_root.h"

void GameStart::OnStart() {
  GameRoot::Load();
}
