#include "ui/framework/components/loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/ui_color.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

class LoadingTest : public uitest::UiFrameworkTest {
 protected:
  Loading& Build(Loading::CoverKind kind = Loading::CoverKind::Renovate) {
    engine::SceneObject& root = MakeUi("Cover");
    return Loading::BuildCover(root, kind);
  }
  float Alpha(const Loading& cover) const { return cover.group->Alpha(); }
  bool Up(const Loading& cover) const { return cover.Owner().ActiveSelf(); }
};

TEST_F(LoadingTest, TimedHideHoldsThenFadesFromTheHideRequest) {
  Loading& cover = Build();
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
  Frames(240);  // 4 s
  EXPECT_TRUE(Up(cover));
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);  // no visible fade: the hold outlasts the hide time
  Frames(2);
  EXPECT_FALSE(Up(cover));
  EXPECT_EQ(calls, 1);
}

TEST_F(LoadingTest, ImmediateHideAndShowForms) {
  Loading& cover = Build();
  cover.Hide(true, {});
  EXPECT_FALSE(Up(cover));

  cover.Show(true);
  EXPECT_TRUE(cover.FullScreen->ActiveSelf());
  EXPECT_FALSE(cover.Spinner->ActiveSelf());
  cover.Show(false);
  EXPECT_FALSE(cover.FullScreen->ActiveSelf());
  EXPECT_TRUE(cover.Spinner->ActiveSelf());

  int calls = 0;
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
  Frames(45);
  EXPECT_LT(Alpha(cover), 1.0f);
  cover.Show(true);
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);
  Frames(20);
  EXPECT_FALSE(Up(cover));
}

TEST_F(LoadingTest, CoverShownAgainByItsHideCallbackIsOpaque) {
  Loading& cover = Build();
  cover.hideHoldTime = 0.2f;
  cover.hideTime = 0.5f;
  cover.Show(true);
  cover.Hide(false, [&cover] { cover.Show(false); });
  Frames(60);
  EXPECT_TRUE(Up(cover));
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);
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
  const Case cases[] = {
      {1, false, "Stage_Icon_1", "Stage_Icon_1", "Fish Stand", "Fish Stand"},
      {2, false, "Stage_Icon_1", "Stage_Icon_2", "Fish Stand", "Noodle Bar"},
      {3, true, "Region_1", "Region_2", "Old Town", "Harbour"},
      {1, true, "Region_1", "Region_1", "Old Town", "Old Town"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stage " << c.stage << (c.region ? " region" : ""));
    Loading& cover = Build(c.region ? Loading::CoverKind::Chapter : Loading::CoverKind::Renovate);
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
  stage = 9;
  cover.SetStageImage();
  cover.SetRegionImage();
  EXPECT_FALSE(cover.BeforeShopImg->HasSprite());
  EXPECT_EQ(cover.AfterShopName->String(), "");
}

TEST_F(LoadingTest, ShowRecoloursTheArtForTheEventTheme) {
  Loading& cover = Build(Loading::CoverKind::Seasonal);
  engine::SceneObject& tinted = MakeUi("Tinted", cover.FullScreen.Get());
  tinted.AddComponent<engine::Image>();
  auto& colour = tinted.AddComponent<ImageColorSetting>();
  colour.currentImageType = ImageColorSetting::ImageType::Image;
  colour.keyColor = "img_main";
  colour.SetEventMode = true;
  colour.eventKeyColor = {"img_theme_1"};
  gameType = UiColors::kGameTypeEvent;
  eventTheme = 1;
  cover.Show(true);
  EXPECT_EQ(tinted.GetComponent<engine::Image>()->Color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

// Pictures of each cover as a player sees it, written to the build folder for review.
TEST_F(LoadingTest, ScreenshotsOfEveryCover) {
  struct Case {
    const char* file;
    Loading::CoverKind kind;
    bool full;
  };
  const Case cases[] = {
      {"loading_general.png", Loading::CoverKind::General, true},
      {"loading_spinner.png", Loading::CoverKind::General, false},
      {"loading_renovate.png", Loading::CoverKind::Renovate, true},
      {"loading_chapter.png", Loading::CoverKind::Chapter, true},
      {"loading_seasonal.png", Loading::CoverKind::Seasonal, true},
  };
  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.size = {720, 1280};
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer) << status.error();
  stage = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    engine::SceneObject& canvas = runtime.CreateObject(std::string("Canvas_") + c.file);
    canvas.AddComponent<engine::Canvas>().SetSortingOrder(100);
    Loading& cover = Loading::BuildCover(canvas.CreateChild("Cover"), c.kind);
    if (c.kind == Loading::CoverKind::Chapter) {
      cover.SetRegionImage();
    } else if (c.kind == Loading::CoverKind::Renovate) {
      cover.SetStageImage();
    }
    cover.Show(c.full);
    Frames(1);

    engine::DrawList list;
    engine::EmitDrawList(ui, list);
    EXPECT_GE(list.Size(), 3u);
    const std::filesystem::path shot = std::filesystem::current_path() / c.file;
    ASSERT_TRUE(renderer->RequestScreenshot(shot.string()));
    renderer->BeginFrame(engine::Color::Black());
    renderer->Submit(list);
    ASSERT_TRUE(renderer->EndFrame());
    EXPECT_TRUE(std::filesystem::exists(shot));
    engine::Destroy(canvas);
    Frames(1);
  }
}

}  // namespace
