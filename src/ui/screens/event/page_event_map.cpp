/*
 * Shows the event themes as a scrolling map, lets the player enter the running one and animates
 * the move from a finished theme to the next. Creation ties the map items to the table rows by
 * position, and each showing redraws them, scrolls to the focused theme and lights the lines
 * already passed. OpenNextTheme hides the close button and starts the HandOver routine, which
 * waits on a flag set by the items' callbacks. Each way out of a hand-over has to clear its
 * running flag, and one that leaves the page open must also bring the close button back.
 */
#include "ui/screens/event/page_event_map.h"

#include <string>

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/event_tables.h"
#include "platform/analytics_catalogue.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/event/event_screen_data.h"
#include "ui/screens/event/item_event_map.h"
#include "ui/screens/event/screen_texts.h"

namespace {

using namespace event_screen_data;

// The scroll puts the focused theme this far above the view's bottom: a quarter screen.
constexpr int kScreenHeight = 1280;
constexpr engine::Color kLineLit{0.98f, 0.76f, 0.25f, 1.0f};
constexpr engine::Color kLineDark{0.70f, 0.66f, 0.60f, 1.0f};

// Null means the table is not loaded, which callers treat like an empty list. The pointer leads
// into the table itself.
const std::vector<Varnholt::EventMapData>* Themes() {
  const auto* maps = UiTables::Table<Varnholt::EventMap>();
  return maps != nullptr ? &maps->DataList() : nullptr;
}

void Toast(const std::string& title, const std::string& text) {
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().OpenUI<PopupToastmessage>(
        [title, text](PopupToastmessage* toast) { toast->Show(title, text); });
  }
}

}  // namespace

void PageEventMap::OnCreate() {
  UIBase::OnCreate();
  const std::vector<Varnholt::EventMapData>* themes = Themes();
  const engine::Handle<PageEventMap> self(this);
  // Item i shows row i, whatever theme number that row carries. The loop stops at the shorter of
  // the two lists, so surplus rows get no item.
  for (std::size_t i = 0; themes != nullptr && i < themes->size() && i < Maps.size(); ++i) {
    if (ItemEventMap* item = Maps[i].Get()) {
      item->Init((*themes)[i].theme());
      item->EnterAction = [self] {
        if (PageEventMap* page = self.Get()) {
          page->OnClickEnter();
        }
      };
    }
  }
  // Items beyond the table stand as placeholders, like the spots kept for themes to come.
  for (std::size_t i = themes != nullptr ? themes->size() : 0; i < Maps.size(); ++i) {
    if (ItemEventMap* item = Maps[i].Get()) {
      item->Init(ItemEventMap::kPlaceholder);
    }
  }
  for (const engine::Handle<ItemEventMap>& spot : PrepareSpot) {
    if (ItemEventMap* item = spot.Get()) {
      item->Init(ItemEventMap::kPlaceholder);
    }
  }
  // The lit flags must match the lines in number before the first LightLine, and every line starts
  // dark.
  lit_.assign(lineObject.size(), false);
  for (std::size_t n = 0; n < lineObject.size(); ++n) {
    LightLine(n, false);
  }
}

void PageEventMap::OnDisable() {
  disposables.Clear();
  UIBase::OnDisable();
}

void PageEventMap::OnShowBefore() {
  UIBase::OnShowBefore();
  disposables.Clear();
  const std::size_t themeCount = Themes() != nullptr ? Themes()->size() : 0;
  // Placeholders are left out: they have no row, and Set would give them the look of a real theme.
  for (std::size_t i = 0; i < Maps.size() && i < themeCount; ++i) {
    if (ItemEventMap* item = Maps[i].Get()) {
      item->Set();
    }
  }
  Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  // A theme just cleared but not handed over yet keeps the focus.
  int k = events->AllClearEventCount;
  const int theme = events->CurOpenedEventTheme;
  // With 2 themes cleared, k is 2 and points to the third item. If every mission of the open theme
  // is done, that theme is already in the count, so k drops to 1 and the view stays on it.
  if (events->CurOpenedEventIdx.Value() > 0 &&
      MissionOrder() >= static_cast<int>(Missions(theme).size())) {
    k -= 1;
  }
  engine::ScrollRect* scroll = Scroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content != nullptr) {
    const ItemEventMap* focused = k >= 0 && static_cast<std::size_t>(k) < Maps.size()
                                      ? Maps[static_cast<std::size_t>(k)].Get()
                                      : nullptr;
    const auto* rect =
        focused != nullptr ? focused->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
      // The item's y and the content's y add up to 320, a quarter of 1280: an item at 900 puts the
      // content at -580. The horizontal position is kept.
      content->SetAnchoredPosition(
          {content->AnchoredPosition().x,
           static_cast<float>(kScreenHeight / 4) - rect->AnchoredPosition().y});
    } else {
      // Reached when k lies outside the items, for example past the last one, or when the item has
      // no rect.
      scroll->SetVerticalNormalizedPosition(1.0f);
    }
  }
  screen_texts::Set(Desc, UiTables::Text(events->isWaitNewEvent() ? "str_desc_event_ready"
                                                                  : "str_desc_event_map"));
  // Only an open event can end under the page, so nothing is watched otherwise.
  if (events->CurOpenedEventIdx.Value() > 0) {
    const engine::Handle<PageEventMap> self(this);
    disposables.Add(events->CurOpenedEventIdx.Subscribe([self](const int&) {
      const Varnholt::EventSystem* live = Events();
      if (live == nullptr || live->isEnableEnter()) {
        return;
      }
      if (GameRoot* root = GameRoot::Existing()) {
        // Hiding waits for the end of the frame so that the page does not close, and perhaps clear
        // this very subscription, in the middle of its notification. By then it may be gone or
        // closed already, hence the second check.
        root->WaitEndFrameCallback([self] {
          if (PageEventMap* page = self.Get(); page != nullptr && page->IsOpen()) {
            page->Hide();
          }
        });
      }
    }));
  }
  int reached = 0;
  if (const std::vector<Varnholt::EventMapData>* themes = Themes()) {
    for (const Varnholt::EventMapData& row : *themes) {
      if (row.theme() <= theme) {
        ++reached;
      }
    }
  }
  for (int n = 0; n + 1 < reached && static_cast<std::size_t>(n) < lineObject.size(); ++n) {
    LightLine(static_cast<std::size_t>(n), true);
  }
}

void PageEventMap::OnHideAfter() {
  // Hidden in the middle of a hand-over: its routine stops with the page and hands nothing over.
  handOverRunning_ = false;
  UIBase::OnHideAfter();
  // A hand-over hides the close button, so it is restored here for the next showing.
  ShowClose(true);
}

void PageEventMap::OnClickEnter() {
  GameRoot* root = GameRoot::Existing();
  Varnholt::EventSystem* events = Events();
  if (root == nullptr || events == nullptr || !events->isEnableEnter()) {
    return;
  }
  // The pending action is called before the game mode changes, and only if one is set.
  if (root->InGameSystem().NextActionClear) {
    root->InGameSystem().NextActionClear();
  }
  // The analytics event carries the stage of the main progress, not of the event, or 0 when there
  // is no main data.
  IUserDataMode* main = root->UserData().mainData.get();
  Send(analytics_catalogue::SeasonEnterDay(events->CurOpenedEventTheme, JoinCount(),
                                           main != nullptr ? main->GetStageData().StageIdx : 0));
  root->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
}

// A second call during a hand-over is ignored. The close button is hidden before the checks that
// follow, so each early return has to show it again.
void PageEventMap::OpenNextTheme() {
  if (handOverRunning_) {
    return;
  }
  if (!ProjectUtility::CheckNextTheme()) {
    Toast("", UiTables::Text("str_event_last_clear_info"));
    ShowClose(true);
    return;
  }
  ShowClose(false);
  const Varnholt::EventSystem* events = Events();
  const std::vector<Varnholt::EventMapData>* themes = Themes();
  // The count of cleared themes doubles as the index of the next one: with 2 cleared, row 2 is the
  // third theme. The toast's title names that theme and its text the one just finished.
  const int next = events != nullptr ? events->AllClearEventCount : -1;
  if (themes == nullptr || next < 0 || static_cast<std::size_t>(next) >= themes->size()) {
    ShowClose(true);
    return;
  }
  Toast(screen_texts::Format("str_title_event_clear_info",
                             ThemeName((*themes)[static_cast<std::size_t>(next)].theme())),
        screen_texts::Format("str_desc_event_clear_info", ThemeName(events->CurOpenedEventTheme)));
  // Set before the routine starts, because HandOver clears it itself when there is nothing to
  // animate. Setting it afterwards could leave it on and block later calls until the page hides.
  handOverRunning_ = true;
  static_cast<void>(StartRoutine(HandOver()));
}

engine::Routine PageEventMap::HandOver() {
  const Varnholt::EventSystem* events = Events();
  const int c = events != nullptr ? events->AllClearEventCount : 0;
  ItemEventMap* old = c > 0 && static_cast<std::size_t>(c) < Maps.size()
                          ? Maps[static_cast<std::size_t>(c - 1)].Get()
                          : nullptr;
  ItemEventMap* fresh = old != nullptr ? Maps[static_cast<std::size_t>(c)].Get() : nullptr;
  const bool hasLine = c > 0 && static_cast<std::size_t>(c - 1) < lineObject.size();
  if (old == nullptr || fresh == nullptr || !hasLine) {
    // Nothing to animate: the page stays usable rather than stuck without its close.
    handOverRunning_ = false;
    ShowClose(true);
    co_return;
  }
  for (int i = 0; i < 3; ++i) {
    co_await engine::EndOfFrame();
  }
  // The waits read a field and the routine keeps no object of its own across them: one stopped
  // while it waits (the page hidden) leaves nothing behind for the items' late callbacks.
  stepDone_ = false;
  old->SetComplete(StepDone());
  co_await engine::WaitUntil([this] { return stepDone_; });
  LightLine(static_cast<std::size_t>(c - 1), true);
  co_await engine::WaitSeconds(ItemEventMap::kStepSeconds);
  // The flag is still true from the first step; without this reset the next wait would end at
  // once.
  stepDone_ = false;
  fresh->SetAble(StepDone());
  co_await engine::WaitUntil([this] { return stepDone_; });
  co_await engine::WaitSeconds(kHandOverPauseSeconds);
  handOverRunning_ = false;
  // The event may have ended meanwhile: then there is nothing to hand over to, and the page
  // must stay closable.
  if (!ProjectUtility::CheckNextTheme()) {
    ShowClose(true);
    co_return;
  }
  // The close button is still hidden on this path; OnHideAfter shows it again.
  ProjectUtility::NextTheme();
}

// The callback may fire after the page has gone, so it reaches the flag through a handle and then
// does nothing.
std::function<void()> PageEventMap::StepDone() {
  return [self = engine::Handle<PageEventMap>(this)] {
    if (PageEventMap* page = self.Get()) {
      page->stepDone_ = true;
    }
  };
}

void PageEventMap::ShowClose(bool show) {
  if (engine::Button* close = closeBtn.Get()) {
    close->Owner().SetActive(show);
    close->SetInteractable(show);
  }
}

// An index beyond the known lines counts as dark.
bool PageEventMap::LineLit(std::size_t n) const {
  return n < lit_.size() && lit_[n];
}

void PageEventMap::LightLine(std::size_t n, bool lit) {
  if (n >= lineObject.size()) {
    return;
  }
  // Makes the call work even before OnCreate has sized the flags; added entries start dark.
  if (lit_.size() < lineObject.size()) {
    lit_.resize(lineObject.size(), false);
  }
  lit_[n] = lit;
  if (engine::SceneObject* line = lineObject[n].Get()) {
    // A line is drawn as a row of images. Inactive ones are coloured too, so they look right if
    // they are switched on later.
    for (engine::Image* point : line->GetComponentsInChildren<engine::Image>(true)) {
      point->SetColor(lit ? kLineLit : kLineDark);
    }
  }
}
