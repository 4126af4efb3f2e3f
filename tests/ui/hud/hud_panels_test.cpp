#include "ui/hud/hud_panels.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

using HUDType = Varnholt::UIBase::HUDType;

class HudPanelsTest : public ::testing::Test {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      runtime.Tick(1.0f / 60.0f);
    }
  }
  engine::Runtime runtime;
};

TEST_F(HudPanelsTest, PanelsAnswerTheirGroups) {
  HUD top;
  HUDBottom bottom;
  HUDLeft left;
  HudRight right;
  EXPECT_EQ(top.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyTop}));
  EXPECT_EQ(bottom.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyBottom}));
  EXPECT_EQ(left.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyLeft}));
  EXPECT_EQ(right.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyLeft}));
}

TEST_F(HudPanelsTest, AnEmptyTweenListChangesOnlyTheFlags) {
  auto& left = runtime.CreateObject("Left").AddComponent<HUDLeft>();
  EXPECT_FALSE(left.IsScreenAction());
  left.ScreenAction(false);
  EXPECT_TRUE(left.slide.appear);
  left.ScreenAction(true);
  EXPECT_TRUE(left.IsScreenAction());
  EXPECT_FALSE(left.IsScreenTopOn());  // no canvas
  left.ScreenTopOn(true);
  EXPECT_FALSE(left.IsScreenTopOn());
}

TEST_F(HudPanelsTest, EveryTweenOfAColumnSlidesAndAShowDuringTheWayOutComesBack) {
  engine::SceneObject& object = runtime.CreateObject("Right");
  object.AddComponent<engine::Canvas>();
  std::vector<engine::RectTransform*> parts;
  std::vector<engine::Handle<HudSlideTween>> tweens;
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject& part = object.CreateChild("Part" + std::to_string(i));
    auto& rect = engine::EnsureRectTransform(part);
    auto& tween = part.AddComponent<HudSlideTween>();
    tween.target = &rect;
    tween.hiddenOffset = {200.0f, 0.0f};
    parts.push_back(&rect);
    tweens.push_back(&tween);
  }
  auto& right = object.AddComponent<HudRight>();
  right.slide.tweens = tweens;
  right.slide.Bind();

  right.ScreenAction(false);
  Frames(60);
  EXPECT_FALSE(right.slide.appear);
  for (auto* part : parts) {
    EXPECT_FLOAT_EQ(part->AnchoredPosition().x, 200.0f);  // held out of view
  }
  right.ScreenAction(true);
  Frames(60);
  EXPECT_TRUE(right.slide.appear);
  for (auto* part : parts) {
    EXPECT_FLOAT_EQ(part->AnchoredPosition().x, 0.0f);
  }

  // A show asked for on the way out: it reaches the hidden place, does not stop, comes back.
  right.ScreenAction(false);
  Frames(5);
  right.ScreenAction(true);
  Frames(60);
  EXPECT_TRUE(right.slide.appear);
  EXPECT_FLOAT_EQ(parts[0]->AnchoredPosition().x, 0.0f);

  right.ScreenTopOn(true);
  EXPECT_TRUE(right.IsScreenTopOn());
  right.ScreenTopOn(false);
  EXPECT_EQ(object.GetComponent<engine::Canvas>()->SortingOrder(), 100);
}

}  // namespace
