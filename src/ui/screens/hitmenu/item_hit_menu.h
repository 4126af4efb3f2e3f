#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// One dish of the featured-dish choice: the dish of a machine of the current stage, shown only
// once that machine is installed. A tap passes the machine's number to the popup.
class ItemHitMenu : public engine::Component {
 public:
  static constexpr float kCellWidth = 170.0f;
  static constexpr float kCellHeight = 210.0f;

  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> Name;
  engine::Handle<engine::Button> Btn;
  int Idx = -1;
  std::function<void(int slotIdx)> OnClick;

  // Builds a hidden row under parent.
  static ItemHitMenu& Create(engine::SceneObject& parent);
  // Shows the dish of the menu row on the image (none for an unknown row).
  static void SetDishSprite(engine::Image* icon, int menuIdx);

  void SetMenuIdx(int slotIdx, int menuIdx);
  void OnClickBtn();

 protected:
  void OnCreate() override;
};
