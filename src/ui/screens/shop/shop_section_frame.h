#pragma once

#include <string>

#include "engine/core/scene_object.h"

namespace Varnholt {
class ScreenBuilder;
}

// The height of a section's title band.
inline constexpr float kSectionTitleHeight = 64.0f;
// The width of a section in the shop's scroll.
inline constexpr float kSectionWidth = 680.0f;

// A section's node in the scroll content: its card and its title band (empty titleKey: none).
// The page stacks the sections by their heights.
engine::SceneObject& SectionFrame(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                  const std::string& name, const std::string& titleKey,
                                  float height);
