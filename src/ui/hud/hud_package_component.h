#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/subscription.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace Varnholt {
struct ShopPackageData;
}

// The HUD's package badge: the package on sale marked for the HUD (event packages first in
// event play), with its name, picture and time limit; a tap opens its page. It hides itself
// while there is none or the package feature is locked.
class HudPackageComponent : public engine::Component {
 public:
  engine::Handle<engine::Text> PackageName;
  engine::Handle<engine::Image> PackageIcon;
  engine::Handle<engine::Text> LimitTime;
  // The label LimitTime is written on; shown for packages with a time limit.
  engine::Handle<engine::SceneObject> LimitTimeObj;
  engine::Handle<engine::Button> PackageBtn;

  const Varnholt::ShopPackageData* Info = nullptr;
  int PackageIdx = -1;
  float deltaTime = 0.0f;

  void DrawPackageInfo();
  void UpdateLimitTime();
  void OnClickPackage();

  // Subscriptions held now (tests: nothing piles up across shows and redraws).
  std::size_t HeldSubscriptions() const {
    return disposables.Size() + contentsOpenDisposables.Size() + eventTimeDispsables.Size();
  }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float frameTime) override;

 private:
  void Follow();

  engine::SubscriptionGroup disposables;
  engine::SubscriptionGroup contentsOpenDisposables;
  engine::SubscriptionGroup eventTimeDispsables;
  // A change of the offers seen this frame, drawn in the next.
  bool redrawNextFrame_ = false;
  std::int64_t changedOnFrame_ = -1;
};
