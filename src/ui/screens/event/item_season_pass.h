#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class CanvasGroup;
class SceneObject;
class Text;
}  // namespace engine
class ItemArticle;

// One mission of the pass: its text, its normal and premium rewards, their check marks, the lock
// over the premium reward without the pass and the darkening over missions not reached yet.
class ItemSeasonPass : public engine::Component {
 public:
  static constexpr int kNoOrder = 9999;
  // The darkening of the next mission fades after this long, over kDimFadeSeconds.
  static constexpr float kDimFadeDelaySeconds = 2.0f;
  static constexpr float kDimFadeSeconds = 0.5f;

  engine::Handle<ItemArticle> NormalReward;
  engine::Handle<ItemArticle> PremiumReward;
  engine::Handle<engine::SceneObject> NormalCheck;
  engine::Handle<engine::SceneObject> PremiumCheck;
  engine::Handle<engine::SceneObject> PremiumLock;
  engine::Handle<engine::SceneObject> Dim;
  engine::Handle<engine::Text> MissionText;
  engine::Handle<engine::SceneObject> CostumeInfoBtnObj;
  int Order = kNoOrder;

  void Set(int mission_order);
  void UpdatePremiumPass();
  void SetDim(bool value);
  void UpdateDim(bool ani);
  void SetNormalCheck(bool value);
  void SetPremiumCheck(bool value);
  void UpdateNormalCheck(bool ani);
  void UpdatePremiumCheck(bool ani);
  void PlayUnlockAni();

  bool Dimmed() const;

 protected:
  void Update(float deltaTime) override;

 private:
  engine::CanvasGroup* DimGroup() const;

  float fadeDelay_ = 0.0f;
  float fadeLeft_ = 0.0f;
};
