/*
 * Plays a sound from an object under the floor, moving that object to the given place first so the
 * sound starts there.
 */
#include "restaurant/view/floor_sound.h"

#include "core/sound/sound_player.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

void FloorSoundSpot::Play(std::string_view key, InGameRestaurantStage* floor, engine::Vec3 at) {
  SoundPlayer* sound = SoundPlayer::Instance();
  if (sound == nullptr || floor == nullptr) {
    return;
  }
  engine::SceneObject* spot = spot_.Get();
  // The handle gives null once its object is gone, and the parent check catches a spot left under
  // another floor.
  if (spot == nullptr || spot->Parent() != &floor->Owner()) {
    spot = &floor->GetRuntime().CreateObject("Sound spot", &floor->Owner());
    spot_ = spot->GetHandle();
  }
  spot->SetPosition(at);
  sound->SpacePlaySound(key, spot_);
}
