#pragma once

#include <array>
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/routine.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class ScrollRect;
class Text;
}  // namespace engine
class IShopContents;

// The full-screen shop: a header with money, gems and the income multiplier over one vertical
// scroll of six sections. Openers name the section to scroll to in FocusContents once the page
// is loaded; the page scrolls there when its show has come to rest.
class PageShop : public Varnholt::FullScreenUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageShop"};

  enum class ShopContentsType : std::int32_t {
    None = -1,
    Suitcase = 0,
    Revenue = 1,
    Package = 2,
    PiggyBank = 3,
    Boost = 4,
    Gem = 5,
    Length = 6,
  };
  static constexpr int kSections = static_cast<int>(ShopContentsType::Length);
  // A glide ends on its target once this much time has passed.
  static constexpr float kGlideSeconds = 1.0f;

  static void RegisterTemplate(engine::Assets& assets);

  engine::Handle<engine::Text> MoneyText;
  engine::Handle<engine::Text> CashText;
  engine::Handle<engine::Text> BoostValueText;
  engine::Handle<engine::Button> CashBtn;
  engine::Handle<engine::ScrollRect> ShopScroll;
  // Index i holds the section of type i.
  std::array<engine::Handle<IShopContents>, kSections> contents;

  ShopContentsType FocusContents = ShopContentsType::None;

  void OnShowBefore() override;
  void OnShowAfter() override;
  void Hide() override;
  void SetFocusContents(ShopContentsType type) { FocusContents = type; }
  // Redraws the suitcase section (after a suitcase was opened).
  void UpdateBox();
  void OnClickCash();

  // The section the page last scrolled to; None when the scroll was reset.
  ShopContentsType ScrolledSection() const { return scrolledSection_; }
  // Stacks the shown sections from the top of the content, closing the gaps of hidden ones.
  void LayOutSections();

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void Update(float deltaTime) override;

 private:
  engine::Routine coLerpScroll(float posY);
  engine::Routine coLerpNormalizedPosition(float posY);
  void SubscribeHeader();

  ShopContentsType scrolledSection_ = ShopContentsType::None;
  engine::SubscriptionGroup disposables;
};
