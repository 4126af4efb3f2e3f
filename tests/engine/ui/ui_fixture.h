#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"

namespace engine::testing {

// A runtime with a 720 × 1280 screen and helpers that build canvases and boxes in screen
// pixels (y up), so each test reads as "this box there".
class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  UiFixture() { Input::Reset(); }

  SceneObject& MakeCanvas(const std::string& name, const std::string& layer = "Default",
                          int order = 0) {
    SceneObject& object = runtime.CreateObject(name);
    auto& canvas = object.AddComponent<Canvas>();
    canvas.SetSortingLayerName(layer);
    canvas.SetSortingOrder(order);
    return object;
  }

  // A box whose lower-left corner is at (x, y) of its parent's lower-left corner.
  static SceneObject& MakeBox(SceneObject& parent, const std::string& name, Rect box) {
    SceneObject& object = parent.CreateChild(name);
    auto& rect = EnsureRectTransform(object);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetAnchoredPosition({box.x, box.y});
    rect.SetSizeDelta({box.width, box.height});
    return object;
  }

  static Image& MakeImage(SceneObject& parent, const std::string& name, Rect box) {
    SceneObject& object = MakeBox(parent, name, box);
    auto& image = object.AddComponent<Image>();
    image.SetSprite("Atlas", name);
    return image;
  }

  // Names of the drawn graphics' objects, back to front.
  std::vector<std::string> DrawnNames() {
    std::vector<std::string> names;
    ui.CollectDraws([&](const UiDrawItem& item) { names.push_back(item.graphic->Owner().Name()); });
    return names;
  }

  std::vector<UiDrawItem> Draws() {
    std::vector<UiDrawItem> items;
    ui.CollectDraws([&](const UiDrawItem& item) { items.push_back(item); });
    return items;
  }

  std::string HitName(Vec2 screenPoint) {
    const auto hit = ui.Raycast(screenPoint);
    return hit ? hit->object->Name() : std::string("<none>");
  }

  // Window positions count from the top; tests think in y-up screen pixels.
  Vec2 Window(Vec2 screenPoint) const { return {screenPoint.x, 1280.0f - screenPoint.y}; }

  Runtime runtime;
  UiSystem ui{runtime, {720.0f, 1280.0f}};
};

}  // namespace engine::testing
