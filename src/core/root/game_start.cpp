/*
 * Passes control from the component's start callback to GameRoot::Load and keeps no state.
 */
#include "core/root/game_start.h"

#include "core/root/game_root.h"

void GameStart::OnStart() {
  GameRoot::Load();
}
