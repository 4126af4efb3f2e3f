#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class RectTransform;

// Something a canvas draws over its rectangle (an image or a text). A raycast target is what
// pointer input hits. One graphic per object.
class Graphic : public Component {
 public:
  engine::Color Color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform& Rect() const;

 protected:
  void OnCreate() override;

 private:
  engine::Color color_ = engine::Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
