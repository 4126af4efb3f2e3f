#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "support/past_the_tutorials.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/popup_screenshot.h"

namespace screens_testing {

using game_root_testing::RootBoot;

// The colour the screenshots are drawn over: the floor under a popup.
using popup_shot::kFloor;

inline RootBoot::Options RewardedAds() {
  RootBoot::Options options;
  options.settings = {{"ad_outcome", "reward"}, {"device_country", "FR"}};
  return options;
}

// The booted game, as a player meets its screens: opened through the root's UI service, drawn
// with the shipped drawings by the window's renderer.
class BootedScreenTest : public ::testing::Test {
 protected:
  BootedScreenTest() : boot(RewardedAds()) {}

  void SetUp() override {
    tutorial_testing::PassOverTheGuide(boot.runtime.GetAssets());
    ASSERT_TRUE(boot.Boot());
    tutorial_testing::PastTheTutorials(boot.Root());
    boot.Frames(2.0f);  // the first ad has loaded
  }

  GameRoot& Root() { return boot.Root(); }
  UserDataSystem& User() { return Root().UserData(); }
  IUserDataMode& Mode() { return *User().CurMode; }
  StageData& Stage() { return Mode().GetStageData(); }
  Varnholt::UISystem& Screens() { return Root().UISystem(); }
  engine::BigInteger Money() { return Mode().Money().Value(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }
  // Long enough for a stock show or hide to end.
  void Settle() { Frames(40); }

  // Opens T through the root's service and lets its show end.
  template <class T>
  T* Open(std::function<void(T*)> onLoad = {}, std::function<void()> onClose = {}) {
    Screens().OpenUI<T>(std::move(onLoad), std::move(onClose), true, -1);
    Settle();
    return Screens().GetUI<T>();
  }

  static void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->OnClick().Invoke();
  }
  static bool Shown(const engine::Component* part) {
    return part != nullptr && part->Owner().ActiveInHierarchy();
  }
  static bool Shown(const engine::SceneObject* node) {
    return node != nullptr && node->ActiveInHierarchy();
  }

  // The current stage with every machine installed at level (1 copy each).
  void Machines(int level) {
    for (auto& [machine, slot] : Stage().SlotState) {
      static_cast<void>(machine);
      slot->SlotCount = 1;
      slot->SlotCountProperty.Set(1);
      slot->LevelProperty.Set(level);
    }
  }
  void SetLanguage(Config::Language language) { User().Language = language; }
  void SetDefine(const char* key, int value) {
    ASSERT_TRUE(Varnholt::Tables::Instance()->GetTable<Varnholt::Define>()->Overwrite(key, value));
  }

  // The screen as the window draws it over a plain floor, written to the build folder.
  screentest::Picture Shoot(const std::string& name) {
    return popup_shot::Shoot(ui, name, [this] { Frames(1); });
  }
  // Where a part is drawn, in pixels (y down); empty when it is not drawn.
  std::optional<engine::Rect> Place(const engine::Graphic* part) {
    return part != nullptr ? screentest::ScreenRectOf(ui, *part) : std::nullopt;
  }
  template <class G>
  std::optional<engine::Rect> PlaceOf(const engine::SceneObject* node) {
    const G* part = node != nullptr ? node->GetComponent<G>() : nullptr;
    return Place(part);
  }

  // The text is drawn, and all of it inside its box, on the surface of the image under it.
  // A left-aligned text starts at its box's left edge: leave that edge out.
  ::testing::AssertionResult TextFits(const screentest::Picture& shot, const engine::Text* text,
                                      const engine::Image* under,
                                      unsigned edges = screentest::kAllEdges) {
    const std::optional<engine::Rect> box = Place(text);
    if (!box || under == nullptr) {
      return ::testing::AssertionFailure() << "the text or its surface is not drawn";
    }
    return screentest::InkInside(shot, *box, screentest::BodyColour(*under), edges, 30);
  }
  // The image is drawn in its place: a drawing differs from the surface under it over much of
  // its box.
  ::testing::AssertionResult Drawn(const screentest::Picture& shot, const engine::Image* image,
                                   engine::Color surface) {
    const std::optional<engine::Rect> box = Place(image);
    if (!box) {
      return ::testing::AssertionFailure() << "the image is not drawn";
    }
    const int ink = shot.CountInk(*box, surface);
    const int area = static_cast<int>(box->width * box->height);
    if (ink < area / 4) {
      return ::testing::AssertionFailure() << "only " << ink << " of " << area << " pixels drawn";
    }
    return ::testing::AssertionSuccess();
  }

  template <class C>
  static const C* At(const engine::Component* screen, std::string_view path) {
    const engine::SceneObject* node = screen != nullptr ? screen->Owner().FindChild(path) : nullptr;
    return node != nullptr ? node->GetComponent<C>() : nullptr;
  }

  RootBoot boot;
  // The app owns the UI system of a running game from its first frame; the test stands in.
  engine::UiSystem ui{boot.runtime, {720.0f, 1280.0f}};
};

}  // namespace screens_testing
