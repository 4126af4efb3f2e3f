/*
 * Builds the look of the spare floor widgets in code and registers one builder per widget type. A
 * builder shrinks the root to a point, puts a body with a canvas group on it, fills the body
 * through the small helpers and stores the parts the widget works with in its public handles. It
 * leaves the root inactive, so the widget stays unseen until it is shown. Most bodies share one
 * hide animation; the facility time and the production entry bring controllers of their own, and
 * the focus arrow has none.
 */
#include "restaurant/view/widgets/spare/spare_widget_templates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/widgets/button_state_animator.h"
#include "restaurant/view/widgets/spare/in_game_arrows.h"
#include "restaurant/view/widgets/spare/in_game_facility_ui.h"
#include "restaurant/view/widgets/spare/in_game_farm_widgets.h"
#include "restaurant/view/widgets/spare/in_game_line_marks.h"
#include "restaurant/view/widgets/spare/in_game_production.h"
#include "restaurant/view/widgets/spare/in_game_roulette_coin.h"
#include "restaurant/view/widgets/spare/in_game_store_money.h"
#include "restaurant/view/widgets/widget_support.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/screen_builder.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using Varnholt::RectSpec;
using Varnholt::ScreenBuilder;

// The floor panels' palette: dark outline, cream face, brown ink.
constexpr Color kOutline = Color::FromBytes(59, 46, 58);
constexpr Color kCream = Color::FromBytes(255, 244, 220);
constexpr Color kInk = Color::FromBytes(74, 52, 40);
constexpr Color kLightInk = Color::FromBytes(255, 250, 238);
constexpr Color kTrack = Color::FromBytes(110, 84, 70);
constexpr Color kGreen = Color::FromBytes(108, 191, 91);

// Length of the hide animation that Animate gives the widgets.
constexpr float kHideSeconds = 0.15f;
// The facility time pops from this scale back to its size.
constexpr float kPopScale = 1.25f;
constexpr float kPopSeconds = 0.3f;
// One production entry rises this far (pixels) while it shows.
constexpr float kProductionRise = 40.0f;
// The whole stay of one entry, fades included; the next starts after it, so three entries take at
// least 3.6 seconds.
constexpr float kProductionSeconds = 1.2f;

// Scales width and height alike and leaves depth at 1, since the widgets are flat.
engine::Vec3 Uniform(float s) {
  return {s, s, 1.0f};
}

SceneObject& Root(ScreenBuilder& b) {
  SceneObject& root = b.Root();
  // With no size of its own the root is just the anchor point, so the body's position is its
  // offset from the spot the widget marks.
  engine::EnsureRectTransform(root).SetSizeDelta({0.0f, 0.0f});
  return root;
}

// A body above the anchor with a canvas group, so the widget's animator can fade it.
SceneObject& Body(ScreenBuilder& b, Vec2 size, Vec2 position) {
  SceneObject& body = b.Node(b.Root(), "Body", RectSpec::Centered(size, position));
  body.AddComponent<engine::CanvasGroup>();
  return body;
}

engine::Image& Sprite(const ScreenBuilder& b, SceneObject& parent, const std::string& name,
                      const RectSpec& rect, std::string_view atlas, const std::string& sprite) {
  auto& image = b.Node(parent, name, rect).AddComponent<engine::Image>();
  image.SetSprite(std::string(atlas), sprite);
  // Decoration must not catch taps, or it would block the button it lies on.
  image.SetRaycastTarget(false);
  return image;
}

engine::Image& Plate(const ScreenBuilder& b, SceneObject& parent, const std::string& name,
                     const RectSpec& rect, Color color) {
  // Like Sprite but a plain coloured rectangle with no sprite set.
  auto& image = b.Node(parent, name, rect).AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// The text starts unset; callers that need fixed words set them on the returned reference, others
// keep its address in the widget for later updates.
engine::Text& Label(const ScreenBuilder& b, SceneObject& parent, const std::string& name,
                    const RectSpec& rect, float size, Color color) {
  auto& text = b.Node(parent, name, rect).AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(color);
  text.SetAlignment(engine::UiAlignment::MiddleCenter);
  text.SetRaycastTarget(false);
  return text;
}

engine::Button& GreenButton(const ScreenBuilder& b, SceneObject& parent, const std::string& name,
                            const RectSpec& rect, const std::string& label) {
  // The image goes on the button's own node and stays open to taps, while the label inside lets
  // them through to it.
  SceneObject& node = b.Node(parent, name, rect);
  node.AddComponent<engine::Image>().SetSprite(std::string(WidgetSupport::kCommonAtlas),
                                               "Common_Btn_Green");
  Label(b, node, "Text", RectSpec::Stretch(), 22.0f, kLightInk).SetText(label);
  return node.AddComponent<engine::Button>();
}

// A cream panel with a dark outline; taps on it stop there.
SceneObject& Panel(ScreenBuilder& b, Vec2 size, Vec2 position) {
  SceneObject& body = Body(b, size, position);
  body.AddComponent<engine::Image>().SetColor(kOutline);
  RectSpec face = RectSpec::Stretch();
  // A stretched rect is its parent's size plus sizeDelta: a 240 by 120 panel gets a 232 by 112
  // face, which leaves 4 pixels of the outline colour on each side.
  face.sizeDelta = {-8.0f, -8.0f};
  Plate(b, body, "Face", face, kCream);
  return body;
}

// For widgets that keep the base show and hide. A body with a controller of its own does not go
// through here.
void Animate(InGameFloatingUI& widget, SceneObject& body) {
  WidgetSupport::AttachAnimator(widget, body, WidgetSupport::WidgetAnimator(kHideSeconds, 0.0f));
}

// One still state the animator rests in, and the clip it plays from there; back at rest after
// the clip when returns is set, else holding the clip's end.
std::shared_ptr<const engine::AnimatorController> RestAnd(std::shared_ptr<engine::AnimClip> clip,
                                                          bool returns) {
  // The rest clip has no keys, so it moves and fades nothing.
  auto idle = std::make_shared<engine::AnimClip>();
  idle->name = "Idle";
  engine::AnimLayer layer;
  layer.name = "Base";
  // The animator starts at rest, so adding it plays nothing; the clip runs once the widget calls
  // Play.
  layer.defaultState = "Idle";
  layer.states.push_back({"Idle", idle, 1.0f, {}});
  std::vector<engine::AnimTransition> back;
  if (returns) {
    back.push_back({"Idle", "", 1.0f});
  }
  // The state takes the clip's name, so the clip must be named before it is passed in, and with
  // the very constant the widget later gives to Play or HasState.
  layer.states.push_back({clip->name, clip, 1.0f, std::move(back)});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->layers.push_back(std::move(layer));
  return controller;
}

// --- marks of the machine lines ---

void BuildMainMenu(ScreenBuilder& b, InGameMainMenu& ui) {
  Root(b);
  SceneObject& body = Body(b, {56.0f, 56.0f}, {0.0f, 60.0f});
  Sprite(b, body, "Badge", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "HUD_Btn_HitMenu");
  Animate(ui, body);
  b.Root().SetActive(false);
}

void BuildNextSlotGuide(ScreenBuilder& b, InGameNextSlotGuide& ui) {
  Root(b);
  SceneObject& body = Body(b, {48.0f, 48.0f}, {0.0f, 64.0f});
  Sprite(b, body, "Arrow", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "Machine_Navi_Arrow");
  Animate(ui, body);
  b.Root().SetActive(false);
}

void BuildNextSlotGuideFeedback(ScreenBuilder& b, InGameNextSlotGuideFeedback& ui) {
  Root(b);
  SceneObject& body = Body(b, {80.0f, 64.0f}, {0.0f, 72.0f});
  Sprite(b, body, "Bubble", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "HUD_Bubble");
  Sprite(b, body, "Arrow", RectSpec::Centered({36.0f, 36.0f}, {0.0f, 4.0f}),
         WidgetSupport::kCommonAtlas, "Machine_Navi_Arrow");
  Animate(ui, body);
  b.Root().SetActive(false);
}

void BuildSlotCondition(ScreenBuilder& b, InGameSlotCondition& ui) {
  Root(b);
  // A negative y hangs the pill below the anchor: 34 high and centred at -40, it spans -57 to -23.
  SceneObject& body = Body(b, {140.0f, 34.0f}, {0.0f, -40.0f});
  Sprite(b, body, "Pill", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "HUD_Time_Pill");
  Label(b, body, "Text", RectSpec::Stretch(), 20.0f, kLightInk);
  Animate(ui, body);
  b.Root().SetActive(false);
}

// --- pointers ---

void BuildArrow(ScreenBuilder& b, InGameArrow& ui) {
  Root(b);
  SceneObject& body = Body(b, {48.0f, 48.0f}, {0.0f, 56.0f});
  Sprite(b, body, "Arrow", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "Machine_Navi_Arrow");
  Animate(ui, body);
  b.Root().SetActive(false);
}

// This widget's own Show and Hide switch the object on and off directly, so there is no animator
// to attach and no handle to fill, and the widget argument stays unnamed.
void BuildFocusArrow(ScreenBuilder& b, InGameFocusArrow&) {
  Root(b);
  SceneObject& body = Body(b, {56.0f, 56.0f}, {0.0f, 64.0f});
  Sprite(b, body, "Arrow", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "HUD_Navi_Arrow");
  b.Root().SetActive(false);
}

// --- facilities ---

void BuildFacilityAddUI(ScreenBuilder& b, InGameFacilityAddUI& ui) {
  Root(b);
  SceneObject& body = Body(b, {56.0f, 56.0f}, {0.0f, 56.0f});
  Sprite(b, body, "Plate", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "Common_Btn_Green");
  Label(b, body, "Plus", RectSpec::Stretch(), 34.0f, kLightInk).SetText("+");
  Animate(ui, body);
  b.Root().SetActive(false);
}

void BuildFacilityClickUI(ScreenBuilder& b, InGameFacilityClickUI& ui) {
  Root(b);
  SceneObject& body = Body(b, {64.0f, 64.0f}, {0.0f, 56.0f});
  Sprite(b, body, "Ring", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "Effect_Ring");
  Animate(ui, body);
  b.Root().SetActive(false);
}

void BuildFacilityTimeUI(ScreenBuilder& b, InGameFacilityTimeUI& ui) {
  Root(b);
  SceneObject& body = Body(b, {96.0f, 34.0f}, {0.0f, 48.0f});
  Sprite(b, body, "Pill", RectSpec::Stretch(), WidgetSupport::kCommonAtlas, "HUD_Time_Pill");
  ui.textTime = &Label(b, body, "textTime", RectSpec::Stretch(), 22.0f, kLightInk);
  auto pop = std::make_shared<engine::AnimClip>();
  // Update plays the state by this constant once the delay is over.
  pop->name = InGameFacilityTimeUI::kTweenState;
  pop->length = kPopSeconds;
  // The 96 by 34 pill jumps to 120 by 42.5 and is back at its own size after 0.3 seconds.
  pop->scale = {{0.0f, Uniform(kPopScale)}, {kPopSeconds, Uniform(1.0f)}};
  // Returns to rest after the pop, ready for the next ShowAni. The handle goes to tween, the one
  // Update plays through.
  ui.tween = &body.AddComponent<engine::AnimatorComponent>(RestAnd(pop, true));
  b.Root().SetActive(false);
}

void BuildFarmFacilityUI(ScreenBuilder& b, InGameFarmFacilityUI& ui) {
  Root(b);
  SceneObject& body = Panel(b, {240.0f, 120.0f}, {0.0f, -80.0f});
  // Positions run from the given anchor to the rect's centre. From the panel's top the label takes
  // 7 to 37 and the bar below it 39 to 53, so a taller label needs the bar moved down.
  ui.LvText = &Label(b, body, "LvText", RectSpec::At({0.5f, 1.0f}, {200.0f, 30.0f}, {0.0f, -22.0f}),
                     22.0f, kInk);
  SceneObject& track =
      b.Node(body, "LvSlider", RectSpec::At({0.5f, 1.0f}, {200.0f, 14.0f}, {0.0f, -46.0f}));
  track.AddComponent<engine::Image>().SetColor(kTrack);
  RectSpec fillRect = RectSpec::Stretch();
  // Both horizontal anchors sit at the left edge, so the fill starts with no width and the bar
  // looks empty until the slider gets a value.
  fillRect.anchorMax = {0.0f, 1.0f};
  engine::Image& fill = Plate(b, track, "Fill", fillRect, kGreen);
  auto& slider = track.AddComponent<engine::Slider>();
  slider.SetFillRect(fill.Owner().GetComponent<engine::RectTransform>());
  // The bar only displays progress; the player must not be able to drag it, as the level comes
  // from UpdateLv.
  slider.SetInteractable(false);
  ui.LvSlider = &slider;
  ui.UpgradeValueText =
      &Label(b, body, "UpgradeValueText",
             RectSpec::At({0.0f, 0.0f}, {96.0f, 40.0f}, {56.0f, 30.0f}), 20.0f, kInk);
  // On the 240 wide panel the value spans 8 to 104 from the left and the button 123 to 233, so
  // they share the bottom row without touching.
  SceneObject& button =
      b.Node(body, "UpgradeBtn", RectSpec::At({1.0f, 0.0f}, {110.0f, 48.0f}, {-62.0f, 30.0f}));
  button.AddComponent<engine::Image>().SetSprite(std::string(WidgetSupport::kCommonAtlas),
                                                 "Common_Btn_Green");
  // Built by hand instead of with GreenButton, because this button repeats while held: it needs
  // ButtonPressed in place of the plain button, and an animator for its pressed and disabled
  // looks.
  button.AddComponent<engine::AnimatorComponent>(ButtonStateAnimator::Controller());
  Label(b, button, "Text", RectSpec::Stretch(), 22.0f, kLightInk).SetText("Lv +1");
  // OnCreate hooks the press up through this handle and skips an unset one, so the handle has to
  // be filled before OnCreate runs.
  ui.UpgradeBtn = &button.AddComponent<ButtonPressed>();
  Animate(ui, body);
  b.Root().SetActive(false);
}

// --- money and production ---

void BuildRouletteCoin(ScreenBuilder& b, InGameRouletteCoin& ui) {
  Root(b);
  SceneObject& body = Panel(b, {220.0f, 112.0f}, {0.0f, -70.0f});
  // The two buttons mirror each other on the 220 wide panel: 8 to 104 and 116 to 212 from the
  // left.
  ui.CoinBtn = &GreenButton(b, body, "CoinBtn",
                            RectSpec::At({0.0f, 0.0f}, {96.0f, 44.0f}, {56.0f, 30.0f}), "Coin");
  ui.RunBtn = &GreenButton(b, body, "RunBtn",
                           RectSpec::At({1.0f, 0.0f}, {96.0f, 44.0f}, {-56.0f, 30.0f}), "Run");
  SceneObject& row =
      b.Node(body, "TimeRow", RectSpec::At({0.5f, 1.0f}, {200.0f, 32.0f}, {0.0f, -26.0f}));
  // The handle is to the whole row, so OnRemainTime hides the label together with it.
  ui.timeObj = row.GetHandle();
  ui.timeText = &Label(b, row, "TimeText", RectSpec::Stretch(), 20.0f, kInk);
  Animate(ui, body);
  b.Root().SetActive(false);
}

void BuildStoreMoney(ScreenBuilder& b, InGameStoreMoney& ui) {
  Root(b);
  SceneObject& body = Body(b, {150.0f, 40.0f}, {0.0f, 52.0f});
  // The pill is the body's own image and the body is the button, so the whole 150 by 40 area takes
  // taps; the icon and the amount on top let them through.
  body.AddComponent<engine::Image>().SetSprite(std::string(WidgetSupport::kCommonAtlas),
                                               "HUD_Time_Pill");
  ui.Btn = &body.AddComponent<engine::Button>();
  Sprite(b, body, "Icon", RectSpec::At({0.0f, 0.5f}, {30.0f, 30.0f}, {20.0f, 0.0f}),
         WidgetSupport::kCommonAtlas, "Currency_Money");
  // The amount spans 42 to 146 from the left, clear of the icon, which ends at 35.
  ui.MoneyText =
      &Label(b, body, "MoneyText", RectSpec::At({1.0f, 0.5f}, {104.0f, 36.0f}, {-56.0f, 0.0f}),
             22.0f, kLightInk);
  Animate(ui, body);
  b.Root().SetActive(false);
}

void BuildProduction(ScreenBuilder& b, InGameProduction& ui) {
  Root(b);
  SceneObject& body = Panel(b, {200.0f, 72.0f}, {0.0f, 80.0f});
  // PlayNext replaces this sprite with each entry's icon from the same stage atlas, so it is just
  // the look before the first entry.
  ui.iconImg = &Sprite(b, body, "Icon", RectSpec::At({0.0f, 0.5f}, {48.0f, 48.0f}, {34.0f, 0.0f}),
                       WidgetSupport::kStageAtlas, "Menu_Icon_1");
  ui.titleText = &Label(b, body, "Title",
                        RectSpec::At({1.0f, 1.0f}, {130.0f, 28.0f}, {-72.0f, -20.0f}), 20.0f, kInk);
  ui.valueText = &Label(b, body, "Value",
                        RectSpec::At({1.0f, 0.0f}, {130.0f, 28.0f}, {-72.0f, 20.0f}), 22.0f, kInk);
  auto show = std::make_shared<engine::AnimClip>();
  // The widget finds the state by this name; under another one HasState would fail and the entries
  // would rush past unseen.
  show->name = InGameProduction::kShowValueState;
  show->length = kProductionSeconds;
  // Fades in over 0.2 seconds, stays full until 0.96 and is gone at 1.2. The 0.2 is in seconds
  // while the third key scales with the length, so a length under 0.25 would put the keys out of
  // order.
  show->alpha = {
      {0.0f, 0.0f}, {0.2f, 1.0f}, {kProductionSeconds * 0.8f, 1.0f}, {kProductionSeconds, 0.0f}};
  show->position = {{0.0f, {}}, {kProductionSeconds, {0.0f, kProductionRise, 0.0f}}};
  // No way back to rest: the widget waits to see this state at its end, and a return at that
  // moment could move the animator on first. The held end is fully transparent, so nothing flashes
  // between entries.
  auto& animator = body.AddComponent<engine::AnimatorComponent>(RestAnd(show, false));
  // Show listens to Ani and PlayNext plays through it; left unset, the whole queue would pass at
  // once.
  ui.Ani = engine::Handle<engine::AnimatorComponent>(&animator);
  b.Root().SetActive(false);
}

}  // namespace

// The builders are local to this file, so a widget gets its template only through its line here; a
// new widget needs both a builder and a line.
void RegisterSpareWidgetTemplates(engine::Assets& assets) {
  Varnholt::RegisterFloatingWidget<InGameMainMenu>(assets, BuildMainMenu);
  Varnholt::RegisterFloatingWidget<InGameNextSlotGuide>(assets, BuildNextSlotGuide);
  Varnholt::RegisterFloatingWidget<InGameNextSlotGuideFeedback>(assets, BuildNextSlotGuideFeedback);
  Varnholt::RegisterFloatingWidget<InGameSlotCondition>(assets, BuildSlotCondition);
  Varnholt::RegisterFloatingWidget<InGameArrow>(assets, BuildArrow);
  Varnholt::RegisterFloatingWidget<InGameFocusArrow>(assets, BuildFocusArrow);
  Varnholt::RegisterFloatingWidget<InGameFacilityAddUI>(assets, BuildFacilityAddUI);
  Varnholt::RegisterFloatingWidget<InGameFacilityClickUI>(assets, BuildFacilityClickUI);
  Varnholt::RegisterFloatingWidget<InGameFacilityTimeUI>(assets, BuildFacilityTimeUI);
  Varnholt::RegisterFloatingWidget<InGameFarmFacilityUI>(assets, BuildFarmFacilityUI);
  Varnholt::RegisterFloatingWidget<InGameRouletteCoin>(assets, BuildRouletteCoin);
  Varnholt::RegisterFloatingWidget<InGameStoreMoney>(assets, BuildStoreMoney);
  Varnholt::RegisterFloatingWidget<InGameProduction>(assets, BuildProduction);
  // The farm bar shares the work bar's address and asset, so it registers none of its own.
}
