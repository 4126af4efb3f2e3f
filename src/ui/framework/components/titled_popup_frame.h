#pragma once

#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/widgets/button.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_base.h"

// The frame the titled popups share: the dimmer over the game, the panel in the middle and its
// header with the title and the close button.
namespace titled_popup {

inline constexpr engine::Color kHeader{0.93f, 0.62f, 0.35f, 1.0f};
inline constexpr float kHeaderHeight = 104.0f;
// The title keeps clear of the close button at the header's right end; a long one breaks.
inline constexpr float kTitleWidth = 420.0f;

struct FrameSpec {
  engine::Vec2 panelSize;
  const char* titleKey = "";
  float titleSize = 40.0f;
  engine::Color header = kHeader;
  float headerHeight = kHeaderHeight;
  // 0: the title spans the whole header on one line.
  float titleWidth = kTitleWidth;
  // The close button's centre, left of the header's right end.
  float closeInset = 48.0f;
};

struct Frame {
  engine::SceneObject& panel;
  engine::Button& close;
};

// Builds the frame on the screen's root; the popup fills the panel.
inline Frame BuildFrame(Varnholt::ScreenBuilder& b, Varnholt::UIBase& popup,
                        const FrameSpec& spec) {
  using Varnholt::RectSpec;
  engine::SceneObject& root = b.Root();
  popup_parts::Picture(b.Node(root, "Dimmer"), nullptr, popup_parts::kDimmer, true);
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered(spec.panelSize));
  popup_parts::Picture(panel, nullptr, popup_parts::kPanel, true);
  engine::SceneObject& header =
      b.Node(panel, "Header",
             RectSpec::At({0.5f, 1.0f}, {spec.panelSize.x, spec.headerHeight},
                          {0.0f, -spec.headerHeight / 2.0f}));
  popup_parts::Picture(header, nullptr, spec.header);
  if (spec.titleWidth > 0.0f) {
    LocalizedLabel(b.Node(header, "Title", RectSpec::Centered({spec.titleWidth, 100.0f})),
                   spec.titleKey, spec.titleSize, engine::Color::White())
        .SetWrap(true);
  } else {
    LocalizedLabel(b.Node(header, "Title"), spec.titleKey, spec.titleSize, engine::Color::White());
  }
  engine::Button& close = b.CloseButton(
      popup, header, RectSpec::At({1.0f, 0.5f}, {80.0f, 80.0f}, {-spec.closeInset, 0.0f}));
  return {panel, close};
}

}  // namespace titled_popup
