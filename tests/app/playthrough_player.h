#pragma once

// A new player in the window, as the play-through drives it: every tap goes through the
// engine's input router and is checked for the answer a player expects (the button's sound and
// dip), every screen passed is pictured into the build folder, and the session is watched for
// error lines, a stuck input lock and popups that stay open.

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "tutorial/steps/tutorial_click_steps.h"
#include "tutorial/tutorial_map.h"
#include "tutorial/tutorial_system.h"
#include "tutorial/ui/popup_tutorial_boost_give.h"
#include "ui/framework/components/button_press_feel.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/components/ui_sound.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_system.h"

namespace playthrough {

// Every line at error level or above, kept for the test to report.
class ErrorLines : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    if (message.level >= spdlog::level::err) {
      lines_.emplace_back(message.payload.begin(), message.payload.end());
    }
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines_;
};

// The build folder's "playthrough/<language>" beside the test program's folder.
inline std::filesystem::path ShotFolder(const std::string& language) {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto tests = error ? std::filesystem::path(".") : program.parent_path();
  return tests.parent_path() / "playthrough" / language;
}

class Player : public window_testing::WindowRoad {
 protected:
  void SetUp() override {
    WindowRoad::SetUp();
    errors_ = std::make_shared<ErrorLines>();
    engine::Log().sinks().push_back(errors_);
  }
  void TearDown() override {
    WindowRoad::TearDown();
    UiSound::SetHooks({});
    auto& sinks = engine::Log().sinks();
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(errors_));
    for (const std::string& line : errors_->Lines()) {
      ADD_FAILURE() << "error line in the log: " << line;
    }
  }

  // The sounds the UI asks for are heard by the test too, then played as usual.
  void ListenToSounds() {
    UiSoundHooks hooks = UiSound::Hooks();
    hooks.playSound = [this, play = hooks.playSound](const std::string& key) {
      sounds.push_back(key);
      if (play) {
        play(key);
      }
    };
    UiSound::SetHooks(std::move(hooks));
  }

  template <class T>
  T* Open() {
    T* screen = Root().UISystem().GetUI<T>();
    return screen != nullptr && screen->IsOpen() ? screen : nullptr;
  }

  // A tap on a plain button, answered by its sound and its dip.
  void Tap(const engine::Button* button, const std::string& what) {
    ASSERT_NE(button, nullptr) << what;
    ASSERT_TRUE(button->Owner().ActiveInHierarchy()) << what << " is not shown";
    const std::size_t heard = sounds.size();
    // The tap may take the button's screen, or the whole floor, away.
    const engine::Handle<ButtonPressFeel> feel(button->Owner().GetComponent<ButtonPressFeel>());
    EXPECT_TRUE(feel) << what << " has no press feel";
    Click(On(*button->Owner().GetComponent<engine::Image>()));
    ++taps;
    EXPECT_TRUE(!feel || feel->Dipped() || !feel->Owner().ActiveInHierarchy())
        << what << " did not dip under the tap";
    EXPECT_TRUE(HeardSince(heard, ButtonPressFeel::kSound)) << what << " made no sound";
  }
  // A tap on a hold-to-repeat button, answered by its sound.
  void Tap(const ButtonPressed* button, const std::string& what) {
    ASSERT_NE(button, nullptr) << what;
    const std::size_t heard = sounds.size();
    Click(On(*button->Owner().GetComponent<engine::Image>()));
    ++taps;
    EXPECT_TRUE(HeardSince(heard, ButtonPressFeel::kSound)) << what << " made no sound";
  }
  bool HeardSince(std::size_t from, const std::string& key) const {
    for (std::size_t i = from; i < sounds.size(); ++i) {
      if (sounds[i] == key) {
        return true;
      }
    }
    return false;
  }

  // The screen as drawn, numbered in the order the player passed it: the floor through its
  // camera (a full-screen page switches it off), then the UI over it.
  void Shot(const std::string& name) {
    const std::filesystem::path into = ShotFolder(language);
    std::filesystem::create_directories(into);
    char number[8];
    std::snprintf(number, sizeof(number), "%02d_", ++shots_);
    const std::string path = (into / (number + name + ".png")).string();
    engine::SdlRendererOptions options;
    options.offscreen = true;
    options.size = {720, 1280};
    options.artFolder = (floor_testing::ShippedAssets() / "art").string();
    engine::RenderStatus status = engine::RenderStatus::Ok();
    auto renderer = engine::SdlRenderer::Create(options, status);
    ASSERT_TRUE(renderer) << status.error();
    engine::DrawList floor;
    engine::CameraComponent* camera = engine::World::MainCamera();
    if (camera != nullptr && camera->IsActiveAndEnabled()) {
      ui->SetWorldView(camera);
      engine::WorldDrawPass pass;
      pass.Draw(session->Runtime(), camera->Camera(), floor);
    }
    engine::DrawList screens;
    engine::EmitDrawList(*ui, screens);
    std::filesystem::remove(path);
    EXPECT_TRUE(renderer->RequestScreenshot(path));
    renderer->BeginFrame(widget_testing::kShotClear);
    renderer->Submit(floor);
    renderer->Submit(screens);
    EXPECT_TRUE(renderer->EndFrame());
    EXPECT_TRUE(screentest::Picture(path).Loaded()) << name;
  }

  // A moment later the input is free again and no popup is left over.
  void ExpectCalm(const std::string& where) {
    Frames(30);
    // A toast goes by itself after its hold.
    for (int i = 0;
         i < 8 * 60 && Root().UISystem().GetOpenPopupCount() > 0 &&
         Root().UISystem().GetOpenPopupLastUI()->Owner().Name().find("Toast") != std::string::npos;
         ++i) {
      Frames(1);
    }
    engine::SceneObject* lock = Root().UISystem().LockScreen.Get();
    EXPECT_TRUE(lock == nullptr || !lock->ActiveSelf()) << "input still locked " << where;
    if (Varnholt::UIBase* popup = Root().UISystem().GetOpenPopupLastUI()) {
      ADD_FAILURE() << "a popup is left open " << where << ": " << popup->Owner().Name();
    }
  }

  // A tutorial that has come up, played as a player does: taps on through its speech and taps
  // where it points.
  void PlayTutorials() {
    TutorialSystem& tutorials = Root().TutorialSystem();
    for (int i = 0; i < 80 && tutorials.IsActive(""); ++i) {
      Frames(10);
      TutorialMap* map = tutorials.RunningMap();
      auto* tap =
          map == nullptr ? nullptr : dynamic_cast<TutorialEntityClickWait*>(map->curEntity.Get());
      auto* gift = Open<PopupTutorialBoostGive>();
      if (gift != nullptr && gift->confirmBtn && gift->confirmBtn->IsInteractable()) {
        Tap(gift->confirmBtn.Get(), "the tutorial gift's button");
      } else if (tap != nullptr) {
        const engine::Vec2 at = tap->ClickAble.Center();
        Click({at.x, kWindowHeight - at.y});
      } else {
        Click({360.0f, 640.0f});
      }
    }
    if (tutorials.IsActive("")) {
      TutorialMap* map = tutorials.RunningMap();
      TutorialEntity* step = map == nullptr ? nullptr : map->curEntity.Get();
      FAIL() << "a tutorial did not end; its step: "
             << (step == nullptr ? std::string("none") : typeid(*step).name());
    }
  }

  std::string language = "en";
  std::vector<std::string> sounds;
  int taps = 0;

 private:
  std::shared_ptr<ErrorLines> errors_;
  int shots_ = 0;
};

}  // namespace playthrough
