/*
 * Builds screen templates in code and supplies the stock state machines that animate them.
 * ScreenBuilder lays out nodes and components and fills in the fields the screen base reads later,
 * such as the close button, the animator and the sorting list. The stock controllers run Init,
 * Show, Idle, Hide, Closed; the screen base takes its show and hide steps from these state
 * changes, so the names must match on both sides.
 */
#include "ui/framework/screen_builder.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"

namespace Varnholt {
namespace {

constexpr float kShowSeconds = 0.25f;
constexpr float kHideSeconds = 0.2f;
// A popup grows from this scale to full size as it appears, and shrinks back as it goes.
constexpr float kPopStartScale = 0.9f;
constexpr std::string_view kCommonAtlas = "Common";

engine::Vec3 Uniform(float scale) {
  return {scale, scale, 1.0f};
}

// A clip of no length that holds one look; a resting state keeps it.
std::shared_ptr<const engine::AnimClip> Hold(std::string name, float alpha, float scale,
                                             float length = 0.0f) {
  auto clip = std::make_shared<engine::AnimClip>();
  clip->name = std::move(name);
  clip->length = length;
  // One key at the start holds for the whole clip, so length changes only how long the state
  // lasts, not how it looks.
  clip->alpha = {{0.0f, alpha}};
  clip->scale = {{0.0f, Uniform(scale)}};
  return clip;
}

std::shared_ptr<const engine::AnimClip> Tween(std::string name, float seconds, float alphaFrom,
                                              float alphaTo, float scaleFrom, float scaleTo) {
  auto clip = std::make_shared<engine::AnimClip>();
  clip->name = std::move(name);
  clip->length = seconds;
  clip->alpha = {{0.0f, alphaFrom}, {seconds, alphaTo}};
  clip->scale = {{0.0f, Uniform(scaleFrom)}, {seconds, Uniform(scaleTo)}};
  return clip;
}

// The move waits until the state's clip has played through once (1.0 of its length), so the clip's
// length sets the time spent in the state.
engine::AnimTransition AtEnd(std::string to) {
  return engine::AnimTransition{std::move(to), "", 1.0f};
}

// Chains the states into one run. A Pop toast with a hold of 2 seconds takes 0.25 to appear, 2 at
// rest and 0.2 to go, 2.45 in all, while its scale runs 0.9, 1, 0.9.
std::shared_ptr<const engine::AnimatorController> MakeController(ScreenAnimation look,
                                                                 float holdSeconds) {
  const float fromScale = look == ScreenAnimation::Pop ? kPopStartScale : 1.0f;
  engine::AnimLayer layer;
  layer.name = "Base";
  layer.defaultState = "Closed";
  // Init has no clip, so it is left at once; leaving it is what makes the screen base switch the
  // children on.
  layer.states.push_back({std::string(kStockShowState), nullptr, 1.0f, {AtEnd("Show")}});
  layer.states.push_back(
      {"Show", Tween("Show", kShowSeconds, 0.0f, 1.0f, fromScale, 1.0f), 1.0f, {AtEnd("Idle")}});
  engine::AnimState idle{"Idle", Hold("Idle", 1.0f, 1.0f, holdSeconds), 1.0f, {}};
  // Without a hold Idle gets no way out and the screen rests until it is hidden; an exit on a clip
  // of length 0 would start the hide right after the show.
  if (holdSeconds > 0.0f) {
    idle.transitions.push_back(AtEnd("Hide"));
  }
  layer.states.push_back(std::move(idle));
  layer.states.push_back(
      {"Hide", Tween("Hide", kHideSeconds, 1.0f, 0.0f, 1.0f, fromScale), 1.0f, {AtEnd("Closed")}});
  layer.states.push_back({"Closed", Hold("Closed", 0.0f, fromScale), 1.0f, {}});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->layers.push_back(std::move(layer));
  return controller;
}

}  // namespace

RectSpec RectSpec::Centered(engine::Vec2 size, engine::Vec2 position) {
  return At({0.5f, 0.5f}, size, position);
}

// Both anchors on one point make sizeDelta the real size. Size 100 x 50 at (0, 1) with the default
// pivot is centred on the corner; position (50, -25) brings it just inside.
RectSpec RectSpec::At(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position,
                      engine::Vec2 pivot) {
  RectSpec spec;
  spec.anchorMin = anchor;
  spec.anchorMax = anchor;
  spec.pivot = pivot;
  spec.anchoredPosition = position;
  spec.sizeDelta = size;
  return spec;
}

std::shared_ptr<const engine::AnimatorController> StockScreenAnimator(ScreenAnimation look) {
  static const auto pop = MakeController(ScreenAnimation::Pop, 0.0f);
  static const auto fade = MakeController(ScreenAnimation::Fade, 0.0f);
  return look == ScreenAnimation::Pop ? pop : fade;
}

std::shared_ptr<const engine::AnimatorController> StockToastAnimator(float holdSeconds) {
  // A negative hold counts as 0, which gives a toast that stays until it is hidden.
  return MakeController(ScreenAnimation::Pop, holdSeconds > 0.0f ? holdSeconds : 0.0f);
}

void ScreenBuilder::Place(engine::SceneObject& node, const RectSpec& rect) {
  engine::RectTransform& transform = engine::EnsureRectTransform(node);
  transform.SetAnchors(rect.anchorMin, rect.anchorMax);
  transform.SetPivot(rect.pivot);
  transform.SetSizeDelta(rect.sizeDelta);
  transform.SetAnchoredPosition(rect.anchoredPosition);
}

// Adds only what is absent. The screen base looks up both on its own object: the canvas for
// sorting, the group for the fade.
void ScreenBuilder::PrepareScreenRoot() const {
  Place(root_, RectSpec::Stretch());
  if (root_.GetComponent<engine::Canvas>() == nullptr) {
    root_.AddComponent<engine::Canvas>();
  }
  if (root_.GetComponent<engine::CanvasGroup>() == nullptr) {
    root_.AddComponent<engine::CanvasGroup>();
  }
}

engine::SceneObject& ScreenBuilder::Node(engine::SceneObject& parent, std::string name,
                                         const RectSpec& rect) const {
  engine::SceneObject& node = parent.CreateChild(std::move(name));
  Place(node, rect);
  return node;
}

engine::Button& ScreenBuilder::CloseButton(UIBase& screen, engine::SceneObject& parent,
                                           const RectSpec& rect, std::string sprite) const {
  engine::SceneObject& node = Node(parent, "CloseButton", rect);
  node.AddComponent<engine::Image>().SetSprite(std::string(kCommonAtlas), std::move(sprite));
  engine::Button& button = node.AddComponent<engine::Button>();
  screen.closeBtn = &button;
  return button;
}

void ScreenBuilder::Animator(UIBase& screen,
                             std::shared_ptr<const engine::AnimatorController> controller,
                             std::string_view showState) const {
  // The animator must be in place before Attach, which does nothing without one. Call this once
  // per screen: Attach skips a screen that already has a listener, so a replacement animator would
  // go unobserved.
  screen.activeAnimator = std::make_unique<engine::Animator>(std::move(controller));
  screen.uiShowStateName = std::string(showState);
  UIBaseStateMachine::Attach(screen);
}

engine::Canvas& ScreenBuilder::InnerCanvas(UIBase& screen, engine::SceneObject& node,
                                           int order) const {
  auto* canvas = node.GetComponent<engine::Canvas>();
  if (canvas == nullptr) {
    canvas = &node.AddComponent<engine::Canvas>();
  }
  canvas->SetOverrideSorting(true);
  // In the screen's own layer, so the offset above the screen is what decides.
  switch (screen.uiType) {
    case UIBaseType::Page:
      canvas->SetSortingLayerName("Page");
      break;
    case UIBaseType::Popup:
      canvas->SetSortingLayerName("Popup");
      break;
    case UIBaseType::Top:
      canvas->SetSortingLayerName("Top");
      break;
    case UIBaseType::Ingame:
      break;
  }
  // The order is only noted here; ReOderParticleInUIBase() adds it to the screen's own, so 5 on a
  // screen at 100 draws at 105.
  screen.sortingObjects.push_back(UIBase::SortingOrder{node.GetHandle(), order});
  return *canvas;
}

}  // namespace Varnholt
