#include "ui/screens/collection/page_shop.h"

void PageShop::OnShowAfter() {
  FullScreenUI::OnShowAfter();
  scrolledSection_ = FocusContents;
}

void PageShop::Hide() {
  FullScreenUI::Hide();
  FocusContents = ShopContentsType::None;
}
