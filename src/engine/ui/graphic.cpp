/*
 * Makes sure a graphic's object has a rect transform, at creation and again on each Rect call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::Rect() const {
  return EnsureRectTransform(Owner());
}

void Graphic::OnCreate() {
  EnsureRectTransform(Owner());
}

}  // namespace engine
