// The stage clear as the player meets it in the booted game: the popup from the HUD's
// next-stage button, the next stage within a region, and the region map in clear mode across one.

#include "ui/screens/stage_clear/popup_renovate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "restaurant/flow/in_game_system.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/stage_clear/page_stage_map.h"

namespace {

using screens_testing::BootedScreenTest;

// A label's text as one line: the layout breaks long lines.
std::string Flat(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

class StageClearTest : public BootedScreenTest {
 protected:
  const Varnholt::StageSetData& Row(int stage) {
    return *Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>()->GetData(stage);
  }
  // The stage afresh, every machine installed at its level.
  void OnStage(int stage, int level) {
    Stage().SetStageIdx(stage, *Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>());
    InGameSystem::RebuildStage(Stage(), stage);
    Machines(level);
  }
  int Count(const std::string& event) {
    const auto names = boot.EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }
  // Frames until the next stage's floor is up and its cover has gone.
  void WaitForStage(int stage) {
    for (int i = 0;
         i < 600 && (Stage().StageIdx != stage || Root().InGameSystem().IsStageStartInFlight());
         ++i) {
      Frames(1);
    }
  }
};

// Next is open exactly when every machine is at the stage's top level; a tap on a closed Next
// changes nothing.
TEST_F(StageClearTest, NextOpensOnlyWithEveryMachineAtTheTopLevel) {
  const int top = Row(1).machine_max_lv();
  OnStage(1, top);
  Stage().SlotState.begin()->second->LevelProperty.Set(top - 1);
  PopupRenovate* popup = Open<PopupRenovate>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->NextButton->Interactable());
  EXPECT_EQ(Flat(popup->NeedLvText->String()),
            "Raise every machine to Lv." + std::to_string(top) + " to renovate.");
  popup->OnClickNext();
  Frames(5);
  EXPECT_EQ(Stage().StageIdx, 1);
  popup->Hide();
  Settle();

  Machines(top);
  popup = Open<PopupRenovate>();
  EXPECT_TRUE(popup->NextButton->Interactable());
}

// Within a region: the current and the next restaurant, and Next moves on at once (a double
// tap moves once), behind the next-stage cover.
TEST_F(StageClearTest, WithinARegionNextMovesOnOnceBehindTheNextStageCover) {
  OnStage(1, Row(1).machine_max_lv());
  PopupRenovate* popup = Open<PopupRenovate>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(popup->RenovateRoot.Get()));
  EXPECT_FALSE(Shown(popup->RegionRoot.Get()));
  EXPECT_EQ(popup->BeforeShopName->String(), UiTables::Text(Row(1).stage_name()));
  EXPECT_EQ(popup->AfterShopName->String(), UiTables::Text(Row(2).stage_name()));
  EXPECT_EQ(popup->NextBtnText->String(), UiTables::Text("str_popup_renovate_upgrade"));
  EXPECT_EQ(Flat(popup->DescText->String()), UiTables::Text("str_popup_renovate_desc2"));
  EXPECT_TRUE(Shown(popup->RewardObj.Get()));
  EXPECT_EQ(popup->RewardCount->String(),
            "x" + std::to_string(Row(1).clear_reward_suitcasekey_count()));

  ASSERT_TRUE(Root().InGameSystem().firstInit) << "the first stage never came up";
  Tap(popup->NextButton.Get());
  Tap(popup->NextButton.Get());
  Frames(3);
  EXPECT_TRUE(Shown(Root().RenovateLoading.Get())) << "the next-stage cover is up";
  EXPECT_FALSE(Shown(Root().ChapterLoading.Get()));
  WaitForStage(2);
  EXPECT_EQ(Stage().StageIdx, 2);
  EXPECT_EQ(Count("m_stage_clear"), 1);
  EXPECT_EQ(Count("m_region_clear_1"), 0);
}

// Across a region: Next opens the map in clear mode; its own button moves on behind the
// new-region cover, sending the region's clear event first.
TEST_F(StageClearTest, AcrossARegionTheMapMovesOnBehindTheChapterCover) {
  ASSERT_NE(Row(7).region(), Row(8).region());
  OnStage(7, Row(7).machine_max_lv());
  PopupRenovate* popup = Open<PopupRenovate>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(popup->RegionRoot.Get()));
  EXPECT_FALSE(Shown(popup->RenovateRoot.Get()));
  EXPECT_EQ(popup->NextBtnText->String(), UiTables::Text("str_move_region_button"));

  Tap(popup->NextButton.Get());
  Settle();
  PageStageMap* map = Screens().GetUI<PageStageMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isNextRegion);
  EXPECT_TRUE(Shown(map->ClearRoot.Get()));
  EXPECT_TRUE(Shown(map->LineObjs.back().Get())) << "the road out of the region";
  EXPECT_FALSE(Shown(map->LineThumb.Get()));
  EXPECT_EQ(Stage().StageIdx, 7);

  Tap(map->ClearBtn.Get());
  Tap(map->ClearBtn.Get());
  Frames(3);
  EXPECT_EQ(Count("m_region_clear_1"), 1);
  EXPECT_TRUE(Shown(Root().ChapterLoading.Get())) << "the new-region cover is up";
  EXPECT_FALSE(Shown(Root().RenovateLoading.Get()));
  const auto* regions = Varnholt::Tables::Instance()->GetTable<Varnholt::Region>();
  EXPECT_EQ(Root().ChapterLoading->BeforeShopName->String(),
            UiTables::Text(regions->GetData(Row(7).region())->region_name()));
  EXPECT_EQ(Root().ChapterLoading->AfterShopName->String(),
            UiTables::Text(regions->GetData(Row(8).region())->region_name()));
  WaitForStage(8);
  EXPECT_EQ(Stage().StageIdx, 8);
  EXPECT_EQ(Count("m_stage_clear"), 1);
}

// The map in clear mode can be left without moving: the back key and its close button both
// take the player back to the popup, the stage as it was, and Next works again after.
TEST_F(StageClearTest, TheClearMapLetsThePlayerBackWithoutMoving) {
  OnStage(7, Row(7).machine_max_lv());
  PopupRenovate* popup = Open<PopupRenovate>();
  ASSERT_NE(popup, nullptr);
  for (const char* way : {"back key", "close button"}) {
    SCOPED_TRACE(way);
    Tap(popup->NextButton.Get());
    Settle();
    PageStageMap* map = Screens().GetUI<PageStageMap>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->IsOpen());
    ASSERT_TRUE(Shown(map->closeBtn.Get()));
    if (std::string(way) == "back key") {
      Screens().HandleBackKey();
    } else {
      Tap(map->closeBtn.Get());
    }
    Settle();
    EXPECT_FALSE(map->IsOpen());
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(Stage().StageIdx, 7);
    EXPECT_FALSE(Root().InGameSystem().IsStageStartInFlight());
    EXPECT_EQ(Count("m_region_clear_1"), 0);
  }
}

struct MapCase {
  int stage;
  int count;
  int lastDrawnSegment;  // -1: none
  int thumbSegment;
  bool thumbFirstPoint;
  int referenceSlot;  // -1: the scroll stays at the start
};

// The map of a region from its current stage: restaurants coloured and named up to it, the
// road drawn to it, the marker at the road's end, the view scrolled to it.
TEST_F(StageClearTest, TheMapShowsTheRegionUpToTheCurrentStage) {
  EXPECT_EQ(PageStageMap::StageCount(1), 1);
  EXPECT_EQ(PageStageMap::StageCount(7), 7);
  EXPECT_EQ(PageStageMap::StageCount(14), 7);
  EXPECT_EQ(PageStageMap::StageCount(12), 5);
  const MapCase cases[] = {
      {8, 1, -1, 0, true, -1},
      {12, 5, 3, 3, false, 3},
      {14, 7, 5, 5, false, -1},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.stage);
    Screens().UnLoadUIAll();
    OnStage(c.stage, 1);
    PageStageMap* map = Open<PageStageMap>([](PageStageMap* page) { page->SetClearMode(false); });
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->StageObjs.size(), 7u);
    for (int k = 0; k < 7; ++k) {
      const bool reached = k < c.count;
      EXPECT_EQ(Shown(map->StageObjs[k].NameRoot.Get()), reached) << k;
      EXPECT_EQ(map->StageObjs[k].StageIcon->Color() == engine::Color::White(), reached) << k;
      EXPECT_EQ(Shown(map->LineObjs[k].Get()), k <= c.lastDrawnSegment) << k;
    }
    const engine::SceneObject& segment = *map->LineObjs[c.thumbSegment];
    const engine::SceneObject& point =
        segment.Child(c.thumbFirstPoint ? 0 : segment.ChildCount() - 1);
    EXPECT_EQ(map->LineThumb->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              point.GetComponent<engine::RectTransform>()->AnchoredPosition());
    EXPECT_TRUE(Shown(map->LineThumb.Get()));
    const float y = map->Scroll->Content()->AnchoredPosition().y;
    if (c.referenceSlot < 0) {
      EXPECT_FLOAT_EQ(y, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(y, 320.0f - map->StageObjs[c.referenceSlot].Root->AnchoredPosition().y);
    }
    EXPECT_EQ(map->RegionName->String(), UiTables::Text(Varnholt::Tables::Instance()
                                                            ->GetTable<Varnholt::Region>()
                                                            ->GetData(Row(c.stage).region())
                                                            ->region_name()));
  }
}

}  // namespace
