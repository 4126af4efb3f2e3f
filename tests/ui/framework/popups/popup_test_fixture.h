#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/widgets/button.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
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
    Varnholt::ItemInfoData key;
    key.idx(1);
    key.icon("Item_Key_Silver");
    Varnholt::testing::AddRows<Varnholt::ItemInfo>(*tables, {key});
    Varnholt::ShopBoostData boost;
    boost.idx(7);
    boost.boost_multiple(250);
    boost.icon("Shop_Package_1");
    Varnholt::testing::AddRows<Varnholt::ShopBoost>(*tables, {boost});
    EXPECT_TRUE(tables->BuildLookups().empty());

    uiRoot = &MakeUi("UIRoot");
    Varnholt::ScreenBuilder::Place(*uiRoot, Varnholt::RectSpec::Stretch());
    lock = &MakeUi("UILock");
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
          ++shopBuilds;
          b.Node(b.Root(), "Sections");
          b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
        });

    PopupToastHooks hooks;
    hooks.currentStageIndex = [this] { return stage; };
    hooks.playGoodsEffect = [this](int type, int idx, int count, std::function<void()> land) {
      flights.push_back({type, idx, count, std::move(land)});
    };
    PopupToastmessage::SetHooks(std::move(hooks));
  }
  ~PopupTest() override { PopupToastmessage::SetHooks({}); }

  template <class T>
  T* Open(std::function<void(T*)> onLoad = {}, std::function<void()> onClose = {}) {
    screens.OpenUI<T>(std::move(onLoad), std::move(onClose));
    Frames(2);
    return screens.GetUI<T>();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame))); }
  // Long enough for any stock show or hide to finish.
  void Settle() { Seconds(0.6f); }

  static void Tap(engine::Button& button) {
    engine::PointerEventData event;
    button.OnPointerClick(event);
  }
  static bool Visible(const Varnholt::UIBase* screen) {
    return screen != nullptr && screen->Owner().ActiveInHierarchy();
  }
  static bool Shown(const engine::Component* part) {
    return part != nullptr && part->Owner().ActiveInHierarchy();
  }
  static bool Shown(const engine::SceneObject* node) {
    return node != nullptr && node->ActiveInHierarchy();
  }

  // Draws the canvas as a player sees it and writes the picture to the build folder.
  void Screenshot(const std::string& file) {
    engine::SdlRendererOptions options;
    options.offscreen = true;
    options.size = {720, 1280};
    engine::RenderStatus status = engine::RenderStatus::Ok();
    auto renderer = engine::SdlRenderer::Create(options, status);
    ASSERT_TRUE(renderer) << status.error();
    engine::DrawList list;
    engine::EmitDrawList(ui, list);
    const std::filesystem::path shot = std::filesystem::current_path() / file;
    ASSERT_TRUE(renderer->RequestScreenshot(shot.string()));
    renderer->BeginFrame(engine::Color::FromBytes(140, 184, 158));
    renderer->Submit(list);
    ASSERT_TRUE(renderer->EndFrame());
    EXPECT_TRUE(std::filesystem::exists(shot));
  }

  Varnholt::UISystem screens;
  engine::SceneObject* uiRoot = nullptr;
  engine::SceneObject* lock = nullptr;
  std::vector<Flight> flights;
  int shopBuilds = 0;
};

}  // namespace popuptest
