/*
 * Runs the open shop: a header that follows the player's balances and a scroll that is restacked
 * in each Update and can glide to a chosen section. OnShowBefore subscribes the header, refreshes
 * the sections and stacks them; OnShowAfter then reads FocusContents and either places the scroll
 * directly or starts one of two glide routines. The subscriptions live in disposables, which is
 * emptied on show and on disable. Hide clears the focus, so openers have to set it anew for each
 * opening.
 */
#include "ui/screens/collection/page_shop.h"

#include <fmt/format.h>
#include <algorithm>
#include <string>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "ui/screens/shop/shop_contents.h"

namespace {

// The space between two sections of the scroll.
constexpr float kSectionGap = 24.0f;
constexpr float kContentTopPadding = 16.0f;

engine::RectTransform* RectOf(const engine::Component* part) {
  return part != nullptr ? part->Owner().GetComponent<engine::RectTransform>() : nullptr;
}

bool AnyTokenOn(const UserDataSystem& user) {
  return std::any_of(user.BoostTokenData.begin(), user.BoostTokenData.end(),
                     [](const auto& token) { return token && token->TokenBoostOn.Value(); });
}

}  // namespace

void PageShop::OnCreate() {
  FullScreenUI::OnCreate();
  if (engine::Button* cash = CashBtn.Get()) {
    // The listener holds a handle instead of this, so a click after the page is gone does nothing.
    cash->OnClick().AddListener([self = engine::Handle<PageShop>(this)] {
      if (PageShop* page = self.Get()) {
        page->OnClickCash();
      }
    });
  }
}

void PageShop::OnDisable() {
  disposables.Clear();
  FullScreenUI::OnDisable();
}

void PageShop::OnShowBefore() {
  FullScreenUI::OnShowBefore();
  // A second show without a disable in between would otherwise subscribe the header twice.
  disposables.Clear();
  SubscribeHeader();
  for (const engine::Handle<IShopContents>& section : contents) {
    if (IShopContents* live = section.Get()) {
      live->Init();
    }
  }
  // Runs after Init, so that a section which Init hides or resizes is stacked by its new state.
  LayOutSections();
}

void PageShop::SubscribeHeader() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  BoostSystem& boost = root->BoostSystem();
  engine::Handle<PageShop> self(this);
  if (user.CurMode != nullptr) {
    user.CurMode->Money()
        .Subscribe([self](const engine::BigInteger& money) {
          if (PageShop* page = self.Get(); page != nullptr && page->MoneyText) {
            page->MoneyText->SetText(Varnholt::Utility::CalculateMoneyToString(money));
          }
        })
        .AddTo(disposables);
  }
  user.Cash
      .Subscribe([self](const int& gems) {
        if (PageShop* page = self.Get(); page != nullptr && page->CashText) {
          page->CashText->SetText(std::to_string(gems));
        }
      })
      .AddTo(disposables);
  boost.BoostIncreamentValue
      .Subscribe([self](const float& value) {
        if (PageShop* page = self.Get(); page != nullptr && page->BoostValueText) {
          page->BoostValueText->SetText(fmt::format("x{}", value));
        }
      })
      .AddTo(disposables);
  const auto boostText = [self] {
    PageShop* page = self.Get();
    return page != nullptr && page->BoostValueText ? page->BoostValueText->Owner().GetHandle()
                                                   : engine::Handle<engine::SceneObject>();
  };
  // The multiplier shows when a boost runs, a token is on or the revenue factor is above 1. Tokens
  // and factor are read when IsBoost reports, which is why the factor has a subscription of its
  // own below.
  boost.IsBoost
      .Subscribe([boostText, &user, &boost](const bool& on) {
        Varnholt::Utility::SetActiveCheck(boostText(),
                                          on || AnyTokenOn(user) || boost.multiRevenue.Value() > 1);
      })
      .AddTo(disposables);
  if (boost.multiRevenue.Value() <= 1) {
    // A double revenue bought while the page is open shows the multiplier at once.
    boost.multiRevenue
        .Subscribe([boostText](const int& factor) {
          if (factor > 1) {
            Varnholt::Utility::SetActiveCheck(boostText(), true);
          }
        })
        .AddTo(disposables);
  }
}

// Reads each shown section's height and places it by its centre, counting down from the content's
// top. Heights of 300 and 200 give y = -(16 + 150) = -166, then offset 340 and y = -440; the
// content becomes 564 high, with the last gap left as room at the bottom.
void PageShop::LayOutSections() {
  engine::ScrollRect* scroll = ShopScroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr) {
    return;
  }
  float offset = kContentTopPadding;
  for (const engine::Handle<IShopContents>& section : contents) {
    engine::RectTransform* rect = RectOf(section.Get());
    if (rect == nullptr || !rect->Owner().ActiveSelf()) {
      continue;
    }
    const float height = rect->SizeDelta().y;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -(offset + height / 2.0f)});
    offset += height + kSectionGap;
  }
  content->SetSizeDelta({content->SizeDelta().x, offset});
}

void PageShop::Update(float deltaTime) {
  FullScreenUI::Update(deltaTime);
  // A section may hide itself while the page is open (double revenue bought, no package left).
  LayOutSections();
}

void PageShop::OnShowAfter() {
  FullScreenUI::OnShowAfter();
  scrolledSection_ = FocusContents;
  engine::ScrollRect* scroll = ShopScroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr) {
    return;
  }
  LayOutSections();
  if (FocusContents == ShopContentsType::None) {
    GameRoot* root = GameRoot::Existing();
    engine::Handle<engine::RectTransform> handle(content);
    const auto reset = [handle] {
      if (engine::RectTransform* live = handle.Get()) {
        live->SetAnchoredPosition({live->AnchoredPosition().x, 1.0f});
      }
    };
    if (root != nullptr) {
      root->WaitEndFrameCallback(reset);
    } else {
      reset();
    }
    return;
  }
  // kSections is no section's index, so with every section hidden no real section counts as the
  // first.
  int first = kSections;
  float a = 0.0f;
  for (int i = 0; i < kSections; ++i) {
    engine::RectTransform* rect = RectOf(contents[static_cast<std::size_t>(i)].Get());
    if (rect != nullptr && rect->Owner().ActiveSelf()) {
      first = i;
      a = rect->AnchoredPosition().y;
      break;
    }
  }
  const int focus = static_cast<int>(FocusContents);
  // The first shown section is at the top of the content, so the page jumps there without a glide.
  // With the suitcases hidden, Revenue can take this path.
  if (focus == first) {
    content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
    return;
  }
  // Gem is the last section, so it glides by normalized position and needs no measured target.
  if (FocusContents == ShopContentsType::Gem) {
    StartRoutine(coLerpNormalizedPosition(0.0f));
    return;
  }
  engine::RectTransform* target = focus >= 0 && focus < kSections
                                      ? RectOf(contents[static_cast<std::size_t>(focus)].Get())
                                      : nullptr;
  engine::RectTransform* view = RectOf(scroll);
  if (target == nullptr || view == nullptr) {
    return;
  }
  // Section positions are negative, counted down from the content's top, so raising the content by
  // -b - height / 2 brings the section's centre to the middle of the view. With a = -166, b = -540
  // and a view 1000 high, the candidates are 706 and 40, and the content glides to 40.
  const float b = target->AnchoredPosition().y;
  const float height = view->Size().y;
  StartRoutine(coLerpScroll(std::min(-b - a, -b - 0.5f * height)));
}

// Moves each frame by a share t of the distance still left, read from the current position, so the
// glide starts gently. With 400 left at t = 0.25 it moves 100 and leaves 300. The target is set
// outright once t reaches kGlideSeconds, so the end does not depend on the frame rate.
engine::Routine PageShop::coLerpScroll(float posY) {
  co_await engine::EndOfFrame();
  engine::ScrollRect* scroll = ShopScroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr) {
    co_return;
  }
  const engine::Vec2 target{content->AnchoredPosition().x, posY};
  float t = 0.0f;
  while (true) {
    content = scroll->Content();
    if (content == nullptr) {
      co_return;
    }
    if (t >= kGlideSeconds) {
      content->SetAnchoredPosition(target);
      co_return;
    }
    const engine::Vec2 p = content->AnchoredPosition();
    const float share = std::clamp(t, 0.0f, 1.0f);
    content->SetAnchoredPosition({p.x + (target.x - p.x) * share, p.y + (target.y - p.y) * share});
    t += GetRuntime().GetTime().deltaTime;
    co_await engine::NextFrame();
  }
}

engine::Routine PageShop::coLerpNormalizedPosition(float posY) {
  co_await engine::EndOfFrame();
  engine::ScrollRect* scroll = ShopScroll.Get();
  if (scroll == nullptr) {
    co_return;
  }
  // Leftover scroll velocity would pull against the glide.
  scroll->StopMovement();
  const engine::Vec2 target{0.0f, posY};
  float t = 0.0f;
  while (true) {
    if (t >= kGlideSeconds) {
      scroll->SetNormalizedPosition(target);
      co_return;
    }
    const engine::Vec2 p = scroll->NormalizedPosition();
    const float share = std::clamp(t, 0.0f, 1.0f);
    scroll->SetNormalizedPosition({p.x + (target.x - p.x) * share, p.y + (target.y - p.y) * share});
    t += GetRuntime().GetTime().deltaTime;
    co_await engine::NextFrame();
  }
}

void PageShop::UpdateBox() {
  if (IShopContents* suitcases = contents[0].Get()) {
    suitcases->Init();
  }
}

// Takes the same path as an opener's focus. The focus stays on Gem until Hide clears it or another
// is set.
void PageShop::OnClickCash() {
  FocusContents = ShopContentsType::Gem;
  OnShowAfter();
}

void PageShop::Hide() {
  FullScreenUI::Hide();
  FocusContents = ShopContentsType::None;
}
