/*
 * Builds the event map page's object tree and fills the handles that PageEventMap works with.
 * RegisterTemplate hands Build to the screen registry; Build sets a masked scroll between a header
 * and a footer, lays the dotted roads on its content, then calls MapItem once for each place in
 * kPlaces. The page finds its parts by index, so the order of the push_back calls matters:
 * lineObject[n] runs from place n to place n + 1.
 */
#include <array>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/event/item_event_map.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/event/screen_parts.h"

namespace {

using Varnholt::RectSpec;
using namespace screen_parts;

constexpr float kHeaderHeight = 120.0f;
constexpr float kFooterHeight = 130.0f;
// Has to hold the topmost item. Items are centred on their place and 330 high, so the one at 1620
// reaches 1785, and the lowest starts at 260 - 165 = 95. A new place further up needs a taller
// content.
constexpr float kContentHeight = 1900.0f;
constexpr engine::Color kGround{0.93f, 0.88f, 0.97f, 1.0f};
constexpr engine::Color kHeader{0.55f, 0.42f, 0.78f, 1.0f};
constexpr engine::Color kPlate{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kTransparent{1.0f, 1.0f, 1.0f, 0.0f};
constexpr int kPointsPerLine = 6;
// The themes' places on the content, from the bottom; the last one waits for a theme to come.
constexpr std::array<engine::Vec2, 5> kPlaces{{
    {220.0f, 260.0f},
    {500.0f, 600.0f},
    {220.0f, 940.0f},
    {500.0f, 1280.0f},
    {220.0f, 1620.0f},
}};
// Splits kPlaces: indices 0 to 3 go into Maps, index 4 into PrepareSpot. It must not exceed the
// size of kPlaces, or themes would be left without a spot.
constexpr std::size_t kThemeSpots = 4;

RectSpec OnContent(engine::Vec2 place, engine::Vec2 size) {
  return RectSpec::At({0.0f, 0.0f}, size, place);
}

// Builds the parts for all states of a spot at once and hangs them on the item; nothing here
// chooses which of them show. Icon gets no sprite here, while grayIcon has a fixed one.
ItemEventMap& MapItem(Varnholt::ScreenBuilder& b, engine::SceneObject& content,
                      const std::string& name, engine::Vec2 place) {
  engine::SceneObject& node = b.Node(content, name, OnContent(place, {280.0f, 330.0f}));
  popup_parts::Picture(node, nullptr, kTransparent, true);
  auto& item = node.AddComponent<ItemEventMap>();
  item.RootBtn = &node.AddComponent<engine::Button>();
  // Used for both pictures, so Icon covers grayIcon exactly. The centre lies 115 below the node's
  // top, half of 230, which puts the upper edge flush with it.
  const RectSpec picture = RectSpec::At({0.5f, 1.0f}, {230.0f, 230.0f}, {0.0f, -115.0f});
  auto& gray = b.Node(node, "grayIcon", picture).AddComponent<engine::Image>();
  gray.SetSprite("Common", "Event_Icon_Prepare");
  gray.SetRaycastTarget(false);
  item.grayIcon = &gray;
  auto& icon = b.Node(node, "Icon", picture).AddComponent<engine::Image>();
  icon.SetRaycastTarget(false);
  item.Icon = &icon;
  engine::SceneObject& plate =
      b.Node(node, "DescRoot", RectSpec::At({0.5f, 1.0f}, {270.0f, 50.0f}, {0.0f, -250.0f}));
  popup_parts::Picture(plate, nullptr, kPlate);
  item.DescRoot = &plate;
  item.Name = &popup_parts::Label(b.Node(plate, "Name"), 24.0f, popup_parts::kInk);
  engine::SceneObject& done =
      b.Node(node, "CompObj", RectSpec::At({1.0f, 1.0f}, {90.0f, 90.0f}, {-40.0f, -40.0f}));
  popup_parts::Picture(done, "HUD_Icon_Done", engine::Color::White());
  item.CompObj = &done;
  engine::SceneObject& time =
      b.Node(node, "TimeRoot", RectSpec::At({0.5f, 1.0f}, {250.0f, 44.0f}, {0.0f, -22.0f}));
  popup_parts::Picture(time, "HUD_Time_Pill", engine::Color::White());
  item.TimeRoot = &time;
  item.RemainTime = &popup_parts::Label(b.Node(time, "RemainTime"), 20.0f, popup_parts::kInk);
  // With its centre 24 above the bottom edge and half its height being 32, the button hangs 8
  // below the item's node.
  item.EnterBtn = &CaptionButton(b, node, "EnterBtn",
                                 RectSpec::At({0.5f, 0.0f}, {200.0f, 64.0f}, {0.0f, 24.0f}), kGreen,
                                 "str_event_enter", 28.0f);
  engine::SceneObject& dot =
      b.Node(node, "OfflineReddot", RectSpec::At({0.0f, 1.0f}, {36.0f, 36.0f}, {30.0f, -50.0f}));
  popup_parts::Picture(dot, "HUD_Reddot", engine::Color::White());
  item.OfflineReddot = &dot;
  return item;
}

void Build(Varnholt::ScreenBuilder& b, PageEventMap& page) {
  engine::SceneObject& root = b.Root();
  popup_parts::Picture(b.Node(root, "Ground"), nullptr, kGround, true);

  RectSpec viewRect = RectSpec::Stretch();
  // The view is shortened by both bars, 250 in all, then moved up by (130 - 120) / 2 = 5. Its
  // edges so meet the footer's top and the header's bottom at whatever height the root has.
  viewRect.sizeDelta = {0.0f, -(kHeaderHeight + kFooterHeight)};
  viewRect.anchoredPosition = {0.0f, (kFooterHeight - kHeaderHeight) * 0.5f};
  engine::SceneObject& viewport = b.Node(root, "Viewport", viewRect);
  popup_parts::Picture(viewport, nullptr, kGround, true);
  viewport.AddComponent<engine::RectMask>();
  RectSpec contentRect;
  // Anchor and pivot both sit at the bottom, so the content grows upwards from the view's lower
  // edge and position zero shows the first theme.
  contentRect.anchorMin = {0.0f, 0.0f};
  contentRect.anchorMax = {1.0f, 0.0f};
  contentRect.pivot = {0.5f, 0.0f};
  contentRect.sizeDelta = {0.0f, kContentHeight};
  engine::SceneObject& content = b.Node(viewport, "Content", contentRect);
  auto& scroll = viewport.AddComponent<engine::ScrollRect>();
  scroll.SetViewport(viewport.GetComponent<engine::RectTransform>());
  scroll.SetContent(content.GetComponent<engine::RectTransform>());
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  page.Scroll = &scroll;

  // The road between the themes, under them.
  for (std::size_t n = 0; n + 1 < kPlaces.size(); ++n) {
    engine::SceneObject& line = b.Node(content, "Line" + std::to_string(n));
    for (int p = 1; p <= kPointsPerLine; ++p) {
      // Dividing by 7 for 6 points keeps both ends free. Road 0 runs from (220, 370) to (500,
      // 540): point 1 lands near (260, 394) and point 6 near (460, 516).
      const float t = static_cast<float>(p) / (kPointsPerLine + 1);
      const engine::Vec2 from{kPlaces[n].x, kPlaces[n].y + 110.0f};
      const engine::Vec2 to{kPlaces[n + 1].x, kPlaces[n + 1].y - 60.0f};
      const engine::Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
      popup_parts::Picture(b.Node(line, "Point" + std::to_string(p), OnContent(at, {20.0f, 20.0f})),
                           nullptr, engine::Color::White());
    }
    page.lineObject.push_back(&line);
  }
  for (std::size_t i = 0; i < kPlaces.size(); ++i) {
    const bool theme = i < kThemeSpots;
    // The number in the name is the place's index, not a count per kind: Map0 to Map3, then
    // Prepare4.
    ItemEventMap& item =
        MapItem(b, content, (theme ? "Map" : "Prepare") + std::to_string(i), kPlaces[i]);
    if (theme) {
      page.Maps.push_back(&item);
    } else {
      page.PrepareSpot.push_back(&item);
    }
  }

  engine::SceneObject& header =
      b.Node(root, "Header",
             RectSpec::At({0.5f, 1.0f}, {720.0f, kHeaderHeight}, {0.0f, -kHeaderHeight / 2.0f}));
  popup_parts::Picture(header, nullptr, kHeader, true);
  LocalizedLabel(b.Node(header, "Title", RectSpec::Centered({480.0f, 100.0f})),
                 "str_event_map_title", 42.0f, engine::Color::White());
  b.CloseButton(page, header, RectSpec::At({1.0f, 0.5f}, {84.0f, 84.0f}, {-56.0f, 0.0f}));

  engine::SceneObject& footer =
      b.Node(root, "Footer",
             RectSpec::At({0.5f, 0.0f}, {720.0f, kFooterHeight}, {0.0f, kFooterHeight / 2.0f}));
  popup_parts::Picture(footer, nullptr, popup_parts::kPanel, true);
  page.Desc = &Paragraph(b, footer, "Desc", RectSpec::Centered({640.0f, 110.0f}), 28.0f);

  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

}  // namespace

void PageEventMap::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PageEventMap>(assets, Varnholt::UIBaseType::Page, &Build);
}
