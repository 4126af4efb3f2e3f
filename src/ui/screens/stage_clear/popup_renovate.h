#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
namespace Varnholt {
struct StageSetData;
}  // namespace Varnholt

// The stage clear: the current restaurant beside the next one (or the current region beside the
// next region), the level every machine needs and the clear reward. Next starts the next stage
// once every machine is at the stage's maximum level; across a region it goes through the
// region map in clear mode first.
class PopupRenovate : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupRenovate"};

  engine::Handle<engine::SceneObject> RenovateRoot;
  engine::Handle<engine::SceneObject> RegionRoot;
  engine::Handle<engine::Text> BeforeShopName;
  engine::Handle<engine::Text> AfterShopName;
  engine::Handle<engine::Image> BeforeShopImg;
  engine::Handle<engine::Image> AfterShopImg;
  engine::Handle<engine::Image> BeforeRegionImg;
  engine::Handle<engine::Image> AfterRegionImg;
  engine::Handle<engine::Button> NextButton;
  engine::Handle<engine::Text> NextBtnText;
  engine::Handle<engine::Text> NeedLvText;
  engine::Handle<engine::Text> DescText;
  engine::Handle<engine::Button> MapBtn;
  engine::Handle<engine::SceneObject> RewardObj;
  engine::Handle<engine::Image> RewardIcon;
  engine::Handle<engine::Text> RewardCount;

  void OnClickNext();
  void OnClickMap();

  // Every machine slot of the current stage is at the stage's maximum level.
  static bool AllMachinesAtMax();
  // The next stage lies in another region than the current one.
  bool CrossesRegion() const;

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  // The rows the popup compares, read at creation: the current stage and the next.
  const Varnholt::StageSetData* cur_ = nullptr;
  const Varnholt::StageSetData* next_ = nullptr;
  // The move has been asked for: a second tap on Next must not start it again.
  bool moving_ = false;
};
