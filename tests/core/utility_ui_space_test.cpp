#include <gtest/gtest.h>

#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

// A 720 x 1280 screen overlay canvas, and a main camera of half height 6.4 world units over
// (10, 20): one world unit is 100 pixels.
class UtilityUiSpaceTest : public ::testing::Test {
 protected:
  UtilityUiSpaceTest() {
    engine::SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.SetPosition({10.0f, 20.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
    camera.SetViewportPixels(720, 1280);
    camera.Camera().SetOrthographicSize(6.4f);
    canvasObject.AddComponent<engine::Canvas>();
    panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel.SetSizeDelta({200.0f, 200.0f});
    panel.SetAnchoredPosition({100.0f, 0.0f});
    runtime.Tick(1.0f / 60.0f);
  }

  engine::Runtime runtime;
  engine::World world{runtime};
  engine::UiSystem ui{runtime, {720.0f, 1280.0f}};
  engine::SceneObject& canvasObject = runtime.CreateObject("Canvas");
  engine::RectTransform& panel =
      canvasObject.CreateChild("Panel").AddComponent<engine::RectTransform>();
};

TEST_F(UtilityUiSpaceTest, WorldPointsLandWhereTheCameraShowsThem) {
  ASSERT_NE(engine::World::MainCamera(), nullptr);
  const engine::Canvas& canvas = *canvasObject.GetComponent<engine::Canvas>();
  // The camera's centre is the middle of the screen; one unit right is 100 pixels right.
  const engine::Vec3 centre = Varnholt::Utility::worldToUISpace(canvas, {10.0f, 20.0f, 0.0f});
  EXPECT_NEAR(centre.x, 360.0f, 0.01f);
  EXPECT_NEAR(centre.y, 640.0f, 0.01f);
  const engine::Vec3 right = Varnholt::Utility::worldToUISpace(canvas, {11.0f, 21.0f, 0.0f});
  EXPECT_NEAR(right.x, 460.0f, 0.01f);
  EXPECT_NEAR(right.y, 740.0f, 0.01f);

  // The panel's centre sits 100 pixels right of the screen's middle.
  const engine::Vec2 local = Varnholt::Utility::worldToLocalUISpace(panel, {11.0f, 20.0f, 0.0f});
  EXPECT_NEAR(local.x, 0.0f, 0.01f);
  EXPECT_NEAR(local.y, 0.0f, 0.01f);
}

}  // namespace
