#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"

// The look the message popups share: their palette and the two building blocks of their
// layouts.
namespace popup_parts {

inline constexpr const char* kAtlas = "Common";
inline constexpr engine::Color kDimmer{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color kPanel{0.99f, 0.95f, 0.87f, 1.0f};
inline constexpr engine::Color kInk{0.33f, 0.22f, 0.16f, 1.0f};

// An image of a sprite of the popup atlas (none: a plain coloured rectangle).
inline engine::Image& Picture(engine::SceneObject& node, const char* sprite, engine::Color colour,
                              bool takesTaps = false) {
  auto& image = node.AddComponent<engine::Image>();
  if (sprite != nullptr) {
    image.SetSprite(kAtlas, sprite);
  }
  image.SetColor(colour);
  image.SetRaycastTarget(takesTaps);
  return image;
}

// A centred text that lets taps through.
inline engine::Text& Label(engine::SceneObject& node, float size, engine::Color colour) {
  auto& text = node.AddComponent<engine::Text>();
  text.SetAlignment(engine::UiAlignment::MiddleCenter);
  text.SetFontSize(size);
  text.SetColor(colour);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace popup_parts
