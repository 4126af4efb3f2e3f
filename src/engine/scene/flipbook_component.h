#pragma once

#include <string>
#include <vector>

#include "engine/anim/sprite_flipbook.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class SpriteRenderer;

// Shows a list of sprites one after another (in game time) on a sprite renderer: the one on
// its object unless another is set. Starts from the first frame whenever its object is
// enabled, when playOnEnable is on.
class FlipbookComponent : public Component {
 public:
  FlipbookComponent(std::vector<std::string> frames, float fps, bool loop = true);

  const std::vector<std::string>& Frames() const { return frames_; }
  void SetFrames(std::vector<std::string> frames);
  void SetTarget(SpriteRenderer* target);
  SpriteRenderer* Target() const;
  bool PlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool value) { playOnEnable_ = value; }

  // Shows the first frame at once and plays from there.
  void Play();
  void Stop() { player_.Stop(); }
  bool IsPlaying() const { return player_.IsPlaying(); }
  bool IsFinished() const { return player_.IsFinished(); }
  int Frame() const { return player_.Frame(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update(float deltaTime) override;

 private:
  void Show(int frame);

  std::vector<std::string> frames_;
  FlipbookPlayer player_;
  Handle<SpriteRenderer> target_;
  bool targetSet_ = false;
  bool playOnEnable_ = true;
};

}  // namespace engine
