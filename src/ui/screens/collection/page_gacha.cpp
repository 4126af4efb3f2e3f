/*
 * Shows a closed suitcase, plays its opening when tapped and presents the costume that was drawn
 * before the page was filled. Show prepares the result and resets the page to Closed, a tap moves
 * it to Opening, Update runs the clock through Pose, and OpenComplete ends in Revealed. The stage
 * decides which click counts, so a button pressed at the wrong time does nothing. A retry pays
 * first, then runs Show again on the same page, carrying over the guaranteed grade that the last
 * Show worked out.
 */
#include "ui/screens/collection/page_gacha.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/ui_sound.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/suitcase_parts.h"

namespace {

using engine::SceneObject;
using popup_parts::Label;
using popup_parts::Picture;
using Varnholt::RectSpec;

// The suitcase's resting place. Pose offsets from this point on every call and does not
// accumulate, so the layout and the animation must keep using the same constant.
constexpr engine::Vec2 kSuitcaseAt{0.0f, -40.0f};
// The colour key of the page's background.
constexpr const char* kGachaBackgroundKey = "GachaBg_Default";

void Switch(const engine::Handle<SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

// A handle whose widget is gone is passed over silently, so callers need no check of their own.
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* alive = text.Get()) {
    alive->SetText(value);
  }
}

void Tint(const engine::Handle<engine::Image>& image, engine::Color colour) {
  if (engine::Image* alive = image.Get()) {
    alive->SetColor(colour);
  }
}

engine::Button& TextButton(Varnholt::ScreenBuilder& b, SceneObject& parent, const char* name,
                           const RectSpec& rect, const char* key, engine::Color colour) {
  SceneObject& node = b.Node(parent, name, rect);
  Picture(node, nullptr, colour, true);
  LocalizedLabel(b.Node(node, "Label"), key, 32.0f, engine::Color::White());
  return node.AddComponent<engine::Button>();
}

// Builds the page in its state before any costume is known: the reward, its stars and its frames
// start hidden, and Show fills them in. The reward is added before the suitcase, so the costume
// starts out behind it.
void Build(Varnholt::ScreenBuilder& b, PageGacha& page) {
  page.GradeBg = &Picture(b.Node(b.Root(), "GradeBg"), nullptr, engine::Color::White(), true);
  // Under one stage node: the show brings the screen's direct children up, and the costume must
  // stay hidden in its suitcase until it is opened.
  SceneObject& root = b.Node(b.Root(), "Stage");
  // The light the costume rises in, in its grade's colour.
  SceneObject& reward =
      b.Node(root, "RewardRoot", RectSpec::Centered({600.0f, 760.0f}, {0.0f, 120.0f}));
  page.RewardRoot = reward.GetHandle();
  page.RewardGradeBG2 = &Picture(
      b.Node(reward, "RewardGradeBG2", RectSpec::Centered({560.0f, 560.0f}, {0.0f, 60.0f})),
      "Effect_Ring", engine::Color::White());
  SceneObject& card = b.Node(reward, "Card", RectSpec::Centered({300.0f, 345.0f}, {0.0f, 60.0f}));
  page.RewardGradeBG = &Picture(card, "Common_Panel", engine::Color::White());
  RectSpec inner = RectSpec::Stretch();
  // Leaves 14 on each side, so the grade colour put on the card behind shows as a border around
  // the light inner panel.
  inner.sizeDelta = {-28.0f, -28.0f};
  Picture(b.Node(card, "Inner", inner), "Common_Panel", engine::Color::FromBytes(255, 248, 234));
  page.RewardIcon =
      &Picture(b.Node(card, "RewardIcon", RectSpec::Centered({240.0f, 240.0f}, {0.0f, 30.0f})),
               nullptr, engine::Color::White());
  SceneObject& parts =
      b.Node(card, "RewardPartsBG", RectSpec::At({0.0f, 1.0f}, {76.0f, 76.0f}, {40.0f, -40.0f}));
  page.RewardPartsBG = &Picture(parts, nullptr, engine::Color::White());
  page.RewardParts = &Picture(b.Node(parts, "RewardParts", RectSpec::Centered({60.0f, 60.0f})),
                              nullptr, engine::Color::White());
  // Stars stand at x -56, 0 and 56. The frames share one centre and differ in width, 90, 160 and
  // 230, so one frame at a time is meant to show, whereas the stars add up.
  for (int k = 0; k < 3; ++k) {
    SceneObject& star =
        b.Node(card, "RewardGradeObj",
               RectSpec::At({0.5f, 0.0f}, {54.0f, 54.0f}, {(k - 1) * 56.0f, 40.0f}));
    Picture(star, "Common_Icon_Star_Enable", engine::Color::White());
    star.SetActive(false);
    page.RewardGradeObj[static_cast<std::size_t>(k)] = star.GetHandle();
    SceneObject& frame = b.Node(
        card, "GradeFrame", RectSpec::At({0.5f, 0.0f}, {90.0f + 70.0f * k, 10.0f}, {0.0f, 8.0f}));
    Picture(frame, nullptr, engine::Color::FromBytes(255, 248, 196));
    frame.SetActive(false);
    page.GradeFrame[static_cast<std::size_t>(k)] = frame.GetHandle();
  }
  page.RewardName =
      &Label(b.Node(reward, "RewardName", RectSpec::Centered({600.0f, 64.0f}, {0.0f, -180.0f})),
             44.0f, engine::Color::White());
  page.RewardGrade =
      &Label(b.Node(reward, "RewardGrade", RectSpec::Centered({600.0f, 50.0f}, {0.0f, -235.0f})),
             36.0f, engine::Color::White());
  reward.SetActive(false);

  SuitcaseComponent& suitcase =
      SuitcaseComponent::Build(b, root, RectSpec::Centered({360.0f, 360.0f}, kSuitcaseAt));
  page.SuitCaseObj = &suitcase;
  // Reaches 30 beyond the suitcase on each side, which makes the tap easier to hit.
  SceneObject& open = b.Node(root, "OpenBtn2", RectSpec::Centered({420.0f, 420.0f}, kSuitcaseAt));
  // Fully transparent: it gives the button its area while the suitcase stays visible through it.
  Picture(open, nullptr, engine::Color{1.0f, 1.0f, 1.0f, 0.0f}, true);
  page.OpenBtn2 = &open.AddComponent<engine::Button>();
  SceneObject& hint = b.Node(root, "TapHint", RectSpec::Centered({600.0f, 60.0f}, {0.0f, -270.0f}));
  LocalizedLabel(hint, "str_gacha_tap_open", 40.0f, engine::Color::White());
  page.TapHint = hint.GetHandle();

  page.RewardFixedDesc = &Label(
      b.Node(root, "RewardFixedDesc", RectSpec::At({0.5f, 1.0f}, {640.0f, 50.0f}, {0.0f, -120.0f})),
      30.0f, engine::Color::FromBytes(255, 208, 77));
  page.ConfirmBtn = &TextButton(b, root, "ConfirmBtn",
                                RectSpec::At({0.5f, 0.0f}, {260.0f, 96.0f}, {-150.0f, 110.0f}),
                                "str_confirm", engine::Color::FromBytes(108, 191, 91));
  // Put together by hand because it carries a price line under its label, which TextButton has no
  // room for. It is as large as the confirm button and mirrors it around the centre.
  SceneObject& retry =
      b.Node(root, "RetryBtn", RectSpec::At({0.5f, 0.0f}, {260.0f, 96.0f}, {150.0f, 110.0f}));
  Picture(retry, nullptr, engine::Color::FromBytes(242, 140, 56), true);
  LocalizedLabel(
      b.Node(retry, "Label", RectSpec::At({0.5f, 1.0f}, {240.0f, 44.0f}, {0.0f, -28.0f})),
      "str_gacha_retry", 28.0f, engine::Color::White());
  page.PriceIcon = &Picture(
      b.Node(retry, "PriceIcon", RectSpec::At({0.5f, 0.0f}, {36.0f, 36.0f}, {-40.0f, 26.0f})),
      nullptr, engine::Color::White());
  page.PriceText = &Label(
      b.Node(retry, "PriceText", RectSpec::At({0.5f, 0.0f}, {120.0f, 40.0f}, {30.0f, 26.0f})),
      28.0f, engine::Color::White());
  page.RetryBtn = &retry.AddComponent<engine::Button>();
  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

// Null when the table is not loaded or holds no such offer; both callers test for it.
const Varnholt::ShopSuitCaseData* OfferOf(int idx) {
  const auto* offers = UiTables::Table<Varnholt::ShopSuitCase>();
  return offers != nullptr ? offers->GetData(idx) : nullptr;
}

}  // namespace

void PageGacha::OnCreate() {
  UIBase::OnCreate();
  // The listeners hold a handle and look the page up at each click, so a click that arrives after
  // the page is gone does nothing.
  const engine::Handle<PageGacha> self(this);
  const auto wire = [self](const engine::Handle<engine::Button>& button,
                           void (PageGacha::*action)()) {
    if (engine::Button* b = button.Get()) {
      b->OnClick().AddListener([self, action] {
        if (PageGacha* page = self.Get()) {
          (page->*action)();
        }
      });
    }
  };
  // Wired apart from the others because it leads to Hide, which knows nothing of stages. The check
  // here keeps the page from being closed before the costume has been revealed.
  if (engine::Button* confirm = ConfirmBtn.Get()) {
    confirm->OnClick().AddListener([self] {
      if (PageGacha* page = self.Get(); page != nullptr && page->stage_ == Stage::Revealed) {
        page->Hide();
      }
    });
  }
  wire(RetryBtn, &PageGacha::OnClickRetry);
  wire(OpenBtn2, &PageGacha::OnClickOpen);
  // Gives the tutorial a way to find these two buttons by identifier. An empty handle is skipped.
  for (const auto& [button, id] : {std::pair{OpenBtn2, TutorialIdent::PageGacha_Click},
                                   std::pair{ConfirmBtn, TutorialIdent::PageGach_Confirm}}) {
    if (button) {
      button->Owner().AddComponent<TutorialRegister>().AddData(id);
    }
  }
}

// Only the alpha changes, so a colour set earlier survives. The open button is left out: its
// picture is transparent on purpose, and an alpha of 1 would lay a white square over the suitcase.
void PageGacha::SetInteractable(const engine::Handle<engine::Button>& button, bool on) {
  if (engine::Button* b = button.Get()) {
    b->SetInteractable(on);
    // A button that cannot be used yet reads as such: dimmed toward the page.
    if (auto* image = b->Owner().GetComponent<engine::Image>();
        image != nullptr && b != OpenBtn2.Get()) {
      engine::Color colour = image->Color();
      colour.a = on ? 1.0f : 0.35f;
      image->SetColor(colour);
    }
  }
}

// Fills the page for one opening and puts it back to its closed state. It serves the first opening
// and each retry alike, so whatever a former run left behind has to be set again here. BoxIdx is
// the index of the shop offer, not of the suitcase.
void PageGacha::Show(int BoxIdx, const CostumeData& costumeData) {
  // -1 stands for no guaranteed grade. Cleared before the checks below, so a guarantee from the
  // last opening cannot reach the next retry.
  NextFixedGrade = -1;
  ShopSuitcaseIdx = BoxIdx;
  UiSound::PlaySound("effect_suitcase_appear");
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
  const Varnholt::CostumeInfoData* info =
      infos != nullptr ? infos->GetData(costumeData.CostumeIdx) : nullptr;
  const Varnholt::ShopSuitCaseData* offer = OfferOf(BoxIdx);
  Config* config = Config::Instance();
  // Everything needed is checked at once, before any widget is changed. On failure the stage also
  // stays as it was.
  if (root == nullptr || tables == nullptr || info == nullptr || offer == nullptr ||
      config == nullptr) {
    engine::Log().error("the opening of offer {} cannot show costume {}", BoxIdx,
                        costumeData.CostumeIdx);
    return;
  }
  const int grade = costumeData.CostumeGrade;
  RewardCostumeGrade = CostumeSystem::NamedGrade(grade);
  const int stars = CostumeSystem::StarCount(grade);
  for (std::size_t k = 0; k < 3; ++k) {
    // Stars fill from the left: with a count of 2, the first and second are on and the third is
    // off. Of the frames, only the one whose number equals FrameIndex is on, or none if no number
    // matches.
    Switch(RewardGradeObj[k], stars > static_cast<int>(k));
    Switch(GradeFrame[k], CostumeSystem::FrameIndex(grade) == static_cast<int>(k));
  }
  // One colour key serves the card, the part badge, the light behind and the grade's name, so they
  // change together.
  const std::string key = CostumeSystem::GradeColorKey(grade);
  Tint(RewardGradeBG, config->GetImageColor(key));
  Tint(RewardPartsBG, config->GetImageColor(key));
  Tint(RewardGradeBG2, config->GetImageColor(key));
  if (engine::Text* text = RewardGrade.Get()) {
    // Read on the dark page: the grade's light colour.
    text->SetColor(config->GetImageColor(key));
  }
  Tint(GradeBg, config->GetImageColor(kGachaBackgroundKey));
  SetImageSprite(RewardIcon.Get(), config->GetCostumeImg(CostumeSystem::UsesRevolutionIcon(grade)
                                                             ? info->icon_revolution()
                                                             : info->icon_basic()));
  SetImageSprite(RewardParts.Get(),
                 config->GetPartsImage(static_cast<Config::CostumeParts>(info->parts())));
  SetText(RewardName, UiTables::Text(info->name()));
  SetText(RewardGrade, UiTables::Text(CostumeSystem::GradeNameKey(grade)));

  UserDataSystem& user = root->UserData();
  // Counted per offer and read after the opening was recorded, so the first opening shows up here
  // as 1.
  const int openings = user.GetRecordCount(Config::RecordCountKeys::OpenSuitCase, BoxIdx);
  // The suitcase's index, unlike the parameter BoxIdx, which is the offer's. For an ad offer it is
  // replaced below, since the suitcase there depends on how many openings came before.
  int boxIdx = offer->suitcase_idx();
  const bool ad = offer->price_type() == CostumeSystem::kAdPriceType;
  if (engine::Button* retry = RetryBtn.Get()) {
    Switch(retry->Owner().GetHandle(), !ad);
  }
  // An ad offer has no paid retry: the button is hidden above and also marked as not payable, so
  // OpenComplete leaves it disabled.
  if (ad) {
    EnableRetry = false;
    // The counter already holds this opening: the step it was made at.
    boxIdx = CostumeSystem::OpenBoxIdx(*offer, openings - 1).value_or(boxIdx);
  } else {
    // A key goes before cash. With 3 keys the price reads "3/1" and the retry is open; with none,
    // a price of 300 against 250 in cash is still shown, but EnableRetry becomes false.
    const int keys = CostumeSystem::KeyCount(user, offer->key_idx());
    if (keys > 0) {
      SetImageSprite(PriceIcon.Get(), ProjectUtility::GetItemImg(offer->key_idx()));
      SetText(PriceText, std::to_string(keys) + "/1");
      EnableRetry = true;
    } else {
      SetImageSprite(PriceIcon.Get(), config->GetCurrencyImg(Config::CurrencyID::Cash, false));
      SetText(PriceText, std::to_string(offer->price()));
      EnableRetry = user.Cash.Value() >= offer->price();
    }
  }
  const auto* boxes = tables->GetTable<Varnholt::Suitcase>();
  const Varnholt::SuitcaseData* box = boxes != nullptr ? boxes->GetData(boxIdx) : nullptr;
  // A count of 0 means the suitcase guarantees nothing. The test also protects the remainder below
  // from a division by zero.
  const bool guarantee = box != nullptr && box->fixed_count() > 0;
  if (engine::Text* text = RewardFixedDesc.Get()) {
    Switch(text->Owner().GetHandle(), guarantee);
    if (guarantee) {
      // Position within the guarantee's cycle. With a fixed_count of 10, opening 20 gives 0 and
      // the text says the guarantee was met; opening 13 gives 3, so 7 remain; opening 19 leaves 1.
      // The test for openings >= 1 keeps a counter of 0 from reading as a met guarantee.
      const int h = openings % box->fixed_count();
      const std::string gradeName = UiTables::Text(CostumeSystem::GradeNameKey(box->fixed_grade()));
      if (openings >= 1 && h == 0) {
        const std::string args[] = {gradeName};
        text->SetText(Varnholt::LocalizeExtention::FillPlaceholders(
            UiTables::Text("str_suitcase_fixed_reward2"), args));
      } else {
        const int remaining = box->fixed_count() - h;
        const std::string args[] = {gradeName, std::to_string(remaining)};
        text->SetText(Varnholt::LocalizeExtention::FillPlaceholders(
            UiTables::Text("str_suitcase_fixed_reward"), args));
        // The next opening completes the cycle, so its grade is kept for RetryOpen to pass on.
        if (remaining == 1) {
          NextFixedGrade = box->fixed_grade();
        }
      }
    }
  }
  if (SuitcaseComponent* suitcase = SuitCaseObj.Get(); suitcase != nullptr && box != nullptr) {
    suitcase->Set(box->prefab());
    suitcase->SetOpen(false);
  }
  // Set before Pose, which reads the stage to decide whether the tap hint shows. Pose(0) then
  // returns the suitcase to its place and full size and hides the reward, undoing the end of a
  // former opening.
  stage_ = Stage::Closed;
  openTime_ = 0.0f;
  colourChanged_ = false;
  Pose(0.0f);
  SetInteractable(OpenBtn2, true);
  // Both wait for OpenComplete, so the player cannot leave or pay again before seeing the costume.
  SetInteractable(ConfirmBtn, false);
  SetInteractable(RetryBtn, false);
}

void PageGacha::OnClickOpen() {
  // A second tap finds the stage already at Opening and is dropped, so the clock is not restarted.
  if (stage_ != Stage::Closed || !IsOpen()) {
    return;
  }
  SetInteractable(OpenBtn2, false);
  UiSound::PlaySound("effect_suitcase_open");
  stage_ = Stage::Opening;
  openTime_ = 0.0f;
}

void PageGacha::Update(float deltaTime) {
  UIBase::Update(deltaTime);
  if (stage_ != Stage::Opening) {
    return;
  }
  openTime_ += deltaTime;
  // The time stays past the mark on later frames, so the flag keeps the sound and the colour
  // change to one per opening. Comparing with >= also catches a long frame that jumps over the
  // mark, even one that ends the whole opening.
  if (!colourChanged_ && openTime_ >= kShakeSeconds) {
    colourChanged_ = true;
    ChangeToNextGradeColor();
  }
  Pose(openTime_);
  // The last span adds no movement; it lets the costume stand for a moment before the buttons
  // become usable.
  if (openTime_ >= kShakeSeconds + kRevealSeconds + kSettleSeconds) {
    OpenComplete();
  }
}

// The opening's look at t seconds after the tap: the suitcase shakes harder and harder, then the
// lid opens and the costume grows out of it while the suitcase sinks away.
void PageGacha::Pose(float t) {
  SuitcaseComponent* suitcase = SuitCaseObj.Get();
  engine::SceneObject* reward = RewardRoot.Get();
  if (suitcase == nullptr || reward == nullptr) {
    return;
  }
  // Works from t alone, apart from the stage for the hint, so any moment can be set directly and
  // frame length does not alter the path.
  auto* box = suitcase->Owner().GetComponent<engine::RectTransform>();
  const bool revealed = t >= kShakeSeconds;
  if (box != nullptr) {
    // The swing grows with time: halfway through the shake it reaches 7 to each side, near the end
    // 14. It is 0 from the moment the lid opens, so the suitcase sinks straight down.
    const float shake =
        t < kShakeSeconds ? std::sin(t * 60.0f) * 14.0f * (t / kShakeSeconds) : 0.0f;
    const float sink = revealed ? std::min((t - kShakeSeconds) / kRevealSeconds, 1.0f) : 0.0f;
    // Halfway through the reveal the suitcase stands at y -170 with scale 0.775; at the end at
    // -300 with 0.55, where it stays because sink is held at 1.
    box->SetAnchoredPosition({kSuitcaseAt.x + shake, kSuitcaseAt.y - 260.0f * sink});
    const float scale = 1.0f - 0.45f * sink;
    suitcase->Owner().SetLocalScale({scale, scale, 1.0f});
  }
  suitcase->SetOpen(revealed);
  Switch(TapHint, stage_ == Stage::Closed);
  Switch(reward->GetHandle(), revealed);
  if (revealed) {
    const float grow = std::min((t - kShakeSeconds) / kRevealSeconds, 1.0f);
    // Eases out with a small overshoot, so the costume pops.
    const float eased =
        1.0f + 1.7f * std::pow(grow - 1.0f, 3.0f) + 0.7f * std::pow(grow - 1.0f, 2.0f);
    // The curve gives 0 at the start, 0.9625 halfway, a peak of about 1.02 near three quarters and
    // exactly 1 at the end. The lower bound keeps the costume from starting at scale 0.
    const float scale = std::max(0.05f, std::min(eased, 1.1f));
    reward->SetLocalScale({scale, scale, 1.0f});
  }
}

// Relies on the grade that Show stored. The sound plays even when there is no configuration to
// take colours from.
void PageGacha::ChangeToNextGradeColor() {
  UiSound::PlaySound("effect_suitcase_get");
  if (const Config* config = Config::Instance()) {
    // The page darkens toward the costume's grade as it appears.
    const engine::Color grade =
        config->GetImageColor("CostumeBg_" + Config::EnumName(RewardCostumeGrade));
    // Mixes 60 percent of the page's colour with 40 percent of the grade's: channels of 0.5 and
    // 1.0 give 0.7. It starts from the configured colour and not from the current tint, so retries
    // do not build up.
    const engine::Color base = config->GetImageColor(kGachaBackgroundKey);
    Tint(GradeBg, engine::Color{base.r * 0.6f + grade.r * 0.4f, base.g * 0.6f + grade.g * 0.4f,
                                base.b * 0.6f + grade.b * 0.4f, 1.0f});
  }
}

void PageGacha::OpenComplete() {
  stage_ = Stage::Revealed;
  // Sets the end of the reveal whatever time the last frame reached, and the scale is then put at
  // exactly 1.
  Pose(kShakeSeconds + kRevealSeconds);
  if (engine::SceneObject* reward = RewardRoot.Get()) {
    reward->SetLocalScale({1.0f, 1.0f, 1.0f});
  }
  SetInteractable(OpenBtn2, false);
  SetInteractable(ConfirmBtn, true);
  // The retry button reads as disabled when nothing pays for it.
  if (engine::Button* retry = RetryBtn.Get()) {
    if (auto* image = retry->Owner().GetComponent<engine::Image>()) {
      // Must come before SetInteractable, which takes the current colour and changes only its
      // alpha. Both cases set a colour, so a button that was grey after one opening turns orange
      // again when the next can be paid.
      image->SetColor(EnableRetry ? engine::Color::FromBytes(242, 140, 56)
                                  : engine::Color::FromBytes(150, 140, 130));
    }
  }
  SetInteractable(RetryBtn, EnableRetry);
}

// Accepted only once the costume is revealed. A successful retry sets the stage back to Closed, so
// a quick second click cannot pay twice.
void PageGacha::OnClickRetry() {
  if (stage_ != Stage::Revealed || !IsOpen()) {
    return;
  }
  const Varnholt::ShopSuitCaseData* offer = OfferOf(ShopSuitcaseIdx);
  if (offer == nullptr) {
    return;
  }
  RetryOpen(offer->suitcase_idx());
}

void PageGacha::RetryOpen(int) {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  // Pays with a key or gems and opens the offer's own suitcase; nothing when neither pays.
  const std::shared_ptr<CostumeData> costume =
      CostumeSystem::Retry(root->UserData(), *tables, ShopSuitcaseIdx, NextFixedGrade);
  // Nothing was opened, so the page stays at Revealed with the last costume, and the player can
  // still confirm.
  if (!costume) {
    return;
  }
  // The page is already open, so it is filled again in place. NextFixedGrade was used in the call
  // above, before Show clears it, and the local pointer keeps the costume alive while Show reads
  // it.
  Show(ShopSuitcaseIdx, *costume);
  // Replays the entry animation by hand, since the page was not closed and opened again in
  // between.
  if (activeAnimator) {
    activeAnimator->Play("Show");
  }
}

// Ties the page's type to Build; the nodes are made when Build is run, not here.
void PageGacha::RegisterTemplate(engine::Assets& assets) {
  // Full screen, yet above the HUD like the popups.
  Varnholt::RegisterScreen<PageGacha>(assets, Varnholt::UIBaseType::Popup, &Build);
}
