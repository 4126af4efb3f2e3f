#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/world/ortho_camera.h"

namespace engine::testing {

// Names parameterised cases by their `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& test) const {
    return test.param.name;
  }
};

// A runtime with its world, and a camera of 200 x 400 pixels at size 2 over the origin: 100
// pixels per world unit, the world origin at pixel (100, 200), the view spanning x -1..1 and
// y -2..2. The world goes before the runtime, as it would when the game root goes first.
class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture() : world(runtime) {
    camera.SetViewportPixels(200, 400);
    camera.SetOrthographicSize(2.0f);
    camera.SetPosition({0.0f, 0.0f, -10.0f});
  }

  SceneObject& Object(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr) {
    SceneObject& object = runtime.CreateObject(name, parent);
    object.SetLocalPosition(position);
    return object;
  }

  SpriteRenderer& Sprite(const std::string& name, Vec3 position, Vec2 size = {0.5f, 0.5f}) {
    return Object(name, position).AddComponent<SpriteRenderer>("Atlas_Stage_1", name, size);
  }

  // The sprite names of the list's sprite commands, in drawing order.
  static std::vector<std::string> DrawnSprites(const DrawList& list) {
    std::vector<std::string> names;
    for (const DrawCommand* command : list.Sorted()) {
      if (const auto* sprite = std::get_if<SpriteCommand>(&command->body)) {
        names.push_back(sprite->sprite);
      }
    }
    return names;
  }

  static const SpriteCommand* FindSprite(const DrawList& list, const std::string& name) {
    for (const DrawCommand& command : list.Commands()) {
      if (const auto* sprite = std::get_if<SpriteCommand>(&command.body)) {
        if (sprite->sprite == name) {
          return sprite;
        }
      }
    }
    return nullptr;
  }

  Runtime runtime;
  World world;
  OrthoCamera camera;
};

}  // namespace engine::testing
