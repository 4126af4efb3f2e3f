// The helper popups through the booted root: the invitation list, the stay, the cooldown and the
// helpers' daily gifts.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "restaurant/view/visuals/sprite_animation.h"
#include "systems/helper_system.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/helper/helper_figure.h"
#include "ui/screens/helper/item_helper.h"
#include "ui/screens/helper/popup_helped_offline.h"
#include "ui/screens/helper/popup_helper.h"
#include "ui/screens/helper/popup_helper_info.h"

namespace {

// A stage past the helper feature's opening.
constexpr int kHelperStage = 8;

// Runs the popups against live player data: a test prepares HelperData through the fixture, opens
// a popup, taps its buttons and compares what is shown with the records. The stay and the cooldown
// share HelperData.ResetTime, so moving it back shifts whichever of the two is running at that
// moment. The gifts hang on LastHelpedTime instead, which a test clears, or outruns by advancing
// the boot clock. Changed defines need another Helpers().Init() before the popup opens.
class HelperPopups : public screens_testing::BootedScreenTest {
 protected:
  void SetUp() override {
    BootedScreenTest::SetUp();
    // The stage is in place before Init, so both Init and the opening check below run with stage 8
    // and not with the one the boot left.
    Stage().StageIdx = kHelperStage;
    Helpers().Init();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
    // with a closed feature.
    ASSERT_TRUE(Helpers().IsOpened());
  }
  HelperSystem& Helpers() { return Root().HelperSystem(); }
  HelperData& Helper() { return User().HelperData; }
  // The list as the helper system draws it, cut to `count` entries.
  void OfferList(std::size_t count) {
    Helper().ResetTime = engine::DateTime();
    Helpers().CreateList();
    // The padding below copies the first entry, and front() of an empty list is undefined. A
    // failed ASSERT returns only from this helper; the calling test still goes on.
    ASSERT_GE(Helper().InviteList.size(), 1u);
    while (Helper().InviteList.size() < count) {
      // With 2 entries drawn and a count of 5, three copies of the first are appended, so several
      // rows may carry the same Index.
      Helper().InviteList.push_back(Helper().InviteList.front());
    }
    // The loop has brought the size up to at least count, so this can cut entries but never adds
    // blank ones.
    Helper().InviteList.resize(count);
  }
  static std::vector<ItemHelper*> ShownRows(const PopupHelper& popup) {
    std::vector<ItemHelper*> rows;
    // The search takes in inactive rows as well, and the filter below then goes by each row's own
    // switch.
    for (ItemHelper* row :
         popup.Scroll->Content()->Owner().GetComponentsInChildren<ItemHelper>(true)) {
      if (row->Owner().ActiveSelf()) {
        rows.push_back(row);
      }
    }
    return rows;
  }
  // The stay or cooldown started this many seconds ago; a second's tick follows.
  void StartedAgo(int seconds) {
    // The clock stays put and the start moves back: passing the full length of a stay or cooldown
    // puts its end at the current moment, and the frames afterwards let the game notice it.
    Helper().ResetTime = TimeSystem::GetCurTime().AddSeconds(-seconds);
    boot.Frames(2.0f);
  }
  std::vector<ItemHelpedOffline*> Gifts(const PopupHelpedOffline& popup) {
    std::vector<ItemHelpedOffline*> shown;
    for (ItemHelpedOffline* row :
         popup.Scroll->Content()->Owner().GetComponentsInChildren<ItemHelpedOffline>(true)) {
      // A paid gift drops out here: after one of three is tapped, the result holds two.
      if (row->Owner().ActiveSelf()) {
        shown.push_back(row);
      }
    }
    return shown;
  }
  // The costume the invitation's helper wears on the part, as (idx, grade); the bare look of
  // the part when it wears none there.
  std::pair<int, int> WornBy(int index, Config::CostumeParts part) {
    const auto* infos = Varnholt::Tables::Instance()->GetTable<Varnholt::CostumeInfo>();
    // Index identifies a helper, not a place in the list. Copies made by OfferList match too, but
    // they wear the same costumes, so the first hit is as good as the others.
    for (const HelperInfoData& entry : Helper().InviteList) {
      if (entry.Index != index) {
        continue;
      }
      for (const auto& costume : entry.EquipCostumes) {
        // An empty costume slot and an idx without a table row are both passed over, which leaves
        // the part to the bare look below.
        const auto* row = costume ? infos->GetData(costume->CostumeIdx) : nullptr;
        if (row != nullptr && row->parts() == static_cast<int>(part)) {
          return {costume->CostumeIdx, costume->CostumeGrade};
        }
      }
    }
    // The bare look has the part's own number as idx and grade 0. The costume test tells it from a
    // real costume by idx 100 and above, so part numbers have to stay below that.
    return {static_cast<int>(part), 0};
  }
  // The figure wears on each part what the helper wears, and idles.
  void ExpectDressedAs(const CostumeEquip* figure, int index) {
    ASSERT_NE(figure, nullptr);
    for (const Config::CostumeParts part :
         {Config::CostumeParts::Hair, Config::CostumeParts::Body, Config::CostumeParts::Hand}) {
      SCOPED_TRACE(static_cast<int>(part));
      const auto [idx, grade] = WornBy(index, part);
      const CostumeEquip::CostumeItem* shown = figure->Shown(part);
      ASSERT_NE(shown, nullptr) << "the part shows nothing";
      EXPECT_EQ(shown->costumeIdx, idx);
      // The idx must match exactly, but the grade is only an upper limit: for a costume worn at
      // grade 3, a figure showing grade 2 passes and one showing grade 4 fails.
      EXPECT_LE(shown->costumeGrade, grade);
      for (const auto& piece : shown->costumeItems) {
        EXPECT_TRUE(piece->ActiveInHierarchy());
      }
    }
    const HelperFigure* cat = figure->Owner().GetComponent<HelperFigure>();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->animation->CurAniName(), HelperFigure::kIdle);
  }

  // The gifts are due: the helpers' first day (which counts as helped) is over.
  void GiftsDue() { User().LastHelpedTime = engine::DateTime(); }
  // The callback keeps the pointer and may run long after this method returns, when the popup
  // closes, so the counter must outlive the popup's use in the test.
  PopupHelpedOffline* OpenGifts(int* handedOver) {
    Root().screens.openHelpedOffline([handedOver] { ++*handedOver; });
    Settle();
    return Screens().GetUI<PopupHelpedOffline>();
  }
};

TEST_F(HelperPopups, TheListShowsOneRowPerInvitationAlsoWhenAShorterOneFollows) {
  OfferList(5);
  PopupHelper* popup = Open<PopupHelper>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(popup->DescObj.Get()));
  EXPECT_FALSE(Shown(popup->CooltimeObj.Get()));
  ASSERT_EQ(ShownRows(*popup).size(), 5u);
  popup->Hide();
  Settle();

  // The popup has already shown five rows; if two of them stayed active, the count below would be
  // 5 instead of 3.
  OfferList(3);
  popup = Open<PopupHelper>();
  const std::vector<ItemHelper*> rows = ShownRows(*popup);
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->Index, Helper().InviteList[i].Index);
    EXPECT_FALSE(rows[i]->HelperName->String().empty());
  }
}

TEST_F(HelperPopups, AnInviteStartsTheStayOnceAndClosesThePopup) {
  OfferList(3);
  PopupHelper* popup = Open<PopupHelper>();
  // A missing second row makes at() throw and fail the test, where plain indexing would read past
  // the end.
  ItemHelper* row = ShownRows(*popup).at(1);
  const int chosen = row->Index;
  Tap(row->InviteBtn.Get());
  EXPECT_EQ(Helper().InviteHelperProperty.Value(), chosen);
  EXPECT_NE(Helper().ResetTime.Ticks(), 0);
  const engine::DateTime started = Helper().ResetTime;
  // A second tap on the way out invites nobody else.
  Tap(ShownRows(*popup).at(0)->InviteBtn.Get());
  EXPECT_EQ(Helper().InviteHelperProperty.Value(), chosen);
  EXPECT_EQ(Helper().ResetTime, started);
  // Settling comes after both taps, so the second one reaches the popup while it is still on its
  // way out.
  Settle();
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(HelperPopups, TheHelperInfoShowsTheStayAndClosesWhenItEnds) {
  OfferList(3);
  const int chosen = Helper().InviteList.front().Index;
  ASSERT_TRUE(Helpers().CreateHelper(chosen));
  PopupHelperInfo* info = Open<PopupHelperInfo>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->IsOpen());
  EXPECT_FALSE(info->HelperName->String().empty());
  EXPECT_FALSE(info->RemainTime->String().empty());
  int costumes = 0;
  for (const auto& cell : info->Costumes) {
    // How many cells are filled depends on the helper drawn, so the test asks for at least one and
    // not for a fixed number.
    costumes += Shown(cell.Get()) ? 1 : 0;
  }
  EXPECT_GT(costumes, 0) << "the helper's costumes are shown";

  StartedAgo(Helpers().invite_appear_timer);
  Settle();
  // A value below zero means that nobody is staying.
  EXPECT_LT(Helper().InviteHelperProperty.Value(), 0);
  EXPECT_FALSE(info->IsOpen()) << "nothing is left to show once the helper has gone";
}

// The helper's figure wears the invitation's costumes, on the list's rows and at work, through
// the same costume display as the floor's cats.
TEST_F(HelperPopups, TheHelpersFigureWearsItsInvitationsCostumes) {
  OfferList(3);
  PopupHelper* popup = Open<PopupHelper>();
  ASSERT_NE(popup, nullptr);
  const std::vector<ItemHelper*> rows = ShownRows(*popup);
  ASSERT_EQ(rows.size(), 3u);
  // Helpers without costumes would pass by comparing bare looks with bare looks, so at least one
  // real costume has to turn up among the rows.
  bool anyWorn = false;
  for (ItemHelper* row : rows) {
    SCOPED_TRACE(row->Index);
    ExpectDressedAs(row->Helper.Get(), row->Index);
    for (const Config::CostumeParts part :
         {Config::CostumeParts::Hair, Config::CostumeParts::Body, Config::CostumeParts::Hand}) {
      anyWorn = anyWorn || WornBy(row->Index, part).first >= 100;
    }
  }
  EXPECT_TRUE(anyWorn) << "no helper on the list wears a costume: the test shows nothing";
  // Taken by value while the popup is still open, since the stay below is started after it has
  // closed.
  const int chosen = rows.front()->Index;
  popup->Hide();
  Settle();

  ASSERT_TRUE(Helpers().CreateHelper(chosen));
  PopupHelperInfo* info = Open<PopupHelperInfo>();
  ASSERT_NE(info, nullptr);
  // WornBy looks the helper up in InviteList, so the entry must still be there during the stay;
  // without it, bare looks would be expected on all three parts.
  ExpectDressedAs(info->HelperCostume.Get(), chosen);
}

TEST_F(HelperPopups, TheCooldownTurnsIntoTheNewListWhileThePopupIsOpen) {
  OfferList(3);
  ASSERT_TRUE(Helpers().CreateHelper(Helper().InviteList.front().Index));
  StartedAgo(Helpers().invite_appear_timer);  // the stay is over, the cooldown runs
  ASSERT_LT(Helper().InviteHelperProperty.Value(), 0);
  PopupHelper* popup = Open<PopupHelper>();
  EXPECT_TRUE(Shown(popup->CooltimeObj.Get()));
  EXPECT_FALSE(Shown(popup->Scroll.Get()));
  EXPECT_FALSE(popup->RemainTimeText->String().empty());
  // A leftover placeholder would mean that the remaining time was never put into the text.
  EXPECT_EQ(popup->RemainTimeText->String().find("{0}"), std::string::npos);

  // ResetTime now marks the start of the cooldown, so the same shift ends the cooldown. The popup
  // is not reopened in between.
  StartedAgo(Helpers().invite_appear_cooltime);
  Settle();
  EXPECT_TRUE(Shown(popup->Scroll.Get())) << "the new list came up by itself";
  EXPECT_FALSE(Shown(popup->CooltimeObj.Get()));
  // This list was drawn by the system and not cut to three, so its own size is the measure.
  EXPECT_EQ(ShownRows(*popup).size(), Helper().InviteList.size());
}

TEST_F(HelperPopups, EachGiftPaysOnceAndTheLastOneClosesThePopup) {
  SetDefine("helped_min_count", 4);
  SetDefine("helped_max_count", 6);
  // SetUp has already run Init with the former defines; running it again puts the new limits to
  // use.
  Helpers().Init();
  GiftsDue();
  int handedOver = 0;
  PopupHelpedOffline* popup = OpenGifts(&handedOver);
  ASSERT_NE(popup, nullptr);
  // The list is taken once, before any tap, because paid gifts vanish from later calls and the
  // loop has to reach each one twice.
  std::vector<ItemHelpedOffline*> gifts = Gifts(*popup);
  ASSERT_GE(gifts.size(), 4u);
  ASSERT_LE(gifts.size(), 6u);
  // Opening alone marks the day as helped, before a single gift has been tapped.
  EXPECT_EQ(User().LastHelpedTime.StartOfDay(), TimeSystem::GetCurTime().StartOfDay());
  const int gems = User().Cash.Value();
  for (ItemHelpedOffline* gift : gifts) {
    EXPECT_EQ(gift->CashText->String(), "+" + std::to_string(Helpers().helped_reward_gem));
    Tap(gift->Btn.Get());
    Tap(gift->Btn.Get());  // a second tap on the same gift
  }
  // Five gifts of 10 gems, for example, must add 50; if the second taps paid as well, it would be
  // 100.
  EXPECT_EQ(User().Cash.Value(),
            gems + static_cast<int>(gifts.size()) * Helpers().helped_reward_gem);
  Settle();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(handedOver, 1);
}

TEST_F(HelperPopups, TheDaysGiftsArePaidOnceAlsoWhenThePopupComesTwice) {
  SetDefine("helped_min_count", 3);
  SetDefine("helped_max_count", 3);
  Helpers().Init();
  GiftsDue();
  int handedOver = 0;
  PopupHelpedOffline* popup = OpenGifts(&handedOver);
  ASSERT_NE(popup, nullptr);
  // Later checks count down from the number actually shown.
  const std::size_t drawn = Gifts(*popup).size();
  ASSERT_GE(drawn, 1u);
  const int gems = User().Cash.Value();
  Tap(Gifts(*popup).front()->Btn.Get());

  // A resume while it is open: the same gifts, none drawn anew.
  OpenGifts(&handedOver);
  EXPECT_EQ(Gifts(*popup).size(), drawn - 1);
  popup->Hide();
  Settle();
  // Two openings passed the same counter, yet the close raises it by one, not by two.
  EXPECT_EQ(handedOver, 1) << "the resume's queue goes on when it closes";

  // Queued again the same day: the gifts left were forfeited by the close; it hands over at once.
  OpenGifts(&handedOver);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(handedOver, 2);
  // Of the gifts drawn, only the tapped one was paid; the forfeited ones and the reopenings add
  // nothing.
  EXPECT_EQ(User().Cash.Value(), gems + Helpers().helped_reward_gem);

  // The next game day brings new gifts.
  boot.clock.AdvanceNanos(24LL * 3600 * 1'000'000'000);
  OpenGifts(&handedOver);
  // The pointer from the first opening is used again, so the test also relies on the popup object
  // being kept after a close.
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_GE(Gifts(*popup).size(), 1u);
}

}  // namespace
