/*
 * Builds one reward cell with two faces on the same card, an icon over a count and a costume face
 * with frame, level and info button, and stores their parts in an ItemArticle. The costume face
 * starts hidden, so a new cell shows the plain one first.
 */
#include "ui/screens/shop/reward_cell_template.h"

#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/shop/shop_look.h"

using Varnholt::RectSpec;
using namespace shop_look;

ItemArticle& BuildRewardCell(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                             const std::string& name, const RectSpec& rect, float iconSize,
                             float font) {
  engine::SceneObject& node = b.Node(parent, name, rect);
  Panel(node, kCard);
  auto& cell = node.AddComponent<ItemArticle>();
  engine::SceneObject& root = b.Node(node, "Root");
  cell.Root = root.GetHandle();
  // The offset is half the icon plus 6: an icon of 96 has its centre 54 below the card's top edge,
  // which keeps the margin at 6 for other sizes too.
  cell.icon = &Sprite(
      b.Node(root, "Icon",
             RectSpec::At({0.5f, 1.0f}, {iconSize, iconSize}, {0.0f, -iconSize / 2.0f - 6.0f})),
      std::nullopt);
  // For a font of 30 the box is 40 high with its centre 23 above the bottom edge, leaving 3
  // beneath it.
  cell.countText = &Label(b.Node(root, "Count",
                                 RectSpec::At({0.5f, 0.0f}, {rect.sizeDelta.x, font + 10.0f},
                                              {0.0f, font / 2.0f + 8.0f})),
                          font, kInk);
  engine::SceneObject& costume = b.Node(node, "CostumeRoot");
  cell.CostumeRoot = costume.GetHandle();
  cell.CostumeFrame = &Panel(b.Node(costume, "Frame", RectSpec::Stretch()), engine::Color{});
  cell.CostumeIcon = &Sprite(
      b.Node(costume, "Icon",
             RectSpec::At({0.5f, 1.0f}, {iconSize, iconSize}, {0.0f, -iconSize / 2.0f - 6.0f})),
      std::nullopt);
  cell.CostumeLevel = &Label(b.Node(costume, "Level",
                                    RectSpec::At({0.5f, 0.0f}, {rect.sizeDelta.x, font + 10.0f},
                                                 {0.0f, font / 2.0f + 8.0f})),
                             font, kLight);
  engine::SceneObject& info =
      b.Node(costume, "InfoBtn", RectSpec::At({1.0f, 1.0f}, {40.0f, 40.0f}, {-22.0f, -22.0f}));
  Panel(info, kPrice, true);
  Label(b.Node(info, "Mark"), 28.0f, kLight).SetText("i");
  cell.InfoBtn = &info.AddComponent<engine::Button>();
  costume.SetActive(false);
  return cell;
}
