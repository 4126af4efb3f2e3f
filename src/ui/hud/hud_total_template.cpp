#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/screen_builder.h"
#include "ui/hud/hud_slide.h"
#include "ui/hud/hud_total.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using Varnholt::RectSpec;

// The HUD's layout on the 720 × 1280 reference canvas: a top bar of counters and the settings
// button, the progress bar under it, the feature buttons along the bottom.
constexpr engine::Color kBarInk{0.22f, 0.15f, 0.11f, 1.0f};
constexpr engine::Color kCounterBg{0.18f, 0.12f, 0.09f, 0.72f};
constexpr engine::Color kCounterInk{1.0f, 0.97f, 0.88f, 1.0f};
constexpr engine::Color kGaugeBg{0.30f, 0.22f, 0.17f, 0.85f};
constexpr engine::Color kGaugeFill{0.98f, 0.72f, 0.25f, 1.0f};
constexpr float kCounterFont = 30.0f;
constexpr float kButtonFont = 24.0f;
constexpr float kSlideDistance = 320.0f;
// One widget per token kind the shop sells.
constexpr int kTokenWidgets = 3;

engine::Text& Label(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& text,
                    float size, engine::Color color, const RectSpec& rect = RectSpec::Stretch()) {
  auto& label = b.Node(parent, "Text", rect).AddComponent<engine::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(engine::UiAlignment::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

// A button drawn by its sprite, with a caption under its icon where it has one.
engine::Button& IconButton(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& name,
                           const RectSpec& rect, const std::string& sprite,
                           const std::string& caption = {}) {
  SceneObject& node = b.Node(parent, name, rect);
  node.AddComponent<engine::Image>().SetSprite("Common", sprite);
  if (!caption.empty()) {
    Label(b, node, caption, kButtonFont, kBarInk,
          RectSpec::At({0.5f, 0.0f}, {rect.sizeDelta.x + 40.0f, 30.0f}, {0.0f, -14.0f}));
  }
  return node.AddComponent<engine::Button>();
}

// A counter: a dark pill with the currency's icon at its left end and the amount beside it.
engine::Button& Counter(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& name,
                        const RectSpec& rect, const std::string& iconSprite,
                        engine::Handle<SceneObject>& icon, engine::Handle<engine::Text>& text) {
  SceneObject& node = b.Node(parent, name, rect);
  node.AddComponent<engine::Image>().SetColor(kCounterBg);
  SceneObject& iconNode =
      b.Node(node, "Icon", RectSpec::At({0.0f, 0.5f}, {64.0f, 64.0f}, {8.0f, 0.0f}));
  iconNode.AddComponent<engine::Image>().SetSprite("Common", iconSprite);
  icon = iconNode.GetHandle();
  RectSpec textRect = RectSpec::Stretch();
  textRect.sizeDelta = {-70.0f, 0.0f};
  textRect.anchoredPosition = {30.0f, 0.0f};
  text = &Label(b, node, "0", kCounterFont, kCounterInk, textRect);
  return node.AddComponent<engine::Button>();
}

void Build(Varnholt::ScreenBuilder& b, HUDTotal& hud) {
  SceneObject& root = b.Root();

  // --- top group ---
  SceneObject& top = b.Node(
      root, "TopRoot", RectSpec::At({0.5f, 1.0f}, {720.0f, 220.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}));
  hud.TopRoot = top.GetHandle();
  hud.MoneyBtn =
      &Counter(b, top, "Money", RectSpec::At({0.0f, 1.0f}, {240.0f, 64.0f}, {150.0f, -56.0f}),
               "Icon_Money", hud.MoneyIcon, hud.MoneyText);
  engine::Button& cash =
      Counter(b, top, "Cash", RectSpec::At({0.0f, 1.0f}, {200.0f, 64.0f}, {400.0f, -56.0f}),
              "Icon_Gem", hud.CashIcon, hud.CashText);
  hud.CashBtn = &cash;
  hud.CashObj = cash.Owner().GetHandle();
  hud.MenuBtn =
      &IconButton(b, top, "MenuBtn", RectSpec::At({1.0f, 1.0f}, {80.0f, 80.0f}, {-56.0f, -56.0f}),
                  "Hud_Btn_Setting");
  hud.ShopBtn =
      &IconButton(b, top, "ShopBtn", RectSpec::At({1.0f, 1.0f}, {96.0f, 96.0f}, {-64.0f, -170.0f}),
                  "Hud_Btn_Shop", "Shop");
  hud.CheatBtn =
      &IconButton(b, top, "CheatBtn", RectSpec::At({0.0f, 1.0f}, {48.0f, 48.0f}, {30.0f, -200.0f}),
                  "Hud_Btn_Cheat");

  // The progress bar: a dark track whose fill grows from the left.
  SceneObject& gauge =
      b.Node(top, "Progress", RectSpec::At({0.5f, 1.0f}, {420.0f, 28.0f}, {-40.0f, -130.0f}));
  gauge.AddComponent<engine::Image>().SetColor(kGaugeBg);
  SceneObject& fillArea = b.Node(gauge, "FillArea");
  RectSpec fillRect = RectSpec::Stretch();
  fillRect.anchorMax = {0.0f, 1.0f};
  SceneObject& fill = b.Node(fillArea, "Fill", fillRect);
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.SetColor(kGaugeFill);
  auto& slider = gauge.AddComponent<engine::Slider>();
  slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
  slider.SetInteractable(false);
  hud.Progress = &slider;
  hud.ProgressFillImg = &fillImage;

  SceneObject& package =
      b.Node(top, "PackageTrans", RectSpec::At({0.0f, 1.0f}, {96.0f, 96.0f}, {64.0f, -200.0f}));
  hud.PackageTrans = package.GetHandle();

  // --- bottom group ---
  SceneObject& bottom = b.Node(
      root, "BottomRoot", RectSpec::At({0.5f, 0.0f}, {720.0f, 360.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}));
  hud.BottomRoot = bottom.GetHandle();
  hud.UpgradeBtn = &IconButton(b, bottom, "UpgradeBtn",
                               RectSpec::At({0.5f, 0.0f}, {220.0f, 110.0f}, {0.0f, 100.0f}),
                               "Hud_Btn_Upgrade", "Upgrades");
  hud.AbilityItemBtn = &IconButton(b, bottom, "AbilityItemBtn",
                                   RectSpec::At({0.0f, 0.0f}, {110.0f, 110.0f}, {90.0f, 100.0f}),
                                   "Hud_Btn_Ability", "Ability");
  engine::Button& abilityOff = IconButton(
      b, bottom, "AbilityItemDisableBtn",
      RectSpec::At({0.0f, 0.0f}, {110.0f, 110.0f}, {90.0f, 100.0f}), "Hud_Btn_Ability_Off");
  abilityOff.Owner().SetActive(false);
  hud.AbilityItemDisableBtn = &abilityOff;
  hud.ItemBtn = &IconButton(b, bottom, "ItemBtn",
                            RectSpec::At({1.0f, 0.0f}, {110.0f, 110.0f}, {-90.0f, 100.0f}),
                            "Hud_Btn_Costume", "Costume");
  hud.BoostBtn = &IconButton(b, bottom, "BoostBtn",
                             RectSpec::At({0.0f, 0.0f}, {110.0f, 110.0f}, {90.0f, 260.0f}),
                             "Hud_Btn_Boost", "Boost");
  // The boost tokens stack above the boost button; the multiplier in force sits beside it.
  hud.BoostValueText = &Label(b, bottom, "x2", kButtonFont, kBarInk,
                              RectSpec::At({0.0f, 0.0f}, {80.0f, 30.0f}, {190.0f, 300.0f}));
  hud.BoostValueText->Owner().SetActive(false);
  for (int i = 0; i < kTokenWidgets; ++i) {
    SceneObject& token = b.Node(root, "Token" + std::to_string(i),
                                RectSpec::At({0.0f, 0.0f}, {84.0f, 84.0f},
                                             {60.0f, 420.0f + 100.0f * static_cast<float>(i)}));
    auto& icon = token.AddComponent<engine::Image>();
    icon.SetSprite("Common", "Hud_Boost_Token");
    engine::Text& time = Label(b, token, "", 20.0f, kBarInk,
                               RectSpec::At({0.5f, 0.0f}, {100.0f, 24.0f}, {0.0f, -10.0f}));
    token.SetActive(false);
    hud.TokenObjs.push_back({token.GetHandle(), &icon, &time});
  }
  SceneObject& next = b.Node(bottom, "NextStageRoot",
                             RectSpec::At({1.0f, 0.0f}, {140.0f, 120.0f}, {-90.0f, 260.0f}));
  hud.NextStageRoot = next.GetHandle();
  hud.NextStageBtn =
      &IconButton(b, next, "NextStageBtn", RectSpec::Stretch(), "Hud_Btn_NextStage", "Next stage");
  hud.NextChapterBtn = &IconButton(b, next, "NextChapterBtn", RectSpec::Stretch(),
                                   "Hud_Btn_NextChapter", "Next chapter");

  // The slide moves the top group up and the bottom group down, out of view.
  auto& topSlide = top.AddComponent<HudSlideTween>();
  topSlide.target = top.GetComponent<engine::RectTransform>();
  topSlide.hiddenOffset = {0.0f, kSlideDistance};
  auto& bottomSlide = bottom.AddComponent<HudSlideTween>();
  bottomSlide.target = bottom.GetComponent<engine::RectTransform>();
  bottomSlide.hiddenOffset = {0.0f, -kSlideDistance};
  hud.slide.tweens = {&topSlide, &bottomSlide};
}

}  // namespace

void HUDTotal::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<HUDTotal>(assets, Varnholt::UIBaseType::Page, &Build);
}
