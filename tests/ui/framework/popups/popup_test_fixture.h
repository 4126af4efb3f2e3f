/*
 * Builds a small game world for popup tests: table rows, a UI root and lock node, registered popup
 * assets and a UISystem that opens them. The constructor fills the tables, builds their lookups,
 * hands the two nodes to the UISystem and then installs the toast hooks. A test opens a popup with
 * Open, moves time on with Seconds or Settle, and checks the result by state, by layout rectangle
 * or by screenshot pixels. The toast hooks are set on the PopupToastmessage class and not on one
 * toast, so the destructor has to take them out again.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "support/screen_picture.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/popups/popup_toast_small.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_framework_fixture.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/page_shop.h"

namespace popuptest {

using uitest::kFrame;

// Starts from the shared stage row and overwrites its two clear-reward key fields.
// StageWithKeys(1, 1, 3) makes clearing stage 1 worth 3 of key 1; the rows with a count of 0 stand
// for a stage without a key reward.
inline Varnholt::StageSetData StageWithKeys(int stage, int keyIdx, int keyCount) {
  Varnholt::StageSetData row = uitest::StageRow(stage, 1);
  row.clear_reward_suitcasekey_idx(keyIdx);
  row.clear_reward_suitcasekey_count(keyCount);
  return row;
}

// The screen service over the 720 x 1280 test canvas, with the common popups registered, the
// texts they show, and the reward flights recorded instead of flown.
class PopupTest : public uitest::UiFrameworkTest {
 protected:
  // One recorded request to fly goods to the HUD. The land callback is kept and not run, so a test
  // decides when the goods arrive and can look at the state before and after.
  struct Flight {
    int type;
    int idx;
    int count;
    std::function<void()> land;
  };

  PopupTest() : screens(runtime) {
    using uitest::TextRow;
    Varnholt::testing::AddRows<Varnholt::Localize>(
        *tables,
        {TextRow("str_confirm", "OK", "확인"), TextRow("str_button_update", "Update", "업데이트"),
         TextRow("str_popup_exit_title", "Leaving already?", "벌써 가시나요?"),
         TextRow("str_popup_exit_desc", "The cats will keep the bistro warm.",
                 "고양이들이 기다려요."),
         TextRow("str_popup_levelreset_title", "Gems returned", "보석 반환"),
         TextRow("str_noads_refund_gem", "Your ability gems are back.", "보석이 돌아왔어요."),
         TextRow("str_toast_notenough_gem", "Not enough gems.", "보석이 부족해요."),
         TextRow("str_goto_shop", "To the shop", "상점으로"),
         TextRow("str_welcome_title", "Welcome to {0}!", "{0}에 오신 걸 환영해요!"),
         TextRow("str_welcome_desc", "New guests are on their way.", "새 손님이 와요."),
         TextRow("str_stage_allclear", "More towns soon!", "곧 새 마을!"),
         TextRow("str_event_rapidcat_leave", "The speedy cat has gone home.", "퇴근했어요."),
         TextRow("str_title_event_open", "Event locked", "이벤트 잠김"),
         TextRow("str_booster_desc", "Income x{0} for a while.", "수익 x{0}"),
         TextRow("str_stage_1", "Fish Stand", "생선 가게"),
         TextRow("str_stage_2", "Noodle Bar", "국수집"),
         TextRow("str_stage_3", "Harbour Grill", "항구 그릴")});
    // Stage 1's clear earns three silver keys; stage 2's earns none.
    Varnholt::testing::AddRows<Varnholt::StageSet>(
        *tables, {StageWithKeys(1, 1, 3), StageWithKeys(2, 0, 0), StageWithKeys(3, 2, 1)});
    // Its idx 1 is the key idx in stage 1's clear reward, which is how the reward's icon can be
    // found.
    Varnholt::ItemInfoData key;
    key.idx(1);
    key.icon("Item_Key_Silver");
    Varnholt::testing::AddRows<Varnholt::ItemInfo>(*tables, {key});
    Varnholt::ShopBoostData boost;
    boost.idx(7);
    // Not a round hundred on purpose of the text check: the toast for this row is expected to read
    // x2, not x2.5.
    boost.boost_multiple(250);
    boost.icon("Shop_Package_1");
    Varnholt::testing::AddRows<Varnholt::ShopBoost>(*tables, {boost});
    // Comes after the last AddRows, so the lookups cover the rows above. EXPECT is used because
    // the ASSERT macros return from the function and cannot be used in a constructor.
    EXPECT_TRUE(tables->BuildLookups().empty());

    uiRoot = &MakeUi("UIRoot");
    Varnholt::ScreenBuilder::Place(*uiRoot, Varnholt::RectSpec::Stretch());
    lock = &MakeUi("UILock");
    // Starts down, so a test that finds the lock active knows that opening a screen raised it.
    lock->SetActive(false);
    screens.SetMainUI(uiRoot);
    screens.LockScreen = lock;
    PopupMessage::RegisterTemplate(runtime.GetAssets());
    PopupToastmessage::RegisterTemplate(runtime.GetAssets());
    PopupToastEventUnfulfilled::RegisterTemplate(runtime.GetAssets());
    PopupToastSmall::RegisterTemplate(runtime.GetAssets());
    PopupInsufficient::RegisterTemplate(runtime.GetAssets());
    Varnholt::RegisterScreen<PageShop>(
        runtime.GetAssets(), Varnholt::UIBaseType::Page,
        [this](Varnholt::ScreenBuilder& b, PageShop& page) {
          // Counts how often the shop page is built, which lets a test tell whether a popup really
          // led there.
          ++shopBuilds;
          b.Node(b.Root(), "Sections");
          b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
        });

    PopupToastHooks hooks;
    // Reads the stage when the hook is called, so a test may change it between two toasts of the
    // same fixture.
    hooks.currentStageIndex = [this] { return stage; };
    hooks.playGoodsEffect = [this](int type, int idx, int count, std::function<void()> land) {
      flights.push_back({type, idx, count, std::move(land)});
    };
    PopupToastmessage::SetHooks(std::move(hooks));
  }
  // The installed hooks capture this fixture. Emptying them here keeps a later test's toast from
  // calling into a destroyed object.
  ~PopupTest() override { PopupToastmessage::SetHooks({}); }

  template <class T>
  T* Open(std::function<void(T*)> onLoad = {}, std::function<void()> onClose = {}) {
    // Runs two frames after the request so that the screen is loaded before it is looked up. The
    // result is whatever GetUI finds, so callers check it for null before use.
    screens.OpenUI<T>(std::move(onLoad), std::move(onClose));
    Frames(2);
    return screens.GetUI<T>();
  }
  // Rounds up to whole frames, so a wait that is not a multiple of kFrame runs slightly long and
  // not short.
  void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame))); }
  // Long enough for any stock show or hide to finish.
  void Settle() { Seconds(0.6f); }

  // Calls the click handler directly, without a pointer position or hit test. A button covered by
  // another node would still get this tap.
  static void Tap(engine::Button& button) {
    engine::PointerEventData event;
    button.OnPointerClick(event);
  }
  // Judges by the whole chain of parents, so a screen under a switched-off root counts as not
  // visible. Null gives false, which lets tests pass a lookup result straight in.
  static bool Visible(const Varnholt::UIBase* screen) {
    return screen != nullptr && screen->Owner().ActiveInHierarchy();
  }
  static bool Shown(const engine::Component* part) {
    return part != nullptr && part->Owner().ActiveInHierarchy();
  }
  static bool Shown(const engine::SceneObject* node) {
    return node != nullptr && node->ActiveInHierarchy();
  }

  // Draws the canvas as a player sees it over a plain backdrop standing in for the game,
  // writes the picture to the build folder and reads it back.
  screentest::Picture Screenshot(const std::string& file) {
    return screentest::ShootUi(ui, screentest::ShotPath(file), kBackdrop, {720, 1280});
  }
  // Where the layout puts a part on the screen, in pixels (y down); empty when not drawn.
  std::optional<engine::Rect> Place(const engine::Graphic* part) {
    return part != nullptr ? screentest::ScreenRectOf(ui, *part) : std::nullopt;
  }
  static const engine::Image* ImageAt(const Varnholt::UIBase* screen, std::string_view path) {
    // The path is relative to the screen's own node, with slashes between levels, as in
    // "Banner/RewardObj". A missing screen, node or Image component gives null.
    const engine::SceneObject* node = screen != nullptr ? screen->Owner().FindChild(path) : nullptr;
    return node != nullptr ? node->GetComponent<engine::Image>() : nullptr;
  }

  // A centred popup: its panel in the middle of the screen, in its own colour, and the game
  // around it darkened by the dimmer. Gives the panel's place (empty when it is not drawn).
  std::optional<engine::Rect> ExpectCentredPanel(const screentest::Picture& shot,
                                                 const Varnholt::UIBase* screen) {
    using screentest::Shows;
    const engine::Image* dimmer = ImageAt(screen, "Dimmer");
    const engine::Image* panel = ImageAt(screen, "Panel");
    const std::optional<engine::Rect> box = Place(panel);
    EXPECT_TRUE(box.has_value()) << "no panel drawn";
    EXPECT_TRUE(Place(dimmer).has_value()) << "no dimmer drawn";
    // The EXPECT checks above do not stop the function, so this guards the dereferences below. A
    // filled box already proves that panel is not null, because Place gives an empty result for
    // null; the dimmer needs its own test.
    if (!box || dimmer == nullptr || !shot.Loaded()) {
      return std::nullopt;
    }
    const engine::Vec2 middle{shot.Width() * 0.5f, shot.Height() * 0.5f};
    EXPECT_NEAR(box->Center().x, middle.x, 1.0f);
    EXPECT_NEAR(box->Center().y, middle.y, 1.0f);
    // The dimmer is see-through, so the colour to look for is its blend over the backdrop and not
    // its own colour.
    const engine::Color dimmed = screentest::Over(dimmer->Color(), kBackdrop);
    EXPECT_FALSE(screentest::Near(dimmed.ToBytes(), panel->Color(), 30))
        << "the panel must stand out from the dimmed game";
    const float width = static_cast<float>(shot.Width());
    // Four strips surround the panel without overlapping it: full width above and below, then
    // panel height on the left and right. Together they cover the whole picture outside the box.
    EXPECT_TRUE(Shows(shot, {0.0f, 0.0f, width, box->y}, dimmed)) << "above the panel";
    EXPECT_TRUE(Shows(shot, {0.0f, box->YMax(), width, shot.Height() - box->YMax()}, dimmed))
        << "below the panel";
    EXPECT_TRUE(Shows(shot, {0.0f, box->y, box->x, box->height}, dimmed)) << "left of the panel";
    EXPECT_TRUE(Shows(shot, {box->XMax(), box->y, width - box->XMax(), box->height}, dimmed))
        << "right of the panel";
    return box;
  }

  // Used both to draw the screenshots and to work out the expected colours, so the two stay in
  // step when it changes.
  static constexpr engine::Color kBackdrop = engine::Color::FromBytes(140, 184, 158);

  Varnholt::UISystem screens;
  engine::SceneObject* uiRoot = nullptr;
  engine::SceneObject* lock = nullptr;
  std::vector<Flight> flights;
  int shopBuilds = 0;
};

}  // namespace popuptest
