/*
 * Converts the collected UI graphics into render commands. The items are first gathered and
 * ordered by key, then each is emitted on its own, with its clip pushed before it and popped after
 * it at the same depth. Images give a sprite or a rectangle and texts a text command; the small
 * helpers translate alignment, fill and alpha on the way.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"

namespace engine {
namespace {

// The canvas groups' alpha multiplies the graphic's own.
Color WithGroupAlpha(Color color, float alpha) {
  return color.WithAlpha(color.a * alpha);
}

FillMethod ToFillMethod(Image::FillMethod method) {
  switch (method) {
    case Image::FillMethod::Vertical:
      return FillMethod::Vertical;
    case Image::FillMethod::Radial:
      return FillMethod::Radial;
    case Image::FillMethod::Horizontal:
      break;
  }
  return FillMethod::Horizontal;
}

HorizontalAlign ToHorizontal(UiAlignment alignment) {
  // The enum counts row by row, three columns to a row, so the remainder is the column:
  // MiddleRight is 5, and 5 % 3 = 2 is right.
  switch (static_cast<int>(alignment) % 3) {
    case 1:
      return HorizontalAlign::Center;
    case 2:
      return HorizontalAlign::Right;
    default:
      return HorizontalAlign::Left;
  }
}

VerticalAlign ToVertical(UiAlignment alignment) {
  // The quotient is the row from the top: MiddleRight is 5, and 5 / 3 = 1 is the middle.
  switch (static_cast<int>(alignment) / 3) {
    case 1:
      return VerticalAlign::Middle;
    case 2:
      return VerticalAlign::Bottom;
    default:
      return VerticalAlign::Top;
  }
}

// A filled image without a sprite: the visible part of its rectangle (radial fills draw
// whole, as a plain rectangle has no sensible wedge).
Rect VisiblePart(Rect rect, const Image& image) {
  const float fraction = std::clamp(image.VisibleFraction(), 0.0f, 1.0f);
  if (image.ImageType() != Image::Type::Filled)
    return rect;
  if (image.Fill() == Image::FillMethod::Horizontal) {
    rect.width *= fraction;
  } else if (image.Fill() == Image::FillMethod::Vertical) {
    // Here y points down, so the rectangle moves by the hidden part: at height 100 and fraction
    // 0.25, y grows by 75 and the height becomes 25.
    const float shown = rect.height * fraction;
    rect.y += rect.height - shown;  // fills grow from the bottom edge
    rect.height = shown;
  }
  return rect;
}

}  // namespace

void EmitDrawList(UiSystem& ui, DrawList& list) {
  // Items are copied, since the walk's own item ends with each callback.
  std::vector<UiDrawItem> items;
  ui.CollectDraws([&items](const UiDrawItem& item) { items.push_back(item); });
  std::stable_sort(items.begin(), items.end(),
                   [](const UiDrawItem& a, const UiDrawItem& b) { return a.key < b.key; });

  for (const UiDrawItem& item : items) {
    // The depth leaves out the sequence, so items of equal layer and order rely on being added in
    // sorted order.
    const DrawDepth depth{item.key.layer, item.key.order};
    const Rect rect = item.rect;
    if (item.clipped)
      list.PushClip(depth, item.clip);

    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      const Color color = WithGroupAlpha(image->Color(), item.alpha);
      if (image->HasSprite()) {
        SpriteCommand sprite;
        sprite.atlas = image->Atlas();
        sprite.sprite = image->Sprite();
        sprite.dest = rect;
        sprite.rotationDegrees = item.rotationDegrees;
        sprite.tint = color;
        sprite.flipX = item.flipX;
        sprite.flipY = item.flipY;
        sprite.fillMethod = ToFillMethod(image->Fill());
        sprite.fillAmount = image->VisibleFraction();
        sprite.textureOffset = image->TextureOffset();
        list.AddSprite(depth, std::move(sprite));
      } else {
        list.AddRect(depth, VisiblePart(rect, *image), color);
      }
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      TextCommand command;
      command.text = text->String();
      command.fontSize = text->FontSize();
      command.color = WithGroupAlpha(text->Color(), item.alpha);
      command.rect = rect;
      command.horizontal = ToHorizontal(text->Alignment());
      command.vertical = ToVertical(text->Alignment());
      command.wrapWidth = text->Wrap() ? rect.width : 0.0f;
      list.AddText(depth, std::move(command));
    }

    if (item.clipped)
      list.PopClip(depth);
  }
}

}  // namespace engine
