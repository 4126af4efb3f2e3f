#pragma once

#include "engine/core/handle.h"
#include "engine/time/date_time.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

// The bar over a working cat or a regrowing machine copy.
class InGameProgress : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/Progress"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{4};

  // The share done; the fill clamps it to 0..1.
  void UpdateValue(float value);

  engine::Handle<engine::Image> progressImg;

 protected:
  // Every named sprite under the widget takes the current stage's look.
  void OnCreate() override;
};

// The notice over the rapid-cat offer cat.
class InGameRapidCatUI : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/RapidCatUI"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{5};

  void Init(engine::Handle<engine::SceneObject> parent) override;

  engine::Handle<engine::Image> notiBG;
  engine::Handle<engine::Image> notiIcon;
};

// The part-time bar over a hired event cat: full when hired by an ad, empty when its time is
// up.
class InGameRapidProgress : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/RapidProgress"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{4};

  void SetEndTime(engine::DateTime endTime) { EndTime = endTime; }

  engine::Handle<engine::Slider> progress;
  engine::DateTime EndTime;

 protected:
  void Update(float deltaTime) override;
};
