/*
 * Holds a tutorial scenario until something happens: a time passes, a customer reaches a state, a
 * screen shows or hides, or a list has scrolled through and back. StartEntity sets up the wait as
 * a routine, a per-frame check or a callback, and Done() ends the step from there. Callbacks and
 * tweens can outlive the step, so they reach it through a handle and do nothing once it is gone.
 */
#include "tutorial/steps/tutorial_wait_steps.h"

#include <memory>
#include <optional>

#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "masterdata/define.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/flow/in_game_system.h"
#include "tutorial/steps/tutorial_wait_screens.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/progress/event_screens.h"

// ---- timed waits ----

void TutorialEntityWaitTime::StartEntity() {
  TutorialEntity::StartEntity();
  static_cast<void>(StartRoutine(Wait(waitTime)));
}

// Real seconds, so the wait still runs out while the game's time scale is zero.
engine::Routine TutorialEntityWaitTime::Wait(float seconds) {
  co_await engine::WaitSecondsRealtime(seconds);
  Done();
}

void TutorialEntityDefineWait::StartEntity() {
  TutorialEntity::StartEntity();
  // No key means no wait, unlike a key that is not found.
  if (defineKey.empty()) {
    Done();
    return;
  }
  // A missing key is logged by the lookup; the step then holds, as a broken scenario should.
  if (const std::optional<int> seconds = Varnholt::DefineValue(defineKey)) {
    waitTime = static_cast<float>(*seconds);
    static_cast<void>(StartRoutine(Wait(waitTime)));
  }
}

void TutorialEntityEventProductTime::StartEntity() {
  TutorialEntity::StartEntity();
  // If the table or the row is absent, Time keeps the value it already had and the wait runs with
  // that.
  if (const Varnholt::Define* define = UiTables::Table<Varnholt::Define>()) {
    if (const Varnholt::DefineData* row = define->GetData(kDefineKey)) {
      Time = static_cast<float>(row->value());
    }
  }
  waitTime = Time;
  static_cast<void>(StartRoutine(Wait(waitTime)));
}

// ---- TutorialEntityWaitCustomer ----

void TutorialEntityWaitCustomer::StartEntity() {
  TutorialEntity::StartEntity();
  GameRoot* root = GameRoot::Existing();
  // Looked up once at the start; if the current mode is not a restaurant the handle stays empty
  // and Update finds no customer.
  igr = root == nullptr ? nullptr : root->InGameSystem().GetInGame<InGameRestaurant>();
  started_ = true;
}

// Polls the active customer at index 0 and no other. Either waiting state will do, so the step
// also ends when the customer has already moved on from ordering to waiting for food.
void TutorialEntityWaitCustomer::Update(float) {
  if (!started_ || Complete) {
    return;
  }
  InGameRestaurant* restaurant = igr.Get();
  const ICustomer* first = restaurant == nullptr ? nullptr : restaurant->GetActiveCustomer(0);
  if (first != nullptr &&
      (first->IsState(ICustomer::State::WaitOrder) || first->IsState(ICustomer::State::WaitFood))) {
    Done();
  }
}

// ---- TutorialEntityWaitUIBase ----

void TutorialEntityWaitUIBase::StartEntity() {
  TutorialEntity::StartEntity();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // The waiter may be kept until the screen's next show, by which time the step can be gone; hence
  // a handle rather than this.
  engine::Handle<TutorialEntityWaitUIBase> self(this);
  Varnholt::UIBase* found =
      LookUpTutorialScreen(root->UISystem(), uiBaseType, [self](Varnholt::UIBase* screen) {
        if (TutorialEntityWaitUIBase* step = self.Get(); step != nullptr && screen != nullptr) {
          step->uiBase = screen;
          step->Wait();
        }
      });
  // A screen that exists is returned and handled here; otherwise the waiter above does the same
  // two steps later. uiBase must be set before Wait(), which reads it.
  if (found != nullptr) {
    uiBase = found;
    Wait();
  }
}

void TutorialEntityWaitUIBase::Wait() {
  Varnholt::UIBase* screen = uiBase.Get();
  if (screen == nullptr) {
    return;
  }
  engine::Handle<TutorialEntityWaitUIBase> self(this);
  // The Complete test matters because the callback stays with the screen, which can show or hide
  // again after the step has ended.
  auto done = [self] {
    if (TutorialEntityWaitUIBase* step = self.Get(); step != nullptr && !step->Complete) {
      step->Done();
    }
  };
  if (showWait) {
    screen->OnUIShowAfter = done;
  } else {
    screen->OnUIHideAfter = done;
  }
}

// ---- TutorialEntityWaitAutoScroll ----

void TutorialEntityWaitAutoScroll::StartEntity() {
  TutorialEntity::StartEntity();
  static_cast<void>(StartRoutine(Run()));
}

// Waits for the season pass page, then scrolls its list from the start to the far end and back,
// and ends the step after the return.
engine::Routine TutorialEntityWaitAutoScroll::Run() {
  Varnholt::UIBase* page = nullptr;
  // The page is polled once per frame, and the loop also rides out a game root that does not exist
  // yet.
  while (page == nullptr) {
    GameRoot* root = GameRoot::Existing();
    page = root == nullptr ? nullptr : root->UISystem().GetUI<PageSeasonPass>();
    co_await engine::NextFrame();
  }
  engine::Handle<Varnholt::UIBase> pageHandle(page);
  engine::ScrollRect* scroll =
      pageHandle ? pageHandle->Owner().GetComponentInChildren<engine::ScrollRect>(true) : nullptr;
  // A page without a scroll list has nothing to show, so the step ends at once.
  if (scroll == nullptr) {
    Done();
    co_return;
  }
  scrollRect = scroll;
  co_await engine::WaitSecondsRealtime(delay);
  // Read again through the handle, since the list may have been destroyed during the delay.
  engine::ScrollRect* list = scrollRect.Get();
  if (list == nullptr || (!list->Vertical() && !list->Horizontal())) {
    co_return;
  }
  // Vertical wins when a list scrolls both ways. A vertical list starts at 1, its top, and goes to
  // 0; a horizontal one starts at 0, its left, and goes to 1.
  const bool vertical = list->Vertical();
  const float from = vertical ? 1.0f : 0.0f;
  const float to = 1.0f - from;
  const engine::Handle<engine::ScrollRect> target = scrollRect;
  auto place = [target, vertical](float value) {
    if (engine::ScrollRect* live = target.Get()) {
      if (vertical) {
        live->SetVerticalNormalizedPosition(value);
      } else {
        live->SetHorizontalNormalizedPosition(value);
      }
    }
  };
  place(from);
  // One float serves both tweens, so the way back starts where the way out ended.
  auto position = std::make_shared<float>(from);
  engine::Handle<TutorialEntityWaitAutoScroll> self(this);
  // Each direction takes half the time: a duration of 2 gives 1 second out and 1 second back.
  const float half = duration * 0.5f;
  engine::TweenManager& tweens = GetRuntime().GetTweens();
  tweens
      .To([position] { return *position; },
          [position, place](float value) {
            *position = value;
            place(value);
          },
          to, half)
      .SetTimeMode(engine::TimeMode::Unscaled)
      .SetOwner([self] { return self.Get() != nullptr; })
      .OnComplete([self, position, place, from, half] {
        TutorialEntityWaitAutoScroll* step = self.Get();
        if (step == nullptr) {
          return;
        }
        // The return is created only when the first tween completes, so the two never drive the
        // list at once. Done() hangs on this second tween, which keeps the step open for the whole
        // round trip.
        step->GetRuntime()
            .GetTweens()
            .To([position] { return *position; },
                [position, place](float value) {
                  *position = value;
                  place(value);
                },
                from, half)
            .SetTimeMode(engine::TimeMode::Unscaled)
            .SetOwner([self] { return self.Get() != nullptr; })
            .OnComplete([self] {
              if (TutorialEntityWaitAutoScroll* live = self.Get()) {
                live->Done();
              }
            });
      });
}
