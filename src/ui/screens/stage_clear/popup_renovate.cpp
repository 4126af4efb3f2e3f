/*
 * Runs the popup that ends a stage: it shows the current and the next restaurant, or region, and
 * starts the move once every machine is at the stage's top level. OnCreate reads the two stage
 * rows into cur_ and next_ and fills what stays the same; OnActivate refreshes the Next button and
 * the texts on each activation. OnClickNext moves straight on inside a region, while at a region's
 * end it opens the map in clear mode and moves only if that map closes confirmed. moving_ covers
 * the time from the tap to the move, so a second tap cannot start another.
 */
#include "ui/screens/stage_clear/popup_renovate.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "platform/analytics_catalogue.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/stage_clear/page_stage_map.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kHeader{0.93f, 0.62f, 0.35f, 1.0f};
constexpr engine::Color kCard{0.96f, 0.86f, 0.70f, 1.0f};
constexpr engine::Color kNext{0.45f, 0.74f, 0.36f, 1.0f};
constexpr engine::Color kNextLocked{0.66f, 0.64f, 0.60f, 1.0f};
constexpr engine::Color kMap{0.36f, 0.56f, 0.80f, 1.0f};
constexpr float kNameSize = 28.0f;
constexpr float kDescSize = 28.0f;

IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

// Null without the table, and callers also expect null for a stage with no row, such as the one
// after the last.
const Varnholt::StageSetData* StageRow(int stage) {
  const auto* stages = UiTables::Table<Varnholt::StageSet>();
  return stages != nullptr ? stages->GetData(stage) : nullptr;
}

const Varnholt::RegionData* RegionRow(const Varnholt::StageSetData* stage) {
  const auto* regions = UiTables::Table<Varnholt::Region>();
  return stage != nullptr && regions != nullptr ? regions->GetData(stage->region()) : nullptr;
}

std::optional<SpriteRef> Renovate(std::string_view name) {
  return Config::IsCreate() ? Config::Instance()->GetRenovateImg(name) : std::nullopt;
}

void SetSprite(engine::Image* image, const std::optional<SpriteRef>& sprite) {
  if (image != nullptr) {
    image->SetSprite(sprite ? sprite->atlas : "", sprite ? sprite->name : "");
  }
}

std::string Format(std::string_view key, const std::string& value) {
  return Varnholt::LocalizeExtention::FillPlaceholders(UiTables::Text(key), std::span(&value, 1));
}

// A restaurant (or region) picture with a name under it.
engine::Image& PictureCard(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                           const char* name, float x) {
  engine::SceneObject& card = b.Node(parent, name, RectSpec::Centered({200.0f, 200.0f}, {x, 0.0f}));
  Picture(card, nullptr, kCard);
  engine::Image& image = Picture(b.Node(card, "Image", RectSpec::Centered({176.0f, 176.0f})),
                                 nullptr, engine::Color::White());
  return image;
}

// Builds a button whose centre is 86 above the panel's bottom edge, and hands its label back
// through `label` so that the caller decides how the text is set.
engine::Button& ActionButton(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                             const char* name, float x, engine::Color colour,
                             engine::Handle<engine::Text>& label) {
  engine::SceneObject& node =
      b.Node(parent, name, RectSpec::At({0.5f, 0.0f}, {250.0f, 100.0f}, {x, 86.0f}));
  Picture(node, nullptr, colour, true);
  label = &Label(b.Node(node, "Label", RectSpec::Centered({230.0f, 90.0f})), 34.0f,
                 engine::Color::White());
  return node.AddComponent<engine::Button>();
}

void Build(Varnholt::ScreenBuilder& b, PopupRenovate& popup) {
  engine::SceneObject& root = b.Root();
  // The dimmer takes every tap, so the floor under the popup does not react.
  Picture(b.Node(root, "Dimmer"), nullptr, kDimmer, true);

  // Rows inside the panel are placed by their centres, measured down from its top edge, so each
  // offset depends on the heights around it. The picture row spans 140 to 360, the names start at
  // 365, and the reward ends at 730, which leaves 34 above the buttons at 764 to 864.
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({640.0f, 900.0f}));
  Picture(panel, nullptr, kPanel, true);
  engine::SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {640.0f, 104.0f}, {0.0f, -52.0f}));
  Picture(header, nullptr, kHeader);
  Label(b.Node(header, "Title", RectSpec::Centered({460.0f, 90.0f})), 40.0f, engine::Color::White())
      .Owner()
      .AddComponent<LocalizeString>()
      .keyLocalize = "str_popup_renovate_title";
  b.CloseButton(popup, header, RectSpec::At({1.0f, 0.5f}, {76.0f, 76.0f}, {-50.0f, 0.0f}));

  // Before and after, as restaurants within a region or as regions across one.
  engine::SceneObject& pictures =
      b.Node(panel, "Pictures", RectSpec::At({0.5f, 1.0f}, {600.0f, 220.0f}, {0.0f, -250.0f}));
  // Both picture pairs are built at the same places, and OnCreate shows one of them. Cards 200
  // wide at -180 and 180 leave 160 between them for the arrow.
  engine::SceneObject& renovate = b.Node(pictures, "RenovateRoot");
  popup.RenovateRoot = &renovate;
  popup.BeforeShopImg = &PictureCard(b, renovate, "Before", -180.0f);
  popup.AfterShopImg = &PictureCard(b, renovate, "After", 180.0f);
  engine::SceneObject& region = b.Node(pictures, "RegionRoot");
  popup.RegionRoot = &region;
  popup.BeforeRegionImg = &PictureCard(b, region, "Before", -180.0f);
  popup.AfterRegionImg = &PictureCard(b, region, "After", 180.0f);
  Label(b.Node(pictures, "Arrow", RectSpec::Centered({120.0f, 100.0f})), 64.0f, kInk).SetText("→");

  engine::SceneObject& names =
      b.Node(panel, "Names", RectSpec::At({0.5f, 1.0f}, {600.0f, 50.0f}, {0.0f, -390.0f}));
  popup.BeforeShopName =
      &Label(b.Node(names, "BeforeShopName", RectSpec::Centered({240.0f, 50.0f}, {-180.0f, 0.0f})),
             kNameSize, kInk);
  popup.AfterShopName =
      &Label(b.Node(names, "AfterShopName", RectSpec::Centered({240.0f, 50.0f}, {180.0f, 0.0f})),
             kNameSize, kInk);

  popup.DescText = &Label(
      b.Node(panel, "DescText", RectSpec::At({0.5f, 1.0f}, {580.0f, 90.0f}, {0.0f, -470.0f})),
      kDescSize, kInk);
  popup.NeedLvText = &Label(
      b.Node(panel, "NeedLvText", RectSpec::At({0.5f, 1.0f}, {580.0f, 80.0f}, {0.0f, -565.0f})),
      kDescSize, kInk);

  // What the clear brings: the suitcase keys of the stage row.
  engine::SceneObject& reward =
      b.Node(panel, "RewardObj", RectSpec::At({0.5f, 1.0f}, {360.0f, 110.0f}, {0.0f, -675.0f}));
  Picture(reward, nullptr, kCard);
  popup.RewardObj = &reward;
  Label(b.Node(reward, "Title", RectSpec::At({0.0f, 0.5f}, {170.0f, 90.0f}, {95.0f, 0.0f})), 26.0f,
        kInk)
      .Owner()
      .AddComponent<LocalizeString>()
      .keyLocalize = "str_popup_renovate_reward";
  popup.RewardIcon = &Picture(
      b.Node(reward, "RewardIcon", RectSpec::At({0.0f, 0.5f}, {84.0f, 84.0f}, {230.0f, 0.0f})),
      nullptr, engine::Color::White());
  popup.RewardCount = &Label(
      b.Node(reward, "RewardCount", RectSpec::At({1.0f, 0.5f}, {80.0f, 60.0f}, {-46.0f, 0.0f})),
      32.0f, kInk);

  // The map button's text does not depend on the stage, so a LocalizeString sets it and the label
  // handle is dropped. The Next label is kept in the popup because OnActivate words it differently
  // at a region's end.
  engine::Handle<engine::Text> mapLabel;
  popup.MapBtn = &ActionButton(b, panel, "MapBtn", -150.0f, kMap, mapLabel);
  mapLabel->Owner().AddComponent<LocalizeString>().keyLocalize = "str_popup_renovate_map";
  popup.NextButton = &ActionButton(b, panel, "NextButton", 150.0f, kNext, popup.NextBtnText);

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupRenovate::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupRenovate>(assets, Varnholt::UIBaseType::Popup, &Build);
}

// Compares every slot of the running stage with the top level in the stage's row. One machine
// short is enough to fail: with a top level of 25, levels 25, 25 and 24 give false. Without a game
// or a row the answer is false as well, but a stage with no slots at all gives true.
bool PopupRenovate::AllMachinesAtMax() {
  IUserDataMode* mode = CurMode();
  if (mode == nullptr) {
    return false;
  }
  const StageData& stage = mode->GetStageData();
  const Varnholt::StageSetData* row = StageRow(stage.StageIdx);
  if (row == nullptr) {
    return false;
  }
  // Every machine slot counts, whatever its copy count: an uninstalled one is below the level.
  for (const auto& [machine, slot] : stage.SlotState) {
    if (slot == nullptr || slot->LevelProperty.Value() < row->machine_max_lv()) {
      return false;
    }
  }
  return true;
}

// Also false when either row is missing, so a true result guarantees that cur_ and next_ can be
// read.
bool PopupRenovate::CrossesRegion() const {
  return cur_ != nullptr && next_ != nullptr && cur_->region() != next_->region();
}

void PopupRenovate::OnCreate() {
  UIBase::OnCreate();
  // Both listeners go through a handle, so a click that arrives after the popup is gone does
  // nothing.
  const engine::Handle<PopupRenovate> self(this);
  if (engine::Button* button = MapBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupRenovate* popup = self.Get()) {
        popup->OnClickMap();
      }
    });
  }
  if (engine::Button* button = NextButton.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupRenovate* popup = self.Get()) {
        popup->OnClickNext();
      }
    });
  }
  // The screens are made anew after every stage change, so the rows are read once.
  IUserDataMode* mode = CurMode();
  const int stage = mode != nullptr ? mode->GetStageData().StageIdx : 0;
  cur_ = StageRow(stage);
  next_ = StageRow(stage + 1);
  if (cur_ != nullptr) {
    fitted_text::Set(NeedLvText.Get(),
                     Format("str_popup_renovate_desc", std::to_string(cur_->machine_max_lv())),
                     kDescSize, 2);
  }
  SetSprite(BeforeShopImg.Get(), cur_ != nullptr ? Renovate(cur_->stage_icon()) : std::nullopt);
  SetSprite(AfterShopImg.Get(), next_ != nullptr ? Renovate(next_->stage_icon()) : std::nullopt);
  const Varnholt::RegionData* before = RegionRow(cur_);
  const Varnholt::RegionData* after = RegionRow(next_);
  SetSprite(BeforeRegionImg.Get(),
            before != nullptr ? Renovate(before->region_icon()) : std::nullopt);
  SetSprite(AfterRegionImg.Get(), after != nullptr ? Renovate(after->region_icon()) : std::nullopt);

  // A key of 0 or less means there is no such reward to show, and the box is hidden. Since the key
  // is 0 without a row, cur_ is known to be set inside the branch below.
  const int key = cur_ != nullptr ? cur_->clear_reward_suitcasekey_idx() : 0;
  Varnholt::Utility::SetActiveCheck(RewardObj, key > 0);
  if (key > 0) {
    const auto* items = UiTables::Table<Varnholt::ItemInfo>();
    const Varnholt::ItemInfoData* item = items != nullptr ? items->GetData(key) : nullptr;
    SetSprite(RewardIcon.Get(), item != nullptr && Config::IsCreate()
                                    ? Config::Instance()->GetDynamicImg(item->icon())
                                    : std::nullopt);
    if (engine::Text* count = RewardCount.Get()) {
      count->SetText("x" + std::to_string(cur_->clear_reward_suitcasekey_count()));
    }
  }
  // Exactly one of the two picture pairs is left on: regions for a move across a region's border,
  // restaurants otherwise, including when there is no next stage.
  const bool crosses = CrossesRegion();
  Varnholt::Utility::SetActiveCheck(RegionRoot, crosses);
  Varnholt::Utility::SetActiveCheck(RenovateRoot, !crosses);
}

void PopupRenovate::OnActivate() {
  UIBase::OnActivate();
  // A flag left from an earlier attempt would keep Next dead, so each activation clears it.
  moving_ = false;
  // Levels can rise between two activations, so readiness is worked out here and not in OnCreate
  // with the rows.
  const bool ready = AllMachinesAtMax();
  if (engine::Button* button = NextButton.Get()) {
    button->SetInteractable(ready);
    if (auto* image = button->Owner().GetComponent<engine::Image>()) {
      image->SetColor(ready ? kNext : kNextLocked);
    }
  }
  if (cur_ == nullptr) {
    return;
  }
  fitted_text::Set(NeedLvText.Get(),
                   Format("str_popup_renovate_desc", std::to_string(cur_->machine_max_lv())),
                   kDescSize, 2);
  const bool crosses = CrossesRegion();
  fitted_text::Set(DescText.Get(),
                   UiTables::Text(crosses ? "str_move_region_desc" : "str_popup_renovate_desc2"),
                   kDescSize, 2);
  fitted_text::Set(
      NextBtnText.Get(),
      UiTables::Text(crosses ? "str_move_region_button" : "str_popup_renovate_upgrade"), 34.0f);
  fitted_text::Set(BeforeShopName.Get(), UiTables::Text(cur_->stage_name()), kNameSize);
  if (next_ != nullptr) {
    fitted_text::Set(AfterShopName.Get(), UiTables::Text(next_->stage_name()), kNameSize);
  }
}

void PopupRenovate::OnClickNext() {
  // Once, while the popup is up and every machine is at the top level.
  if (moving_ || !IsOpen() || next_ == nullptr || !AllMachinesAtMax()) {
    return;
  }
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // Inside a region no map is needed. moving_ takes the result of the change, so a false one lets
  // Next be tapped again.
  if (!CrossesRegion()) {
    // The stage change unloads every screen, this one with them.
    moving_ = root->InGameSystem().NextGameStage(false);
    return;
  }
  // Set before the map opens, so another tap cannot open a second one; the close callback clears
  // it again if the move is not confirmed.
  moving_ = true;
  // Copied out now, because the close callback may run when the popup no longer exists, and the
  // event is about the region being left.
  const int region = cur_->region();
  // The map in clear mode moves on only when its own button closes it; its close button and the
  // back key leave the stage as it was, and Next can be tapped again.
  auto shown = std::make_shared<engine::Handle<PageStageMap>>();
  const engine::Handle<PopupRenovate> self(this);
  // Two callbacks share the map's handle through `shown`: the first, on opening, stores it and
  // switches clear mode on; the second, on closing, reads it. A map that never opened leaves the
  // handle empty and counts as not confirmed.
  root->UISystem().OpenUI<PageStageMap>(
      [shown](PageStageMap* map) {
        if (map != nullptr) {
          *shown = engine::Handle<PageStageMap>(map);
          map->SetClearMode(true);
        }
      },
      [shown, self, region] {
        PageStageMap* map = shown->Get();
        if (map == nullptr || !map->ClearConfirmed()) {
          if (PopupRenovate* popup = self.Get()) {
            popup->moving_ = false;
          }
          return;
        }
        // Looked up afresh rather than captured, since the game may have ended while the map was
        // open.
        GameRoot* live = GameRoot::Existing();
        if (live == nullptr) {
          return;
        }
        if (const auto& analytics = live->PluginSystem().AnalyticsProp) {
          const AnalyticsEvent event = analytics_catalogue::RegionClear(region);
          analytics->AllEvent(IngameEventType::None, event.name, event.args);
        }
        live->InGameSystem().NextGameStage(false);
      },
      true, -1);
}

void PopupRenovate::OnClickMap() {
  if (!IsOpen()) {
    return;
  }
  if (GameRoot* root = GameRoot::Existing()) {
    // No close callback is passed, so closing this map does not move the stage on.
    // SetClearMode(false) also drops any clear mode an earlier opening left on the page.
    root->UISystem().OpenUI<PageStageMap>([](PageStageMap* map) {
      if (map != nullptr) {
        map->SetClearMode(false);
      }
    });
  }
}
