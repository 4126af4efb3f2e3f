#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sprite_atlas.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {
class AnimatorComponent;
class Image;
class SpriteRenderer;
}  // namespace engine

// A flip-book on a sprite renderer (or, in UI mode, a UI image): named clips of sprites with a
// time per frame, started when the object is enabled, looping or chaining into the next clip.
// As an idle player it now and then swaps in the clip "Idle_2".
class SpriteAnimation : public engine::Component {
 public:
  static constexpr const char* kIdle2 = "Idle_2";
  // Percent of loop ends at which the idle player switches to "Idle_2".
  static constexpr int kRandomIdlePercent = 15;
  // UI images size themselves in units of this many to a world unit.
  static constexpr float kUIUnitsPerWorldUnit = 100.0f;

  // A frame's picture: the sprite and, for UI mode, its size and pivot in pixels.
  struct Sprite {
    SpriteRef ref;
    engine::Vec2 pixelSize{100.0f, 100.0f};
    engine::Vec2 pivot{50.0f, 50.0f};
    float pixelsPerUnit = 100.0f;

    friend bool operator==(const Sprite&, const Sprite&) = default;
  };

  struct AniSpriteInfo {
    float frameTime = 0.1f;
    Sprite sprite;
    float sectionTime = 0.0f;  // running total of frame times up to and including this one
  };

  struct AnimationInfo {
    std::string aniName = "idle";
    std::string nextAniName;
    bool loop = true;
    std::vector<AniSpriteInfo> list;
    float TotalPlayTime = 0.0f;
  };

  void Init();
  void Play(std::string_view aniName);
  void PlayFrame(float timeDelta, const std::function<void()>& OnLoopComplete);
  void SetUIMode(bool value, engine::Image* img);
  void SetForceAniName(std::string aniName);
  void SetFever(bool value);
  void StopFirstSprite(std::string_view aniName);
  void SetSprite(std::string_view aniName, const std::vector<Sprite>& sprites);
  // The named clip's length; 0 (and a log line) when there is no such clip.
  float GetAniPlayTime(std::string_view aniName) const;
  std::string CurAniName() const;
  std::string GetFirstAniName() const;
  engine::SpriteRenderer* GetSpriteRenderer() const { return srenderer.Get(); }
  void ShowAni();
  // Calls back after half a second of real time.
  void WaitOneFrame(std::function<void()> callback);

  engine::Handle<engine::SpriteRenderer> srenderer;
  engine::Handle<engine::Image> uiImg;
  bool UIMode = false;
  bool IsRandomPlayer = true;
  std::vector<AnimationInfo> infos;
  std::string OnAwakePlayAniName;
  engine::Handle<engine::SceneObject> UINotiPosition;
  float limitTime = 0.0f;

  // The clip and frame shown, as indices into infos and its list (-1: none); indices rather
  // than pointers, so a clip list that grows never leaves them dangling.
  int curInfo = -1;
  int curSpriteInfo = -1;
  int curSpriteInfoClip = -1;
  int playListSpriteIdx = 0;
  float deltaTime = 0.0f;
  bool isPlay = false;
  engine::Handle<engine::AnimatorComponent> managerAni;
  std::function<void(const Sprite&)> OnChangeSprite;

  const AnimationInfo* CurInfo() const;
  const AniSpriteInfo* CurSpriteInfo() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update(float frameDeltaTime) override;

 private:
  int FindClip(std::string_view aniName) const;
  // Draws the frame on the target of the current mode.
  void Show(const Sprite& sprite, bool resize);
};
