// A player with gems, clicking in the window: a suitcase is bought and opened, the costume it
// gave is worn from the costume page, the cat on the floor puts it on and the dishes are worth
// more; then two costumes are merged. The shop's suitcase row is stood in for by the call it
// makes; every other step is a click through the window's input wiring.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "systems/buff_system.h"
#include "systems/income_rules.h"
#include "ui/framework/lists/recycle_scroll_rect.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_costume_merge_success.h"
#include "ui/screens/collection/page_gacha.h"
#include "ui/screens/collection/popup_costume_detail.h"
#include "ui/screens/collection/popup_suitcase_detail.h"

namespace app {
namespace {

// The silver suitcase: 60 gems without its key.
constexpr int kSilverOffer = 2;
constexpr int kSilverPrice = 60;

// Joins the floor fixture, which owns the session and the UI, with the window input that clicks on
// them. The helpers look screens and models up anew at each call, so they need a started session.
class CostumesInTheWindow : public widget_testing::WidgetFloor, public window_testing::WindowInput {
 protected:
  void SetUp() override {
    // The session must exist before the input can be attached to it, so this order cannot be
    // swapped.
    WidgetFloor::SetUp();
    AttachInput(*session);
  }
  void TearDown() override {
    // The reverse of SetUp: the input lets go while the session it was attached to is still there.
    DetachInput();
    WidgetFloor::TearDown();
  }
  template <class T>
  T* Screen() {
    return GameRoot::Instance()->UISystem().GetUI<T>();
  }
  HUDTotal& Hud() { return *Screen<HUDTotal>(); }
  FloorActorModels& Models() {
    // Takes the first one found under the floor's owner; front() needs at least one to be there.
    return *Floor().Owner().GetComponentsInChildren<FloorActorModels>(true).front();
  }
  const IStaff* OwnCat() {
    // The player's own cat is the one marked bSelf among the active waiters; null when none is.
    for (const IStaff* cat : Restaurant().activeWaiter) {
      if (cat->bSelf)
        return cat;
    }
    return nullptr;
  }
  screentest::Picture Shot(const std::string& name) {
    return widget_testing::ShootFloor(session->Runtime(), *ui, name);
  }
  // The list cell showing the owned costume, when one does.
  ItemCostume* Cell(PageCostume& page, int idx) {
    // The search is by the owned record's Idx, not by the kind of costume. Empty slots and
    // inactive cells are passed over, since a recycled cell may still carry an earlier costume.
    // Null means that no active cell shows it at the moment.
    for (const auto& slot : page.Scroll->GetSlotList()) {
      engine::SceneObject* cell = slot.Get();
      ItemCostume* item = cell != nullptr && cell->ActiveInHierarchy()
                              ? cell->GetComponent<ItemCostume>()
                              : nullptr;
      if (item != nullptr && item->ItemIdx() == idx)
        return item;
    }
    return nullptr;
  }
};

TEST_F(CostumesInTheWindow, GemsBuyASuitcaseWhoseCostumeTheCatWears) {
  Start(1);
  Seconds(1.0f);
  // 65 gems: one suitcase at 60 leaves 5, which the checks on the balance and on the retry button
  // rely on.
  User().Cash.Set(kSilverPrice + 5);
  User().SyncHUDCurrency(-1);

  PopupSuitCaseDetail::OpenFor(kSilverOffer);
  Seconds(1.0f);
  PopupSuitCaseDetail* detail = Screen<PopupSuitCaseDetail>();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->IsOpen());
  ASSERT_TRUE(detail->BuyGemBtn->Owner().ActiveInHierarchy()) << "no key: the gem price shows";
  EXPECT_TRUE(Shot("window_suitcase_detail").Loaded());
  Click(On(detail->BuyGemBtn.Get()));
  Click(On(detail->BuyGemBtn.Get()));  // a second tap while it hides buys nothing more
  Seconds(1.0f);
  EXPECT_EQ(User().Cash.Value(), 5);
  ASSERT_EQ(User().CostumeData.Count(), 1u);
  // The test does not fix which costume comes out, so the part, the grade and the bonus expected
  // below are all worked out from this record.
  const std::shared_ptr<CostumeData> drawn = User().CostumeData[0];

  PageGacha* gacha = Screen<PageGacha>();
  ASSERT_NE(gacha, nullptr);
  ASSERT_TRUE(gacha->IsOpen());
  EXPECT_EQ(gacha->CurrentStage(), PageGacha::Stage::Closed);
  EXPECT_FALSE(gacha->RewardRoot->ActiveSelf()) << "the costume hides in the suitcase";
  // Tapped too early on purpose: the page has to stay open while its stage is still Closed.
  Click(On(gacha->ConfirmBtn.Get()));
  EXPECT_TRUE(gacha->IsOpen()) << "no confirming before the suitcase is open";
  Click(On(*gacha->OpenBtn2->Owner().GetComponent<engine::Image>()));
  // Short enough to catch the opening under way; the further 1.5 seconds below carry it to
  // Revealed.
  Seconds(0.3f);
  EXPECT_EQ(gacha->CurrentStage(), PageGacha::Stage::Opening);
  EXPECT_TRUE(Shot("window_gacha_opening").Loaded());
  Seconds(1.5f);
  ASSERT_EQ(gacha->CurrentStage(), PageGacha::Stage::Revealed);
  EXPECT_TRUE(gacha->RewardRoot->ActiveSelf());
  EXPECT_FALSE(gacha->RetryBtn->Interactable()) << "5 gems do not pay another";
  EXPECT_TRUE(Shot("window_gacha_revealed").Loaded());
  Click(On(gacha->ConfirmBtn.Get()));
  Seconds(1.0f);
  EXPECT_FALSE(gacha->IsOpen());

  const engine::BigInteger plate(10000);
  // Taken before anything is worn and with the same arguments as the later reading, so the
  // difference between the two is the costume's doing alone.
  const engine::BigInteger before =
      IncomeRules::DishValue(GameRoot::Instance()->BuffSystem(), plate, false, 100);
  ASSERT_TRUE(Hud().ItemBtn->Owner().ActiveInHierarchy()) << "the costume button";
  Click(On(Hud().ItemBtn.Get()));
  Seconds(1.0f);
  PageCostume* page = Screen<PageCostume>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->IsOpen());
  EXPECT_EQ(page->CurTab, PageCostume::Tab::Costume);
  ItemCostume* cell = Cell(*page, drawn->Idx);
  ASSERT_NE(cell, nullptr) << "the new costume is in the list";
  EXPECT_TRUE(cell->RecommandObj->ActiveSelf()) << "nothing is worn in its part";
  Click(On(cell->Btn.Get()));
  Seconds(1.0f);
  PopupCostumeDetail* popup = Screen<PopupCostumeDetail>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_TRUE(Shot("window_costume_detail").Loaded());
  Click(On(popup->EquipBtn.Get()));
  Seconds(1.0f);
  EXPECT_FALSE(popup->IsOpen());
  // The worn list holds the Idx of the owned record, while the model on the floor is checked
  // further down by CostumeIdx, the kind of costume.
  ASSERT_EQ(User().EquipCostumes.Count(), 1u);
  EXPECT_EQ(User().EquipCostumes[0], drawn->Idx);

  // The slot shows it, the total names its bonus, the floor's cat wears it.
  const int part = static_cast<int>(drawn->CostumeIdx <= 111   ? 1
                                    : drawn->CostumeIdx <= 122 ? 2
                                                               : 3);
  // Parts count from 1 and the slots from 0: a CostumeIdx of 115 falls in part 2 and so in
  // EquipSlots[1].
  ItemCostume* slot = page->EquipSlots[static_cast<std::size_t>(part - 1)].Get();
  ASSERT_TRUE(slot->Owner().ActiveSelf());
  EXPECT_EQ(slot->ItemIdx(), drawn->Idx);
  const int bonus = CostumeSystem::BuffValue(Tables(), drawn->CostumeGrade, 1);
  EXPECT_EQ(page->TotalBuffText->String(), CostumeSystem::BonusText(bonus));
  EXPECT_TRUE(Shot("window_costume_equip").Loaded());
  const IStaff* cat = OwnCat();
  ASSERT_NE(cat, nullptr);
  // Looked up by part on the cat's own model, which shows that the change reached the floor and
  // not just the page.
  const CostumeEquip::CostumeItem* worn =
      Models().ModelOf(*cat)->costume->Shown(static_cast<Config::CostumeParts>(part));
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->costumeIdx, drawn->CostumeIdx);
  const engine::BigInteger after =
      IncomeRules::DishValue(GameRoot::Instance()->BuffSystem(), plate, false, 100);
  // The bonus is a percentage of the plate's value. The product comes before the division, and a
  // plate of 10000 keeps it exact: a bonus of 3 would add 300.
  EXPECT_EQ(after - before, plate * bonus / 100);
}

TEST_F(CostumesInTheWindow, TwoCostumesOfAPartMergeAndTheirLevelGemsComeBack) {
  Start(1);
  Seconds(1.0f);
  // Grade 1 merges with one grade-1 costume of the same part.
  auto target = std::make_shared<CostumeData>(0, 101, 1, 3);
  // Another costume of the same part and grade but at level 2, so that the gems given back for
  // each of the two differ. Both are made with index 0, and the lookups below count on AddCostume
  // giving each its own.
  auto ingredient = std::make_shared<CostumeData>(0, 102, 1, 2);
  User().AddCostume(target);
  User().AddCostume(ingredient);
  // Starting from nothing, the balance at the end is the returned gems alone.
  User().Cash.Set(0);
  Click(On(Hud().ItemBtn.Get()));
  Seconds(1.0f);
  PageCostume* page = Screen<PageCostume>();
  ASSERT_NE(page, nullptr);
  Click(On(page->MergeBtn.Get()));
  Seconds(0.5f);
  ASSERT_EQ(page->CurTab, PageCostume::Tab::Merge);
  ItemCostume* first = Cell(*page, target->Idx);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->EnableGradeUpObj->ActiveSelf()) << "it can be merged now";
  Click(On(first->Btn.Get()));
  // One costume picked is not enough: the merge has its target but still lacks the ingredient.
  EXPECT_FALSE(page->MergtStartBtn->Interactable());
  // Searched for only after the first pick, so that the cell is the one showing the ingredient at
  // that point.
  ItemCostume* second = Cell(*page, ingredient->Idx);
  ASSERT_NE(second, nullptr);
  Click(On(second->Btn.Get()));
  ASSERT_TRUE(page->MergtStartBtn->Interactable());
  EXPECT_TRUE(Shot("window_costume_merge").Loaded());
  Click(On(page->MergtStartBtn.Get()));
  Seconds(1.5f);
  // The wait before this has to bring up the success page, as its close button is used without a
  // check.
  Click(On(Screen<PageCostumeMergeSuccess>()->closeBtn.Get()));
  Seconds(1.0f);
  // The first costume picked is the one that survives: the same record rises to grade 2, and the
  // second is no longer owned.
  EXPECT_EQ(target->CostumeGrade, 2);
  EXPECT_EQ(User().FindOwnedCostume(ingredient->Idx), nullptr);
  // Levels 1 to 3 of grade 1 (5 + 8) and 1 to 2 (5) come back.
  EXPECT_EQ(User().Cash.Value(), 18);
}

}  // namespace
}  // namespace app
