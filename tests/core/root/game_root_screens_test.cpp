/*
 * Opens popups and loading covers in a fully booted game and checks where they sit, what they show
 * and what they draw over. Popups go through the root's UI service and get a few frames to load
 * and show, while the covers are reached through handles on the root. Stage and region names are
 * looked up in the tables the game itself uses, so renaming a place doesn't break the checks. The
 * cover pictures follow the stage index in user data, which the test sets first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/popups/popup_toast_small.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"

namespace {

using game_root_testing::RootBoot;

// Walks up from the parent, so an object doesn't count as under itself. A null ancestor gives
// false, because the walk ends at null before comparing.
bool Under(const engine::SceneObject& object, const engine::SceneObject* ancestor) {
  for (const engine::SceneObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
    if (at == ancestor) {
      return true;
    }
  }
  return false;
}

// Opens T the way the game's openers do and lets its load and show run.
template <class T>
T* Open(RootBoot& boot, std::function<void(T*)> fill) {
  boot.Root().UISystem().OpenUI<T>(std::move(fill));
  // Five frames give the load and show time to finish before GetUI looks for the screen; the
  // callers check the result for null.
  for (int frame = 0; frame < 5; ++frame) {
    boot.Frame();
  }
  return boot.Root().UISystem().GetUI<T>();
}

// The common popups the game's screens open are there in the running game, under the root's
// UI, showing what their openers give them.
TEST(GameRootScreens, CommonPopupsOpenThroughTheRunningGame) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  const engine::SceneObject* mainUi = root.MainUITrans.Get();
  const auto* stages = Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>();
  const std::string firstStage = UiTables::Text(stages->GetData(1)->stage_name());

  // shown reads the popup pointer that open stores, so open has to run first in each case. Both
  // work on locals captured by reference, which stay alive until the loop over the cases is done.
  struct Case {
    const char* name;
    std::function<Varnholt::UIBase*()> open;
    std::function<std::string()> shown;
    std::string expected;
  };
  // The loop sees a UIBase, while shown needs the popup's own fields, hence these typed pointers.
  // The two PopupToastmessage cases share one.
  PopupToastmessage* toast = nullptr;
  PopupToastEventUnfulfilled* eventToast = nullptr;
  PopupToastSmall* smallToast = nullptr;
  PopupInsufficient* insufficient = nullptr;
  const Case cases[] = {
      {"toast_welcome",
       [&] { return toast = Open<PopupToastmessage>(boot, [](auto* t) { t->ShowNewStage(); }); },
       [&] { return toast->title->String(); }, "Welcome to " + firstStage + "!"},
      {"toast_no_next_stage",
       [&] {
         return toast = Open<PopupToastmessage>(boot, [](auto* t) { t->ShowPrepareStage(); });
       },
       [&] { return toast->desc->String(); },
       "You have renovated every restaurant. New towns are on the way!"},
      {"event_toast",
       [&] {
         return eventToast = Open<PopupToastEventUnfulfilled>(boot, [](auto* t) {
                  t->Show(UiTables::Text("str_title_event_open"),
                          UiTables::Text("str_desc_event_open"));
                });
       },
       [&] { return eventToast->title->String(); }, "Event locked"},
      {"small_toast",
       [&] {
         return smallToast = Open<PopupToastSmall>(
                    boot, [](auto* t) { t->SetText("str_event_rapidcat_leave"); });
       },
       [&] { return smallToast->Desc->String(); }, "The speedy cat has gone home."},
      {"gem_shortage", [&] { return insufficient = Open<PopupInsufficient>(boot, {}); },
       [&] { return std::string(insufficient->GoShopBtn ? "button" : "none"); }, "button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Varnholt::UIBase* popup = c.open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Owner().ActiveInHierarchy());
    EXPECT_TRUE(Under(popup->Owner(), mainUi));
    EXPECT_EQ(c.shown(), c.expected);
  }
}

// The root holds its four covers from the start; they are not screens of the UI service, so
// a stage change that unloads every screen keeps them, and they draw over any popup.
TEST(GameRootScreens, RootHoldsTheFourCoversAboveEveryPopup) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  // The first stage loads under the general cover, which goes once the floor is up.
  for (int frame = 0; frame < 600 && root.Loading->Owner().ActiveSelf(); ++frame) {
    boot.Frame();
  }
  PopupMessage* popup = Open<PopupMessage>(
      boot, [](PopupMessage* message) { message->Show("title", "text", {}, "str_confirm", true); });
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->GetCanvas(), nullptr);
  const engine::Canvas& popupCanvas = popup->GetCanvas()->SortingCanvas();

  const std::pair<const char*, engine::Handle<Loading>*> covers[] = {
      {"Loading", &root.Loading},
      {"RenovateLoading", &root.RenovateLoading},
      {"ChapterLoading", &root.ChapterLoading},
      {"SeasonalLoading", &root.SeasonalLoading},
  };
  for (const auto& [name, handle] : covers) {
    SCOPED_TRACE(name);
    Loading* cover = handle->Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Owner().Name(), name);
    EXPECT_FALSE(cover->Owner().ActiveSelf()) << "covers are hidden while nothing loads";
    cover->Show(true);
    boot.Frame();
    EXPECT_TRUE(cover->Owner().ActiveInHierarchy());
    EXPECT_TRUE(cover->FullScreen->ActiveInHierarchy());
    const engine::Canvas* canvas = cover->Owner().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const engine::Canvas& sorting = canvas->SortingCanvas();
    // Pairs compare the layer first and the order only on equal layers: (2, 0) beats (1, 30001),
    // while (1, 5) beats just orders below 5 on layer 1. A tie fails, since the cover must be
    // strictly above.
    EXPECT_GT(std::make_pair(sorting.SortingLayer(), sorting.SortingOrder()),
              std::make_pair(popupCanvas.SortingLayer(), popupCanvas.SortingOrder()));
    // No frame runs before the next check, so this hide has to take effect at once. It also clears
    // the screen for the next cover.
    cover->Hide(true, {});
    EXPECT_FALSE(cover->Owner().ActiveSelf());
  }

  // The frame after unloading lets delayed destruction happen; without it a handle could still
  // answer for a cover that is about to go.
  root.UISystem().UnLoadUIAll();
  boot.Frame();
  EXPECT_NE(root.Loading.Get(), nullptr);
  EXPECT_NE(root.SeasonalLoading.Get(), nullptr);
}

// The next-stage and new-region covers picture the places of the running game's tables.
TEST(GameRootScreens, StageCoversShowThePlacesLeftAndEntered) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  const auto* stages = Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>();
  const auto* regions = Varnholt::Tables::Instance()->GetTable<Varnholt::Region>();
  ASSERT_NE(stages->GetData(2), nullptr);
  StageData& stage = root.UserData().CurMode->GetStageData();

  // With stage 2 as the current one, the cover should name stage 1 as the place left and stage 2
  // as the one entered.
  stage.StageIdx = 2;
  root.RenovateLoading->SetStageImage();
  EXPECT_EQ(root.RenovateLoading->BeforeShopName->String(),
            UiTables::Text(stages->GetData(1)->stage_name()));
  EXPECT_EQ(root.RenovateLoading->AfterShopName->String(),
            UiTables::Text(stages->GetData(2)->stage_name()));

  // The first stage of the second region of the main road.
  int entered = 0;
  // Finds the first row whose region differs from that of the stage before it: with regions 1, 1,
  // 2 for stages 1 to 3, entered becomes 3. A row with no stage before it is skipped. With no
  // region change at all entered stays 0, and the assertion after the loop stops the test.
  for (const auto& row : stages->DataList()) {
    const auto* previous = stages->GetData(row.stage() - 1);
    if (previous != nullptr && previous->region() != row.region()) {
      entered = row.stage();
      break;
    }
  }
  ASSERT_GT(entered, 0);
  stage.StageIdx = entered;
  root.ChapterLoading->SetRegionImage();
  const auto regionName = [&](int at) {
    return UiTables::Text(regions->GetData(stages->GetData(at)->region())->region_name());
  };
  EXPECT_EQ(root.ChapterLoading->BeforeShopName->String(), regionName(entered - 1));
  EXPECT_EQ(root.ChapterLoading->AfterShopName->String(), regionName(entered));
  // If both regions had the same name, the two checks above would also pass for a cover that shows
  // one region twice.
  EXPECT_NE(regionName(entered - 1), regionName(entered));
}

}  // namespace
