/*
 * Draws a costume card and keeps the owned record behind it, if there is one. The Set overload for
 * owned costumes finds the record and passes its values to the general overload, which draws
 * grade, pictures and level, clears the marks and then works out the recommended mark. Since Set
 * clears marks, and the owned form also clears clickAction, callers apply SetLock, SetCheck,
 * ShowEquip, ShowGradeUpReddot and the click handler after it. Clicks pass through OnClickItem,
 * which needs both a handler and a record. Build creates the whole card in code and fills the
 * handles that the other methods use.
 */
#include "ui/screens/collection/item_costume.h"

#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/screens/collection/costume_system.h"

namespace {

using Varnholt::RectSpec;

void Switch(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

const Varnholt::CostumeInfoData* InfoOf(int costumeIdx) {
  const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
  return infos != nullptr ? infos->GetData(costumeIdx) : nullptr;
}

// Marks start switched off, so a newly built card shows none of them until a Set or Show call
// turns one on.
engine::SceneObject& Mark(const Varnholt::ScreenBuilder& b, engine::SceneObject& card,
                          const char* name, const RectSpec& rect, const char* sprite,
                          engine::Color colour) {
  engine::SceneObject& mark = b.Node(card, name, rect);
  popup_parts::Picture(mark, sprite, colour);
  mark.SetActive(false);
  return mark;
}

}  // namespace

// Returns -1 for a card without an owned record, even when the general Set has drawn a costume on
// it.
int ItemCostume::ItemIdx() const {
  return CurData ? CurData->Idx : -1;
}

int ItemCostume::CostumeIdx() const {
  return CurData ? CurData->CostumeIdx : -1;
}

void ItemCostume::OnCreate() {
  // The flag keeps a second OnCreate from adding another listener, which would run the click
  // action twice per click.
  if (wired_) {
    return;
  }
  wired_ = true;
  if (engine::Button* button = Btn.Get()) {
    engine::Handle<ItemCostume> self(this);
    button->OnClick().AddListener([self] {
      if (ItemCostume* item = self.Get()) {
        item->OnClickItem();
      }
    });
  }
}

void ItemCostume::Set(int itemIdx, bool compareAbility) {
  GameRoot* root = GameRoot::Existing();
  CurData = root != nullptr ? root->UserData().FindOwnedCostume(itemIdx) : nullptr;
  // Dropping the old handler keeps a reused card from calling back for its former use. Callers
  // therefore assign clickAction after this call, not before it.
  clickAction = nullptr;
  // With no such owned costume the card keeps its former drawing, but CurData is now null, so
  // clicks and comparisons do nothing.
  if (!CurData) {
    return;
  }
  Set(CurData->CostumeIdx, CurData->CostumeGrade, CurData->CostumeLevel, compareAbility);
}

// Works from the arguments alone and leaves CurData untouched, so a card that never had a record
// can show a costume but does not react to clicks.
void ItemCostume::Set(int costumeIdx, int costumeGrade, int costumelevel, bool compareAbility) {
  bCompareAbility = compareAbility;
  Switch(DimObj, false);
  Switch(CheckObj, false);
  const Varnholt::CostumeInfoData* info = InfoOf(costumeIdx);
  DrawGrade(costumeGrade);
  Config* config = Config::Instance();
  if (config != nullptr && info != nullptr) {
    // The grade decides which of the row's two pictures is used, so the same costume can change
    // its look as its grade rises.
    const std::string& icon = CostumeSystem::UsesRevolutionIcon(costumeGrade)
                                  ? info->icon_revolution()
                                  : info->icon_basic();
    SetImageSprite(CostumeIcon.Get(), config->GetCostumeImg(icon));
    SetImageSprite(PartsIcon.Get(),
                   config->GetPartsImage(static_cast<Config::CostumeParts>(info->parts())));
  }
  DrawLevel(costumelevel);
  Switch(EnableGradeUpObj, false);
  Switch(RecommandObj, false);
  Switch(EquipObj, false);
  // Must come after RecommandObj is switched off above: CompareAbility may return early without
  // touching the mark, and the mark then has to be off already.
  CompareAbility();
}

void ItemCostume::SetPlaceholder(int costumeParts, int costumeGrade) {
  if (Config* config = Config::Instance()) {
    const auto part = config->GetPartsImage(static_cast<Config::CostumeParts>(costumeParts));
    // The part picture fills both the large and the small slot, as no particular costume is meant.
    // Level 0 below hides the level label.
    SetImageSprite(CostumeIcon.Get(), part);
    SetImageSprite(PartsIcon.Get(), part);
  }
  DrawGrade(costumeGrade);
  DrawLevel(0);
  Switch(DimObj, false);
  Switch(CheckObj, false);
  Switch(EnableGradeUpObj, false);
  Switch(RecommandObj, false);
  bCompareAbility = false;
}

void ItemCostume::DrawGrade(int grade) {
  const int stars = CostumeSystem::StarCount(grade);
  const int frame = CostumeSystem::FrameIndex(grade);
  // Stars add up while frames exclude each other: with stars = 2 the first two stars are on, and
  // with frame = 1 only the middle frame is on. A frame value outside 0 to 2 turns all three
  // frames off.
  for (int k = 0; k < 3; ++k) {
    Switch(GradeObj[static_cast<std::size_t>(k)], stars > k);
    Switch(GradeFrame[static_cast<std::size_t>(k)], frame == k);
  }
  const Config* config = Config::Instance();
  const engine::Color colour = config != nullptr
                                   ? config->GetImageColor(CostumeSystem::GradeColorKey(grade))
                                   : engine::Color::White();
  if (engine::Image* image = GradeBG.Get()) {
    image->SetColor(colour);
  }
  if (engine::Image* image = GradeTypeBG.Get()) {
    image->SetColor(colour);
  }
}

void ItemCostume::DrawLevel(int level) {
  engine::Text* text = LevelText.Get();
  if (text == nullptr) {
    return;
  }
  text->SetText("Lv." + std::to_string(level));
  // Switches the label's whole object, so a level of 0 or less leaves no "Lv.0" on the card.
  Switch(text->Owner().GetHandle(), level > 0);
}

// Reads the level again from the held record and redraws only that label and the recommended mark;
// after a grade change the card needs DrawGrade or a new Set.
void ItemCostume::UpdateLevel() {
  if (CurData) {
    DrawLevel(CurData->CostumeLevel);
  }
  CompareAbility();
}

void ItemCostume::CompareAbility() {
  // Needs both the caller's request and an owned record, because the check compares that record
  // with the rest of the user's data.
  if (!bCompareAbility || !CurData) {
    return;
  }
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  Switch(RecommandObj, CostumeSystem::Recommended(root->UserData(), *tables, *CurData));
}

// The lock works twice: the button stops taking input, and OnClickItem also refuses while DimObj
// is active, which covers direct calls to it.
void ItemCostume::SetLock(bool on) {
  Switch(DimObj, on);
  if (engine::Button* button = Btn.Get()) {
    button->SetInteractable(!on);
  }
}

void ItemCostume::SetCheck(bool on) {
  Switch(CheckObj, on);
}

void ItemCostume::ShowGradeUpReddot(bool on) {
  Switch(EnableGradeUpObj, on);
}

void ItemCostume::ShowEquip(bool on) {
  Switch(EquipObj, on);
}

void ItemCostume::OnClickItem() {
  const engine::SceneObject* dim = DimObj.Get();
  if (dim != nullptr && dim->ActiveSelf()) {
    return;
  }
  if (clickAction && CurData) {
    // The handler is copied before it runs because it may call Set on this same card; that clears
    // clickAction and would destroy the function while it is still executing.
    const std::function<void(int)> action = clickAction;
    action(CurData->Idx);
  }
}

ItemCostume& ItemCostume::Build(const Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                const RectSpec& rect, float side) {
  using popup_parts::Picture;
  RectSpec placed = rect;
  // All sizes below are fractions of side, so the card scales as a whole; the size in rect is
  // overwritten. A side of 100 gives a card of 100 by 115.
  placed.sizeDelta = {side, side * 1.15f};
  engine::SceneObject& card = b.Node(parent, "ItemCostume", placed);
  const bool wasActive = card.ActiveSelf();
  // The card stays inactive until its handles are filled. If OnCreate ran before Btn was assigned,
  // it would set wired_ without adding a listener, and later calls would return at once.
  card.SetActive(false);
  auto& item = card.AddComponent<ItemCostume>();
  // The grade colour is the card's edge; the picture sits on a light inner panel.
  item.GradeBG = &Picture(card, "Common_Panel", engine::Color::White(), true);
  RectSpec inner = RectSpec::Stretch();
  // The panel is smaller than the card by a tenth of side in each direction, 10 units at side 100,
  // and the uncovered rim shows the grade colour.
  inner.sizeDelta = {-side * 0.1f, -side * 0.1f};
  engine::SceneObject& panel = b.Node(card, "Inner", inner);
  Picture(panel, "Common_Panel", engine::Color::FromBytes(255, 248, 234));
  engine::SceneObject& band =
      b.Node(card, "GradeTypeBG",
             RectSpec::At({0.5f, 0.0f}, {side * 0.9f, side * 0.26f}, {0.0f, side * 0.18f}));
  item.GradeTypeBG = &Picture(band, nullptr, engine::Color::White());
  item.CostumeIcon = &Picture(
      b.Node(card, "CostumeIcon",
             RectSpec::At({0.5f, 1.0f}, {side * 0.78f, side * 0.78f}, {0.0f, -side * 0.45f})),
      nullptr, engine::Color::White());
  item.PartsIcon = &Picture(b.Node(card, "PartsIcon",
                                   RectSpec::At({0.0f, 1.0f}, {side * 0.28f, side * 0.28f},
                                                {side * 0.19f, -side * 0.19f})),
                            nullptr, engine::Color::White());
  engine::SceneObject& level =
      b.Node(card, "LevelText",
             RectSpec::At({0.5f, 0.0f}, {side * 0.9f, side * 0.26f}, {0.0f, side * 0.18f}));
  item.LevelText = &popup_parts::Label(level, side * 0.2f, engine::Color::White());
  for (int k = 0; k < 3; ++k) {
    // Centres the three stars around the middle: at side 100 they sit at -22, 0 and 22, and being
    // 24 wide they overlap slightly.
    const float x = (static_cast<float>(k) - 1.0f) * side * 0.22f;
    engine::SceneObject& star =
        Mark(b, card, "GradeObj",
             RectSpec::At({0.5f, 1.0f}, {side * 0.24f, side * 0.24f}, {x, -side * 0.04f}),
             "Common_Icon_Star_Enable", engine::Color::White());
    item.GradeObj[static_cast<std::size_t>(k)] = star.GetHandle();
    // A star step's frame: one, two or three bright bars along the card's foot.
    RectSpec frameRect =
        RectSpec::At({0.5f, 0.0f}, {side * (0.3f + 0.3f * k), side * 0.05f}, {0.0f, side * 0.04f});
    // The bar widths are 0.3, 0.6 and 0.9 of side for k = 0, 1 and 2. DrawGrade shows one at a
    // time, so a higher frame index appears as a longer bar.
    engine::SceneObject& frame =
        Mark(b, card, "GradeFrame", frameRect, nullptr, engine::Color::FromBytes(255, 248, 196));
    item.GradeFrame[static_cast<std::size_t>(k)] = frame.GetHandle();
  }
  item.EquipObj =
      Mark(b, card, "EquipObj",
           RectSpec::At({1.0f, 1.0f}, {side * 0.3f, side * 0.3f}, {-side * 0.17f, -side * 0.17f}),
           "HUD_Icon_Done", engine::Color::White())
          .GetHandle();
  item.RecommandObj =
      Mark(b, card, "RecommandObj",
           RectSpec::At({1.0f, 1.0f}, {side * 0.22f, side * 0.22f}, {-side * 0.13f, -side * 0.13f}),
           "Effect_Star", engine::Color::White())
          .GetHandle();
  item.EnableGradeUpObj =
      Mark(b, card, "EnableGradeUpObj",
           RectSpec::At({1.0f, 1.0f}, {side * 0.2f, side * 0.2f}, {-side * 0.1f, -side * 0.1f}),
           "HUD_Reddot", engine::Color::White())
          .GetHandle();
  engine::SceneObject& check = b.Node(card, "CheckObj");
  // The tint is translucent so the costume stays visible beneath it; the tick is a child and is
  // switched together with CheckObj.
  Picture(check, nullptr, engine::Color{0.31f, 0.76f, 0.36f, 0.35f});
  Picture(b.Node(check, "Mark", RectSpec::Centered({side * 0.4f, side * 0.4f})), "HUD_Icon_Done",
          engine::Color::White());
  check.SetActive(false);
  item.CheckObj = check.GetHandle();
  engine::SceneObject& dim = b.Node(card, "DimObj");
  Picture(dim, nullptr, engine::Color{0.1f, 0.08f, 0.1f, 0.55f});
  Picture(b.Node(dim, "Lock", RectSpec::Centered({side * 0.34f, side * 0.34f})), "HUD_Icon_Lock",
          engine::Color::White());
  dim.SetActive(false);
  // DimObj is more than decoration: OnClickItem reads its active state as the lock.
  item.DimObj = dim.GetHandle();
  item.Btn = &card.AddComponent<engine::Button>();
  // Restores the state the node had on creation instead of forcing it on, now that every handle is
  // set.
  card.SetActive(wasActive);
  return item;
}
