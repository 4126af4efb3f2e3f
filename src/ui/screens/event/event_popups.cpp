/*
 * Runs the event popups and the dim page: fills texts and reward cells from the event tables and
 * the player's progress, and answers the buttons. ShowClear and ShowBuyPass are two views of one
 * popup and share its cells, which Cells hides before they are refilled. The promotion and the
 * event-end popup get their content from Init. The remaining-time popup watches the event time
 * from showing until it is disabled. Listeners and delayed calls that need their screen hold a
 * handle and look it up when they run.
 */
#include "ui/screens/event/event_popups.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/event_tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/event/event_screen_data.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/event/screen_texts.h"

namespace {

using namespace event_screen_data;

// Fills the cell first and then decides whether it shows: an element type of 0 or less means the
// row has no such reward. This is also what brings back a cell that Cells has hidden.
void ShowNormal(ItemArticle& cell, const Varnholt::EventMissionData& row) {
  cell.Set(row.normal_element_type(), row.normal_element_idx(), row.normal_element_grade(),
           engine::BigInteger(row.normal_element_count()), {});
  cell.Owner().SetActive(row.normal_element_type() > 0);
}

// Same rule for the premium columns of the same row, so a mission can have one reward without the
// other.
void ShowPremium(ItemArticle& cell, const Varnholt::EventMissionData& row) {
  cell.Set(row.premium_element_type(), row.premium_element_idx(), row.premium_element_grade(),
           engine::BigInteger(row.premium_element_count()), {});
  cell.Owner().SetActive(row.premium_element_type() > 0);
}

// Gives 0 when there is no game root or no current mode, so callers need no check of their own.
int CurrentStage() {
  GameRoot* root = GameRoot::Existing();
  IUserDataMode* mode = root != nullptr ? root->UserData().CurMode : nullptr;
  return mode != nullptr ? mode->GetStageData().StageIdx : 0;
}

}  // namespace

// ---- mission clear ----

std::vector<ItemArticle*> PopupEventMissionClear::Cells(std::size_t atLeast) {
  engine::SceneObject* holder = Root.Get();
  if (holder == nullptr) {
    return {};
  }
  // Inactive cells are included on purpose. Cells hides them on each call, and if they were missed
  // here, new ones would be built again and again.
  std::vector<ItemArticle*> cells = holder->GetComponentsInChildren<ItemArticle>(true);
  // Adds only the shortfall: with one cell present and two wanted, one is made. Without the Item
  // factory the list can stay shorter than asked, which is why callers test its size.
  while (Item && cells.size() < atLeast) {
    cells.push_back(Item(*holder).GetComponent<ItemArticle>());
  }
  // Clears leftovers, such as the many cells of the pass offer before a single reward is shown.
  for (ItemArticle* cell : cells) {
    cell->Owner().SetActive(false);
  }
  return cells;
}

// Goes by each cell's own active flag, so the answer reflects what the last view filled in, in the
// order of the cells.
std::vector<ItemArticle*> PopupEventMissionClear::ShownCells() const {
  std::vector<ItemArticle*> shown;
  if (const engine::SceneObject* holder = Root.Get()) {
    for (ItemArticle* cell : holder->GetComponentsInChildren<ItemArticle>(true)) {
      if (cell->Owner().ActiveSelf()) {
        shown.push_back(cell);
      }
    }
  }
  return shown;
}

void PopupEventMissionClear::ShowClear() {
  Varnholt::Utility::SetActiveCheck(ClearRoot, true);
  screen_texts::Set(Title, UiTables::Text("str_event_mission_title"));
  screen_texts::Set(Desc, UiTables::Text("str_event_mission_desc"));
  const auto* missions = UiTables::Table<Varnholt::EventMission>();
  // The event system has counted the mission already: the order is the one just cleared.
  const auto* row =
      missions != nullptr ? missions->GetData(CurrentTheme(), MissionOrder()) : nullptr;
  // Pass owners see the normal and the premium reward, others just the normal one.
  const bool pass = PassOwned();
  std::vector<ItemArticle*> cells = Cells(pass ? 2 : 1);
  // Tested after Cells has run, so a missing mission leaves no old rewards on screen, and its text
  // is emptied too.
  if (row == nullptr) {
    screen_texts::Set(ClearMissionText, {});
    return;
  }
  screen_texts::Set(ClearMissionText, ProjectUtility::GetEventMissionText(
                                          CurrentStage(), row->mission_type(),
                                          row->mission_target(), row->mission_count()));
  if (!cells.empty()) {
    ShowNormal(*cells[0], *row);
  }
  if (pass && cells.size() > 1) {
    ShowPremium(*cells[1], *row);
  }
}

void PopupEventMissionClear::ShowBuyPass() {
  Varnholt::Utility::SetActiveCheck(ClearRoot, false);
  screen_texts::Set(Title, UiTables::Text("str_popup_premium_reward_title"));
  screen_texts::Set(Desc, UiTables::Text("str_popup_premium_reward_desc"));
  const int cleared = MissionOrder();
  // A negative order would turn into a huge unsigned size, so it is raised to 0 first.
  std::vector<ItemArticle*> cells = Cells(static_cast<std::size_t>(std::max(0, cleared)));
  std::size_t next = 0;
  for (const Varnholt::EventMissionData* row : Missions(CurrentTheme())) {
    // With 3 cleared, the rows of order 3 or less show what the pass would add. The index advances
    // only for rows that are used, which keeps the cells filled without gaps.
    if (row->order() <= cleared && next < cells.size()) {
      ShowPremium(*cells[next++], *row);
    }
  }
}

// ---- promotion ----

void PopupEventClearPromo::OnCreate() {
  UIBase::OnCreate();
  const engine::Handle<PopupEventClearPromo> self(this);
  if (engine::Button* button = leaveBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupEventClearPromo* popup = self.Get()) {
        popup->OnClickLeave();
      }
    });
  }
  if (engine::Button* button = purchaseBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupEventClearPromo* popup = self.Get()) {
        popup->OnClickPurchase();
      }
    });
  }
}

// Keeps the action for the purchase button and fills in price, rewards and text. Call it before
// the player can tap, since an empty action makes a purchase tap merely close the popup.
void PopupEventClearPromo::Init(std::function<void()> action) {
  purchaseAction = std::move(action);
  screen_texts::Set(priceText, ShopEtcPrice(kPassShopIdx));
  const std::vector<const Varnholt::EventMissionData*> missions = Missions(CurrentTheme());
  engine::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content != nullptr) {
    const std::vector<ItemArticle*> cells =
        content->Owner().GetComponentsInChildren<ItemArticle>(true);
    // From the theme's last mission back to its first.
    for (std::size_t i = 0; i < cells.size() && i < missions.size(); ++i) {
      // With 5 missions, cell 0 gets index 4 and cell 4 gets index 0. If there are more missions
      // than cells, the earliest ones are left out; surplus cells are not touched.
      ShowPremium(*cells[i], *missions[missions.size() - 1 - i]);
    }
  }
  screen_texts::Set(descText,
                    screen_texts::Format("str_desc_event_last_02", ThemeName(CurrentTheme())));
}

void PopupEventClearPromo::OnClickLeave() {
  if (!IsOpen()) {
    return;
  }
  Hide();
  if (Varnholt::UISystem* ui = GetUISystem()) {
    // The next theme is opened in the callback, because the page is only at hand there, and it may
    // be null.
    ui->OpenUI<PageEventMap>([](PageEventMap* page) {
      if (page != nullptr) {
        page->OpenNextTheme();
      }
    });
  }
}

void PopupEventClearPromo::OnClickPurchase() {
  // A tap on a popup that is no longer open must not start purchaseAction again.
  if (!IsOpen()) {
    return;
  }
  if (purchaseAction) {
    purchaseAction();
  }
  Hide();
}

// ---- remaining time ----

void PopupEventRemaining::OnDisable() {
  // Ends the watch on the event time, so a disabled popup is no longer updated.
  disposables.Clear();
  UIBase::OnDisable();
}

void PopupEventRemaining::OnShowBefore() {
  UIBase::OnShowBefore();
  const std::string format = UiTables::Text("str_event_start_time");
  // Drops an earlier watch, so showing the popup again without a disable between does not leave
  // two running.
  disposables.Clear();
  Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  const engine::Handle<PopupEventRemaining> self(this);
  disposables.Add(events->EventTimeProperty.Subscribe([self, format](const int& seconds) {
    PopupEventRemaining* popup = self.Get();
    // The event system is looked up on each delivery, because the pointer from the time of
    // subscribing may be stale by then.
    Varnholt::EventSystem* live = Events();
    if (popup == nullptr || live == nullptr) {
      return;
    }
    const std::array<std::string, 1> args{
        Varnholt::Utility::GetTimeStringFormattingTwoDigit(seconds)};
    screen_texts::Set(popup->RemainTime,
                      Varnholt::LocalizeExtention::FillPlaceholders(format, args));
    if (live->isEnableEnter()) {
      // Dropped at the end of the frame: this watch is being delivered now.
      if (GameRoot* root = GameRoot::Existing()) {
        root->WaitEndFrameCallback([self] {
          if (PopupEventRemaining* later = self.Get()) {
            // More than one of these calls can be queued if the time changes again first. Clearing
            // twice does no harm, and the IsOpen test keeps a later call from hiding a closed
            // popup.
            later->disposables.Clear();
            if (later->IsOpen()) {
              later->Hide();
            }
          }
        });
      }
    }
  }));
}

// Opens the map without hiding this popup.
void PopupEventRemaining::OnClickEventMap() {
  if (Varnholt::UISystem* ui = GetUISystem()) {
    ui->OpenUI<PageEventMap>();
  }
}

// ---- event end ----

void PopupEventEnd::Init(int endEventTheme) {
  // An unknown theme leaves the text and the icon as they were.
  if (ThemeRow(endEventTheme) == nullptr) {
    return;
  }
  screen_texts::Set(desc, screen_texts::Format("str_desc_event_end", ThemeName(endEventTheme)));
  // The sprite name ends in the theme number: theme 3 asks for "Renovate_Icon_Event_3".
  if (Config* config = Config::Instance()) {
    SetImageSprite(Icon.Get(),
                   config->GetRenovateImg("Renovate_Icon_Event_" + std::to_string(endEventTheme)));
  }
}

// ---- dim ----

void PageEventDim::OnActivate() {
  UIBase::OnActivate();
  const engine::Handle<PageEventDim> self(this);
  if (GameRoot* root = GameRoot::Existing()) {
    // Waits for the end of the frame, so these settings replace sorting values set earlier during
    // activation. The page is looked up again because it may be gone by then.
    root->WaitEndFrameCallback([self] {
      PageEventDim* page = self.Get();
      engine::Canvas* canvas = page != nullptr ? page->GetCanvas() : nullptr;
      if (canvas != nullptr) {
        // The override lets the canvas use its own layer and order instead of its parent's;
        // without it the two lines below would have no effect on a nested canvas.
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("InGame");
        canvas->SetSortingOrder(0);
      }
    });
  }
}
