/*
 * Builds the popup that tells the player gems are short and leads them to the shop.
 * RegisterTemplate registers Build, which lays out the nodes and stores the button in GoShopBtn;
 * OnCreate reads that handle to connect the tap, so Build has to fill it first. A tap opens the
 * shop at its gems, or turns an open shop back to them, and then hides this popup.
 */
#include "ui/framework/popups/popup_insufficient.h"

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/page_shop.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kShopButton{0.33f, 0.62f, 0.92f, 1.0f};

// A label that shows the text of key in the player's language and follows language changes.
void LocalizedLabel(engine::SceneObject& node, const char* key, float size, engine::Color colour) {
  Label(node, size, colour).SetText(UiTables::Text(key));
  node.AddComponent<LocalizeString>().keyLocalize = key;
}

void Build(Varnholt::ScreenBuilder& b, PopupInsufficient& popup) {
  engine::SceneObject& root = b.Root();
  Picture(b.Node(root, "Dimmer"), nullptr, kDimmer, true);
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({560.0f, 500.0f}));
  Picture(panel, nullptr, kPanel, true);
  b.CloseButton(popup, panel, RectSpec::At({1.0f, 1.0f}, {80.0f, 80.0f}, {-44.0f, -44.0f}));

  Picture(b.Node(panel, "GemIcon", RectSpec::Centered({140.0f, 140.0f}, {0.0f, 110.0f})),
          "Common_Icon_Gem", engine::Color::White());
  LocalizedLabel(b.Node(panel, "Message", RectSpec::Centered({500.0f, 70.0f}, {0.0f, -20.0f})),
                 "str_toast_notenough_gem", 32.0f, kInk);

  engine::SceneObject& shop =
      b.Node(panel, "GoShopBtn", RectSpec::At({0.5f, 0.0f}, {320.0f, 100.0f}, {0.0f, 90.0f}));
  Picture(shop, nullptr, kShopButton, true);
  popup.GoShopBtn = &shop.AddComponent<engine::Button>();
  LocalizedLabel(b.Node(shop, "Label"), "str_goto_shop", 36.0f, engine::Color::White());

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupInsufficient::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupInsufficient>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupInsufficient::OnCreate() {
  UIBase::OnCreate();
  if (engine::Button* button = GoShopBtn.Get()) {
    // The listener holds a handle and not a raw pointer, so a click that arrives after the popup
    // is gone finds null and does nothing.
    engine::Handle<PopupInsufficient> self(this);
    button->OnClick().AddListener([self] {
      if (PopupInsufficient* popup = self.Get()) {
        popup->OnClickGotoShop();
      }
    });
  }
}

void PopupInsufficient::OnClickGotoShop() {
  Varnholt::UISystem* ui = GetUISystem();
  // Without a UI system no shop can be opened, so the tap only closes the popup.
  if (ui == nullptr) {
    Hide();
    return;
  }
  PageShop* shop = ui->GetUI<PageShop>();
  // A page object can exist while its scene object is switched off, so a non-null page alone does
  // not mean the shop is showing. A hidden shop goes through OpenUI just like a missing one.
  if (shop == nullptr || !shop->Owner().ActiveSelf()) {
    ui->OpenUI<PageShop>(
        [](PageShop* page) { page->FocusContents = PageShop::ShopContentsType::Gem; });
  } else {
    // The shop is already open behind this popup: scroll it to the gems again.
    shop->FocusContents = PageShop::ShopContentsType::Gem;
    // Called by hand because OpenUI is not used on this path. FocusContents has to be set before
    // it.
    shop->OnShowAfter();
  }
  Hide();
}
