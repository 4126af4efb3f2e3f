/*
 * Assembles common interface pieces as scene nodes under a parent the caller gives. Each helper
 * makes its node through the ScreenBuilder, adds the components and returns references, which the
 * caller stores in its popup or row fields. The nodes belong to the scene, so those references
 * hold only while the nodes live. Texts and icons whose content is not known at build time are
 * left for the screen to fill.
 */
#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/item_article.h"

// The building blocks and colours the event, helper and account screens share.
namespace screen_parts {

// Channels run from 0 to 1, with alpha last.
inline constexpr engine::Color kGreen{0.45f, 0.74f, 0.36f, 1.0f};
inline constexpr engine::Color kBlue{0.36f, 0.56f, 0.80f, 1.0f};
inline constexpr engine::Color kOrange{0.95f, 0.62f, 0.22f, 1.0f};
inline constexpr engine::Color kGrey{0.55f, 0.52f, 0.50f, 1.0f};
inline constexpr engine::Color kRed{0.86f, 0.36f, 0.32f, 1.0f};
inline constexpr engine::Color kCard{0.96f, 0.86f, 0.70f, 1.0f};
// Black at 45 percent alpha, so what lies behind is darkened but stays visible.
inline constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.45f};

// A coloured button with a localised caption (no key: an empty caption the screen fills).
inline engine::Button& CaptionButton(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                     const std::string& name, const Varnholt::RectSpec& rect,
                                     engine::Color colour, const char* key, float size = 30.0f) {
  engine::SceneObject& node = b.Node(parent, name, rect);
  popup_parts::Picture(node, nullptr, colour, true);
  auto& button = node.AddComponent<engine::Button>();
  // Both branches name the child "Label" and give it the same size, colour and wrapping, so a
  // caption filled later looks like a localised one.
  if (key != nullptr) {
    LocalizedLabel(b.Node(node, "Label"), key, size, engine::Color::White()).SetWrap(true);
  } else {
    popup_parts::Label(b.Node(node, "Label"), size, engine::Color::White()).SetWrap(true);
  }
  return button;
}

// A wrapping text on a new node.
inline engine::Text& Paragraph(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                               const std::string& name, const Varnholt::RectSpec& rect, float size,
                               engine::Color colour = popup_parts::kInk) {
  engine::Text& text = popup_parts::Label(b.Node(parent, name, rect), size, colour);
  text.SetWrap(true);
  return text;
}

// A reward cell: its frame, the reward's icon and its amount under it.
inline ItemArticle& ArticleCell(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                const std::string& name, const Varnholt::RectSpec& rect,
                                engine::Color frame = engine::Color::White()) {
  using Varnholt::RectSpec;
  engine::SceneObject& node = b.Node(parent, name, rect);
  popup_parts::Picture(node, "HUD_Frame_Reward", frame);
  auto& cell = node.AddComponent<ItemArticle>();
  // The inner layout is worked out from sizeDelta, so rect must describe a fixed size; for a
  // stretched rect sizeDelta is only a difference from the parent. A 96 by 96 cell gets an icon of
  // 59.52 placed 34.56 below the top edge, and a count box 28.8 high with text of size 19.2.
  const engine::Vec2 size = rect.sizeDelta;
  auto& icon =
      b.Node(node, "Icon",
             RectSpec::At({0.5f, 1.0f}, {size.x * 0.62f, size.y * 0.62f}, {0.0f, -size.y * 0.36f}))
          .AddComponent<engine::Image>();
  // The icon takes no touches, so it does not block whatever the cell lies on.
  icon.SetRaycastTarget(false);
  cell.icon = &icon;
  cell.countText = &popup_parts::Label(
      b.Node(node, "Count",
             RectSpec::At({0.5f, 0.0f}, {size.x, size.y * 0.3f}, {0.0f, size.y * 0.16f})),
      size.y * 0.2f, popup_parts::kInk);
  return cell;
}

// Rows are added under content, while scroll is what a popup keeps to control the list. The struct
// owns neither.
struct ScrollList {
  engine::ScrollRect& scroll;
  engine::SceneObject& content;
};

// A vertical list clipped to its rectangle: rows stack from the top with spacing.
inline ScrollList VerticalList(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                               const std::string& name, const Varnholt::RectSpec& rect,
                               float spacing, engine::UiPadding padding = {}) {
  // The viewport stays still and carries the mask and the scrolling; only its child "Content"
  // moves.
  engine::SceneObject& viewport = b.Node(parent, name, rect);
  // Alpha 0 keeps this picture invisible, so the panel behind the list shows through.
  popup_parts::Picture(viewport, nullptr, engine::Color{1.0f, 1.0f, 1.0f, 0.0f}, true);
  viewport.AddComponent<engine::RectMask>();
  Varnholt::RectSpec contentRect;
  // Anchored across the top edge with its pivot there, the content keeps the viewport's width and
  // grows downwards, so the first row stays at the top when rows are added.
  contentRect.anchorMin = {0.0f, 1.0f};
  contentRect.anchorMax = {1.0f, 1.0f};
  contentRect.pivot = {0.5f, 1.0f};
  engine::SceneObject& content = b.Node(viewport, "Content", contentRect);
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(spacing);
  column.SetPadding(padding);
  column.SetChildAlignment(engine::UiAlignment::UpperCenter);
  // The content's height follows its rows, which gives the scroll its range.
  column.SetFitToContent(true);
  auto& scroll = viewport.AddComponent<engine::ScrollRect>();
  scroll.SetViewport(viewport.GetComponent<engine::RectTransform>());
  scroll.SetContent(content.GetComponent<engine::RectTransform>());
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  // Clamped stops the list at its ends instead of letting it overshoot.
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  return {scroll, content};
}

}  // namespace screen_parts
