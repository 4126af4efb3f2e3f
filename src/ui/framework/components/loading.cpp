#include "ui/framework/components/loading.h"

#include <optional>
#include <string>
#include <utility>

#include "core/config.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/ui_color.h"

namespace {

void SetSprite(const engine::Handle<engine::Image>& image, const std::string& name) {
  engine::Image* target = image.Get();
  if (target == nullptr) {
    return;
  }
  SetImageSprite(target,
                 Config::IsCreate() ? Config::Instance()->GetRenovateImg(name) : std::nullopt);
}

// The stage being played and the one before it; the first stage stands for its own
// predecessor. Both are null where the stage is not in the table.
struct StageStep {
  const Varnholt::StageSetData* previous = nullptr;
  const Varnholt::StageSetData* current = nullptr;
};

StageStep FindStageStep(const Varnholt::StageSet& stages, int stage) {
  StageStep step;
  step.current = stages.GetData(stage);
  if (step.current == nullptr) {
    return step;
  }
  step.previous = stages.GetData(stage - 1);
  if (step.previous == nullptr) {
    step.previous = step.current;
  }
  return step;
}

void SetName(const engine::Handle<engine::Text>& label, const std::string& key) {
  if (engine::Text* target = label.Get()) {
    target->SetText(UiTables::Text(key));
  }
}

}  // namespace

void Loading::Show(bool worldTranslate) {
  engine::SceneObject& cover = Owner();
  if (!cover.ActiveSelf()) {
    cover.SetActive(true);
  }
  if (FullScreen) {
    FullScreen->SetActive(worldTranslate);
  }
  if (Spinner) {
    Spinner->SetActive(!worldTranslate);
  }
  if (group) {
    group->SetAlpha(1.0f);
  }
  // The art follows the event theme the cover is shown in.
  for (ImageColorSetting* colour : cover.GetComponentsInChildren<ImageColorSetting>()) {
    colour->UpdateColor();
  }
}

void Loading::SetStageImage() {
  const auto* stages = UiTables::Table<Varnholt::StageSet>();
  if (stages == nullptr || !hooks_.currentStageIndex) {
    return;
  }
  const StageStep step = FindStageStep(*stages, hooks_.currentStageIndex());
  if (step.current == nullptr) {
    return;
  }
  SetSprite(BeforeShopImg, step.previous->stage_icon());
  SetSprite(AfterShopImg, step.current->stage_icon());
  SetName(BeforeShopName, step.previous->stage_name());
  SetName(AfterShopName, step.current->stage_name());
}

void Loading::SetRegionImage() {
  const auto* stages = UiTables::Table<Varnholt::StageSet>();
  const auto* regions = UiTables::Table<Varnholt::Region>();
  if (stages == nullptr || regions == nullptr || !hooks_.currentStageIndex) {
    return;
  }
  const StageStep step = FindStageStep(*stages, hooks_.currentStageIndex());
  if (step.current == nullptr) {
    return;
  }
  if (const Varnholt::RegionData* before = regions->GetData(step.previous->region())) {
    SetSprite(BeforeShopImg, before->region_icon());
    SetName(BeforeShopName, before->region_name());
  }
  if (const Varnholt::RegionData* after = regions->GetData(step.current->region())) {
    SetSprite(AfterShopImg, after->region_icon());
    SetName(AfterShopName, after->region_name());
  }
}

void Loading::Hide(bool Immediately, std::function<void()> action) {
  HideCallback = std::move(action);
  if (Immediately) {
    if (Owner().ActiveSelf()) {
      Owner().SetActive(false);
    }
    if (HideCallback) {
      HideCallback();
    }
  } else {
    hideAni = true;
  }
  deletaTime = 0.0f;
}

void Loading::Update(float deltaTime) {
  if (!hideAni) {
    return;
  }
  if (deletaTime > hideHoldTime) {
    // The alpha is set before the cover goes, so a callback that shows it again gets an
    // opaque cover rather than an invisible one that still blocks the screen.
    if (group) {
      group->SetAlpha(1.0f - deletaTime / hideTime);
    }
    if (deletaTime >= hideTime) {
      hideAni = false;
      Owner().SetActive(false);
      if (HideCallback) {
        HideCallback();
      }
    }
  }
  deletaTime += deltaTime;
}

namespace {

constexpr const char* kCoverAtlas = "Loading";
// The general and event covers only bridge the load of a mode's first stage: they hold a moment
// and fade, so play starts soon after its floor is up. The next-stage and new-region covers show
// the places being left and entered, and keep the component's longer hold to be read.
constexpr float kBridgeHoldSeconds = 0.4f;
constexpr float kBridgeGoneSeconds = 0.8f;

engine::RectTransform& Stretch(engine::SceneObject& object) {
  engine::RectTransform& rect = engine::EnsureRectTransform(object);
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

// A box centred at (x, y) from its parent's centre.
engine::SceneObject& Box(engine::SceneObject& parent, const char* name, engine::Vec2 centre,
                         engine::Vec2 size) {
  engine::SceneObject& object = parent.CreateChild(name);
  engine::RectTransform& rect = engine::EnsureRectTransform(object);
  rect.SetAnchoredPosition(centre);
  rect.SetSizeDelta(size);
  return object;
}

engine::Image& Picture(engine::SceneObject& object, const char* sprite, engine::Color colour) {
  auto& image = object.AddComponent<engine::Image>();
  if (sprite != nullptr) {
    image.SetSprite(kCoverAtlas, sprite);
  }
  image.SetColor(colour);
  return image;
}

engine::Text& Label(engine::SceneObject& object, float size) {
  auto& text = object.AddComponent<engine::Text>();
  text.SetAlignment(engine::UiAlignment::MiddleCenter);
  text.SetFontSize(size);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace

Loading& Loading::BuildCover(engine::SceneObject& root, CoverKind kind) {
  Stretch(root);
  auto& cover = root.AddComponent<Loading>();
  cover.group = &root.AddComponent<engine::CanvasGroup>();
  if (kind == CoverKind::General || kind == CoverKind::Seasonal) {
    cover.hideHoldTime = kBridgeHoldSeconds;
    cover.hideTime = kBridgeGoneSeconds;
  }

  // Full-screen art: a backdrop that takes every tap, then the kind's own content.
  engine::SceneObject& full = root.CreateChild("FullScreen");
  Stretch(full);
  cover.FullScreen = &full;
  const engine::Color backdrop = kind == CoverKind::Seasonal
                                     ? engine::Color{0.22f, 0.12f, 0.32f, 1.0f}
                                     : engine::Color{0.98f, 0.90f, 0.76f, 1.0f};
  engine::SceneObject& bg = full.CreateChild("Backdrop");
  Stretch(bg);
  Picture(bg, nullptr, backdrop);

  switch (kind) {
    case CoverKind::General:
    case CoverKind::Seasonal: {
      const char* art = kind == CoverKind::General ? "Loading_Logo" : "Loading_Event_Logo";
      Picture(Box(full, "Logo", {0.0f, 120.0f}, {420.0f, 420.0f}), art, engine::Color::White());
      // Three paws under the logo stand in for the progress animation.
      for (int paw = 0; paw < 3; ++paw) {
        const std::string name = "Paw_" + std::to_string(paw + 1);
        engine::SceneObject& object = full.CreateChild(name);
        engine::RectTransform& rect = engine::EnsureRectTransform(object);
        rect.SetAnchoredPosition({-90.0f + 90.0f * static_cast<float>(paw), -220.0f});
        rect.SetSizeDelta({56.0f, 56.0f});
        Picture(object, "Loading_Paw", engine::Color::White());
      }
      break;
    }
    case CoverKind::Renovate:
    case CoverKind::Chapter: {
      // The place being left above, the place being entered below, an arrow between.
      const engine::Vec2 picture =
          kind == CoverKind::Renovate ? engine::Vec2{360.0f, 300.0f} : engine::Vec2{480.0f, 300.0f};
      engine::SceneObject& before = Box(full, "BeforeShopImg", {0.0f, 330.0f}, picture);
      cover.BeforeShopImg = &Picture(before, nullptr, {0.85f, 0.85f, 0.85f, 1.0f});
      cover.BeforeShopName =
          &Label(Box(full, "BeforeShopName", {0.0f, 140.0f}, {600.0f, 48.0f}), 34.0f);
      cover.BeforeShopName->SetColor({0.35f, 0.25f, 0.2f, 1.0f});
      Picture(Box(full, "Arrow", {0.0f, 40.0f}, {96.0f, 96.0f}), "Loading_Arrow_Down",
              engine::Color::White());
      engine::SceneObject& after = Box(full, "AfterShopImg", {0.0f, -200.0f}, picture);
      cover.AfterShopImg = &Picture(after, nullptr, engine::Color::White());
      cover.AfterShopName =
          &Label(Box(full, "AfterShopName", {0.0f, -390.0f}, {600.0f, 56.0f}), 42.0f);
      cover.AfterShopName->SetColor({0.35f, 0.2f, 0.1f, 1.0f});
      break;
    }
  }

  // Spinner form: the game stays visible under a dimmer that takes the taps.
  engine::SceneObject& spinner = root.CreateChild("Spinner");
  Stretch(spinner);
  cover.Spinner = &spinner;
  Picture(spinner, nullptr, {0.0f, 0.0f, 0.0f, 0.45f});
  Picture(Box(spinner, "Panel", {0.0f, 0.0f}, {180.0f, 180.0f}), nullptr,
          {0.12f, 0.1f, 0.14f, 0.85f});
  Picture(Box(spinner, "Wheel", {0.0f, 0.0f}, {110.0f, 110.0f}), "Loading_Spinner",
          engine::Color::White());

  root.SetActive(false);
  return cover;
}
