#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_event.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets/button.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_system.h"

namespace uiframe_test {

using Journal = std::vector<std::string>;
using Varnholt::UIBase;
using Varnholt::UIBaseType;
using Varnholt::UIPathAttribute;
using Varnholt::UISystem;
using HUDType = Varnholt::UIBase::HUDType;

// A screen that writes its steps into the test's journal.
class RecordingScreen : public UIBase {
 public:
  Journal* journal = nullptr;

  void Note(std::string entry) const {
    if (journal != nullptr) {
      journal->push_back(std::move(entry));
    }
  }
  void OnShowBefore() override {
    Note("OnShowBefore");
    UIBase::OnShowBefore();
  }
  void OnShowAfter() override {
    Note("OnShowAfter");
    UIBase::OnShowAfter();
  }
  void OnHideBefore() override {
    Note("OnHideBefore");
    UIBase::OnHideBefore();
  }
  void OnHideAfter() override {
    Note("OnHideAfter");
    UIBase::OnHideAfter();
  }
};

// Popups with the stock animator.
struct PopupA : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupA"};
};
struct PopupB : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupB"};
};
struct PopupC : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupC"};
};
// A popup without an animator: shows and hides at once.
struct PopupPlain : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupPlain"};
};
// A subclass that names no address of its own finds its base's.
struct PopupPlainVariant : PopupPlain {};
struct TopLayer : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Page/TopLayer"};
};
struct PageWorld : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Page/PageWorld", false, true};
};
// Failures: no address at all, an address with no template, a template without the class.
struct ScreenWithoutPath : RecordingScreen {};
struct PopupMissing : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupMissing"};
};
struct PopupHollow : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupHollow"};
};

// A HUD page that popups slide in and out.
class HudPanel : public RecordingScreen, public Varnholt::IScreenAction {
 public:
  static constexpr UIPathAttribute UIPath{"UI/Page/HudPanel", true, false};

  std::vector<HUDType> groups{HUDType::All, HUDType::OnlyTop};
  bool slidIn = true;
  bool raised = false;

  const std::vector<HUDType>& HudType() const override { return groups; }
  bool IsScreenAction() const override { return slidIn; }
  void ScreenAction(bool value) override {
    slidIn = value;
    Note(value ? "ScreenAction(true)" : "ScreenAction(false)");
  }
  bool IsScreenTopOn() const override { return raised; }
  void ScreenTopOn(bool value) override {
    raised = value;
    Note(value ? "ScreenTopOn(true)" : "ScreenTopOn(false)");
  }
};

// A popup that slides the HUD while it is open.
struct PopupSlider : Varnholt::HUDAniBase {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupSlider"};
};

// The service on a small stage: a UI root, a HUD root, a world canvas and a lock screen.
class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  UiFixture() : ui(runtime) {
    engine::SetLogLevel(spdlog::level::off);
    uiRoot = &runtime.CreateObject("UIRoot");
    hudRoot = &runtime.CreateObject("HUDRoot");
    world = &runtime.CreateObject("WorldCanvas");
    worldCanvas = &world->AddComponent<engine::Canvas>();
    worldCanvas->SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    lock = &runtime.CreateObject("UILock");
    lock->SetActive(false);
    ui.SetMainUI(uiRoot);
    ui.SetHudUI(hudRoot);
    ui.SetWorldCanvas(worldCanvas);
    ui.LockScreen = lock;

    Animated<PopupA>(UIBaseType::Popup);
    Animated<PopupB>(UIBaseType::Popup);
    Animated<PopupC>(UIBaseType::Popup);
    Animated<TopLayer>(UIBaseType::Top);
    Animated<PageWorld>(UIBaseType::Page);
    Instant<PopupPlain>(UIBaseType::Popup);
    Instant<HudPanel>(UIBaseType::Page);
    runtime.GetAssets().RegisterTemplate(std::string(PopupHollow::UIPath.Path()),
                                         [this](engine::SceneObject&) { ++builds["Hollow"]; });
  }
  ~UiFixture() override { engine::SetLogLevel(spdlog::level::info); }

  // A screen with the stock pop animator, a body child and a close button.
  template <class T>
  void Animated(UIBaseType type) {
    Varnholt::RegisterScreen<T>(
        runtime.GetAssets(), type, [this](Varnholt::ScreenBuilder& b, T& screen) {
          Body(b, screen);
          b.Animator(screen, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
        });
  }
  // A screen without an animator.
  template <class T>
  void Instant(UIBaseType type) {
    Varnholt::RegisterScreen<T>(runtime.GetAssets(), type,
                                [this](Varnholt::ScreenBuilder& b, T& screen) { Body(b, screen); });
  }
  template <class T>
  void Body(Varnholt::ScreenBuilder& b, T& screen) {
    ++builds[Varnholt::ClassName(typeid(T))];
    if constexpr (std::is_base_of_v<RecordingScreen, T>) {
      screen.journal = &journal;
    }
    engine::SceneObject& body = b.Node(b.Root(), "Body", Varnholt::RectSpec::Centered({500, 700}));
    b.CloseButton(screen, body, Varnholt::RectSpec::At({1, 1}, {80, 80}, {-50, -50}));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      runtime.Tick(kFrame);
    }
  }
  void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame))); }
  // Long enough for any stock show or hide to finish.
  void Settle() { Seconds(1.0f); }

  // Opens T, waits for its load and returns the screen.
  template <class T>
  T* Open(std::function<void(T*)> onLoad = {}, std::function<void()> onClose = {},
          bool caching = true) {
    ui.OpenUI<T>(std::move(onLoad), std::move(onClose), caching);
    Frames(2);
    return ui.GetUI<T>();
  }
  template <class T>
  T* OpenAndSettle() {
    T* screen = Open<T>();
    Settle();
    return screen;
  }

  static void Tap(engine::Button& button) {
    engine::PointerEventData event;
    button.OnPointerClick(event);
  }
  static int Order(const UIBase* screen) { return screen->GetCanvas()->SortingOrder(); }
  static bool Visible(const UIBase* screen) { return screen->Owner().ActiveInHierarchy(); }

  template <class T>
  int Builds() const {
    const auto found = builds.find(Varnholt::ClassName(typeid(T)));
    return found == builds.end() ? 0 : found->second;
  }

  engine::Runtime runtime;
  Varnholt::UISystem ui;
  engine::SceneObject* uiRoot = nullptr;
  engine::SceneObject* hudRoot = nullptr;
  engine::SceneObject* world = nullptr;
  engine::Canvas* worldCanvas = nullptr;
  engine::SceneObject* lock = nullptr;
  Journal journal;
  std::map<std::string, int> builds;
};

}  // namespace uiframe_test
