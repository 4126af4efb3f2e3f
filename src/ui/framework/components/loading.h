#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// What the covers need of the player data, wired by the game root: the current play mode's
// stage index. Left empty, there is no stage and the picture operations do nothing.
struct LoadingHooks {
  std::function<int()> currentStageIndex;
};

// The cover over the whole game while something slow happens: full-screen art or only a
// spinner; it goes at once, or after a hold and a fade measured from the hide request.
class Loading : public engine::Component {
 public:
  // The four covers the root holds, each with its own layout.
  enum class CoverKind { General, Renovate, Chapter, Seasonal };

  static void SetHooks(LoadingHooks hooks) { hooks_ = std::move(hooks); }
  static const LoadingHooks& Hooks() { return hooks_; }

  engine::Handle<engine::CanvasGroup> group;
  engine::Handle<engine::SceneObject> FullScreen;
  engine::Handle<engine::SceneObject> Spinner;
  float hideTime = 3.0f;
  float hideHoldTime = 4.0f;
  engine::Handle<engine::Image> BeforeShopImg;
  engine::Handle<engine::Image> AfterShopImg;
  engine::Handle<engine::Text> BeforeShopName;
  engine::Handle<engine::Text> AfterShopName;
  float deletaTime = 0.0f;
  bool hideAni = false;
  engine::Handle<engine::SceneObject> instSprite;
  std::function<void()> HideCallback;

  void Show(bool worldTranslate);
  void SetStageImage();
  void SetRegionImage();
  void Hide(bool Immediately, std::function<void()> action);

  // Builds a cover's layout (720 × 1280 portrait, stretched to its parent) under root, which
  // should carry its own canvas; the cover starts hidden.
  static Loading& BuildCover(engine::SceneObject& root, CoverKind kind);

 protected:
  void Update(float deltaTime) override;

 private:
  void SetPictures(const char* beforeSprite, const char* afterSprite, const char* beforeName,
                   const char* afterName);

  static inline LoadingHooks hooks_;
};
