#pragma once

class InGameMode;
class InGameRestaurantStage;

// What a play mode and its floor ask of the game's stage flow, which they do not know: the flow
// is the host, reached through the game root. Without one (a tool, a bare fixture) the floor
// runs on its own.
class PlayModeHost {
 public:
  virtual ~PlayModeHost() = default;

  // A play mode came up in the scene.
  virtual void RegisteInGame(InGameMode* mode) = 0;
  // The mode's HUD, and every screen gone when the mode unloads.
  virtual void LoadModeUI() = 0;
  virtual void UnLoadModeUI() = 0;
  // The floor of the started stage could not load; the start is over all the same.
  virtual void StageStartFailed() = 0;
  // The stage's floor object is in place: the host attaches what shows it, if anything does.
  virtual void FloorPlaced(InGameRestaurantStage& stage) = 0;
  // The floor is set up with its guests and cats asked for: the start of play follows.
  virtual void InitPopups() = 0;
};
