/*
 * Checks the loading covers: how they show and hide over time, which pictures and names they
 * carry, and how each looks on screen. A test builds a cover, sets its times or the fixture's
 * stage, game type and theme, calls Show or Hide, and runs frames to move the clock. Both the hold
 * and the fade are counted from the Hide request, and a timed Hide calls its callback once, as the
 * cover goes. The last test draws each cover and compares the pixels with the places and colours
 * its layout gives.
 */
#include "ui/framework/components/loading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "support/screen_picture.h"
#include "ui/framework/components/ui_color.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

class LoadingTest : public uitest::UiFrameworkTest {
 protected:
  Loading& Build(Loading::CoverKind kind = Loading::CoverKind::Renovate) {
    // The cover sits on its own UI object, which is the one that Up reads and that Hide switches
    // off.
    engine::SceneObject& root = MakeUi("Cover");
    return Loading::BuildCover(root, kind);
  }
  float Alpha(const Loading& cover) const { return cover.group->Alpha(); }
  bool Up(const Loading& cover) const { return cover.Owner().ActiveSelf(); }
};

TEST_F(LoadingTest, TimedHideHoldsThenFadesFromTheHideRequest) {
  Loading& cover = Build();
  // The fade is measured from the Hide request but held back for the first 0.5 s. It therefore
  // starts at 1 - 0.5 / 1.5, about 0.67, and not at 1, and reaches zero at 1.5 s rather than at 2
  // s.
  cover.hideHoldTime = 0.5f;
  cover.hideTime = 1.5f;
  cover.Show(true);
  int calls = 0;
  cover.Hide(false, [&calls] { ++calls; });

  Frames(30);  // 0.5 s
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);
  Frames(2);  // the first frames past the hold
  EXPECT_NEAR(Alpha(cover), 0.67f, 0.02f);
  Frames(30);  // about 1.03 s
  EXPECT_NEAR(Alpha(cover), 1.0f - 1.02f / 1.5f, 0.02f);
  EXPECT_TRUE(Up(cover));
  EXPECT_EQ(calls, 0);
  // 93 frames in all, 1.55 s, just past the hide time. The further 60 frames below check that the
  // callback is not called again.
  Frames(31);  // past 1.5 s
  EXPECT_FALSE(Up(cover));
  EXPECT_EQ(calls, 1);
  Frames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(LoadingTest, DefaultTimesVanishInTheFirstFrameAfterTheHold) {
  Loading& cover = Build();
  cover.Show(true);
  int calls = 0;
  cover.Hide(false, [&calls] { ++calls; });
  // The times are left at their defaults. The hide time has run out before the hold ends, so the
  // first frame past the hold finds the fade already over and switches the cover off.
  Frames(240);  // 4 s
  EXPECT_TRUE(Up(cover));
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);  // no visible fade: the hold outlasts the hide time
  Frames(2);
  EXPECT_FALSE(Up(cover));
  EXPECT_EQ(calls, 1);
}

TEST_F(LoadingTest, ImmediateHideAndShowForms) {
  Loading& cover = Build();
  // An empty callback must be accepted, and so must hiding a cover that was never shown.
  cover.Hide(true, {});
  EXPECT_FALSE(Up(cover));

  cover.Show(true);
  EXPECT_TRUE(cover.FullScreen->ActiveSelf());
  EXPECT_FALSE(cover.Spinner->ActiveSelf());
  // Called without a Hide in between: each Show switches one form on and the other off, so the two
  // are not up together.
  cover.Show(false);
  EXPECT_FALSE(cover.FullScreen->ActiveSelf());
  EXPECT_TRUE(cover.Spinner->ActiveSelf());

  int calls = 0;
  // No frame is run after this, so both the hiding and the callback have to happen inside the
  // call.
  cover.Hide(true, [&calls] { ++calls; });
  EXPECT_FALSE(Up(cover));
  EXPECT_EQ(calls, 1);
}

TEST_F(LoadingTest, ShowDuringATimedHideMakesItOpaqueButTheTimerRuns) {
  Loading& cover = Build();
  cover.hideHoldTime = 0.5f;
  cover.hideTime = 1.0f;
  cover.Show(true);
  cover.Hide(false, {});
  // 45 frames are 0.75 s, past the hold and with the alpha near 0.25, so the Show below has
  // something to restore.
  Frames(45);
  EXPECT_LT(Alpha(cover), 1.0f);
  cover.Show(true);
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);
  // 65 frames since the Hide, about 1.08 s: the first timer reaches its 1 s and takes the cover
  // down, although Show came in between.
  Frames(20);
  EXPECT_FALSE(Up(cover));
}

TEST_F(LoadingTest, CoverShownAgainByItsHideCallbackIsOpaque) {
  Loading& cover = Build();
  cover.hideHoldTime = 0.2f;
  cover.hideTime = 0.5f;
  cover.Show(true);
  // The cover must already be switched off when the callback runs. Switching it off afterwards
  // would undo the Show made in here.
  cover.Hide(false, [&cover] { cover.Show(false); });
  Frames(60);
  EXPECT_TRUE(Up(cover));
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);
  // The finished hide must leave no animation behind, or it could go on fading the cover that has
  // just been shown again.
  EXPECT_FALSE(cover.hideAni);
}

TEST_F(LoadingTest, BeforeAndAfterPictures) {
  struct Case {
    int stage;
    bool region;
    const char* beforeSprite;
    const char* afterSprite;
    const char* beforeName;
    const char* afterName;
  };
  // Stage 1 has nothing before it, so both sides show the same place. For a region the step is
  // between regions, not stages: stage 3 lies in the second region and comes from the first.
  const Case cases[] = {
      {1, false, "Stage_Icon_1", "Stage_Icon_1", "Fish Stand", "Fish Stand"},
      {2, false, "Stage_Icon_1", "Stage_Icon_2", "Fish Stand", "Noodle Bar"},
      {3, true, "Region_1", "Region_2", "Old Town", "Harbour"},
      {1, true, "Region_1", "Region_1", "Old Town", "Old Town"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stage " << c.stage << (c.region ? " region" : ""));
    Loading& cover = Build(c.region ? Loading::CoverKind::Chapter : Loading::CoverKind::Renovate);
    // The fixture's stage is what the cover looks up, so it has to be set before the pictures are
    // asked for.
    stage = c.stage;
    c.region ? cover.SetRegionImage() : cover.SetStageImage();
    EXPECT_EQ(cover.BeforeShopImg->Sprite(), c.beforeSprite);
    EXPECT_EQ(cover.AfterShopImg->Sprite(), c.afterSprite);
    EXPECT_EQ(cover.BeforeShopName->String(), c.beforeName);
    EXPECT_EQ(cover.AfterShopName->String(), c.afterName);
  }
}

TEST_F(LoadingTest, StageWithoutARowLeavesThePictures) {
  Loading& cover = Build();
  // There is no row for stage 9, so both calls return with the cover as it was built: no sprite
  // and empty names.
  stage = 9;
  cover.SetStageImage();
  cover.SetRegionImage();
  EXPECT_FALSE(cover.BeforeShopImg->HasSprite());
  EXPECT_EQ(cover.AfterShopName->String(), "");
}

TEST_F(LoadingTest, ShowRecoloursTheArtForTheEventTheme) {
  Loading& cover = Build(Loading::CoverKind::Seasonal);
  // Placed under FullScreen, the part that Show(true) brings up, so that the recolouring has to
  // reach objects inside the cover's art.
  engine::SceneObject& tinted = MakeUi("Tinted", cover.FullScreen.Get());
  tinted.AddComponent<engine::Image>();
  auto& colour = tinted.AddComponent<ImageColorSetting>();
  colour.currentImageType = ImageColorSetting::ImageType::Image;
  colour.keyColor = "img_main";
  colour.SetEventMode = true;
  colour.eventKeyColor = {"img_theme_1"};
  // The mode and theme change only after the colour component has been set up, so the new colour
  // has to come from Show.
  gameType = UiColors::kGameTypeEvent;
  eventTheme = 1;
  cover.Show(true);
  EXPECT_EQ(tinted.GetComponent<engine::Image>()->Color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

// Where the layout puts a part, in screen pixels (y down).
std::optional<engine::Rect> Place(engine::UiSystem& ui, const engine::SceneObject& cover,
                                  std::string_view path) {
  // A missing object or one without a graphic gives no rectangle. Neither does a part that is
  // switched off, which the test below uses to check that the other form is hidden.
  const engine::SceneObject* node = cover.FindChild(path);
  const engine::Graphic* graphic =
      node != nullptr ? node->GetComponent<engine::Graphic>() : nullptr;
  return graphic != nullptr ? screentest::ScreenRectOf(ui, *graphic) : std::nullopt;
}

// Unlike Place this has no empty answer: the path must lead to an object with an Image.
const engine::Image& ImageAt(const engine::SceneObject& cover, std::string_view path) {
  return *cover.FindChild(path)->GetComponent<engine::Image>();
}

// Pictures of each cover as a player sees it, written to the build folder for review, each
// checked where its layout puts its parts: a full cover hides the game entirely behind its
// backdrop; the spinner darkens it and shows its wheel in the middle.
TEST_F(LoadingTest, ScreenshotsOfEveryCoverShowItsPartsWhereTheLayoutPutsThem) {
  using screentest::InkInside;
  using screentest::Shows;
  using screentest::Within;
  struct Case {
    const char* file;
    Loading::CoverKind kind;
    bool full;
  };
  // The spinner is the General cover shown with full off, so it is the one case that takes the
  // partial branch below.
  const Case cases[] = {
      {"loading_general", Loading::CoverKind::General, true},
      {"loading_spinner", Loading::CoverKind::General, false},
      {"loading_renovate", Loading::CoverKind::Renovate, true},
      {"loading_chapter", Loading::CoverKind::Chapter, true},
      {"loading_seasonal", Loading::CoverKind::Seasonal, true},
  };
  // The game under the cover, in a colour no cover uses.
  const engine::Color game = engine::Color::FromBytes(90, 140, 200);
  // Stage 3 has a place before it in both lists, so the Renovate and Chapter covers have two
  // pictures to draw.
  stage = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    engine::SceneObject& canvas = runtime.CreateObject(std::string("Canvas_") + c.file);
    // Each case gets a canvas of its own, drawn at order 100.
    canvas.AddComponent<engine::Canvas>().SetSortingOrder(100);
    Loading& cover = Loading::BuildCover(canvas.CreateChild("Cover"), c.kind);
    if (c.kind == Loading::CoverKind::Chapter) {
      cover.SetRegionImage();
    } else if (c.kind == Loading::CoverKind::Renovate) {
      cover.SetStageImage();
    }
    cover.Show(c.full);
    // Gives the new canvas one frame with the cover up before its picture is taken.
    Frames(1);
    const screentest::Picture shot =
        screentest::ShootUi(ui, screentest::ShotPath(c.file), game, {720, 1280});
    ASSERT_TRUE(shot.Loaded());
    const engine::SceneObject& root = cover.Owner();
    const float width = static_cast<float>(shot.Width());
    const float height = static_cast<float>(shot.Height());
    // Strips 100 pixels high across the top and the bottom; in a picture 1280 high the lower one
    // starts at 1180. They lie away from the parts in the middle, so only the background shows
    // there.
    const engine::Rect corner{0.0f, 0.0f, width, 100.0f};
    const engine::Rect foot{0.0f, height - 100.0f, width, 100.0f};

    if (!c.full) {
      const auto panel = Place(ui, root, "Spinner/Panel");
      const auto wheel = Place(ui, root, "Spinner/Wheel");
      // Both places are needed for the checks that follow, so the test stops here if either is
      // missing.
      ASSERT_TRUE(panel && wheel);
      EXPECT_FALSE(Place(ui, root, "FullScreen/Backdrop")) << "the spinner leaves the art off";
      EXPECT_NEAR(wheel->Center().x, width * 0.5f, 1.0f);
      EXPECT_NEAR(wheel->Center().y, height * 0.5f, 1.0f);
      EXPECT_TRUE(Within(*wheel, *panel));
      // The darkening image lets the game through, so the colour expected on screen is its own
      // laid over the game's.
      const engine::Color dimmed =
          screentest::Over(root.FindChild("Spinner")->GetComponent<engine::Image>()->Color(), game);
      EXPECT_FALSE(screentest::Near(dimmed.ToBytes(), game, 30)) << "the game is darkened";
      EXPECT_TRUE(Shows(shot, corner, dimmed));
      EXPECT_TRUE(Shows(shot, foot, dimmed));
      // Mixed in the order the layers are drawn: the game, the darkening over it, then the panel
      // over that result.
      const engine::Color panelColour =
          screentest::Over(ImageAt(root, "Spinner/Panel").Color(), dimmed);
      // The strip runs from the panel's top edge down to the wheel's, so the wheel's own pixels
      // cannot disturb the colour.
      EXPECT_TRUE(Shows(shot, {panel->x, panel->y, panel->width, wheel->y - panel->y}, panelColour))
          << "the panel's rim above the wheel";
      EXPECT_TRUE(Shows(shot, *wheel, screentest::BodyColour(ImageAt(root, "Spinner/Wheel")), 0.5));
    } else {
      // The backdrop's colour from edge to edge: nothing of the game shows through.
      const engine::Color backdrop = ImageAt(root, "FullScreen/Backdrop").Color();
      // Checked first because a backdrop close to the game's colour would make the two strip
      // checks below pass even if the game showed through.
      EXPECT_FALSE(screentest::Near(backdrop.ToBytes(), game, 30));
      EXPECT_TRUE(Shows(shot, corner, backdrop));
      EXPECT_TRUE(Shows(shot, foot, backdrop));
      EXPECT_FALSE(Place(ui, root, "Spinner/Wheel")) << "a full cover hides the spinner";
    }
    // The spinner case is of the General kind too, but its full art is off and has no places to
    // check, hence the test of c.full.
    if (c.full &&
        (c.kind == Loading::CoverKind::General || c.kind == Loading::CoverKind::Seasonal)) {
      // The logo in the upper middle, three paws in a row under it.
      const auto logo = Place(ui, root, "FullScreen/Logo");
      ASSERT_TRUE(logo);
      EXPECT_NEAR(logo->Center().x, width * 0.5f, 1.0f);
      EXPECT_LT(logo->Center().y, height * 0.5f);
      EXPECT_TRUE(
          Shows(shot, *logo, screentest::BodyColour(ImageAt(root, "FullScreen/Logo")), 0.5));
      // Carries the right edge of the paw before. Each paw must start to the right of it, so the
      // three can neither overlap nor change order; the first only has to start right of the
      // screen's edge.
      float left = 0.0f;
      for (int paw = 1; paw <= 3; ++paw) {
        const std::string path = "FullScreen/Paw_" + std::to_string(paw);
        const auto box = Place(ui, root, path);
        ASSERT_TRUE(box) << path;
        // With y growing downwards, a top edge at or below the logo's bottom edge means the paw is
        // under it.
        EXPECT_GE(box->y, logo->YMax()) << path;
        EXPECT_GT(box->x, left) << path;
        left = box->XMax();
        EXPECT_TRUE(Shows(shot, *box, screentest::BodyColour(ImageAt(root, path)), 0.5)) << path;
      }
    }
    if (c.kind == Loading::CoverKind::Renovate || c.kind == Loading::CoverKind::Chapter) {
      // The place being left over its name, the arrow, then the place being entered over its.
      const auto before = Place(ui, root, "FullScreen/BeforeShopImg");
      const auto beforeName = Place(ui, root, "FullScreen/BeforeShopName");
      const auto arrow = Place(ui, root, "FullScreen/Arrow");
      const auto after = Place(ui, root, "FullScreen/AfterShopImg");
      const auto afterName = Place(ui, root, "FullScreen/AfterShopName");
      ASSERT_TRUE(before && beforeName && arrow && after && afterName);
      // Each part must end before the next begins, going down the screen. The extra pixel allows
      // for rounding where two parts touch.
      EXPECT_LE(before->YMax(), beforeName->y + 1.0f);
      EXPECT_LE(beforeName->YMax(), arrow->y + 1.0f);
      EXPECT_LE(arrow->YMax(), after->y + 1.0f);
      EXPECT_LE(after->YMax(), afterName->y + 1.0f);
      // The pointers look into the optionals above, which the assertion has shown to be filled and
      // which outlive the loop.
      for (const engine::Rect* part : {&*before, &*arrow, &*after}) {
        EXPECT_NEAR(part->Center().x, width * 0.5f, 1.0f);
      }
      // The colours to look for are worked out from these two images, so a missing sprite stops
      // the test before the comparison.
      ASSERT_TRUE(cover.BeforeShopImg->HasSprite() && cover.AfterShopImg->HasSprite());
      EXPECT_TRUE(Shows(shot, *before, screentest::BodyColour(*cover.BeforeShopImg), 0.5));
      EXPECT_TRUE(Shows(shot, *after, screentest::BodyColour(*cover.AfterShopImg), 0.5));
      EXPECT_TRUE(
          Shows(shot, *arrow, screentest::BodyColour(ImageAt(root, "FullScreen/Arrow")), 0.5));
      // The names are checked for marks that stand out from the backdrop, rather than for one body
      // colour as the pictures are.
      const engine::Color backdrop = ImageAt(root, "FullScreen/Backdrop").Color();
      EXPECT_TRUE(InkInside(shot, *beforeName, backdrop));
      EXPECT_TRUE(InkInside(shot, *afterName, backdrop));
    }
    // The cover has to be gone before the next case. Every canvas here uses the same order, so one
    // left up could appear in the next picture.
    engine::Destroy(canvas);
    Frames(1);
  }
}

}  // namespace
