/*
 * Builds the object tree of each effect type in code and registers the builders under the types'
 * own paths. Three helpers cover the common shapes: particle bursts in the world, a popping
 * picture on the UI layer, and an animated text on the world canvas; the dice has a builder of its
 * own. Each helper adds the effect component and fills the handles that its Play or SetText later
 * uses, so a handle left unset here makes that step do nothing at run time.
 */
#include "restaurant/view/effects/effect_templates.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/anim/anim_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/render/color.h"
#include "engine/scene/animator_component.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/effects/click_effects.h"
#include "restaurant/view/effects/effect_types.h"
#include "restaurant/view/effects/motion_effects.h"
#include "restaurant/view/effects/text_effects.h"
#include "restaurant/view/visuals/sprite_animation.h"
#include "ui/framework/screen_builder.h"

namespace {

constexpr const char* kAtlas = "Effect";
// Effects draw above the actors of the floor.
constexpr int kEffectSortingOrder = 50;
constexpr float kUiPictureSide = 160.0f;
// Shorter than UpgradeEffect's 0.7 s automatic return, so its picture has faded out before the
// instance goes back to the pool.
constexpr float kPopSeconds = 0.6f;
constexpr float kTextSeconds = 0.8f;
constexpr int kDiceFaces = 6;
constexpr float kDiceFrameSeconds = 0.08f;

// The colours of the palette the effects use.
constexpr engine::Color kGold = engine::Color::FromBytes(245, 184, 46);
constexpr engine::Color kCream = engine::Color::FromBytes(255, 244, 220);
constexpr engine::Color kGem = engine::Color::FromBytes(79, 195, 232);
constexpr engine::Color kGreen = engine::Color::FromBytes(108, 191, 91);
constexpr engine::Color kViolet = engine::Color::FromBytes(166, 107, 214);
constexpr engine::Color kDust = engine::Color::FromBytes(201, 209, 218);

// The templates below fill this by position, so the order of the fields matters; trailing values
// that are left out take these defaults. For example {"Effect_Coin", kGold, 6} is six particles
// with speed 2.0, size 0.3, lifetime 0.6 and no gravity.
struct Burst {
  const char* sprite = "Effect_Sparkle";
  engine::Color color = kGold;
  int count = 12;
  float speed = 2.0f;
  float size = 0.3f;
  float lifetime = 0.6f;
  float gravity = 0.0f;
};

// Puts the emitter on a child of its own, so one effect can hold several bursts. The caller must
// add the result to the effect's particles, or Effect::Play will not start it.
engine::ParticleEmitter& AddBurst(engine::SceneObject& root, const Burst& burst) {
  engine::SceneObject& node = root.CreateChild(std::string("Particles_") + burst.sprite);
  engine::ParticleSettings settings;
  settings.burstCount = burst.count;
  settings.lifetime = burst.lifetime;
  // Speeds spread from half to full: a burst of speed 2.2 starts its particles between 1.1 and
  // 2.2.
  settings.startSpeedMin = burst.speed * 0.5f;
  settings.startSpeedMax = burst.speed;
  settings.gravity = {0.0f, burst.gravity};
  settings.size = burst.size;
  settings.startScale = 1.0f;
  settings.endScale = 0.2f;
  settings.startColor = burst.color;
  settings.endColor = burst.color.WithAlpha(0.0f);
  settings.atlas = kAtlas;
  settings.sprite = burst.sprite;
  auto& emitter = node.AddComponent<engine::ParticleEmitter>(std::move(settings));
  emitter.SetSortingOrder(kEffectSortingOrder);
  return emitter;
}

// Adds T and one emitter for each burst, in list order, so particles.front() is the first burst
// listed.
template <class T>
T& WorldEffect(engine::SceneObject& root, std::initializer_list<Burst> bursts) {
  auto& effect = root.AddComponent<T>();
  for (const Burst& burst : bursts) {
    effect.particles.push_back(engine::Handle<engine::ParticleEmitter>(&AddBurst(root, burst)));
  }
  return effect;
}

// Grows from fromScale to toScale in the first 40% of the time and holds there; alpha stays full
// for the first half and then falls to zero. Over 0.6 s the growth ends at 0.24 s, the fade begins
// at 0.3 s and the picture is gone at 0.6 s.
std::shared_ptr<engine::AnimClip> PopClip(const char* name, float seconds, float fromScale,
                                          float toScale) {
  auto clip = std::make_shared<engine::AnimClip>();
  clip->name = name;
  clip->length = seconds;
  clip->scale = {{0.0f, {fromScale, fromScale, 1.0f}},
                 {seconds * 0.4f, {toScale, toScale, 1.0f}},
                 {seconds, {toScale, toScale, 1.0f}}};
  clip->alpha = {{0.0f, 1.0f}, {seconds * 0.5f, 1.0f}, {seconds, 0.0f}};
  clip->Sort();
  return clip;
}

// One layer: a resting state, and the named animated state that returns to rest at its end.
std::shared_ptr<const engine::AnimatorController> OneShotController(const char* state,
                                                                    float seconds) {
  engine::AnimLayer layer;
  layer.name = "Base";
  layer.defaultState = "Rest";
  auto rest = std::make_shared<engine::AnimClip>();
  rest->name = "Rest";
  // Resting means fully transparent, so nothing shows before the first play or after the clip has
  // ended.
  rest->alpha = {{0.0f, 0.0f}};
  layer.states.push_back({"Rest", rest, 1.0f, {}});
  // The state name must equal the one the effect passes to its animator; a picture effect needs
  // "Play", the name Effect::Play uses.
  layer.states.push_back({state, PopClip(state, seconds, 0.4f, 1.0f), 1.0f, {{"Rest", "", 1.0f}}});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->layers.push_back(std::move(layer));
  return controller;
}

// A picture on a UI layer that pops and fades each time the effect plays.
template <class T>
T& UiEffect(engine::SceneObject& root, const char* sprite, engine::Color color) {
  auto& effect = root.AddComponent<T>();
  // The picture is a child with its own animator, so the clip's scale and fade act on it while the
  // root stays free for Effect to position.
  engine::SceneObject& picture = root.CreateChild("Picture");
  Varnholt::ScreenBuilder::Place(picture,
                                 Varnholt::RectSpec::Centered({kUiPictureSide, kUiPictureSide}));
  auto& image = picture.AddComponent<engine::Image>();
  image.SetSprite(kAtlas, sprite);
  image.SetColor(color);
  // The picture must not catch taps meant for the controls beneath it.
  image.SetRaycastTarget(false);
  picture.AddComponent<engine::CanvasGroup>();
  auto& animator =
      picture.AddComponent<engine::AnimatorComponent>(OneShotController("Play", kPopSeconds));
  effect.burstAnimator = engine::Handle<engine::AnimatorComponent>(&animator);
  return effect;
}

// A text on the world canvas with the animator state its effect plays.
template <class T>
T& TextEffect(engine::SceneObject& root, const char* state) {
  // Unlike UiEffect, the animator sits on the root and is stored in ani, not burstAnimator, so the
  // base Play does not start it; the text effects do that themselves.
  auto& effect = root.AddComponent<T>();
  engine::SceneObject& label = root.CreateChild("Text");
  Varnholt::ScreenBuilder::Place(label, Varnholt::RectSpec::Centered({200.0f, 60.0f}));
  auto& text = label.AddComponent<engine::Text>();
  text.SetColor(kCream);
  text.SetRaycastTarget(false);
  root.AddComponent<engine::CanvasGroup>();
  auto& animator =
      root.AddComponent<engine::AnimatorComponent>(OneShotController(state, kTextSeconds));
  effect.ani = engine::Handle<engine::AnimatorComponent>(&animator);
  // Types without a text member still get the label object, but no handle to it.
  if constexpr (requires { effect.text; }) {
    effect.text = engine::Handle<engine::Text>(&text);
  }
  return effect;
}

// Builds a flip-book with seven clips: "Roll" and one for each face, "1" to "6". These names are
// the keys that DiceEffect::PlayAnimation passes on.
void BuildDice(engine::SceneObject& root) {
  auto& effect = root.AddComponent<DiceEffect>();
  auto& renderer =
      root.AddComponent<engine::SpriteRenderer>(kAtlas, "Effect_Dice_1", engine::Vec2{0.8f, 0.8f});
  renderer.SetSortingOrder(kEffectSortingOrder);
  auto& animation = root.AddComponent<SpriteAnimation>();
  animation.srenderer = engine::Handle<engine::SpriteRenderer>(&renderer);
  animation.IsRandomPlayer = false;
  SpriteAnimation::AnimationInfo roll;
  roll.aniName = "Roll";
  // Each face serves twice: as a frame of the roll, which takes 6 x 0.08 = 0.48 s for one pass,
  // and as a single-frame clip that does not loop and shows that face as the result.
  for (int face = 1; face <= kDiceFaces; ++face) {
    SpriteAnimation::AniSpriteInfo frame;
    frame.frameTime = kDiceFrameSeconds;
    frame.sprite.ref = {kAtlas, "Effect_Dice_" + std::to_string(face)};
    roll.list.push_back(frame);
    SpriteAnimation::AnimationInfo result;
    result.aniName = std::to_string(face);
    result.loop = false;
    result.list.push_back(frame);
    animation.infos.push_back(std::move(result));
  }
  // Inserted last because the loop had to fill it first, yet placed at the front, ahead of the
  // faces.
  animation.infos.insert(animation.infos.begin(), std::move(roll));
  effect.ani = engine::Handle<SpriteAnimation>(&animation);
}

// Takes the address from T::EffectPath, the same constant the effect system puts into its
// requests, so the two cannot drift apart. The builder is only handed over here, not run.
template <class T>
void Register(engine::Assets& assets, std::function<void(engine::SceneObject&)> build) {
  assets.RegisterTemplate(std::string(T::EffectPath.Path()), std::move(build));
}

}  // namespace

void RegisterEffectTemplates(engine::Assets& assets) {
  // In the world, under the game root.
  Register<DirectMakeEffect>(assets, [](engine::SceneObject& root) {
    // The second burst names only its speed, so its sparkles keep the default size 0.3 and
    // lifetime 0.6.
    WorldEffect<DirectMakeEffect>(
        root, {{"Effect_Star", kGold, 10, 2.2f, 0.3f, 0.5f}, {"Effect_Sparkle", kCream, 6, 1.0f}});
  });
  Register<FacilityEarnGoldEffect>(assets, [](engine::SceneObject& root) {
    // Negative gravity pulls the coins back down after they burst out.
    WorldEffect<FacilityEarnGoldEffect>(root, {{"Effect_Coin", kGold, 8, 2.5f, 0.3f, 0.8f, -4.0f}});
  });
  Register<FacilityEndChangeClawSecond>(assets, [](engine::SceneObject& root) {
    // One particle at speed zero: a single ring that stays where the effect was placed.
    WorldEffect<FacilityEndChangeClawSecond>(root, {{"Effect_Ring", kGem, 1, 0.0f, 1.2f, 0.5f}});
  });
  Register<FacilityEndChangeClawThird>(assets, [](engine::SceneObject& root) {
    WorldEffect<FacilityEndChangeClawThird>(root, {{"Effect_Ring", kViolet, 1, 0.0f, 1.4f, 0.5f}});
  });
  Register<FacilityInfluencerEffect>(assets, [](engine::SceneObject& root) {
    auto& effect = WorldEffect<FacilityInfluencerEffect>(root, {{"Effect_Coin", kGold, 10}});
    // Points at the emitter already in particles, so the one that Play starts is also the one
    // recoloured with the cash material. front() needs at least one burst in the list above.
    effect.changeRenderer = effect.particles.front();
  });
  Register<FacilityOpenEffect>(assets, [](engine::SceneObject& root) {
    WorldEffect<FacilityOpenEffect>(
        root, {{"Effect_Ring", kCream, 1, 0.0f, 1.6f, 0.6f}, {"Effect_Star", kGold, 14, 3.0f}});
  });
  Register<FacilitySlotEffect>(assets, [](engine::SceneObject& root) {
    WorldEffect<FacilitySlotEffect>(root, {{"Effect_Sparkle", kGreen, 8, 1.5f}});
  });
  Register<FacilityUpgradeEffect>(assets, [](engine::SceneObject& root) {
    auto& effect = WorldEffect<FacilityUpgradeEffect>(root, {{"Effect_Coin", kGold, 12, 2.0f}});
    effect.changeRenderer = effect.particles.front();
  });
  Register<SlotClearEffect>(assets, [](engine::SceneObject& root) {
    WorldEffect<SlotClearEffect>(root, {{"Effect_Dust", kDust, 10, 1.5f, 0.4f, 0.7f}});
  });
  Register<StarTrailEffect>(assets, [](engine::SceneObject& root) {
    WorldEffect<StarTrailEffect>(root, {{"Effect_Star", kGold, 6, 0.8f, 0.25f, 0.9f}});
  });
  Register<DiceEffect>(assets, BuildDice);

  // On the main UI root.
  Register<ClickEffect>(assets, [](engine::SceneObject& root) {
    auto& effect = UiEffect<ClickEffect>(root, "Effect_Ring", kCream);
    effect.changeRenderer =
        engine::Handle<engine::ParticleEmitter>(&AddBurst(root, {"Effect_Coin", kGold, 6}));
    // Needed besides changeRenderer: that handle only serves the recolouring, while Effect::Play
    // starts what is in particles.
    effect.particles.push_back(effect.changeRenderer);
  });
  Register<ClickEffect02>(assets, [](engine::SceneObject& root) {
    UiEffect<ClickEffect02>(root, "Effect_Ring", kGem);
  });
  Register<DustEffect>(
      assets, [](engine::SceneObject& root) { UiEffect<DustEffect>(root, "Effect_Dust", kDust); });
  Register<GetGoldEffect>(assets, [](engine::SceneObject& root) {
    auto& effect = UiEffect<GetGoldEffect>(root, "Effect_Coin", engine::Color::White());
    // No changeRenderer here, since GetGoldEffect::Play goes through particles to recolour them.
    effect.particles.push_back(
        engine::Handle<engine::ParticleEmitter>(&AddBurst(root, {"Effect_Coin", kGold, 8})));
  });
  Register<StageOpenEffect>(assets, [](engine::SceneObject& root) {
    UiEffect<StageOpenEffect>(root, "Effect_Star", kGold);
  });
  Register<UpgradeEffect>(assets, [](engine::SceneObject& root) {
    UiEffect<UpgradeEffect>(root, "Effect_Star", kGold);
  });

  // On the world canvas.
  Register<ClickFacilityEffect>(assets, [](engine::SceneObject& root) {
    // The state name comes from the effect's own constant, so the controller built here holds the
    // state that SetText plays.
    TextEffect<ClickFacilityEffect>(root, ClickFacilityEffect::kTextState);
  });
  Register<FacilityLvUpEffect>(assets, [](engine::SceneObject& root) {
    TextEffect<FacilityLvUpEffect>(root, FacilityLvUpEffect::kTextState);
  });
  Register<IconTextEffect>(assets, [](engine::SceneObject& root) {
    TextEffect<IconTextEffect>(root, IconTextEffect::kShowState);
  });
}
