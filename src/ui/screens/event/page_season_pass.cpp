/*
 * Runs the season pass page: it lists the current theme's missions, shows progress and time left,
 * sells the premium pass and leads on to the next theme. OnCreate wires the buttons and draws the
 * rows; SetList then brings them up to the player's progress, scrolls to the last cleared one and
 * subscribes to the event's clock. After a mission clear, SetList holds back the newest check
 * marks and OnShowAfter plays them, so SetList has to come first. A purchase goes through
 * OnClickPurchase to GrantPass, which also works when the page is gone.
 */
#include "ui/screens/event/page_season_pass.h"

#include <algorithm>
#include <array>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/event_tables.h"
#include "masterdata/shop_tables.h"
#include "platform/analytics_catalogue.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/event_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/event_screen_data.h"
#include "ui/screens/event/item_season_pass.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/event/screen_texts.h"

namespace {

using namespace event_screen_data;

constexpr std::string_view kEventTutorial = "7";

// Without a game root this is false, so the page falls back to its look outside event play.
bool EventPlay() {
  const GameRoot* root = GameRoot::Existing();
  return root != nullptr && root->CurGameType == GameType::Event;
}

// The listener keeps a handle and not the page's pointer, so a click that arrives after the page
// is destroyed does nothing.
void Listen(engine::Button* button, PageSeasonPass& page, void (PageSeasonPass::*handler)()) {
  if (button == nullptr) {
    return;
  }
  button->OnClick().AddListener([self = engine::Handle<PageSeasonPass>(&page), handler] {
    if (PageSeasonPass* live = self.Get()) {
      (live->*handler)();
    }
  });
}

void ShowButton(const engine::Handle<engine::Button>& button, bool shown) {
  if (engine::Button* live = button.Get()) {
    live->Owner().SetActive(shown);
  }
}

}  // namespace

void PageSeasonPass::OnCreate() {
  UIBase::OnCreate();
  Listen(HideBtn.Get(), *this, &PageSeasonPass::OnClickHide);
  Listen(EnterBtn.Get(), *this, &PageSeasonPass::OnClickEnter);
  Listen(PurchaseBtn.Get(), *this, &PageSeasonPass::OnClickPurchase);
  Listen(MapBtn.Get(), *this, &PageSeasonPass::OnClickMap);
  // Enter and purchase share the footer's right side, so just one of them starts out shown. The
  // price is filled in only where the purchase button can appear.
  ShowButton(EnterBtn, !EventPlay());
  ShowButton(PurchaseBtn, EventPlay());
  if (EventPlay()) {
    screen_texts::Set(PassPrice, ShopEtcPrice(kPassShopIdx));
  }
  TimeText = UiTables::Text("str_event_remaining_time");
  DrawList();
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().AddLocalizeRefresh(this);
  }
}

void PageSeasonPass::OnDestroy() {
  // Pairs with the registration in OnCreate; without it the UI system would keep a pointer to a
  // destroyed page.
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().RemoveLocalizeRefresh(this);
  }
  UIBase::OnDestroy();
}

void PageSeasonPass::OnDisable() {
  // Ends both event subscriptions. They come back only with the next SetList, not by showing the
  // page again.
  disposables.Clear();
  UIBase::OnDisable();
}

// The search takes in inactive children, so spare rows that DrawList has switched off are filtered
// out by their own active flag.
std::vector<ItemSeasonPass*> PageSeasonPass::Rows() const {
  engine::ScrollRect* scroll = PassScroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  std::vector<ItemSeasonPass*> rows;
  if (content != nullptr) {
    for (ItemSeasonPass* row : content->Owner().GetComponentsInChildren<ItemSeasonPass>(true)) {
      if (row->Owner().ActiveSelf()) {
        rows.push_back(row);
      }
    }
  }
  return rows;
}

ItemSeasonPass* PageSeasonPass::Row(int order) const {
  for (ItemSeasonPass* row : Rows()) {
    if (row->Order == order) {
      return row;
    }
  }
  return nullptr;
}

// Reuses the rows it has and builds only those that are lacking. With 3 rows and 5 missions it
// makes 2 more; with 5 rows and 3 missions the last 2 stay hidden. Each row is set before it is
// switched on, so it never appears with old contents.
void PageSeasonPass::DrawList() {
  engine::ScrollRect* scroll = PassScroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr) {
    return;
  }
  const std::vector<const Varnholt::EventMissionData*> missions = Missions(CurrentTheme());
  std::vector<ItemSeasonPass*> rows =
      content->Owner().GetComponentsInChildren<ItemSeasonPass>(true);
  // An empty PassItem ends the loop at once, and the list then shows as many missions as there are
  // rows.
  while (PassItem && rows.size() < missions.size()) {
    rows.push_back(PassItem(content->Owner()).GetComponent<ItemSeasonPass>());
  }
  for (ItemSeasonPass* row : rows) {
    row->Owner().SetActive(false);
  }
  for (std::size_t i = 0; i < missions.size() && i < rows.size(); ++i) {
    rows[i]->Set(missions[i]->order());
    rows[i]->Owner().SetActive(true);
  }
}

void PageSeasonPass::RefreshText() {
  TimeText = UiTables::Text("str_event_remaining_time");
  DrawList();
}

void PageSeasonPass::SetList(bool missionClear) {
  bShowCheckEffect = missionClear;
  const int n = static_cast<int>(Missions(CurrentTheme()).size());
  // The order is capped at the number of missions, so with 10 missions an order of 11 still reads
  // 10/10.
  const int c = std::min(MissionOrder(), n);
  screen_texts::Set(MissionStatusText, std::to_string(c) + "/" + std::to_string(n));
  for (ItemSeasonPass* row : Rows()) {
    if (missionClear) {
      // Leaves the newest step undone for OnShowAfter to animate. With c = 3, row 3 stays
      // unchecked and row 4 dimmed, while the other rows go straight to their final state.
      if (row->Order == c + 1) {
        row->SetDim(true);
      } else {
        row->UpdateDim(false);
      }
      if (row->Order == c) {
        row->SetNormalCheck(false);
        row->SetPremiumCheck(false);
      } else {
        row->UpdateNormalCheck(false);
        row->UpdatePremiumCheck(false);
      }
    } else {
      row->UpdateDim(false);
      row->UpdateNormalCheck(false);
      row->UpdatePremiumCheck(false);
    }
    row->UpdatePremiumPass();
  }
  engine::ScrollRect* scroll = PassScroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content != nullptr) {
    const auto* column = content->Owner().GetComponent<engine::VerticalLayoutGroup>();
    const float spacing = column != nullptr ? column->Spacing() : 0.0f;
    const float top = column != nullptr ? column->Padding().top : 0.0f;
    // The row of the last cleared mission at the top; the list's top when none is cleared.
    float y = std::max((passItemHeight + spacing) * static_cast<float>(c - 1), 0.0f);
    // With rows of 150, spacing 10 and top padding 12, c = 3 gives 160 * 2 + 12 = 332 and c = 1
    // gives 12. For c = 0 the padding is left out, so the list rests at 0 with its margin in view.
    if (c >= 1) {
      y += top;
    }
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
  }
  screen_texts::Set(SeasonalName, ThemeName(CurrentTheme()));
  // SetList may run again while the page is up; clearing first keeps one subscription of each
  // kind.
  disposables.Clear();
  Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  const engine::Handle<PageSeasonPass> self(this);
  disposables.Add(events->EventTimeProperty.Subscribe([self](const int& seconds) {
    if (PageSeasonPass* page = self.Get()) {
      page->UpdateEventTime(seconds);
    }
  }));
  disposables.Add(events->CurOpenedEventIdx.Subscribe([self](const int&) {
    const Varnholt::EventSystem* live = Events();
    if (live == nullptr || live->isEnableEnter()) {
      return;
    }
    if (GameRoot* root = GameRoot::Existing()) {
      // Hiding can lead to OnDisable, which clears the very subscription now being notified, so it
      // waits for the end of the frame. By then the page may be gone or closed already, hence the
      // second test.
      root->WaitEndFrameCallback([self] {
        if (PageSeasonPass* page = self.Get(); page != nullptr && page->IsOpen()) {
          page->Hide();
        }
      });
    }
  }));
}

// Puts the time into the {0} of TimeText, which OnCreate and RefreshText load. TimeText's initial
// value would show the bare time.
void PageSeasonPass::UpdateEventTime(int seconds) {
  const std::array<std::string, 1> args{
      Varnholt::Utility::GetTimeStringFormattingTwoDigit(seconds)};
  screen_texts::Set(SeasonalRemainTime,
                    Varnholt::LocalizeExtention::FillPlaceholders(TimeText, args));
}

void PageSeasonPass::ShowPassState() {
  const bool pass = PassOwned();
  for (const auto& object : PassObjs) {
    Varnholt::Utility::SetActiveCheck(object, pass);
  }
  for (const auto& object : NoPassObjs) {
    Varnholt::Utility::SetActiveCheck(object, !pass);
  }
  const GameRoot* root = GameRoot::Existing();
  const bool tutorial = root != nullptr && root->TutorialSystem().IsActive(kEventTutorial);
  // The offer needs an unowned pass, event play and no event tutorial running. During the tutorial
  // a player without the pass sees neither the offer nor the owned banner.
  ShowButton(PurchaseBtn, !pass && EventPlay() && !tutorial);
  Varnholt::Utility::SetActiveCheck(PassObj, pass && EventPlay());
}

void PageSeasonPass::OnShowBefore() {
  UIBase::OnShowBefore();
  ShowPassState();
}

void PageSeasonPass::UpdatePass() {
  ShowPassState();
  for (ItemSeasonPass* row : Rows()) {
    row->UpdatePremiumCheck(false);
    row->UpdatePremiumPass();
  }
}

void PageSeasonPass::OnShowAfter() {
  UIBase::OnShowAfter();
  if (engine::Button* hide = HideBtn.Get()) {
    hide->SetInteractable(true);
  }
  if (bShowCheckEffect) {
    // This order is not capped as in SetList. After the last mission Row(m + 1) finds nothing, and
    // only the check marks play.
    const int m = MissionOrder();
    if (ItemSeasonPass* cleared = Row(m)) {
      cleared->UpdateNormalCheck(true);
      cleared->UpdatePremiumCheck(true);
    }
    if (ItemSeasonPass* next = Row(m + 1)) {
      next->UpdateDim(true);
    }
  }
}

void PageSeasonPass::OnClickEnter() {
  GameRoot* root = GameRoot::Existing();
  Varnholt::EventSystem* events = Events();
  if (root == nullptr || events == nullptr || !events->isEnableEnter()) {
    return;
  }
  if (root->InGameSystem().NextActionClear) {
    root->InGameSystem().NextActionClear();
  }
  root->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
}

void PageSeasonPass::OnClickMap() {
  if (Varnholt::UISystem* ui = GetUISystem()) {
    ui->OpenUI<PageEventMap>();
  }
}

// Reached from the page's own button and from the clear promo, so the guards sit here and not on
// the button. Both callbacks reset purchasing_, which lets the player try again after a failure.
void PageSeasonPass::OnClickPurchase() {
  GameRoot* root = GameRoot::Existing();
  const auto* etc = UiTables::Table<Varnholt::ShopEtc>();
  const auto* row = etc != nullptr ? etc->GetData(kPassShopIdx) : nullptr;
  // One purchase at a time, and none for a pass already owned: it would be paid twice.
  if (root == nullptr || row == nullptr || purchasing_ || PassOwned()) {
    return;
  }
  purchasing_ = true;
  const engine::Handle<PageSeasonPass> self(this);
  root->ShopSystem().InappPurchase(
      row->product_id(), row->idx(), ShopSystem::InAppPurchaseLocation::popup,
      [self] {
        if (PageSeasonPass* page = self.Get()) {
          page->purchasing_ = false;
          page->OnPurchased();
        } else {
          // Bought while the page went away: the pass and its rewards are still the player's.
          PageSeasonPass::GrantPass();
        }
      },
      [self] {
        if (PageSeasonPass* page = self.Get()) {
          page->purchasing_ = false;
        }
      });
}

// Static, because a purchase can finish after its page is destroyed. True means the pass is newly
// owned, even when no mission was cleared and no reward was due.
bool PageSeasonPass::GrantPass() {
  EventData* data = Progress();
  GameRoot* root = GameRoot::Existing();
  // A pass owned already was paid for its rewards: they are never granted twice.
  if (data == nullptr || root == nullptr || data->PremiumPassProperty.Value()) {
    return false;
  }
  // Set before the rewards go out, so that another call stops at the check above.
  data->PremiumPassProperty.Set(true);
  const int m = MissionOrder();
  if (m < 1) {
    return true;
  }
  for (const Varnholt::EventMissionData* mission : Missions(CurrentTheme())) {
    // With three missions cleared, orders 1, 2 and 3 are paid here.
    if (mission->order() <= m) {
      SetReward(mission->premium_element_type(), mission->premium_element_idx(),
                mission->premium_element_grade(),
                engine::BigInteger(mission->premium_element_count()));
    }
  }
  root->UserData().Save(false);
  Send(analytics_catalogue::SeasonPass(CurrentTheme(), m, JoinCount()));
  return true;
}

// Everything after GrantPass is display and is skipped when nothing was granted. The summary
// routine runs alongside: it waits kBuyPassSeconds while the rows play their unlock animation.
void PageSeasonPass::OnPurchased() {
  if (!GrantPass()) {
    return;
  }
  ShowButton(PurchaseBtn, false);
  Varnholt::Utility::SetActiveCheck(PassObj, true);
  ShowPassState();
  for (ItemSeasonPass* row : Rows()) {
    row->PlayUnlockAni();
  }
  static_cast<void>(StartRoutine(OpenRewardSummary()));
  if (MissionOrder() < 1) {
    return;
  }
  for (ItemSeasonPass* row : Rows()) {
    row->UpdateDim(false);
    row->UpdateNormalCheck(false);
    row->UpdatePremiumCheck(false);
  }
}

engine::Routine PageSeasonPass::OpenRewardSummary() {
  co_await engine::WaitSeconds(kBuyPassSeconds);
  if (Varnholt::UISystem* ui = GetUISystem()) {
    ui->OpenUI<PopupEventMissionClear>([](PopupEventMissionClear* popup) {
      if (popup != nullptr) {
        popup->ShowBuyPass();
      }
    });
  }
}

void PageSeasonPass::SetReward(int type, int idx, int grade, const engine::BigInteger& count) {
  GameRoot* root = GameRoot::Existing();
  // A negative type marks a mission without a reward on that side. Costumes use the grade and
  // ignore the count; other types use the count and ignore the grade.
  if (type < 0 || root == nullptr) {
    return;
  }
  if (type == static_cast<int>(Config::RewardType::Costume)) {
    root->UserData().AddCostume(std::make_shared<CostumeData>(0, idx, grade, 1));
    return;
  }
  root->UserData().SetReward(type, idx, count, true);
}

// Closing has three outcomes. With missions left or no next theme the page just hides. With all
// cleared and the pass owned it hides and the map runs the hand-over. Without the pass it stays
// open under the promo, whose callback starts the purchase on this page.
void PageSeasonPass::OnClickHide() {
  if (!IsOpen()) {
    return;
  }
  const int n = static_cast<int>(Missions(CurrentTheme()).size());
  if (MissionOrder() != n || !ProjectUtility::CheckNextTheme()) {
    Hide();
    return;
  }
  Varnholt::UISystem* ui = GetUISystem();
  if (ui == nullptr) {
    Hide();
    return;
  }
  if (PassOwned()) {
    Hide();
    ui->OpenUI<PageEventMap>([](PageEventMap* page) {
      if (page != nullptr) {
        page->OpenNextTheme();
      }
    });
    return;
  }
  const engine::Handle<PageSeasonPass> self(this);
  ui->OpenUI<PopupEventClearPromo>([self](PopupEventClearPromo* promo) {
    if (promo != nullptr) {
      promo->Init([self] {
        if (PageSeasonPass* page = self.Get()) {
          page->OnClickPurchase();
        }
      });
    }
  });
}
