#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/color.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class RectTransform;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace engine

// The region map: the region's seven restaurants along a road, coloured and named up to the
// current one, the road drawn to it and a marker on it. In clear mode (the move to the next
// region) it shows the road leading out of the region and a button that sets off; its close
// button and the back key leave it without moving, the stage as it was.
class PageStageMap : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageStageMap"};
  // Stage slots on the map: a region holds seven consecutive stage indices.
  static constexpr int kStagesPerRegion = 7;

  struct StageObj {
    engine::Handle<engine::RectTransform> Root;
    engine::Handle<engine::Image> StageIcon;
    engine::Handle<engine::Text> StageName;
    engine::Handle<engine::SceneObject> NameRoot;
  };

  engine::Handle<engine::ScrollRect> Scroll;
  engine::Handle<engine::Image> RegionIcon;
  engine::Handle<engine::Text> RegionName;
  std::vector<StageObj> StageObjs;
  // Segment k joins slot k to slot k + 1; the last leads out of the region. Its children are
  // the points along it.
  std::vector<engine::Handle<engine::SceneObject>> LineObjs;
  engine::Handle<engine::SceneObject> LineThumb;
  // The tint of the restaurants after the current one.
  engine::Color GrayUIMat = engine::Color::FromBytes(150, 150, 150);
  bool isNextRegion = false;
  // The clear mode's banner and its button that sets off to the next region.
  engine::Handle<engine::SceneObject> ClearRoot;
  engine::Handle<engine::Button> ClearBtn;

  // Clear mode on (the move to the next region) or off (a look at the map).
  void SetClearMode(bool value);
  // The clear mode's button: the map closes and the move goes on. Once.
  void OnClickClear();
  // The move was confirmed: the close of a map in clear mode moves to the next region only then.
  bool ClearConfirmed() const { return clearConfirmed_; }

  // The current stage's place in its region, 1 to 7.
  static int StageCount(int stageIdx);

  void OnShowBefore() override;
  void OnShowAfter() override;

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;

 private:
  bool clearConfirmed_ = false;
};
