// The stage clear and the region map as drawn in the window, in English and in Japanese.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "restaurant/flow/in_game_system.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/stage_clear/page_stage_map.h"
#include "ui/screens/stage_clear/popup_renovate.h"

namespace {

using screens_testing::BootedScreenTest;

// The name goes into both the picture file names and the generated test names, so it must differ
// per case and hold only characters that GoogleTest accepts there: letters, digits and
// underscores.
struct LanguageCase {
  const char* name;
  Config::Language language;
};

// Each TEST_P below runs once per LanguageCase. A test sets the language and the stage first,
// opens its screen next, and then compares the widgets' places and colours with a picture of the
// window.
class StageClearShot : public BootedScreenTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  // The floor is rebuilt once the stage index is set, and the machines are set last, so that their
  // level applies to the floor of the new stage and not to the one it replaces.
  void OnStage(int stage, int level) {
    Stage().SetStageIdx(stage, *Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>());
    InGameSystem::RebuildStage(Stage(), stage);
    Machines(level);
  }
  // The suffix keeps the pictures of one language from overwriting the other's: "renovate" becomes
  // "renovate_en" and "renovate_ja".
  std::string Name(const char* screen) { return std::string(screen) + "_" + GetParam().name; }
};

// Within a region: both restaurants with their names, the texts, the reward and an open Next.
TEST_P(StageClearShot, TheRenovationShowsBothRestaurantsAndAnOpenNext) {
  SetLanguage(GetParam().language);
  OnStage(1, 25);
  PopupRenovate* popup = Open<PopupRenovate>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot(Name("renovate"));
  ASSERT_TRUE(shot.Loaded());

  const auto* panel = At<engine::Image>(popup, "Panel");
  // A widget that is not on screen has no place, so this must stop the test before the centre is
  // read.
  const std::optional<engine::Rect> box = Place(panel);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->Center().x, 360.0f, 1.0f);
  EXPECT_NEAR(box->Center().y, 640.0f, 1.0f);
  // The colour of the Before card is the backdrop for both restaurant pictures, After included.
  const auto* card = At<engine::Image>(popup, "Panel/Pictures/RenovateRoot/Before");
  EXPECT_TRUE(Drawn(shot, popup->BeforeShopImg.Get(), card->Color()));
  EXPECT_TRUE(Drawn(shot, popup->AfterShopImg.Get(), card->Color()));
  EXPECT_TRUE(TextFits(shot, popup->BeforeShopName.Get(), panel));
  EXPECT_TRUE(TextFits(shot, popup->AfterShopName.Get(), panel));
  EXPECT_TRUE(TextFits(shot, popup->DescText.Get(), panel));
  EXPECT_TRUE(TextFits(shot, popup->NeedLvText.Get(), panel));
  // The title is held to the header's bounds, which is stricter than the whole panel used for the
  // texts above.
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/Header/Title"),
                       At<engine::Image>(popup, "Panel/Header")));
  const auto* reward = At<engine::Image>(popup, "Panel/RewardObj");
  EXPECT_TRUE(Drawn(shot, popup->RewardIcon.Get(), reward->Color()));
  EXPECT_TRUE(TextFits(shot, popup->RewardCount.Get(), reward));
  for (const char* button : {"Panel/MapBtn", "Panel/NextButton"}) {
    SCOPED_TRACE(button);
    const auto* image = At<engine::Image>(popup, button);
    EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, std::string(button) + "/Label"), image));
    // The label covers part of the button, so more than half of the area in the button's own
    // colour is enough. A button drawn in another shade, such as a greyed one, misses this.
    EXPECT_GT(shot.ShareNear(image->Color(), *Place(image), 3), 0.5);
  }
}

// Across a region: the two regions' pictures, then the map in clear mode over it with the road
// out of the region and the button that sets off.
TEST_P(StageClearShot, TheRegionMoveShowsTheRegionsAndTheMapInClearMode) {
  SetLanguage(GetParam().language);
  // Stage 7 is the last of the first region: the map test below has stage 12 as the fifth of the
  // second region, which therefore starts at 8. Clearing stage 7 is what makes the popup show
  // regions instead of restaurants.
  OnStage(7, 100);
  PopupRenovate* popup = Open<PopupRenovate>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture move = Shoot(Name("renovate_region"));
  ASSERT_TRUE(move.Loaded());
  const auto* card = At<engine::Image>(popup, "Panel/Pictures/RegionRoot/Before");
  EXPECT_TRUE(Drawn(move, popup->BeforeRegionImg.Get(), card->Color()));
  EXPECT_TRUE(Drawn(move, popup->AfterRegionImg.Get(), card->Color()));
  // An empty place is how these tests tell that a widget is hidden.
  EXPECT_FALSE(Place(popup->BeforeShopImg.Get()).has_value()) << "the restaurants are not shown";
  EXPECT_TRUE(TextFits(move, popup->DescText.Get(), At<engine::Image>(popup, "Panel")));
  EXPECT_TRUE(
      TextFits(move, popup->NextBtnText.Get(), At<engine::Image>(popup, "Panel/NextButton")));

  // The map is reached through the popup's own button and then looked up with GetUI, not opened by
  // the test, so the clear mode checked below is the one the game's flow sets.
  Tap(popup->NextButton.Get());
  Settle();
  PageStageMap* map = Screens().GetUI<PageStageMap>();
  ASSERT_NE(map, nullptr);
  // A second picture is needed because the first one was taken while the popup was open and shows
  // nothing of the map.
  const screentest::Picture shot = Shoot(Name("stage_map_clear"));
  ASSERT_TRUE(shot.Loaded());
  const auto* header = At<engine::Image>(map, "Header");
  EXPECT_TRUE(Drawn(shot, map->RegionIcon.Get(), header->Color()));
  EXPECT_TRUE(TextFits(shot, map->RegionName.Get(), header));
  const auto* ground = At<engine::Image>(map, "Viewport");
  for (const PageStageMap::StageObj& obj : map->StageObjs) {
    // Only icons wholly between y 200 and 900 are judged. One that spans 880 to 940, or has no
    // place at all, is skipped, so a stage at the edge of the scrolled map does not fail the test.
    const std::optional<engine::Rect> icon = Place(obj.StageIcon.Get());
    if (icon && icon->y > 200.0f && icon->YMax() < 900.0f) {
      EXPECT_TRUE(Drawn(shot, obj.StageIcon.Get(), ground->Color()));
      EXPECT_TRUE(TextFits(shot, obj.StageName.Get(), obj.NameRoot->GetComponent<engine::Image>()));
    }
  }
  const auto* banner = At<engine::Image>(map, "ClearRoot");
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(map, "ClearRoot/Title"), banner));
  const auto* go = At<engine::Image>(map, "ClearRoot/ClearBtn");
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(map, "ClearRoot/ClearBtn/Label"), go));
  EXPECT_TRUE(Place(At<engine::Image>(map, "Header/CloseButton")).has_value())
      << "a way back to the stage";
}

// A look at the map of the second region from its fifth stage: five restaurants reached and
// named, the rest greyed, the marker on the road.
TEST_P(StageClearShot, TheMapShowsTheRoadUpToTheCurrentRestaurant) {
  SetLanguage(GetParam().language);
  OnStage(12, 1);
  // The callback turns clear mode off on the page being opened; the last check, that ClearRoot is
  // hidden, depends on it.
  PageStageMap* map = Open<PageStageMap>([](PageStageMap* page) { page->SetClearMode(false); });
  ASSERT_NE(map, nullptr);
  const screentest::Picture shot = Shoot(Name("stage_map"));
  ASSERT_TRUE(shot.Loaded());
  const auto* ground = At<engine::Image>(map, "Viewport");
  EXPECT_TRUE(Drawn(shot, map->LineThumb->GetComponent<engine::Image>(), ground->Color()));
  // StageObjs counts from 0 within the region: with the region starting at stage 8, index 4 is
  // stage 12, the current one, and index 5 is stage 13, not reached yet.
  const std::optional<engine::Rect> reached = Place(map->StageObjs[4].StageIcon.Get());
  const std::optional<engine::Rect> ahead = Place(map->StageObjs[5].StageIcon.Get());
  // The restaurant ahead must have a place too: its icon stays on the map and only its name is
  // held back.
  ASSERT_TRUE(reached && ahead);
  EXPECT_TRUE(Drawn(shot, map->StageObjs[4].StageIcon.Get(), ground->Color()));
  EXPECT_TRUE(TextFits(shot, map->StageObjs[4].StageName.Get(),
                       map->StageObjs[4].NameRoot->GetComponent<engine::Image>()));
  EXPECT_FALSE(Place(map->StageObjs[5].StageName.Get()).has_value()) << "no name ahead";
  EXPECT_FALSE(Shown(map->ClearRoot.Get()));
}

// The last argument names each run after its language, so a failure reads as ".../en" or ".../ja"
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Languages, StageClearShot,
                         ::testing::Values(LanguageCase{"en", Config::Language::en},
                                           LanguageCase{"ja", Config::Language::ja}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
