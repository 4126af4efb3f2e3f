/*
 * Shows a short banner when a boost token is used. ShowUseToken fills in the icon and texts with
 * the time left before the token and stores the new total; once the banner has appeared, a delayed
 * callback replaces the old time with that total. ShowUseToken therefore has to run before the
 * delay is over. The animator ends the showing after its hold time, and the hide hook then runs
 * any close action still waiting.
 */
#include "ui/screens/boost/popup_boost_toast.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/config.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/shop_tables.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

// boost_multiple is stored in hundredths of the multiplier.
constexpr int kBoostMultipleScale = 100;
// A token that was not running starts from nothing.
constexpr const char* kNoTimeLeft = "0m 00s";
// These sizes serve twice, for building the labels and as the size given to fitted_text, so both
// stay in step.
constexpr float kTitleSize = 30.0f;
constexpr float kDescSize = 24.0f;
constexpr float kTimeSize = 30.0f;

constexpr engine::Color kBanner{0.24f, 0.18f, 0.16f, 0.92f};
constexpr engine::Color kTitleInk{1.0f, 0.84f, 0.45f, 1.0f};
constexpr engine::Color kTimePill{0.95f, 0.62f, 0.22f, 1.0f};

void Build(Varnholt::ScreenBuilder& b, PopupBoostToast& toast) {
  // A banner across the upper part of the screen, clear of the HUD's top bar; it takes no taps,
  // so the game under it goes on.
  engine::SceneObject& banner =
      b.Node(b.Root(), "Banner", RectSpec::At({0.5f, 1.0f}, {680.0f, 200.0f}, {0.0f, -300.0f}));
  Picture(banner, nullptr, kBanner);
  toast.icon =
      &Picture(b.Node(banner, "Icon", RectSpec::At({0.0f, 0.5f}, {130.0f, 130.0f}, {84.0f, 0.0f})),
               nullptr, engine::Color::White());
  // Title and description span 170 to 470 of the 680 wide banner, between the icon, which ends at
  // 149, and the time pill, which begins at 484.
  toast.title =
      &Label(b.Node(banner, "Title",
                    RectSpec::At({0.0f, 0.5f}, {300.0f, 50.0f}, {170.0f, 50.0f}, {0.0f, 0.5f})),
             kTitleSize, kTitleInk);
  toast.title->SetAlignment(engine::UiAlignment::MiddleLeft);
  toast.desc =
      &Label(b.Node(banner, "Desc",
                    RectSpec::At({0.0f, 0.5f}, {300.0f, 90.0f}, {170.0f, -26.0f}, {0.0f, 0.5f})),
             kDescSize, engine::Color::White());
  toast.desc->SetAlignment(engine::UiAlignment::MiddleLeft);
  engine::SceneObject& pill =
      b.Node(banner, "TimePill", RectSpec::At({1.0f, 0.5f}, {180.0f, 70.0f}, {-106.0f, 0.0f}));
  Picture(pill, nullptr, kTimePill);
  toast.RemainTime = &Label(b.Node(pill, "RemainTime", RectSpec::Centered({170.0f, 64.0f})),
                            kTimeSize, engine::Color::White());

  b.Animator(toast, Varnholt::StockToastAnimator(PopupBoostToast::kHoldSeconds));
}

}  // namespace

void PopupBoostToast::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupBoostToast>(assets, Varnholt::UIBaseType::Popup, &Build);
}

// remainTime is what was left before this token; the token's own duration is added only to the
// stored total.
void PopupBoostToast::ShowUseToken(int tokenIdx, int remainTime) {
  const auto* boosts = UiTables::Table<Varnholt::ShopBoost>();
  const Varnholt::ShopBoostData* boost = boosts != nullptr ? boosts->GetData(tokenIdx) : nullptr;
  if (boost == nullptr) {
    // With an unknown token the texts stay as they are and no time is added, so the later change
    // shows the unchanged remaining time and not a total from an earlier use.
    NextRemainTime = remainTime;
    return;
  }
  if (engine::Image* image = icon.Get()) {
    const std::optional<SpriteRef> sprite =
        Config::IsCreate() ? Config::Instance()->GetDynamicShop(boost->icon()) : std::nullopt;
    image->SetSprite(sprite ? sprite->atlas : "", sprite ? sprite->name : "");
  }
  fitted_text::Set(title.Get(), UiTables::Text(boost->name()) + "!", kTitleSize);
  // Whole multiples only: 250 shows 2.
  const std::string multiple = std::to_string(boost->boost_multiple() / kBoostMultipleScale);
  // The span views the local string for the length of this call; the description has a single
  // placeholder value, the multiple.
  fitted_text::Set(desc.Get(),
                   Varnholt::LocalizeExtention::FillPlaceholders(UiTables::Text("str_booster_desc"),
                                                                 std::span(&multiple, 1)),
                   kDescSize, 2);
  // Zero gets a fixed text, and other values go through the formatter.
  fitted_text::Set(RemainTime.Get(),
                   remainTime == 0 ? std::string(kNoTimeLeft)
                                   : Varnholt::Utility::GetTimeStringFormattingTwoDigit(remainTime),
                   kTimeSize);
  // Shown later by ChangeNextTime: 90 left and an active_time of 600 give 690.
  NextRemainTime = remainTime + boost->active_time();
}

void PopupBoostToast::ChangeNextTime() {
  fitted_text::Set(RemainTime.Get(),
                   Varnholt::Utility::GetTimeStringFormattingShort(NextRemainTime), kTimeSize);
}

void PopupBoostToast::OnShowAfter() {
  UIBase::OnShowAfter();
  // The delay counts from the end of the show step, so the old time can be read first. The handle
  // covers a toast that is gone before the delay ends.
  WaitCallback(kChangeDelaySeconds, [self = engine::Handle<PopupBoostToast>(this)] {
    if (PopupBoostToast* toast = self.Get()) {
      toast->ChangeNextTime();
    }
  });
}

void PopupBoostToast::OnHideAfter() {
  UIBase::OnHideAfter();
  // A toast that ran into its hide by itself was never asked to hide: the close bookkeeping and
  // the opener's close action wait in this hook. After a hide request it is already empty.
  std::function<void()> closeStep = std::move(OnUIHide);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly. Doing this
  // before the call keeps the action from running twice, even if it leads back into this hook.
  OnUIHide = nullptr;
  if (closeStep) {
    closeStep();
  }
}
