/*
 * Builds cat models out of costume pieces and checks which pieces are switched on as costumes and
 * grades change. CostumeEquip groups the CostumeSet pieces under its object into CostumeList
 * items, and UpdateCostume then picks one item for a part. The tests put the pieces in place, run
 * a frame, and only then read the list or change a costume. Small hand-built models pin down the
 * choice by grade, cats from FloorActorModels::BuildCat check the shipped costume rows, and the
 * last test drives the same choice through the player's EquipCostumes and CostumeData lists.
 */
#include "restaurant/view/visuals/costume_equip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/render/svg_art.h"
#include "engine/scene/sprite_renderer.h"
#include "masterdata/costume_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/visuals/floor_actor_models.h"

namespace {

using Parts = Config::CostumeParts;

// Costume 101 is a hair costume in the shipped table; 2 is the bare body.
constexpr int kHairCostume = 101;

// The shipped tables come with a booted root.
class CostumeEquipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a root that
    // did not boot.
    ASSERT_TRUE(boot.Boot());
    // The first stage's scene lands and the effects of the boot are cleared after it.
    boot.runtime.RunFixed(120, 1.0f / 60.0f);
  }

  engine::SceneObject& Model() { return boot.runtime.CreateObject("Model"); }

  static engine::SceneObject& Piece(engine::SceneObject& model, const char* name, const char* idx,
                                    const char* grade) {
    // Index and grade go in as text, while the items in CostumeList are read back as numbers.
    engine::SceneObject& piece = model.CreateChild(name);
    piece.AddComponent<CostumeSet>(idx, grade);
    return piece;
  }

  // The names of the model's pieces being shown, in tree order.
  static std::vector<std::string> ShownPieces(const engine::SceneObject& model) {
    std::vector<std::string> names;
    // The walk has to include inactive pieces, and ActiveSelf then reads each piece's own switch,
    // whatever its parents' state.
    for (const CostumeSet* piece : model.GetComponentsInChildren<CostumeSet>(true)) {
      if (piece->Owner().ActiveSelf()) {
        names.push_back(piece->Owner().Name());
      }
    }
    return names;
  }

  // gtest makes a new fixture for each test, so every test boots its own root and no equipped
  // costume carries over.
  game_root_testing::RootBoot boot;
};

TEST_F(CostumeEquipTest, TheHighestGradeItemTheCostumeHasReachedIsShownOnItsPart) {
  engine::SceneObject& model = Model();
  Piece(model, "BareHair", "1", "All");
  Piece(model, "BareBody", "2", "All");
  Piece(model, "CapAll", "101", "All");
  Piece(model, "CapGold", "101", "7");
  Piece(model, "CapGoldFeather", "101", "7");
  auto& equip = model.AddComponent<CostumeEquip>();
  boot.Frame();
  // Five pieces give four items, because index and grade together make the key and the two gold
  // pieces share 101 and 7.
  ASSERT_EQ(equip.CostumeList.size(), 4u) << "the two grade-7 children form one item";
  EXPECT_EQ(equip.CostumeList[0].parts, Parts::Hair);
  EXPECT_EQ(equip.CostumeList[2].parts, Parts::Hair) << "the part comes from the costume's row";
  // Before any UpdateCostume call the bare pieces are on and both kinds of cap are off.
  EXPECT_EQ(ShownPieces(model), (std::vector<std::string>{"BareHair", "BareBody"}));

  struct Case {
    int grade;
    std::vector<std::string> shown;
  };
  // At grade 4 the grade-7 item is out of reach, so the "All" piece shows. Grade 11 has no item of
  // its own and takes the highest one reached, 7. The last row drops back to 1, which fails if the
  // gold pieces stay on after a downgrade. BareBody is in every row because only the hair part is
  // updated.
  const Case cases[] = {
      {4, {"BareBody", "CapAll"}},
      {7, {"BareBody", "CapGold", "CapGoldFeather"}},
      {11, {"BareBody", "CapGold", "CapGoldFeather"}},
      {1, {"BareBody", "CapAll"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    equip.UpdateCostume(Parts::Hair, kHairCostume, c.grade);
    EXPECT_EQ(ShownPieces(model), c.shown);
    ASSERT_NE(equip.Shown(Parts::Hair), nullptr);
  }
  // The cap from the last case has to go off as well, and the bare hair does not step in for an
  // unknown index.
  equip.UpdateCostume(Parts::Hair, 999, 4);
  EXPECT_EQ(ShownPieces(model), (std::vector<std::string>{"BareBody"}))
      << "a costume the model has no piece for leaves the part empty";
  EXPECT_EQ(equip.Shown(Parts::Hair), nullptr);
}

TEST_F(CostumeEquipTest, APieceLeftAtItsDefaultsBelongsToCostume101AtEveryGrade) {
  engine::SceneObject& model = Model();
  model.CreateChild("Plain").AddComponent<CostumeSet>();
  auto& equip = model.AddComponent<CostumeEquip>();
  boot.Frame();
  ASSERT_EQ(equip.CostumeList.size(), 1u);
  EXPECT_EQ(equip.CostumeList[0].costumeIdx, kHairCostume);
  EXPECT_EQ(equip.CostumeList[0].costumeGrade, 0);
  // Grade 1 is enough, since the piece's own grade is 0.
  equip.UpdateCostume(Parts::Hair, kHairCostume, 1);
  EXPECT_EQ(ShownPieces(model), (std::vector<std::string>{"Plain"}));
}

// The floor's cat model carries a piece per costume row: each row shows its worn piece on the
// part the row names, its revolution piece from grade 7, and leaves the other parts bare; every
// piece has a drawing.
TEST_F(CostumeEquipTest, TheCatModelShowsEveryCostumeRowOnItsPart) {
  engine::SceneObject& floor = Model();
  const FloorActorModels::Model cat =
      FloorActorModels::BuildCat(floor, static_cast<int>(Config::StaffType::Cashier));
  boot.Frame();
  CostumeEquip* equip = cat.costume.Get();
  ASSERT_NE(equip, nullptr);
  // An empty string stands for every way a part can show nothing: no item, an item without
  // objects, an object that is gone, or one without a renderer. Only the first object of an item
  // is read.
  const auto spriteOn = [equip](Parts part) -> std::string {
    const CostumeEquip::CostumeItem* item = equip->Shown(part);
    if (item == nullptr || item->costumeItems.empty() || !item->costumeItems[0]) {
      return "";
    }
    const auto* renderer = item->costumeItems[0]->GetComponent<engine::SpriteRenderer>();
    return renderer == nullptr ? "" : renderer->Sprite();
  };
  EXPECT_EQ(spriteOn(Parts::Hair), "CatPart_Cashier_Hair");
  EXPECT_EQ(spriteOn(Parts::Body), "CatPart_Cashier_Body");
  EXPECT_EQ(spriteOn(Parts::Hand), "") << "the bare paw holds nothing";

  const engine::SvgArt art = engine::SvgArt::Open(game_root_testing::ShippedAssets() / "art");
  const auto* rows = Varnholt::Tables::Instance()->GetTable<Varnholt::CostumeInfo>();
  ASSERT_NE(rows, nullptr);
  ASSERT_FALSE(rows->DataList().empty());
  for (const Varnholt::CostumeInfoData& row : rows->DataList()) {
    SCOPED_TRACE(row.idx());
    const auto part = static_cast<Parts>(row.parts());
    const std::string worn = "CatWear_" + std::to_string(row.idx());
    // Both drawings are looked up by name for each row, so a row added to the table without its
    // art fails here.
    EXPECT_TRUE(art.Has(worn) && art.Has(worn + "_Revolution"));
    // Epic is below the revolution piece's grade and Legendary reaches it, so the two calls cover
    // both sides of the switch.
    equip->UpdateCostume(part, row.idx(), static_cast<int>(Config::CostumeGrade::Epic));
    EXPECT_EQ(spriteOn(part), worn);
    equip->UpdateCostume(part, row.idx(), static_cast<int>(Config::CostumeGrade::Legendary));
    EXPECT_EQ(spriteOn(part), worn + "_Revolution");
    for (const Parts other : {Parts::Hair, Parts::Body, Parts::Hand}) {
      if (other != part) {
        // rfind from position 0 gives 0 only if the name starts with the prefix. An empty name
        // gives npos and passes, which the bare hand relies on.
        EXPECT_NE(spriteOn(other).rfind("CatWear_", 0), 0u) << "other parts stay bare";
      }
    }
    // A bare piece's index equals its part's number, so the part doubles as the costume index
    // here. Without this reset the worn piece would stay on and fail the bare check of a later row
    // for another part.
    equip->UpdateCostume(part, row.parts(), 0);  // back to the bare look
  }
}

TEST_F(CostumeEquipTest, TheChefAndTheCashierWearDifferentBareLooks) {
  engine::SceneObject& floor = Model();
  const auto chef = FloorActorModels::BuildCat(floor, static_cast<int>(Config::StaffType::Chef));
  const auto cashier =
      FloorActorModels::BuildCat(floor, static_cast<int>(Config::StaffType::Cashier));
  boot.Frame();
  for (const Parts part : {Parts::Hair, Parts::Body}) {
    const auto* a = chef.costume->Shown(part);
    const auto* b = cashier.costume->Shown(part);
    // Shown can return null for a part with nothing on it, so both pointers are checked before
    // they are followed.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->costumeItems[0]->GetComponent<engine::SpriteRenderer>()->Sprite(),
              b->costumeItems[0]->GetComponent<engine::SpriteRenderer>()->Sprite());
  }
  EXPECT_NE(chef.root->GetComponent<engine::SpriteRenderer>()->Sprite(),
            cashier.root->GetComponent<engine::SpriteRenderer>()->Sprite());
}

TEST_F(CostumeEquipTest, ThePlayersCatFollowsEquipsUnequipsAndGradeUps) {
  UserDataSystem& user = boot.Root().UserData();
  user.EquipCostumes.Clear();
  user.CostumeData.Clear();
  // Owned costume 7 is hair costume 101 at Epic; owned 8 is not in the list of owned ones.
  user.CostumeData.Add(std::make_shared<CostumeData>(7, kHairCostume, 4, 1));
  // EquipCostumes holds the owned entry's id, 7, and not the costume index 101. Both ids are added
  // before InitSelfUser, so it must apply what is already equipped as well as follow later
  // changes.
  user.EquipCostumes.Add(7);
  user.EquipCostumes.Add(8);

  engine::SceneObject& floor = Model();
  const auto cat = FloorActorModels::BuildCat(floor, static_cast<int>(Config::StaffType::Chef));
  boot.Frame();
  CostumeEquip& equip = *cat.costume.Get();
  equip.InitSelfUser();
  // Packs the shown item into one number, index times 100 plus the item's own grade, or -1 for
  // none. The plain 101 piece has grade 0, so owning it at Epic reads 10100, and the grade-7 piece
  // reads 10107.
  const auto hair = [&equip] {
    const auto* item = equip.Shown(Parts::Hair);
    return item == nullptr ? -1 : item->costumeIdx * 100 + item->costumeGrade;
  };
  EXPECT_EQ(hair(), kHairCostume * 100) << "the equipped costume at its grade";

  // A grade-up re-equips: the entry goes, then comes back at the new grade.
  user.EquipCostumes.Remove(7);
  // No frame runs between the list change and this check, so the model has to follow within the
  // Remove call itself.
  EXPECT_EQ(hair(), 100) << "the bare hair (idx 1) while unequipped";
  // The grade is written while the costume is off, and the Add that follows is what makes the
  // model pick it up.
  user.CostumeData[0]->CostumeGrade = 7;
  user.EquipCostumes.Add(7);
  EXPECT_EQ(hair(), kHairCostume * 100 + 7);

  user.EquipCostumes.Remove(8);  // not owned: nothing changes
  EXPECT_EQ(hair(), kHairCostume * 100 + 7);

  // The frame after Destroy lets the removal finish before the list changes again. A listener that
  // outlived the model would then be called on an object that is gone.
  engine::Destroy(*cat.root.Get());
  boot.Frame();
  user.EquipCostumes.Remove(7);  // the model is gone: no one listens
}

}  // namespace
