/*
 * Builds the scrolling region map, fills it from the running mode's stage and the stage tables,
 * and shows it either as a plain look or as the way out of a finished region. Build makes the
 * nodes and stores handles to them in the page; OnCreate then fills in pictures, names, road and
 * marker for the current stage. The opener picks the mode with SetClearMode, which has to happen
 * before OnShowAfter, where the mode's road, banner and scroll position are applied. OnClickClear
 * leaves a flag that the opener reads through ClearConfirmed once the map has closed.
 */
#include "ui/screens/stage_clear/page_stage_map.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr const char* kClearTrigger = "Clear";
// The reference height the scroll places the current restaurant from.
constexpr int kScreenHeight = 1280;
constexpr float kHeaderHeight = 170.0f;
constexpr float kContentHeight = 1800.0f;
constexpr int kPointsPerSegment = 4;

constexpr engine::Color kGround{0.74f, 0.87f, 0.62f, 1.0f};
constexpr engine::Color kHeader{0.36f, 0.56f, 0.80f, 1.0f};
constexpr engine::Color kRoad{0.72f, 0.48f, 0.29f, 1.0f};
constexpr engine::Color kPlate{0.99f, 0.95f, 0.87f, 1.0f};
constexpr engine::Color kBanner{0.24f, 0.18f, 0.16f, 0.92f};
constexpr engine::Color kTitleInk{1.0f, 0.84f, 0.45f, 1.0f};
constexpr engine::Color kGo{0.45f, 0.74f, 0.36f, 1.0f};

// Where each restaurant stands on the road (content pixels from its bottom-left corner), the
// first at the bottom, zigzagging up; the eighth place is where the road leaves the region. The
// view shows about four of them and is scrolled to the current one.
constexpr std::array<engine::Vec2, PageStageMap::kStagesPerRegion + 1> kPlaces = {{
    {190.0f, 300.0f},
    {530.0f, 500.0f},
    {190.0f, 700.0f},
    {530.0f, 900.0f},
    {190.0f, 1100.0f},
    {530.0f, 1300.0f},
    {190.0f, 1500.0f},
    {560.0f, 1700.0f},
}};

IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

std::optional<SpriteRef> Renovate(std::string_view name) {
  return Config::IsCreate() ? Config::Instance()->GetRenovateImg(name) : std::nullopt;
}

void SetSprite(engine::Image* image, const std::optional<SpriteRef>& sprite) {
  if (image != nullptr) {
    image->SetSprite(sprite ? sprite->atlas : "", sprite ? sprite->name : "");
  }
}

// Measures from the parent's bottom-left corner, the same origin kPlaces uses, so slots, road
// points and the marker share one set of coordinates.
RectSpec AtContent(engine::Vec2 place, engine::Vec2 size) {
  return RectSpec::At({0.0f, 0.0f}, size, place);
}

void Build(Varnholt::ScreenBuilder& b, PageStageMap& page) {
  engine::SceneObject& root = b.Root();
  Picture(b.Node(root, "Ground"), nullptr, kGround, true);

  // The road and its restaurants, scrolled under the header.
  RectSpec viewRect = RectSpec::Stretch();
  // Shrinking by 170 and moving the centre down by 85 lowers the top edge by the header's height
  // and leaves the bottom edge where it was. On a 1280 high screen the view is 1110 high.
  viewRect.sizeDelta = {0.0f, -kHeaderHeight};
  viewRect.anchoredPosition = {0.0f, -kHeaderHeight * 0.5f};
  engine::SceneObject& viewport = b.Node(root, "Viewport", viewRect);
  Picture(viewport, nullptr, kGround, true);
  viewport.AddComponent<engine::RectMask>();
  RectSpec contentRect;
  // Anchor and pivot sit on the bottom edge, so an anchored y of 0 shows the start of the road and
  // a negative y pulls the content down to show places further up. OnShowBefore computes its
  // offset on that basis.
  contentRect.anchorMin = {0.0f, 0.0f};
  contentRect.anchorMax = {1.0f, 0.0f};
  contentRect.pivot = {0.5f, 0.0f};
  contentRect.sizeDelta = {0.0f, kContentHeight};
  engine::SceneObject& content = b.Node(viewport, "Content", contentRect);
  auto& scroll = viewport.AddComponent<engine::ScrollRect>();
  scroll.SetViewport(viewport.GetComponent<engine::RectTransform>());
  scroll.SetContent(content.GetComponent<engine::RectTransform>());
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  page.Scroll = &scroll;

  for (int k = 0; k < PageStageMap::kStagesPerRegion; ++k) {
    engine::SceneObject& segment = b.Node(content, "Line" + std::to_string(k));
    for (int p = 1; p <= kPointsPerSegment; ++p) {
      const float t = static_cast<float>(p) / (kPointsPerSegment + 1);
      // kPlaces has one entry more than there are stages, so k + 1 is valid for the last segment
      // too. Segment 0 runs from (190, 300) to (530, 500), which puts its first point at (258,
      // 340) and its fourth at (462, 460).
      const engine::Vec2 from = kPlaces[k];
      const engine::Vec2 to = kPlaces[k + 1];
      const engine::Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
      Picture(b.Node(segment, "Point" + std::to_string(p), AtContent(at, {18.0f, 18.0f})), nullptr,
              kRoad);
    }
    // The order matters: OnCreate finds segments by index and OnShowAfter takes the last one as
    // the road out.
    page.LineObjs.push_back(&segment);
  }
  for (int k = 0; k < PageStageMap::kStagesPerRegion; ++k) {
    engine::SceneObject& slot =
        b.Node(content, "Stage" + std::to_string(k), AtContent(kPlaces[k], {150.0f, 150.0f}));
    PageStageMap::StageObj obj;
    obj.Root = slot.GetComponent<engine::RectTransform>();
    obj.StageIcon =
        &Picture(b.Node(slot, "StageIcon", RectSpec::Centered({140.0f, 140.0f}, {0.0f, 6.0f})),
                 nullptr, engine::Color::White());
    engine::SceneObject& plate =
        b.Node(slot, "NameRoot", RectSpec::Centered({260.0f, 40.0f}, {0.0f, -84.0f}));
    Picture(plate, nullptr, kPlate);
    obj.NameRoot = &plate;
    obj.StageName =
        &Label(b.Node(plate, "StageName", RectSpec::Centered({250.0f, 38.0f})), 24.0f, kInk);
    page.StageObjs.push_back(obj);
  }
  engine::SceneObject& thumb = b.Node(content, "LineThumb", AtContent(kPlaces[0], {64.0f, 64.0f}));
  Picture(thumb, nullptr, engine::Color::White()).SetSprite(std::string(kAtlas), "Loading_Paw");
  page.LineThumb = &thumb;

  // The region's name over the map.
  engine::SceneObject& header =
      b.Node(root, "Header",
             RectSpec::At({0.5f, 1.0f}, {720.0f, kHeaderHeight}, {0.0f, -kHeaderHeight * 0.5f}));
  Picture(header, nullptr, kHeader, true);
  page.RegionIcon = &Picture(
      b.Node(header, "RegionIcon", RectSpec::At({0.0f, 0.5f}, {130.0f, 130.0f}, {90.0f, 0.0f})),
      nullptr, engine::Color::White());
  page.RegionName = &Label(
      b.Node(header, "RegionName", RectSpec::At({0.0f, 0.5f}, {400.0f, 80.0f}, {370.0f, 0.0f})),
      44.0f, engine::Color::White());
  b.CloseButton(page, header, RectSpec::At({1.0f, 0.5f}, {84.0f, 84.0f}, {-60.0f, 0.0f}));

  // Clear mode: the region is done, and a button sets off along the road out of it.
  engine::SceneObject& clear =
      b.Node(root, "ClearRoot", RectSpec::At({0.5f, 0.0f}, {660.0f, 190.0f}, {0.0f, 105.0f}));
  Picture(clear, nullptr, kBanner, true);
  Label(b.Node(clear, "Title", RectSpec::At({0.5f, 1.0f}, {620.0f, 60.0f}, {0.0f, -40.0f})), 36.0f,
        kTitleInk)
      .Owner()
      .AddComponent<LocalizeString>()
      .keyLocalize = "str_region_clear";
  engine::SceneObject& go =
      b.Node(clear, "ClearBtn", RectSpec::At({0.5f, 0.0f}, {320.0f, 90.0f}, {0.0f, 60.0f}));
  Picture(go, nullptr, kGo, true);
  page.ClearBtn = &go.AddComponent<engine::Button>();
  Label(b.Node(go, "Label", RectSpec::Centered({300.0f, 90.0f})), 36.0f, engine::Color::White())
      .Owner()
      .AddComponent<LocalizeString>()
      .keyLocalize = "str_move_region_button";
  clear.SetActive(false);
  page.ClearRoot = &clear;

  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

}  // namespace

void PageStageMap::RegisterTemplate(engine::Assets& assets) {
  // Shown over the stage-clear popup it is opened from, so it takes the popup layer and the
  // back key reaches it.
  Varnholt::RegisterScreen<PageStageMap>(assets, Varnholt::UIBaseType::Popup, &Build);
}

// Stage indices count from 1, so a multiple of seven is the last place and not place 0: stage 7
// gives 7, stage 8 gives 1, stage 12 gives 5.
int PageStageMap::StageCount(int stageIdx) {
  const int m = stageIdx % kStagesPerRegion;
  return m == 0 ? kStagesPerRegion : m;
}

void PageStageMap::SetClearMode(bool value) {
  isNextRegion = value;
  // A confirmation from an earlier showing must not count for this one.
  clearConfirmed_ = false;
  // The close button stays in both modes: in clear mode it is the way back to the stage.
  if (engine::Button* close = closeBtn.Get()) {
    Varnholt::Utility::SetActiveCheck(close->Owner().GetHandle(), true);
  }
  Varnholt::Utility::SetActiveCheck(LineThumb, !value);
  Varnholt::Utility::SetActiveCheck(ClearRoot, false);
}

void PageStageMap::OnClickClear() {
  if (!isNextRegion || clearConfirmed_ || !IsOpen()) {
    return;
  }
  // Set before Hide, since the opener's close callback reads the flag to decide whether to move
  // on.
  clearConfirmed_ = true;
  Hide();
}

void PageStageMap::OnCreate() {
  UIBase::OnCreate();
  if (engine::Button* button = ClearBtn.Get()) {
    // The listener holds a handle and not a raw pointer, so a click after the page is gone does
    // nothing.
    button->OnClick().AddListener([self = engine::Handle<PageStageMap>(this)] {
      if (PageStageMap* page = self.Get()) {
        page->OnClickClear();
      }
    });
  }
  IUserDataMode* mode = CurMode();
  const auto* stages = UiTables::Table<Varnholt::StageSet>();
  const auto* regions = UiTables::Table<Varnholt::Region>();
  // Without a game or the tables the page stays as Build left it.
  if (mode == nullptr || stages == nullptr || regions == nullptr) {
    return;
  }
  const int stageIdx = mode->GetStageData().StageIdx;
  const Varnholt::StageSetData* cur = stages->GetData(stageIdx);
  const Varnholt::RegionData* region = cur != nullptr ? regions->GetData(cur->region()) : nullptr;
  if (region == nullptr) {
    return;
  }
  SetSprite(RegionIcon.Get(), Renovate(region->region_icon()));
  fitted_text::Set(RegionName.Get(), UiTables::Text(region->region_name()), 44.0f);

  const int count = StageCount(stageIdx);
  std::vector<const Varnholt::StageSetData*> inRegion;
  for (const auto& row : stages->DataList()) {
    // Rows are taken in table order and matched to slots by position, so the table must list a
    // region's stages from first to last. Rows beyond the seventh get no slot.
    if (row.region() == cur->region()) {
      inRegion.push_back(&row);
    }
  }
  const std::size_t slots = std::min(inRegion.size(), StageObjs.size());
  for (std::size_t k = 0; k < slots; ++k) {
    const StageObj& obj = StageObjs[k];
    // In the third stage of a region count is 3: slots 0 to 2 are in full colour with a name
    // plate, slots 3 to 6 are grey without one.
    const bool reached = static_cast<int>(k) < count;
    if (engine::Image* icon = obj.StageIcon.Get()) {
      SetSprite(icon, Renovate(inRegion[k]->stage_icon()));
      icon->SetColor(reached ? engine::Color::White() : GrayUIMat);
    }
    fitted_text::Set(obj.StageName.Get(), UiTables::Text(inRegion[k]->stage_name()), 24.0f);
    Varnholt::Utility::SetActiveCheck(obj.NameRoot, reached);
  }
  // A segment shows only if it ends at or before the current restaurant: at count 4 segments 0 to
  // 2 are on. The seventh, the road out, is off for every count from 1 to 7.
  for (std::size_t i = 1; i <= LineObjs.size(); ++i) {
    Varnholt::Utility::SetActiveCheck(LineObjs[i - 1], static_cast<int>(i) < count);
  }
  // The marker at the end of the drawn road: the first point of the road at the first stage.
  const engine::SceneObject* segment =
      count == 1 ? LineObjs.front().Get() : LineObjs[static_cast<std::size_t>(count - 2)].Get();
  engine::SceneObject* thumb = LineThumb.Get();
  if (segment != nullptr && thumb != nullptr && segment->ChildCount() > 0) {
    // At count 4 this is the last point of segment 2, (462, 860), just short of slot 3 at (530,
    // 900). At count 1 it is the first point of segment 0, (258, 340), though that segment itself
    // is hidden.
    const engine::SceneObject& point =
        count == 1 ? segment->Child(0) : segment->Child(segment->ChildCount() - 1);
    auto* to = thumb->GetComponent<engine::RectTransform>();
    const auto* from = point.GetComponent<engine::RectTransform>();
    if (to != nullptr && from != nullptr) {
      to->SetAnchoredPosition(from->AnchoredPosition());
    }
  }
}

void PageStageMap::OnShowBefore() {
  UIBase::OnShowBefore();
  if (activeAnimator) {
    activeAnimator->ResetTrigger(kClearTrigger);
  }
  engine::ScrollRect* scroll = Scroll.Get();
  IUserDataMode* mode = CurMode();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr || mode == nullptr || StageObjs.empty()) {
    return;
  }
  const int m = mode->GetStageData().StageIdx % kStagesPerRegion;
  float y = 0.0f;
  if (m != 0) {
    // The reference is the restaurant before the current one, or the first itself at m 1, and it
    // is put 320 above the view's bottom. At m 5 that is slot 3 at y 900, so the content moves to
    // 320 - 900 = -580 and the current slot, at y 1100, stands at 520.
    const std::size_t reference = m < 3 ? 0 : static_cast<std::size_t>(m - 2);
    const engine::RectTransform* slot =
        StageObjs[std::min(reference, StageObjs.size() - 1)].Root.Get();
    y = static_cast<float>(kScreenHeight / 4) -
        (slot != nullptr ? slot->AnchoredPosition().y : 0.0f);
  }
  content->SetAnchoredPosition({content->AnchoredPosition().x, y});
}

void PageStageMap::OnShowAfter() {
  UIBase::OnShowAfter();
  if (!LineObjs.empty()) {
    // OnCreate left the road out hidden. It is set both ways here, in case the page was last shown
    // in the other mode.
    Varnholt::Utility::SetActiveCheck(LineObjs.back(), isNextRegion);
  }
  Varnholt::Utility::SetActiveCheck(ClearRoot, isNextRegion);
  if (!isNextRegion) {
    return;
  }
  if (activeAnimator) {
    activeAnimator->SetTrigger(kClearTrigger);
  }
  // The region is done: the view goes to its top, the last restaurants and the road out.
  if (engine::ScrollRect* scroll = Scroll.Get()) {
    // 1 is the top of the scroll range, and it replaces the offset OnShowBefore had set.
    scroll->SetVerticalNormalizedPosition(1.0f);
  }
}
