#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/routine.h"
#include "ui/screens/shop/shop_contents.h"

namespace engine {
class Button;
class Image;
class PageScrollSnap;
}  // namespace engine
namespace Varnholt {
class ScreenBuilder;
}
class PackageComponent;

// One dot under the package carousel.
class PackageScrollNavigator : public engine::Component {
 public:
  engine::Handle<engine::Image> outerImg;
  engine::Handle<engine::Image> innerImg;
  engine::Handle<engine::Button> btn;
  int idx = -1;
  std::function<void(int page)> clickAction;

  void Init(int index, std::function<void(int page)> action);
  void OnClick();
  void SetFocus(bool isFocus);
  bool Focused() const { return focused_; }

 protected:
  void OnCreate() override;

 private:
  bool focused_ = false;
};

// The package section: a carousel with one page per package on sale, its dots, and a turn to
// the next page every three seconds while nobody drags it.
class ShopContentsPackage : public IShopContents {
 public:
  static constexpr float checkTime = 3.0f;
  static constexpr int kDots = 6;

  engine::Handle<engine::PageScrollSnap> scrollSnap;
  std::vector<std::pair<int, engine::Handle<PackageComponent>>> packageList;
  std::vector<engine::Handle<PackageScrollNavigator>> navigator;
  std::int16_t loadCheck = 0;
  std::int16_t maxIter = 0;
  bool isDragging = false;
  float deltaTime = 0.0f;

  void Init() override;
  void DrawPackageInfo();
  void Clear();
  void ClickPackage(int idx);
  void OnClickNavi(int pageIdx);
  void OnPageChanged(int pageIdx);
  void ChangePage(int pageIdx);

  static ShopContentsPackage& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent);

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void Update(float frameTime) override;

 private:
  engine::Routine SortWhenLoaded(std::uint64_t drawing);

  engine::SubscriptionGroup disposables;
  // Every drawing gets a new tag; a load that lands for an older drawing was cleared away.
  std::uint64_t drawing_ = 0;
  // A change of the offers seen this frame, drawn in the next.
  bool redrawNextFrame_ = false;
  std::int64_t changedOnFrame_ = -1;
};
