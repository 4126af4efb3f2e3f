#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "support/screen_picture.h"

namespace widget_testing {

inline constexpr engine::Color kShotClear = engine::Color::FromBytes(38, 32, 44);

// The screen as the window draws it: the floor through its camera, then the widgets and the UI
// over it, written to the test's screenshot folder.
inline screentest::Picture ShootFloor(engine::Runtime& runtime, engine::UiSystem& ui,
                                      const std::string& name, engine::Color clear = kShotClear) {
  // A full-screen page switches the world's camera off: the window then draws the UI alone.
  engine::CameraComponent* camera = engine::World::MainCamera();
  ui.SetWorldView(camera);
  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.size = {720, 1280};
  options.artFolder = (floor_testing::ShippedAssets() / "art").string();
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  if (!renderer) {
    ADD_FAILURE() << status.error();
    return {};
  }
  // As the window draws it: the world whole, then the UI over it.
  engine::DrawList floor;
  if (camera != nullptr) {
    engine::WorldDrawPass pass;
    pass.Draw(runtime, camera->Camera(), floor);
  }
  engine::DrawList hud;
  engine::EmitDrawList(ui, hud);
  const std::string path = screentest::ShotPath(name);
  std::filesystem::remove(path);
  EXPECT_TRUE(renderer->RequestScreenshot(path));
  renderer->BeginFrame(clear);
  renderer->Submit(floor);
  renderer->Submit(hud);
  EXPECT_TRUE(renderer->EndFrame());
  return screentest::Picture(path);
}

// A widget floor with a UI system of the window's size, pictured as the window draws it.
class ShotFloor : public WidgetFloor {
 protected:
  void SetUp() override {
    WidgetFloor::SetUp();
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  }
  void TearDown() override {
    ui.reset();
    WidgetFloor::TearDown();
  }
  screentest::Picture Shoot(const std::string& name) {
    return ShootFloor(session->Runtime(), *ui, name);
  }

  std::unique_ptr<engine::UiSystem> ui;
};

}  // namespace widget_testing
