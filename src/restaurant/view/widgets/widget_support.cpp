/*
 * Gives the floor's widgets their texts, sprites, money and show and hide animations, so that they
 * need not reach into the global data themselves. The lookups go through FloorData or Config on
 * each call and fall back to a plain value when something is not loaded. WidgetAnimator builds the
 * clips and states, and AttachAnimator then puts such a controller on a widget's body and ties it
 * to the widget.
 */
#include "restaurant/view/widgets/widget_support.h"

#include <utility>

#include "core/config.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/localize.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/components/ui_sound.h"
#include "ui/framework/floating_ui_state_machine.h"

namespace WidgetSupport {
namespace {

constexpr float kShowSeconds = 0.15f;
constexpr float kPopStartScale = 0.85f;

// The fallback is static because a reference is returned, which must outlive the call. It serves
// both when there are no tables at all and when the tables lack this one.
const Varnholt::Localize& Texts() {
  // Without texts every lookup reads as missing, which the text itself then shows.
  static const Varnholt::Localize kNoTexts;
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* loaded = tables == nullptr ? nullptr : tables->GetTable<Varnholt::Localize>();
  return loaded != nullptr ? *loaded : kNoTexts;
}

// Both parts are compared, since the same sprite name in another atlas is a different picture.
void SetSpriteIfOther(engine::Image& image, const SpriteRef& sprite) {
  if (image.Sprite() != sprite.name || image.Atlas() != sprite.atlas) {
    image.SetSprite(sprite.atlas, sprite.name);
  }
}

engine::Vec3 Uniform(float s) {
  return {s, s, 1.0f};
}

}  // namespace

std::string Text(std::string_view key) {
  return Varnholt::LocalizeExtention::GetString(Texts(), key);
}

std::string Format(std::string_view key, int number) {
  return Varnholt::LocalizeExtention::GetFormat(Texts(), key, number);
}

// A result of 0 alone does not tell a missing stage from a stored index of 0.
int StageIdx() {
  const StageData* stage = FloorData::CurStage();
  return stage == nullptr ? 0 : stage->StageIdx;
}

engine::BigInteger Money() {
  UserDataSystem* user = FloorData::User();
  return user == nullptr || user->CurMode == nullptr ? engine::BigInteger(0)
                                                     : user->CurMode->Money().Value();
}

// Without a Config, "Currency_Money" becomes the pair "Common" and "Currency_Money", so the image
// still gets a name to draw.
void SetCommonSprite(engine::Image& image, std::string_view name) {
  std::optional<SpriteRef> found;
  if (Config* config = Config::Instance()) {
    found = config->GetCommonImg(name);
  }
  SetSpriteIfOther(image, found.value_or(SpriteRef{std::string(kCommonAtlas), std::string(name)}));
}

void SetStageSprite(engine::Image& image, std::string_view name) {
  std::optional<SpriteRef> found;
  if (Config* config = Config::Instance()) {
    found = config->GetStageImg(name);
  }
  SetSpriteIfOther(image, found.value_or(SpriteRef{std::string(kStageAtlas), std::string(name)}));
}

void PlaySound(std::string_view key) {
  UiSound::PlaySound(key);
}

std::shared_ptr<const engine::AnimatorController> WidgetAnimator(float hideSeconds,
                                                                 float hideRise) {
  auto show = std::make_shared<engine::AnimClip>();
  show->name = "Show";
  show->length = kShowSeconds;
  show->alpha = {{0.0f, 0.0f}, {kShowSeconds, 1.0f}};
  show->scale = {{0.0f, Uniform(kPopStartScale)}, {kShowSeconds, Uniform(1.0f)}};
  // Zero position here and in "Idle" keeps the rise of an earlier "Hide" out of the next showing.
  show->position = {{0.0f, {}}};
  auto idle = std::make_shared<engine::AnimClip>();
  idle->name = "Idle";
  idle->alpha = {{0.0f, 1.0f}};
  idle->scale = {{0.0f, Uniform(1.0f)}};
  idle->position = {{0.0f, {}}};
  auto hide = std::make_shared<engine::AnimClip>();
  hide->name = "Hide";
  hide->length = hideSeconds;
  // A rising figure stays readable for most of its way up and fades at the end.
  const float fadeFrom = hideRise > 0.0f ? hideSeconds * 0.6f : 0.0f;
  // With 1 s and a rise of 70 the body stays opaque until 0.6 s and is gone at 1 s. With no rise
  // fadeFrom is 0, so the first two keys coincide and the fade starts at once.
  hide->alpha = {{0.0f, 1.0f}, {fadeFrom, 1.0f}, {hideSeconds, 0.0f}};
  hide->scale = {{0.0f, Uniform(1.0f)}};
  hide->position = {{0.0f, {}}, {hideSeconds, {0.0f, hideRise, 0.0f}}};
  auto closed = std::make_shared<engine::AnimClip>();
  closed->name = "Closed";
  closed->alpha = {{0.0f, 0.0f}};

  engine::AnimLayer layer;
  layer.name = "Base";
  // A widget whose "Show" is not played therefore starts fully visible.
  layer.defaultState = "Idle";
  const auto atEnd = [](std::string to) { return engine::AnimTransition{std::move(to), "", 1.0f}; };
  layer.states.push_back({"Idle", idle, 1.0f, {}});
  layer.states.push_back({"Show", show, 1.0f, {atEnd("Idle")}});
  // "Closed" has no way out by itself and holds alpha at 0, so the body stays invisible after the
  // fade.
  layer.states.push_back({"Hide", hide, 1.0f, {atEnd("Closed")}});
  layer.states.push_back({"Closed", closed, 1.0f, {}});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->layers.push_back(std::move(layer));
  return controller;
}

// The animator lives on the body, but the state machine receives the widget's own node, so the
// whole widget is what it acts on. The widget must already have an owner.
engine::AnimatorComponent& AttachAnimator(InGameFloatingUI& widget, engine::SceneObject& body,
                                          std::shared_ptr<const engine::AnimatorController> c) {
  auto& animator = body.AddComponent<engine::AnimatorComponent>(std::move(c));
  widget.Ani = engine::Handle<engine::AnimatorComponent>(&animator);
  FloatingUIStateMachine::Attach(animator.GetAnimator(), widget.Owner().GetHandle());
  return animator;
}

}  // namespace WidgetSupport
