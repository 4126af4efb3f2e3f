#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "ui/framework/screen_builder.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

// One row of a suitcase's odds: the grade's colour and stars and its chance.
class ItemRankPercentage : public engine::Component {
 public:
  engine::Handle<engine::Image> GradeBG;
  std::array<engine::Handle<engine::SceneObject>, 3> GradeObj;
  engine::Handle<engine::Text> PerText;
  engine::Handle<engine::Text> GradeText;

  void Set(int grade, float percentage);

  static ItemRankPercentage& Build(const Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                   const Varnholt::RectSpec& rect);
};

// The suitcase in three pictures: the closed lid, the open lid and the bottom.
class SuitcaseComponent : public engine::Component {
 public:
  engine::Handle<engine::Image> Box_Top;
  engine::Handle<engine::Image> Box_Top_Open;
  engine::Handle<engine::Image> Box_Bottom;

  // key: the suitcase row's prefab; its last path part names the pictures.
  void Set(const std::string& key);
  // Shows the closed or the open lid.
  void SetOpen(bool open);

  static SuitcaseComponent& Build(const Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                  const Varnholt::RectSpec& rect);
};
