#include "restaurant/view/visuals/stage_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sprite_atlas.h"
#include "masterdata/shipped_tables.h"
#include "masterdata/stage_tables.h"

namespace {

// The names of a small art folder: shared floor drawings, a region's own, two stages' dishes,
// guest looks of two regions, a cat's frame and a costume piece, and a HUD drawing.
std::vector<std::string> Drawn(const Varnholt::Tables& tables) {
  std::vector<std::string> names = {"Desk",
                                    "Desk_Region2",
                                    "Desk_Region3",
                                    "Machine_Idle",
                                    "Machine_Idle_Region2",
                                    "Wall",
                                    "Food_Frame_Order",
                                    "Hud_Btn_Shop",
                                    "Cat_Chef_Idle_1",
                                    "Cat_Chef_Idle_1_Region2",
                                    "CatWear_101",
                                    "Customer_Idle_1",
                                    "Character_Customer_1_Idle_1",
                                    "Character_Customer_Region2_1_Idle_1",
                                    "Character_Customer_Region2_4_Out",
                                    "Character_Customer_Region3_1_Idle_1"};
  for (const auto& machine : tables.GetTable<Varnholt::StageMachine>()->DataList()) {
    if (machine.stage() == 1 || machine.stage() == 9) {
      names.push_back(
          std::string(tables.GetTable<Varnholt::Menu>()->GetData(machine.menu_idx())->icon()));
    }
  }
  return names;
}

std::string DishOf(const Varnholt::Tables& tables, int stage, int machine) {
  const auto* row = tables.GetTable<Varnholt::StageMachine>()->GetData(stage, machine);
  return std::string(tables.GetTable<Varnholt::Menu>()->GetData(row->menu_idx())->icon());
}

// Stage 9 lies in region 2: its atlas answers the shared names with the region's drawings and
// holds its own dishes and guests, nothing of the other regions or of the HUD.
TEST(StageAtlas, HoldsTheStagesOwnArtUnderTheSharedNames) {
  const Varnholt::Tables& tables = Varnholt::testing::Shipped();
  const auto atlas = StageAtlas::Build(9, Drawn(tables), &tables);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->name, "Atlas_Stage_9");
  struct Case {
    const char* sprite;
    std::optional<std::string> drawing;
  };
  const Case cases[] = {
      {"Desk", "Desk_Region2"},
      {"Machine_Idle", "Machine_Idle_Region2"},
      {"Wall", "Wall"},  // no drawing of its own: the shared one
      {"Food_Frame_Order", "Food_Frame_Order"},
      // The cats' frames and what they wear are the stage's too: a region may draw its own.
      {"Cat_Chef_Idle_1", "Cat_Chef_Idle_1_Region2"},
      {"CatWear_101", "CatWear_101"},
      {"Customer_Idle_1", "Customer_Idle_1"},
      {"Character_Customer_Region2_1_Idle_1", "Character_Customer_Region2_1_Idle_1"},
      {"Character_Customer_Region2_4_Out", "Character_Customer_Region2_4_Out"},
      // A region's drawing is not a name of its own, and other regions' art is not here.
      {"Desk_Region2", std::nullopt},
      {"Desk_Region3", std::nullopt},
      {"Character_Customer_1_Idle_1", std::nullopt},
      {"Character_Customer_Region3_1_Idle_1", std::nullopt},
      {"Hud_Btn_Shop", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    const std::optional<SpriteRef> sprite = atlas->GetSprite(c.sprite);
    ASSERT_EQ(sprite.has_value(), c.drawing.has_value());
    if (sprite) {
      EXPECT_EQ(sprite->atlas, "Atlas_Stage_9");
      EXPECT_EQ(sprite->name, *c.drawing);
    }
  }
  EXPECT_TRUE(atlas->GetSprite(DishOf(tables, 9, 1)));
  // Stage 1's dishes belong to stage 1's atlas (unless stage 9 cooks the same dish).
  const std::string harbour = DishOf(tables, 1, 1);
  bool cooksIt = false;
  for (int m = 1; tables.GetTable<Varnholt::StageMachine>()->GetData(9, m) != nullptr; ++m) {
    cooksIt = cooksIt || DishOf(tables, 9, m) == harbour;
  }
  EXPECT_EQ(atlas->GetSprite(harbour).has_value(), cooksIt);
}

TEST(StageAtlas, AStageTheTablesLackGetsTheSharedFloorOnly) {
  const Varnholt::Tables& tables = Varnholt::testing::Shipped();
  const auto atlas = StageAtlas::Build(777, Drawn(tables), &tables);
  EXPECT_EQ(atlas->GetSprite("Desk")->name, "Desk");
  EXPECT_FALSE(atlas->GetSprite("Character_Customer_Region2_1_Idle_1"));
  EXPECT_FALSE(atlas->GetSprite(DishOf(tables, 9, 1)));
}

}  // namespace
