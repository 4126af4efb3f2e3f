/*
 * Draws command lists with the SDL renderer, saves each frame as a screenshot and checks pixels of
 * the file read back. The fixture creates an offscreen renderer for each test, and its Render
 * helper runs the whole path from list to picture. Later tests create their own renderer to cover
 * missing fonts, a windowed run and the fallback when no display works. The video driver is chosen
 * through an environment variable, which has to be set before the renderer is created.
 */
#include "engine/render/sdl_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/placeholder_style.h"
#include "engine/render/text_measurer.h"
#include "support/screen_picture.h"

namespace engine {
namespace {

using screentest::Near;
using screentest::Picture;
using screentest::ShotPath;

// Red equals green in this background, and the tagged text test relies on that to tell red ink
// from white or grey.
constexpr Color kClear = Color::FromBytes(20, 20, 24, 255);
constexpr Color kRed = Color::FromBytes(230, 30, 30, 255);
constexpr Color kBlue = Color::FromBytes(30, 30, 230, 255);
constexpr Color kGreen = Color::FromBytes(30, 200, 30, 255);
constexpr Color kYellow = Color::FromBytes(230, 230, 30, 255);
constexpr Color kWhite = Color::FromBytes(255, 255, 255, 255);

class SdlRendererOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Create, overwriting any existing value. It stays set afterwards, so each test
    // that creates a renderer sets its own driver first.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlRendererOptions options;
    options.size = {320, 240};
    RenderStatus status = RenderStatus::Ok();
    renderer_ = SdlRenderer::Create(options, status);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use renderer_
    // without checking it.
    ASSERT_TRUE(renderer_ != nullptr) << status.error();
    ASSERT_TRUE(renderer_->IsOffscreen());
  }

  // Draws the list in one frame, saves it next to the test binary and reads it back.
  Picture Render(const DrawList& list, const std::string& name) {
    // The request must come before the frame it captures, and the file can be read only after
    // EndFrame, which is where the saving happens and its errors surface.
    const std::string path = ShotPath(name);
    EXPECT_TRUE(renderer_->RequestScreenshot(path).ok());
    renderer_->BeginFrame(kClear);
    renderer_->Submit(list);
    const RenderStatus status = renderer_->EndFrame();
    EXPECT_TRUE(status.ok()) << status.error();
    Picture picture(path);
    // Fatal assertions need a void function, so this one only records the failure. Callers
    // therefore assert Loaded() again before they read pixels.
    EXPECT_TRUE(picture.Loaded()) << path;
    return picture;
  }

  std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(SdlRendererOffscreen, ScreenshotHasTheScreenSizeAndClearColour) {
  EXPECT_EQ(renderer_->GetScreenSize(), (ScreenSize{320, 240}));
  const Picture picture = Render(DrawList{}, "sdl_renderer_clear");
  ASSERT_TRUE(picture.Loaded());
  EXPECT_EQ(picture.Width(), 320);
  EXPECT_EQ(picture.Height(), 240);
  EXPECT_TRUE(Near(picture.At(0, 0), kClear));
  // The last pixel of a 320 by 240 picture, so the clear is seen to reach the far corner.
  EXPECT_TRUE(Near(picture.At(319, 239), kClear));
}

TEST_F(SdlRendererOffscreen, DrawsRectanglesInLayerOrderSequence) {
  DrawList list;
  // Overlaps at x 10..30: the higher layer wins though added first.
  list.AddRect({1, 0}, {10, 10, 20, 20}, kRed);
  list.AddRect({0, 9}, {20, 10, 20, 20}, kBlue);
  // Same layer: the higher order wins though added first.
  list.AddRect({2, 1}, {60, 10, 20, 20}, kGreen);
  list.AddRect({2, 0}, {70, 10, 20, 20}, kYellow);
  // Same depth: the later one wins.
  list.AddRect({3, 0}, {110, 10, 20, 20}, kRed);
  list.AddRect({3, 0}, {120, 10, 20, 20}, kBlue);

  const Picture picture = Render(list, "sdl_renderer_order");
  ASSERT_TRUE(picture.Loaded());
  struct Probe {
    int x, y;
    Color expected;
  };
  // The second probe in each group hits the overlap. Red covers x 10..30 and blue 20..40, so x 25
  // must be red; at x 75 green beats yellow, and at x 125 blue beats red. The last two probes lie
  // just above and below the rectangles, which span y 10..30.
  const Probe probes[] = {
      {15, 20, kRed},   {25, 20, kRed},   {35, 20, kBlue},   {45, 20, kClear},
      {65, 20, kGreen}, {75, 20, kGreen}, {85, 20, kYellow}, {115, 20, kRed},
      {125, 20, kBlue}, {135, 20, kBlue}, {125, 5, kClear},  {125, 31, kClear},
  };
  for (const auto& p : probes) {
    EXPECT_TRUE(Near(picture.At(p.x, p.y), p.expected)) << "at " << p.x << "," << p.y;
  }
}

// Clips are commands in the same sorted list as the drawing. All of them share one depth here, so
// insertion order keeps each rectangle between its push and pop; another layer or order would move
// it out of its clip.
TEST_F(SdlRendererOffscreen, ClipsCutDrawingAndNestByIntersection) {
  DrawList list;
  list.PushClip({0, 0}, {100, 0, 50, 100});
  list.AddRect({0, 0}, {80, 10, 100, 20}, kWhite);  // cut to x 100..150
  list.PushClip({0, 0}, {120, 0, 100, 100});        // nested: x 120..150
  list.AddRect({0, 0}, {80, 40, 100, 20}, kGreen);
  list.PopClip({0, 0});
  list.AddRect({0, 0}, {80, 70, 100, 20}, kRed);  // back to x 100..150
  list.PopClip({0, 0});
  list.AddRect({0, 0}, {80, 100, 100, 20}, kBlue);  // unclipped
  // Disjoint clips leave nothing to draw, not everything.
  list.PushClip({0, 0}, {0, 150, 10, 10});
  // Each clip alone would let part of the yellow bar through, but x 0..10 and x 50..60 have
  // nothing in common.
  list.PushClip({0, 0}, {50, 150, 10, 10});
  list.AddRect({0, 0}, {0, 140, 320, 40}, kYellow);
  list.PopClip({0, 0});
  list.PopClip({0, 0});

  const Picture picture = Render(list, "sdl_renderer_clip");
  ASSERT_TRUE(picture.Loaded());
  struct Probe {
    int x, y;
    Color expected;
  };
  // At y 50, x 115 is inside the outer clip but not the nested one, and x 155 is inside the nested
  // one but past the outer edge at 150, so both stay clear. At y 155, x 5 and x 55 each lie in one
  // of the disjoint clips, and x 200 in neither.
  const Probe probes[] = {
      {95, 20, kClear},  {105, 20, kWhite}, {145, 20, kWhite},  {155, 20, kClear},
      {115, 50, kClear}, {125, 50, kGreen}, {155, 50, kClear},  {95, 80, kClear},
      {105, 80, kRed},   {155, 80, kClear}, {85, 110, kBlue},   {175, 110, kBlue},
      {5, 155, kClear},  {55, 155, kClear}, {200, 155, kClear},
  };
  for (const auto& p : probes) {
    EXPECT_TRUE(Near(picture.At(p.x, p.y), p.expected)) << "at " << p.x << "," << p.y;
  }
}

// The frame is driven by hand because Render takes a single list and this needs two in one frame.
// A clip left over from the first list would cover only x and y 0..10 and hide the square at
// 100..120.
TEST_F(SdlRendererOffscreen, ForgottenPopDoesNotClipTheNextList) {
  DrawList leaky;
  leaky.PushClip({0, 0}, {0, 0, 10, 10});
  DrawList next;
  next.AddRect({0, 0}, {100, 100, 20, 20}, kGreen);
  const std::string path = ShotPath("sdl_renderer_leaky_clip");
  EXPECT_TRUE(renderer_->RequestScreenshot(path).ok());
  renderer_->BeginFrame(kClear);
  renderer_->Submit(leaky);
  renderer_->Submit(next);
  ASSERT_TRUE(renderer_->EndFrame().ok());
  const Picture picture(path);
  ASSERT_TRUE(picture.Loaded());
  EXPECT_TRUE(Near(picture.At(110, 110), kGreen));
}

TEST_F(SdlRendererOffscreen, PlaceholderSpritesWearTheirNameColour) {
  DrawList list;
  SpriteCommand gem;
  gem.atlas = "Atlas_UI";
  gem.sprite = "icon_gem";
  gem.dest = {10, 10, 80, 80};
  list.AddSprite({0, 0}, gem);

  // The variants start as copies of gem, so each keeps its atlas and other settings and changes
  // only what its check needs.
  SpriteCommand flipped = gem;
  flipped.sprite = "btn_close";
  flipped.dest = {110, 10, 80, 80};
  flipped.flipX = true;
  list.AddSprite({0, 0}, flipped);

  SpriteCommand bar = gem;
  bar.sprite = "gauge_fill";
  bar.dest = {10, 120, 200, 20};
  bar.fillAmount = 0.5f;
  list.AddSprite({0, 0}, bar);

  SpriteCommand faded = gem;
  faded.sprite = "bg_popup";
  faded.dest = {220, 10, 80, 80};
  faded.tint = Color::White().WithAlpha(0.0f);
  list.AddSprite({0, 0}, faded);

  const Picture picture = Render(list, "sdl_renderer_sprites");
  ASSERT_TRUE(picture.Loaded());
  const Color gemColor = PlaceholderColor("icon_gem");
  const Color closeColor = PlaceholderColor("btn_close");
  const Color barColor = PlaceholderColor("gauge_fill");
  // Away from the centred label and the top-left marker.
  EXPECT_TRUE(Near(picture.At(85, 85), gemColor));
  // Three pixels in from the sprite's corner at 10, 10, where the marker sits.
  EXPECT_TRUE(Near(picture.At(13, 13), MarkerColorOf(gemColor)));
  EXPECT_TRUE(Near(picture.At(86, 13), gemColor));
  // Flipped: the marker moved to the top-right corner.
  EXPECT_TRUE(Near(picture.At(186, 13), MarkerColorOf(closeColor)));
  EXPECT_TRUE(Near(picture.At(113, 13), closeColor));
  // The label sits in the middle, in ink that differs from the body.
  EXPECT_GT(picture.CountOtherThan(gemColor, 30, 35, 70, 65), 20);
  // Half filled from the left.
  EXPECT_TRUE(Near(picture.At(60, 130), barColor));
  EXPECT_TRUE(Near(picture.At(160, 130), kClear));
  // A fully transparent tint draws nothing.
  EXPECT_EQ(picture.CountOtherThan(kClear, 220, 10, 300, 90), 0);
}

TEST_F(SdlRendererOffscreen, DrawsTextsInsideTheirRectInTheirColours) {
  DrawList list;
  TextCommand latin;
  latin.text = "Whisker";
  latin.fontSize = 24;
  latin.color = kWhite;
  latin.rect = {10, 10, 300, 40};
  list.AddText({0, 0}, latin);

  // Copies the font size and white colour, so only the text and its row differ.
  TextCommand korean = latin;
  korean.text = "고양이 식당";
  korean.rect = {10, 60, 300, 40};
  list.AddText({0, 0}, korean);

  TextCommand tagged = latin;
  tagged.text = "<color=#FF0000>RED</color>";
  tagged.rect = {10, 110, 300, 40};
  list.AddText({0, 0}, tagged);

  const Picture picture = Render(list, "sdl_renderer_text");
  ASSERT_TRUE(picture.Loaded());
  // Thresholds are low because the number of inked pixels depends on the font; they only show that
  // something was drawn in each row.
  EXPECT_GT(picture.CountOtherThan(kClear, 10, 10, 310, 50), 50);
  EXPECT_GT(picture.CountOtherThan(kClear, 10, 60, 310, 100), 50);
  // Nothing spills below the rects' rows.
  EXPECT_EQ(picture.CountOtherThan(kClear, 0, 160, 320, 240), 0);

  int red = 0;
  int other = 0;
  for (int y = 110; y < 150; ++y) {
    for (int x = 10; x < 310; ++x) {
      const Color::Bytes c = picture.At(x, y);
      // Only pixels equal to the background are skipped, so even faint edge pixels are judged. Red
      // blended halfway over the background is about 138, 10, 12 and counts as red; white blended
      // the same way keeps red and green equal and counts as other.
      if (c == kClear.ToBytes()) {
        continue;
      }
      // Anti-aliased edges blend towards the background; red is still above green there,
      // while white, grey or any other ink would not be.
      (c.r > c.g) ? ++red : ++other;
    }
  }
  // Without this, a frame with no text at all would pass the check for other colours.
  EXPECT_GT(red, 30);
  EXPECT_EQ(other, 0);
}

// The start values lie beyond both ends, so the first inked pixel replaces them. If there is none
// they stay, and the comparisons that follow fail. right is one past the last inked column, which
// makes right minus left the width.
struct InkBox {
  int left = 1 << 30;
  int right = -1;
};

// Scans the full picture width in the rows from top up to, but not including, bottom, so ink
// outside the text's rectangle is found too.
InkBox InkColumns(const Picture& picture, int top, int bottom) {
  InkBox box;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (!(picture.At(x, y) == kClear.ToBytes())) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x + 1);
      }
    }
  }
  return box;
}

struct AlignCase {
  HorizontalAlign align;
  const char* text;
};

// The last case uses CJK characters, so measuring and drawing must agree for them as well as for
// Latin letters.
const AlignCase kAlignCases[] = {
    {HorizontalAlign::Left, "Bistro"},
    {HorizontalAlign::Center, "Bistro"},
    {HorizontalAlign::Right, "Bistro"},
    {HorizontalAlign::Center, "猫のお店"},
};

TEST_F(SdlRendererOffscreen, MeasuredWidthMatchesTheDrawnTextAndItsAlignment) {
  const Rect rect{20, 20, 280, 60};
  for (const auto& c : kAlignCases) {
    DrawList list;
    TextCommand text;
    text.text = c.text;
    text.fontSize = 32;
    text.rect = rect;
    text.horizontal = c.align;
    text.vertical = VerticalAlign::Middle;
    list.AddText({0, 0}, text);
    // Each pass overwrites the same file. That works because the picture is read back before the
    // next pass, and the file left at the end shows the last case.
    const Picture picture = Render(list, "sdl_renderer_align");
    ASSERT_TRUE(picture.Loaded());
    const InkBox ink = InkColumns(picture, 0, 120);
    const float width = renderer_->Measurer().MeasureText(c.text, 32).width;
    // With a rectangle spanning x 20..300 and a text 100 wide, the left edge would be 20 when
    // left-aligned, 20 + (280 - 100) / 2 = 110 when centred and 300 - 100 = 200 when
    // right-aligned.
    const float expectedLeft = c.align == HorizontalAlign::Left ? rect.x
                               : c.align == HorizontalAlign::Center
                                   ? rect.x + (rect.width - width) / 2
                                   : rect.XMax() - width;
    // Glyph side bearings leave a few pixels between the advance box and the ink.
    EXPECT_NEAR(ink.left, expectedLeft, 4.0f) << c.text;
    EXPECT_NEAR(ink.right, expectedLeft + width, 4.0f) << c.text;
  }
}

TEST_F(SdlRendererOffscreen, MeasuresWithRealFonts) {
  const TextMeasurer& measurer = renderer_->Measurer();
  const TextSize narrow = measurer.MeasureText("iii", 24);
  const TextSize wide = measurer.MeasureText("WWW", 24);
  const TextSize two = measurer.MeasureText("WWW\nWWW", 24);
  const TextSize tagged = measurer.MeasureText("<color=#00FF00>WWW</color>", 24);
  EXPECT_GT(narrow.width, 0.0f);
  // Fails if each letter is given the same width, so it tells real font metrics from a fixed
  // advance.
  EXPECT_GT(wide.width, narrow.width * 2);
  // The width is that of the widest line, and the height grows by one full line height for each
  // line, with no extra gap between them.
  EXPECT_FLOAT_EQ(two.width, wide.width);
  EXPECT_FLOAT_EQ(two.height, wide.height * 2);
  // Tags are stripped before measuring; counting them would make the text much wider.
  EXPECT_EQ(tagged, wide);
  EXPECT_GT(measurer.MeasureText("식당", 24).width, 30.0f);
}

TEST_F(SdlRendererOffscreen, ScreenshotFailuresAreReported) {
  EXPECT_FALSE(renderer_->RequestScreenshot("").ok());
  // An empty path is refused at once, but a folder that does not exist is noticed only when the
  // file is written, so the request succeeds and EndFrame reports the error.
  ASSERT_TRUE(renderer_->RequestScreenshot("/nonexistent-folder/shot.png").ok());
  renderer_->BeginFrame(kClear);
  const RenderStatus status = renderer_->EndFrame();
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error().find("/nonexistent-folder/shot.png"), std::string::npos);
  // One request, one frame: the next frame does not try again.
  renderer_->BeginFrame(kClear);
  EXPECT_TRUE(renderer_->EndFrame().ok());
}

TEST(SdlRendererFonts, MissingFontsStillMeasureAndDraw) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlRendererOptions options;
  options.size = {64, 64};
  // Fonts that cannot be opened must not make Create fail.
  options.latinFont = "/nonexistent/latin.ttf";
  options.cjkFont = "/nonexistent/cjk.ttc";
  RenderStatus status = RenderStatus::Ok();
  auto renderer = SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer != nullptr) << status.error();
  const TextSize size = renderer->Measurer().MeasureText("abcd", 20);
  // Without fonts the renderer's measurer has to agree with the fixed-advance one, so layout still
  // gets usable sizes.
  EXPECT_NEAR(size.width, FixedAdvanceTextMeasurer().MeasureText("abcd", 20).width, 0.001f);
  DrawList list;
  TextCommand text;
  text.text = "abcd";
  text.rect = {0, 0, 64, 64};
  list.AddText({0, 0}, text);
  SpriteCommand sprite;
  sprite.sprite = "icon";
  sprite.dest = {0, 0, 64, 64};
  // The sprite is drawn as a placeholder, whose label also needs text, so this covers the second
  // path that has to cope without fonts.
  list.AddSprite({0, 0}, sprite);
  renderer->BeginFrame(kClear);
  renderer->Submit(list);
  EXPECT_TRUE(renderer->EndFrame().ok());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// SDL's dummy video driver opens real (invisible) windows, so the windowed path, which reads
// the frame back from the renderer for a screenshot, runs here too.
TEST(SdlRendererWindow, ScreenshotReadsBackTheWindowFrame) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SdlRendererOptions options;
  options.size = {200, 100};
  RenderStatus status = RenderStatus::Ok();
  auto renderer = SdlRenderer::Create(options, status);
  // Removed only after Create has read it, and before the assertions, so an early return does not
  // leave it set for later tests.
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(renderer != nullptr) << status.error();
  ASSERT_FALSE(renderer->IsOffscreen());
  EXPECT_EQ(renderer->GetScreenSize(), (ScreenSize{200, 100}));

  DrawList list;
  list.AddRect({0, 0}, {50, 25, 100, 50}, kGreen);
  const std::string path = ShotPath("sdl_renderer_window");
  ASSERT_TRUE(renderer->RequestScreenshot(path).ok());
  renderer->BeginFrame(kClear);
  renderer->Submit(list);
  const RenderStatus shot = renderer->EndFrame();
  ASSERT_TRUE(shot.ok()) << shot.error();
  const Picture picture(path);
  ASSERT_TRUE(picture.Loaded());
  EXPECT_EQ(picture.Width(), 200);
  // The rectangle covers x 50..150 and y 25..75; this is its centre, and the next probe lies
  // outside it.
  EXPECT_TRUE(Near(picture.At(100, 50), kGreen));
  EXPECT_TRUE(Near(picture.At(10, 10), kClear));
}

TEST(SdlRendererWindow, NoUsableDisplayFallsBackToOffscreen) {
  // SDL knows no driver by this name, so starting video with it fails and the renderer has to
  // choose another way.
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  // Starts as a failure so that ok() below proves Create itself reported success; falling back
  // does not count as an error.
  RenderStatus status = RenderStatus::Failure("not run");
  auto renderer = SdlRenderer::Create(SdlRendererOptions{}, status);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(renderer != nullptr) << status.error();
  EXPECT_TRUE(status.ok());
  EXPECT_TRUE(renderer->IsOffscreen());
  // With default options the fallback must still have the default screen size.
  EXPECT_EQ(renderer->GetScreenSize(), kDefaultScreenSize);
}

}  // namespace
}  // namespace engine
