/*
 * Makes the common background of a shop section, with a title band when a title key is given, and
 * returns the node for the section to fill.
 */
#include "ui/screens/shop/shop_section_frame.h"

#include "ui/framework/screen_builder.h"
#include "ui/screens/shop/shop_look.h"

engine::SceneObject& SectionFrame(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                  const std::string& name, const std::string& titleKey,
                                  float height) {
  using Varnholt::RectSpec;
  // Hangs from the middle of the parent's top edge, moved down by half its height: a height of 200
  // gives an offset of -100.
  engine::SceneObject& node = b.Node(
      parent, name, RectSpec::At({0.5f, 1.0f}, {kSectionWidth, height}, {0.0f, -height / 2.0f}));
  shop_look::Panel(node, shop_look::kCardEdge);
  if (!titleKey.empty()) {
    engine::SceneObject& band =
        b.Node(node, "Title",
               RectSpec::At({0.5f, 1.0f}, {kSectionWidth, kSectionTitleHeight},
                            {0.0f, -kSectionTitleHeight / 2.0f}));
    shop_look::Panel(band, shop_look::kHeader);
    shop_look::KeyLabel(b.Node(band, "Text"), titleKey, 32.0f, shop_look::kLight);
  }
  return node;
}
