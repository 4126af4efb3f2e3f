#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/skeletal_player.h"
#include "engine/scene/world_drawable.h"

namespace engine {

// A skeleton played on its object (in game time). Until skeletons are drawn it shows as a
// placeholder sprite named after the skeleton, with the current animation's name written on
// it, so a screenshot tells which animation plays.
class SkeletalAnimationComponent : public WorldDrawable {
 public:
  explicit SkeletalAnimationComponent(std::shared_ptr<const SkeletonData> data,
                                      Vec2 size = {1.0f, 1.0f});

  SkeletalPlayer& Player() { return player_; }
  const SkeletalPlayer& Player() const { return player_; }
  bool SetAnimation(std::string_view name, bool loop) { return player_.SetAnimation(name, loop); }
  std::string_view CurrentAnimation() const { return player_.CurrentAnimation(); }

  // The placeholder's sprite; the skeleton's name unless set.
  const std::string& PlaceholderSprite() const { return sprite_; }
  void SetPlaceholderSprite(std::string sprite) { sprite_ = std::move(sprite); }
  SpriteQuad& Quad() { return quad_; }
  const SpriteQuad& Quad() const { return quad_; }

  std::optional<Rect> WorldBounds() const override;
  void Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const override;

 protected:
  void Update(float deltaTime) override;

 private:
  SkeletalPlayer player_;
  std::string sprite_;
  SpriteQuad quad_;
};

}  // namespace engine
