#pragma once

#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_base.h"

// The frame the orange-headed popups share: the dimmer over the game, the panel in the middle
// and its header with the title and the close button.
namespace titled_popup {

inline constexpr engine::Color kHeader{0.93f, 0.62f, 0.35f, 1.0f};
inline constexpr float kHeaderHeight = 104.0f;
// The title keeps clear of the close button at the header's right end; a long one breaks.
inline constexpr float kTitleWidth = 420.0f;

// Builds the frame on the screen's root and returns the panel, which the popup fills.
inline engine::SceneObject& BuildFrame(Varnholt::ScreenBuilder& b, Varnholt::UIBase& popup,
                                       engine::Vec2 panelSize, const char* titleKey,
                                       float titleSize) {
  using Varnholt::RectSpec;
  engine::SceneObject& root = b.Root();
  popup_parts::Picture(b.Node(root, "Dimmer"), nullptr, popup_parts::kDimmer, true);
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered(panelSize));
  popup_parts::Picture(panel, nullptr, popup_parts::kPanel, true);
  engine::SceneObject& header =
      b.Node(panel, "Header",
             RectSpec::At({0.5f, 1.0f}, {panelSize.x, kHeaderHeight}, {0.0f, -kHeaderHeight / 2}));
  popup_parts::Picture(header, nullptr, kHeader);
  LocalizedLabel(b.Node(header, "Title", RectSpec::Centered({kTitleWidth, 100.0f})), titleKey,
                 titleSize, engine::Color::White())
      .SetWrap(true);
  b.CloseButton(popup, header, RectSpec::At({1.0f, 0.5f}, {80.0f, 80.0f}, {-48.0f, 0.0f}));
  return panel;
}

}  // namespace titled_popup
