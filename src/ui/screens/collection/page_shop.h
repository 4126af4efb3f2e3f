#pragma once

#include <cstdint>

#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The full-screen shop. Openers name the section to scroll to in FocusContents once the page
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

  ShopContentsType FocusContents = ShopContentsType::None;

  void OnShowAfter() override;
  void Hide() override;

  // The section the page last scrolled to; None when the scroll was reset.
  ShopContentsType ScrolledSection() const { return scrolledSection_; }

 private:
  ShopContentsType scrolledSection_ = ShopContentsType::None;
};
