/*
 * Builds the node trees of the floor's widgets in code and registers one builder per widget type.
 * A builder shrinks the root to a point, hangs the visible parts under it and stores pointers or
 * handles to the parts in the widget, which fills them later. Small helpers make the recurring
 * pieces: flat rectangles, sprites, labels, panel bodies and bars. Widgets with a "Body" get a
 * canvas group on it and an animator from WidgetSupport, while the two bars have neither. Apart
 * from the machine panel, the templates end with their root switched off.
 */
#include "restaurant/view/widgets/widget_templates.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/upgrade_ui_template_parts.h"
#include "restaurant/view/widgets/widget_support.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/screen_builder.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using Varnholt::RectSpec;
using Varnholt::ScreenBuilder;

// The palette of the floor's panels: dark outline, cream body, a wooden title strip.
constexpr Color kOutline = Color::FromBytes(59, 46, 58);
constexpr Color kCream = Color::FromBytes(255, 244, 220);
constexpr Color kWood = Color::FromBytes(183, 123, 75);
constexpr Color kWoodDark = Color::FromBytes(138, 86, 49);
// Dark text for the cream and gold grounds; kLightInk is its counterpart on wood and green.
constexpr Color kInk = Color::FromBytes(74, 52, 40);
constexpr Color kLightInk = Color::FromBytes(255, 250, 238);
// Also the colour of the production time, which makes it paler than the dish's value above it.
constexpr Color kTrack = Color::FromBytes(110, 84, 70);
constexpr Color kGold = Color::FromBytes(245, 184, 46);
constexpr Color kGreen = Color::FromBytes(108, 191, 91);

// Per side, so a face inside an outline loses twice this in width and in height.
constexpr float kOutlineWidth = 4.0f;
// For panels and bubbles, which fade in place; the rising pop-ups take kValueSeconds.
constexpr float kHideSeconds = 0.15f;
// A value pop-up rises this far (pixels) while it fades.
constexpr float kValueRise = 70.0f;
// The rise keeps a pop-up opaque for the first 0.6 s of this, and the rest is the fade.
constexpr float kValueSeconds = 1.0f;
// Wide enough for the longest figure ("+999.99ab").
constexpr float kValuePillWidth = 120.0f;

// A flat block of colour without a sprite. It is no raycast target, so a decoration does not catch
// a tap meant for the button or panel it lies on.
SceneObject& Rect(const ScreenBuilder& b, SceneObject& parent, const std::string& name,
                  const RectSpec& rect, Color color) {
  SceneObject& node = b.Node(parent, name, rect);
  auto& image = node.AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return node;
}

// Returns the image and not the node, because widgets keep the image to swap its sprite; the node
// is still there through Owner().
engine::Image& Sprite(const ScreenBuilder& b, SceneObject& parent, const std::string& name,
                      const RectSpec& rect, std::string_view atlas, const std::string& sprite) {
  auto& image = b.Node(parent, name, rect).AddComponent<engine::Image>();
  image.SetSprite(std::string(atlas), sprite);
  image.SetRaycastTarget(false);
  return image;
}

// The text stays empty here unless the caller chains SetText, as the fixed "x2", "+1" and "^" do.
engine::Text& Label(const ScreenBuilder& b, SceneObject& parent, const std::string& name,
                    const RectSpec& rect, float size, Color color,
                    engine::UiAlignment alignment = engine::UiAlignment::MiddleCenter) {
  auto& text = b.Node(parent, name, rect).AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(color);
  text.SetAlignment(alignment);
  text.SetRaycastTarget(false);
  return text;
}

// A panel body: the outline, the cream face inside it. Taps on it stop there, so a tap on a
// panel never reaches the floor behind it.
SceneObject& PanelBody(const ScreenBuilder& b, SceneObject& root, Vec2 size, Vec2 position,
                       Vec2 pivot) {
  SceneObject& body = b.Node(root, "Body", RectSpec::At({0.5f, 0.5f}, size, position, pivot));
  // Lets the alpha of "Show" and "Hide" fade the panel with all its children as one.
  body.AddComponent<engine::CanvasGroup>();
  auto& outline = body.AddComponent<engine::Image>();
  outline.SetColor(kOutline);
  RectSpec face = RectSpec::Stretch();
  // A negative size on a stretched rect insets it: a 340 by 176 body gets a 332 by 168 face, which
  // leaves 4 px of outline on each side.
  face.sizeDelta = {-2.0f * kOutlineWidth, -2.0f * kOutlineWidth};
  Rect(b, body, "Face", face, kCream);
  return body;
}

// The pointer from a panel's top edge up to the thing it belongs to.
SceneObject& Pointer(const ScreenBuilder& b, SceneObject& body) {
  SceneObject& arrow =
      Rect(b, body, "Arrow", RectSpec::At({0.5f, 1.0f}, {16.0f, 22.0f}, {0.0f, 9.0f}), kOutline);
  // Half the arrow's width, so 4 px of outline colour show on the left and the right, as on the
  // panel itself.
  Rect(b, arrow, "ArrowFace", RectSpec::Centered({8.0f, 22.0f}, {0.0f, -2.0f}), kWood);
  return arrow;
}

// --- the machine panel ---

void BuildUpgradeUI(ScreenBuilder& b, InGameUpgradeUI& ui) {
  SceneObject& root = b.Root();
  // With no size of its own the root is just the point the widget is placed at, and the body's
  // offset and pivot count from there.
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  ui.TrackingPos = false;
  // Under the machine, so the panel never covers the line it belongs to.
  SceneObject& body = PanelBody(b, root, {340.0f, 176.0f}, {0.0f, -34.0f}, {0.13f, 1.0f});
  ui.UIRectTrans =
      engine::Handle<engine::RectTransform>(body.GetComponent<engine::RectTransform>());
  SceneObject& arrow = Pointer(b, body);
  // The arrow starts at the middle of the top edge, 170 px from the left, while the root's point
  // lies at 0.13 * 340 = 44.2 px. The panel holds both rects, so the two can be lined up at run
  // time.
  ui.ArrowRectTrans =
      engine::Handle<engine::RectTransform>(arrow.GetComponent<engine::RectTransform>());

  // Title strip: the dish and the level.
  SceneObject& header =
      Rect(b, body, "Header",
           RectSpec::At({0.5f, 1.0f}, {332.0f, 44.0f}, {0.0f, -4.0f}, {0.5f, 1.0f}), kWood);
  // The name runs from 14 to 214 px of the 332 px strip and the level pill from 224 to 324, so a
  // long name has 10 px to spare before the pill. Widening either one means moving the other.
  ui.NameText = &Label(b, header, "NameText",
                       RectSpec::At({0.0f, 0.5f}, {200.0f, 40.0f}, {14.0f, 0.0f}, {0.0f, 0.5f}),
                       24.0f, kLightInk, engine::UiAlignment::MiddleLeft);
  SceneObject& levelPill =
      Rect(b, header, "LevelPill",
           RectSpec::At({1.0f, 0.5f}, {100.0f, 32.0f}, {-8.0f, 0.0f}, {1.0f, 0.5f}), kWoodDark);
  ui.LevelText = &Label(b, levelPill, "LevelText", RectSpec::Stretch(), 22.0f, kLightInk);

  // Step stars and the bar towards the next step level. A full row of five ends short of the
  // star at the bar's start.
  for (int i = 0; i < 5; ++i) {
    // The index in StepStars is the place from the left: star 0 starts at 16 px, star 4 at 16 + 26
    // * 4 = 120 px and ends at 142, while the bar starts at 180. All five begin with the "Disable"
    // sprite.
    ui.StepStars.push_back(
        &Sprite(b, body, "StepStar" + std::to_string(i),
                RectSpec::At({0.0f, 1.0f}, {22.0f, 22.0f},
                             {16.0f + 26.0f * static_cast<float>(i), -56.0f}, {0.0f, 1.0f}),
                WidgetSupport::kCommonAtlas, "Common_Icon_Star_Disable"));
  }
  SceneObject& gauge =
      Rect(b, body, "LevelProgress",
           RectSpec::At({1.0f, 1.0f}, {120.0f, 18.0f}, {-40.0f, -58.0f}, {1.0f, 1.0f}), kTrack);
  SceneObject& fillArea = b.Node(gauge, "FillArea");
  RectSpec fillRect = RectSpec::Stretch();
  // Both horizontal anchors are at 0, so the fill has full height but no width until the slider
  // moves the right one.
  fillRect.anchorMax = {0.0f, 1.0f};
  SceneObject& fill = b.Node(fillArea, "Fill", fillRect);
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.SetSprite(std::string(WidgetSupport::kCommonAtlas), "Common_Progress_Gauge");
  fillImage.SetRaycastTarget(false);
  auto& slider = gauge.AddComponent<engine::Slider>();
  slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
  // The slider only displays progress; left interactable, it could be dragged by the player.
  slider.SetInteractable(false);
  ui.LevelProgress = &slider;
  ui.ProgressImg = &fillImage;
  // Index 0 is the star at the bar's start and index 1 the larger one at its end.
  ui.Stars[0] =
      &Sprite(b, gauge, "StarFrom", RectSpec::At({0.0f, 0.5f}, {24.0f, 24.0f}, {-14.0f, 0.0f}),
              WidgetSupport::kCommonAtlas, "Common_Icon_Star_Enable");
  ui.Stars[1] =
      &Sprite(b, gauge, "StarTo", RectSpec::At({1.0f, 0.5f}, {30.0f, 30.0f}, {18.0f, 0.0f}),
              WidgetSupport::kCommonAtlas, "Common_Icon_Star_Enable");

  // What one dish brings and how long it takes.
  Sprite(b, body, "ValueIcon",
         RectSpec::At({0.0f, 0.0f}, {34.0f, 34.0f}, {16.0f, 58.0f}, {0.0f, 0.5f}),
         WidgetSupport::kCommonAtlas, "Currency_Money");
  ui.ObjectValueText =
      &Label(b, body, "ObjectValueText",
             RectSpec::At({0.0f, 0.0f}, {120.0f, 34.0f}, {56.0f, 58.0f}, {0.0f, 0.5f}), 24.0f, kInk,
             engine::UiAlignment::MiddleLeft);
  // Has to follow the assignment of ObjectValueText, which is dereferenced here. The production
  // time below gets no such effect.
  UpgradeUITemplateParts::AddValueAnim(ui, *ui.ObjectValueText.Get());
  ui.ProductionTimeText =
      &Label(b, body, "ProductionTimeText",
             RectSpec::At({0.0f, 0.0f}, {120.0f, 28.0f}, {56.0f, 26.0f}, {0.0f, 0.5f}), 20.0f,
             kTrack, engine::UiAlignment::MiddleLeft);

  // The buy button: the price of the next level on a green button.
  SceneObject& button =
      b.Node(body, "UpgradeBtn",
             RectSpec::At({1.0f, 0.0f}, {150.0f, 64.0f}, {-12.0f, 12.0f}, {1.0f, 0.0f}));
  // The image is added directly and not through Sprite, which would turn its raycasts off: this is
  // the surface that takes the tap. The icon and the price on top let taps through to it.
  button.AddComponent<engine::Image>().SetSprite(std::string(WidgetSupport::kCommonAtlas),
                                                 "Common_Btn_Green");
  UpgradeUITemplateParts::AddButtonStates(button);
  ui.UpgradeBtn = &button.AddComponent<ButtonPressed>();
  Sprite(b, button, "PriceIcon",
         RectSpec::At({0.0f, 0.5f}, {30.0f, 30.0f}, {12.0f, 2.0f}, {0.0f, 0.5f}),
         WidgetSupport::kCommonAtlas, "Currency_Money");
  ui.UpgradeText = &Label(b, button, "UpgradeText",
                          RectSpec::At({1.0f, 0.5f}, {104.0f, 40.0f}, {-8.0f, 2.0f}, {1.0f, 0.5f}),
                          24.0f, kLightInk);
  // On the button's corner: the level that reaches a step also pays gems.
  engine::Image& gem =
      Sprite(b, button, "BonusGem", RectSpec::At({0.0f, 1.0f}, {28.0f, 28.0f}, {4.0f, -4.0f}),
             WidgetSupport::kCommonAtlas, "Dynamic_Icon_Goods_Gem");
  // The panel keeps the node and not the image, since the gem is only switched on and off.
  ui.BonusGem = gem.Owner().GetHandle();
  gem.Owner().SetActive(false);

  // The notices above the panel: a step level doubles the dish, a level opens another copy.
  SceneObject& twice = Rect(b, body, "DoubleNoti",
                            RectSpec::At({0.5f, 1.0f}, {150.0f, 40.0f}, {-70.0f, 30.0f}), kGold);
  Label(b, twice, "Text", RectSpec::Stretch(), 26.0f, kInk).SetText("x2");
  // Both notices sit at the same height with centres at -70 and 90 px. That is 160 px apart for
  // two widths of 150, so they can show together with a 10 px gap.
  ui.DoubleNoti = twice.GetHandle();
  twice.SetActive(false);
  SceneObject& copy = Rect(b, body, "AddSlotNoti",
                           RectSpec::At({0.5f, 1.0f}, {150.0f, 40.0f}, {90.0f, 30.0f}), kGreen);
  Sprite(b, copy, "Icon", RectSpec::At({0.0f, 0.5f}, {32.0f, 32.0f}, {24.0f, 0.0f}),
         WidgetSupport::kCommonAtlas, "Food_Machine");
  Label(b, copy, "Text", RectSpec::At({1.0f, 0.5f}, {90.0f, 36.0f}, {-50.0f, 0.0f}), 26.0f,
        kLightInk)
      .SetText("+1");
  ui.AddSlotNoti = copy.GetHandle();
  copy.SetActive(false);

  // No rise, so the panel fades where it stands. Unlike the other builders, this one leaves its
  // root active.
  WidgetSupport::AttachAnimator(ui, body, WidgetSupport::WidgetAnimator(kHideSeconds, 0.0f));
}

// --- the install panel ---

void BuildOpenSlot(ScreenBuilder& b, InGameOpenSlot& ui) {
  SceneObject& root = b.Root();
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  // The pivot puts 0.15 * 240 = 36 px of the panel left of the root's point and 204 px right of
  // it, with the top edge 34 px below.
  SceneObject& body = PanelBody(b, root, {240.0f, 96.0f}, {0.0f, -34.0f}, {0.15f, 1.0f});
  ui.UIRectTrans =
      engine::Handle<engine::RectTransform>(body.GetComponent<engine::RectTransform>());
  SceneObject& arrow = Pointer(b, body);
  ui.ArrowRectTrans =
      engine::Handle<engine::RectTransform>(arrow.GetComponent<engine::RectTransform>());
  Sprite(b, body, "MachineIcon",
         RectSpec::At({0.0f, 0.5f}, {56.0f, 56.0f}, {14.0f, 0.0f}, {0.0f, 0.5f}),
         WidgetSupport::kCommonAtlas, "Food_Machine");
  // The button covers 78 to 228 px of the panel's 240, and the machine icon ends at 70, so the two
  // stay 8 px apart.
  SceneObject& button = b.Node(
      body, "OpenBtn", RectSpec::At({1.0f, 0.5f}, {150.0f, 64.0f}, {-12.0f, 0.0f}, {1.0f, 0.5f}));
  button.AddComponent<engine::Image>().SetSprite(std::string(WidgetSupport::kCommonAtlas),
                                                 "Common_Btn_Green");
  // A plain button without the pressed and disabled looks of the machine panel's buy button, and
  // without its hold-to-repeat.
  ui.OpenBtn = &button.AddComponent<engine::Button>();
  Sprite(b, button, "PriceIcon",
         RectSpec::At({0.0f, 0.5f}, {30.0f, 30.0f}, {12.0f, 2.0f}, {0.0f, 0.5f}),
         WidgetSupport::kCommonAtlas, "Currency_Money");
  ui.OpenPrice = &Label(b, button, "OpenPrice",
                        RectSpec::At({1.0f, 0.5f}, {104.0f, 40.0f}, {-8.0f, 2.0f}, {1.0f, 0.5f}),
                        24.0f, kLightInk);
  WidgetSupport::AttachAnimator(ui, body, WidgetSupport::WidgetAnimator(kHideSeconds, 0.0f));
  // Kept off until the first tap on a closed line.
  root.SetActive(false);
}

// --- pop-ups ---

void BuildItemValue(ScreenBuilder& b, InGameItemValue& ui) {
  SceneObject& root = b.Root();
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  SceneObject& body = b.Node(root, "Body", RectSpec::Centered({200.0f, 40.0f}, {0.0f, 30.0f}));
  body.AddComponent<engine::CanvasGroup>();
  // A dark pill under the figure keeps a white or gold figure readable on the pale floor.
  Sprite(b, body, "Pill", RectSpec::Centered({kValuePillWidth, 34.0f}), WidgetSupport::kCommonAtlas,
         "HUD_Time_Pill");
  // The label spans the whole 200 px body, while the pill is 120 px wide; both are centred, so the
  // figure sits in the middle of the pill. White is only the starting colour.
  ui.MoneyText = &Label(b, body, "MoneyText", RectSpec::Stretch(), 24.0f, Color::White());
  WidgetSupport::AttachAnimator(ui, body, WidgetSupport::WidgetAnimator(kValueSeconds, kValueRise));
  root.SetActive(false);
}

void BuildPriceUp(ScreenBuilder& b, InGamePriceUp& ui) {
  SceneObject& root = b.Root();
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  // Up and to the right of the root's point, not straight above it like the value pop-up.
  SceneObject& body = b.Node(root, "Body", RectSpec::Centered({40.0f, 40.0f}, {34.0f, 40.0f}));
  body.AddComponent<engine::CanvasGroup>();
  auto& mark = body.AddComponent<engine::Image>();
  mark.SetColor(kGreen);
  // The mark is the body's own image and does not come from Rect, so it has to let taps through to
  // the floor by itself.
  mark.SetRaycastTarget(false);
  Label(b, body, "Arrow", RectSpec::Stretch(), 28.0f, kLightInk).SetText("^");
  // Lasts as long as the value pop-up but rises 40 px instead of 70.
  WidgetSupport::AttachAnimator(ui, body, WidgetSupport::WidgetAnimator(kValueSeconds, 40.0f));
  root.SetActive(false);
}

// --- over the actors ---

void BuildOrderUI(ScreenBuilder& b, InGameOrderUI& ui) {
  SceneObject& root = b.Root();
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  SceneObject& body = b.Node(root, "Body", RectSpec::Centered({64.0f, 64.0f}, {0.0f, 52.0f}));
  body.AddComponent<engine::CanvasGroup>();
  // The background has a node of its own beside the item and the count, so moving or scaling
  // BGTrans leaves those two as they are.
  SceneObject& bubble = b.Node(body, "BGTrans", RectSpec::Stretch());
  ui.BGTrans = bubble.GetHandle();
  ui.Bg =
      &Sprite(b, bubble, "Bg", RectSpec::Stretch(), WidgetSupport::kStageAtlas, "Food_Frame_Order");
  ui.OrderItem = &Sprite(b, body, "OrderItem", RectSpec::Centered({40.0f, 40.0f}, {0.0f, 4.0f}),
                         WidgetSupport::kStageAtlas, "Menu_Icon_1");
  ui.CountBg = &Sprite(b, body, "CountBg", RectSpec::At({1.0f, 1.0f}, {28.0f, 28.0f}, {0.0f, 0.0f}),
                       WidgetSupport::kStageAtlas, "Food_Frame_S0_R23");
  // A child of the count's background, so hiding that hides the number too. CountBg must be set
  // before this line.
  ui.OrderCount =
      &Label(b, ui.CountBg->Owner(), "OrderCount", RectSpec::Stretch(), 18.0f, kLightInk);
  WidgetSupport::AttachAnimator(ui, body, WidgetSupport::WidgetAnimator(kHideSeconds, 0.0f));
  root.SetActive(false);
}

// Shared by both progress widgets. It hands back the fill and the track through the reference
// parameters, as one caller needs only the fill and the other also puts a slider on the track.
void BuildBar(ScreenBuilder& b, SceneObject& root, Vec2 position, Color fillColour,
              engine::Image*& fill, SceneObject*& track) {
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  track = &Rect(b, root, "Track", RectSpec::Centered({64.0f, 14.0f}, position), kOutline);
  RectSpec inner = RectSpec::Stretch();
  // Leaves 2 px of the track visible on each side, so the fill is 60 by 10 px inside 64 by 14.
  inner.sizeDelta = {-4.0f, -4.0f};
  SceneObject& fillNode = Rect(b, *track, "Fill", inner, fillColour);
  fill = fillNode.GetComponent<engine::Image>();
  fill->SetType(engine::Image::Type::Filled);
  fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
  // Empty at the start; the widget then shows progress by raising the amount from 0 to 1, and the
  // rect keeps its size.
  fill->SetFillAmount(0.0f);
}

void BuildProgress(ScreenBuilder& b, InGameProgress& ui) {
  engine::Image* fill = nullptr;
  SceneObject* track = nullptr;
  // Centred at 44 px, this bar ends at 51, and the rapid one at 60 px begins at 53, so both fit
  // over the same point.
  BuildBar(b, b.Root(), {0.0f, 44.0f}, kGreen, fill, track);
  ui.progressImg = fill;
  b.Root().SetActive(false);
}

void BuildRapidProgress(ScreenBuilder& b, InGameRapidProgress& ui) {
  engine::Image* fill = nullptr;
  SceneObject* track = nullptr;
  // BuildBar leaves the image filled by amount and that amount at 0, which would draw nothing at
  // any width. That is why the type changes next.
  BuildBar(b, b.Root(), {0.0f, 60.0f}, kGold, fill, track);
  // The slider drives the fill's width: full at the hire, empty when the time is up.
  fill->SetType(engine::Image::Type::Simple);
  RectSpec fillRect = RectSpec::Stretch();
  fillRect.anchorMax = {0.0f, 1.0f};
  // Replaces the inset rect from BuildBar with one of no width that the slider can stretch.
  Varnholt::ScreenBuilder::Place(fill->Owner(), fillRect);
  auto& slider = track->AddComponent<engine::Slider>();
  slider.SetFillRect(fill->Owner().GetComponent<engine::RectTransform>());
  slider.SetInteractable(false);
  // Sets the full bar without calling value listeners, as nothing has really changed yet.
  slider.SetValueWithoutNotify(1.0f);
  ui.progress = &slider;
  b.Root().SetActive(false);
}

void BuildRapidCatUI(ScreenBuilder& b, InGameRapidCatUI& ui) {
  SceneObject& root = b.Root();
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  SceneObject& body = b.Node(root, "Body", RectSpec::Centered({56.0f, 56.0f}, {0.0f, 56.0f}));
  body.AddComponent<engine::CanvasGroup>();
  // Both sprites are complete as built, so this bubble has no text to fill in.
  ui.notiBG = &Sprite(b, body, "notiBG", RectSpec::Stretch(), WidgetSupport::kStageAtlas,
                      "Food_Frame_Order");
  ui.notiIcon = &Sprite(b, body, "notiIcon", RectSpec::Centered({30.0f, 30.0f}, {0.0f, 4.0f}),
                        WidgetSupport::kStageAtlas, "Food_Icon_ExclamationMark");
  WidgetSupport::AttachAnimator(ui, body, WidgetSupport::WidgetAnimator(kHideSeconds, 0.0f));
  root.SetActive(false);
}

}  // namespace

// The type in each line must match the second parameter of its builder. A new floor widget needs a
// builder above and a line here.
void RegisterFloorWidgetTemplates(engine::Assets& assets) {
  Varnholt::RegisterFloatingWidget<InGameUpgradeUI>(assets, BuildUpgradeUI);
  Varnholt::RegisterFloatingWidget<InGameOpenSlot>(assets, BuildOpenSlot);
  Varnholt::RegisterFloatingWidget<InGameItemValue>(assets, BuildItemValue);
  Varnholt::RegisterFloatingWidget<InGamePriceUp>(assets, BuildPriceUp);
  Varnholt::RegisterFloatingWidget<InGameOrderUI>(assets, BuildOrderUI);
  Varnholt::RegisterFloatingWidget<InGameProgress>(assets, BuildProgress);
  Varnholt::RegisterFloatingWidget<InGameRapidProgress>(assets, BuildRapidProgress);
  Varnholt::RegisterFloatingWidget<InGameRapidCatUI>(assets, BuildRapidCatUI);
}
