/*
 * Passes window events through the bridge into a router over a one-button canvas, then reads the
 * outcome from the click count and the engine's back-key state.
 */
#include "app/input_bridge.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/input_router.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"

namespace app {
namespace {

TEST(InputBridge, LeftClickPressesAButtonAndEscapeIsTheBackKey) {
  engine::Runtime runtime;
  engine::UiSystem ui(runtime, {720.0f, 1280.0f});
  engine::InputRouter router(ui);
  engine::SceneObject& canvas = runtime.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& box = canvas.CreateChild("button");
  auto& rect = box.AddComponent<engine::RectTransform>();
  // Anchors and pivot are all at the top left, so the button covers x 0 to 200 and y 0 to 100 from
  // that corner, and both points used below, 50,50 and 60,60, fall inside it.
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  rect.SetSizeDelta({200.0f, 100.0f});
  box.AddComponent<engine::Image>();
  int clicks = 0;
  box.AddComponent<engine::Button>().OnClick().AddListener([&clicks] { ++clicks; });
  runtime.Tick(1.0f / 60.0f);

  router.BeginFrame();
  // A right click and a hover are not touches.
  ForwardToInput(router, engine::PointerDownEvent{50.0f, 50.0f, engine::PointerButton::Right});
  ForwardToInput(router, engine::PointerUpEvent{50.0f, 50.0f, engine::PointerButton::Right});
  ForwardToInput(router, engine::PointerMoveEvent{60.0f, 60.0f, false});
  EXPECT_EQ(clicks, 0);
  // The same point as the right click, so only the button kind can make the difference.
  ForwardToInput(router, engine::PointerDownEvent{50.0f, 50.0f, engine::PointerButton::Left});
  ForwardToInput(router, engine::PointerUpEvent{50.0f, 50.0f, engine::PointerButton::Left});
  EXPECT_EQ(clicks, 1);

  // Checked first, so the true below can only come from the forwarded event.
  EXPECT_FALSE(engine::Input::BackKeyReleased());
  ForwardToInput(router, engine::BackKeyEvent{});
  EXPECT_TRUE(engine::Input::BackKeyReleased());
}

}  // namespace
}  // namespace app
