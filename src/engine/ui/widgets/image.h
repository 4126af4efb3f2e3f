#pragma once

#include <cstdint>
#include <string>

#include "engine/math/vector.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite from an atlas, tinted by the graphic's colour. A filled image shows only a part of
// itself, for gauges and timers.
class Image : public Graphic {
 public:
  enum class Type : std::uint8_t { Simple, Filled };
  // Horizontal grows from the left edge, Vertical from the bottom edge, Radial clockwise from
  // twelve o'clock.
  enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial };

  const std::string& Atlas() const { return atlas_; }
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string atlas, std::string sprite);
  bool HasSprite() const { return !sprite_.empty(); }

  Type ImageType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod Fill() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  // What is drawn: the fill amount for a filled image, else all of it.
  float VisibleFraction() const { return type_ == Type::Filled ? fillAmount_ : 1.0f; }
  // Where the sprite's picture starts, in whole pictures (x right, y up): the picture moves by
  // minus this inside the image and wraps around, as a repeated texture scrolls.
  Vec2 TextureOffset() const { return textureOffset_; }
  void SetTextureOffset(Vec2 offset) { textureOffset_ = offset; }

 private:
  std::string atlas_;
  std::string sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  Vec2 textureOffset_;
};

}  // namespace engine
