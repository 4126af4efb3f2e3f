#include "engine/scene/skeletal_animation_component.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/render/placeholder_style.h"

namespace engine {
namespace {

// The animation name fills the lower part of the placeholder, below the sprite's own label.
constexpr float kNameBandShare = 0.3f;
constexpr float kMaxNamePixels = 24.0f;

}  // namespace

// The data is copied into the player, not moved, because the sprite name is read from it next.
// Null data leaves the name empty, and WorldBounds then reports nothing to draw.
SkeletalAnimationComponent::SkeletalAnimationComponent(std::shared_ptr<const SkeletonData> data,
                                                       Vec2 size)
    : player_(data), sprite_(data ? data->name : std::string()) {
  quad_.size = size;
}

void SkeletalAnimationComponent::Update(float deltaTime) {
  player_.Update(deltaTime);
}

std::optional<Rect> SkeletalAnimationComponent::WorldBounds() const {
  if (sprite_.empty() || GetColor().ToBytes().a == 0) {
    return std::nullopt;
  }
  return PlaceQuad(Owner(), quad_).Bounds();
}

void SkeletalAnimationComponent::Emit(DrawList& list, const ScreenMapping& mapping,
                                      DrawDepth depth) const {
  SpriteCommand command = PlaceQuad(Owner(), quad_).ToCommand(mapping);
  command.sprite = sprite_;
  command.tint = TintFor(sprite_);
  // Copied out now, as the command is moved into the list before the label is laid out.
  const Rect dest = command.dest;
  const Color body = PlaceholderColor(sprite_).Modulate(command.tint);
  list.AddSprite(depth, std::move(command));

  const std::string_view animation = player_.CurrentAnimation();
  const float band = dest.height * kNameBandShare;
  // A sprite 50 pixels high gives a 15-pixel band and 12-pixel text; from 100 up the text stays at
  // 24, and below about 29.2 it is left out.
  const float pixels = std::min(band * 0.8f, kMaxNamePixels);
  if (animation.empty() || pixels < kMinLabelPixels) {
    return;
  }
  TextCommand text;
  text.text = std::string(animation);
  text.fontSize = pixels;
  text.color = LabelColorOn(body);
  text.color.a = body.a;
  text.rect = {dest.x, dest.YMax() - band, dest.width, band};
  text.horizontal = HorizontalAlign::Center;
  text.vertical = VerticalAlign::Middle;
  list.AddText(depth, std::move(text));
}

}  // namespace engine
