#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "playerdata/game_type.h"

namespace engine {
class SceneManager;
}

// Swaps the loaded scene when a play mode starts: the mode's music first, then its scene in
// place of whatever was loaded, and once that is up the leftovers of the scene before it (its
// pooled effects, its localised labels).
class SceneSystem : public engine::Trackable {
 public:
  static constexpr const char* kRestaurantScene = "InGameRestaurant";
  static constexpr const char* kMainScene = "Main";
  // The previous scene's effects may still be finishing; they are collected this long after
  // the new scene is up.
  static constexpr float kEffectClearDelay = 0.5f;

  SceneSystem();

  // The scenes this service loads, with the builders they have so far (none fills them yet).
  static void RegisterScenes(engine::SceneManager& scenes);

  // Returns at once; callback runs once the scene of type is loaded. A type with no scene
  // starts its music and loads nothing.
  void ChangeScene(GameType type, std::function<void()> callback);
  // Returns at once; callback runs once the scene loaded here is unloaded, or at once when
  // nothing was loaded here.
  void UnLoadScene(std::function<void()> callback);

  // The scene the last ChangeScene loaded, until it is unloaded; empty before.
  std::optional<std::string> curLoadInstance;
  std::map<GameType, std::string> dicScenePath;

 private:
  void OnSceneLoaded(std::string address, const std::function<void()>& callback);
};
