/*
 * Checks that the UI tree turns into the right draw commands in the right order, and that a
 * rendered frame shows them in the right place. Each test builds widgets, ticks once and then
 * either emits into the shared list and reads it by sorted position through At, or renders a
 * picture and counts pixels. Widgets are placed with y up, while commands and pictures count y
 * down.
 */
#include "engine/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include <variant>

#include "engine/render/draw_list.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/widgets/text.h"
#include "support/screen_picture.h"
#include "ui_fixture.h"

namespace engine {
namespace {

class UiDrawListTest : public testing::UiFixture {
 protected:
  const DrawList& Emit() {
    // Without the clear, commands from an earlier call would stay in the list and shift the
    // indices.
    list.Clear();
    EmitDrawList(ui, list);
    return list;
  }

  template <class Command>
  const Command& At(std::size_t index) {
    const auto& sorted = list.Sorted();
    EXPECT_LT(index, sorted.size());
    const auto* command = std::get_if<Command>(&sorted.at(index)->body);
    EXPECT_NE(command, nullptr) << "command " << index << " has another kind";
    static const Command empty{};
    return command != nullptr ? *command : empty;
  }

  DrawList list;
};

TEST_F(UiDrawListTest, WidgetsBecomeCommandsInTheUiOrder) {
  // The popup canvas gets its widget first, so creation order alone would put the icon at index 0
  // instead of 2.
  SceneObject& back = MakeCanvas("back", "Page", 0);
  SceneObject& front = MakeCanvas("front", "Popup", 0);
  MakeImage(front, "icon", {10, 20, 30, 40});
  Image& plain = MakeImage(back, "panel", {0, 0, 100, 50});
  plain.SetSprite("", "");
  plain.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  SceneObject& label = MakeBox(back, "label", {0, 1180, 200, 100});
  auto& text = label.AddComponent<Text>();
  text.SetText("Hello");
  text.SetFontSize(32.0f);
  text.SetAlignment(UiAlignment::LowerRight);
  runtime.Tick(kFrame);

  Emit();
  ASSERT_EQ(list.Size(), 3u);
  // The page canvas draws under the popup canvas whatever the creation order.
  const auto& panel = At<FillRectCommand>(0);
  EXPECT_EQ(panel.color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(panel.rect.y, 1230.0f);  // y-down pixels: the bottom 50 of 1280
  const auto& hello = At<TextCommand>(1);
  EXPECT_EQ(hello.text, "Hello");
  // One alignment value in the UI becomes two in the command, one for each axis.
  EXPECT_EQ(hello.horizontal, HorizontalAlign::Right);
  EXPECT_EQ(hello.vertical, VerticalAlign::Bottom);
  const auto& icon = At<SpriteCommand>(2);
  EXPECT_EQ(icon.atlas, "Atlas");
  EXPECT_EQ(icon.sprite, "icon");
  EXPECT_FLOAT_EQ(icon.dest.x, 10.0f);
  EXPECT_FLOAT_EQ(icon.dest.width, 30.0f);
}

TEST_F(UiDrawListTest, MasksClipAndGroupAlphaFades) {
  SceneObject& canvas = MakeCanvas("canvas");
  SceneObject& viewport = MakeBox(canvas, "viewport", {0, 0, 100, 100});
  viewport.AddComponent<RectMask>();
  viewport.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Image& bar = MakeImage(viewport, "bar", {0, 0, 200, 20});
  bar.SetSprite("", "");
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  bar.SetFillAmount(0.25f);
  runtime.Tick(kFrame);

  Emit();
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_FLOAT_EQ(At<PushClipCommand>(0).rect.width, 100.0f);
  const auto& fill = At<FillRectCommand>(1);
  // The fill is cut to its share of the bar's own width, not of the 100 wide mask; clipping is
  // left to the push and pop commands around it.
  EXPECT_FLOAT_EQ(fill.rect.width, 50.0f);  // a quarter of 200
  // The group's alpha reaches the bar through its parent: half of 255 is 127.5, which rounds to
  // 128.
  EXPECT_EQ(fill.color.ToBytes().a, 128);
  // The call is made for its check alone: it fails if the last command is of another kind.
  At<PopClipCommand>(2);
}

TEST_F(UiDrawListTest, OffscreenFrameShowsTheWidgetsWhereTheUiPutsThem) {
  SceneObject& canvas = MakeCanvas("canvas");
  Image& red = MakeImage(canvas, "red", {100, 100, 200, 200});
  red.SetSprite("", "");
  red.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  runtime.Tick(kFrame);

  const screentest::Picture shot =
      screentest::ShootUi(ui, screentest::ShotPath("ui_draw_list"), Color::Black());
  // The checks below use the picture's size and pixels, so the test stops here if there is no
  // picture.
  ASSERT_TRUE(shot.Loaded());
  // The canvas counts y up from its bottom edge; the picture counts it down from the top.
  const Rect expected = FlipY({100, 100, 200, 200}, static_cast<float>(shot.Height()));
  EXPECT_EQ(expected, (Rect{100, 980, 200, 200}));
  EXPECT_TRUE(screentest::Shows(shot, expected, red.Color(), 0.999, 0.5f));
  // The four areas surround the red square, which covers x 100 to 300 and y 980 to 1180, and leave
  // a margin of 10 pixels unchecked at its edges. Everything beyond that margin must be black.
  EXPECT_EQ(shot.CountOtherThan(Color::Black(), 0, 0, shot.Width(), 970), 0) << "above";
  EXPECT_EQ(shot.CountOtherThan(Color::Black(), 0, 1190, shot.Width(), shot.Height()), 0);
  EXPECT_EQ(shot.CountOtherThan(Color::Black(), 0, 970, 90, 1190), 0) << "left";
  EXPECT_EQ(shot.CountOtherThan(Color::Black(), 310, 970, shot.Width(), 1190), 0) << "right";
}

}  // namespace
}  // namespace engine
