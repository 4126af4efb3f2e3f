#pragma once

#include <array>

#include "core/config.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}  // namespace engine
namespace Varnholt {
class ScreenBuilder;
struct RectSpec;
}  // namespace Varnholt
class CostumeEquip;
class SpriteAnimation;

// A helper cat as the helper screens show it: the cat with a piece per costume on it, dressed
// through the costume display the floor's cats use, idling with "UI_Idle". What it wears is
// kept, so a figure set while its row or popup is still hidden dresses as it comes up.
class HelperFigure : public engine::Component {
 public:
  static constexpr const char* kIdle = "UI_Idle";

  // The figure under parent at rect: its model root carries the costume display and this.
  static CostumeEquip& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                             const Varnholt::RectSpec& rect);

  // Wears costumeIdx at costumeGrade on the part; the part's bare look is (part, 0).
  void Wear(Config::CostumeParts part, int costumeIdx, int costumeGrade);

  engine::Handle<CostumeEquip> costume;
  engine::Handle<SpriteAnimation> animation;

 protected:
  void OnEnable() override;

 private:
  struct Worn {
    int idx = 0;
    int grade = 0;
  };
  void Dress();

  // Hair, body, hand, each at its bare look until worn.
  std::array<Worn, 3> worn_{{{1, 0}, {2, 0}, {3, 0}}};
};
