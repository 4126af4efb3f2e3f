/*
 * Lists the abilities that CostumeSystem reports for the player, under the total bonus. Build lays
 * out the frame and leaves a list root, a row factory and a label for the empty case in the
 * popup's fields. OnShowBefore asks for the current values and reuses the rows already under the
 * root, building more only when there are too few, so the root's children serve as the row pool.
 */
#include "ui/screens/collection/popup_costume_ability.h"

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/item_rank_add_ability.h"

namespace {

using Varnholt::RectSpec;

// As wide as the list, which is the 640 panel less 60.
constexpr engine::Vec2 kRowSize{580.0f, 76.0f};

void Build(Varnholt::ScreenBuilder& b, PopupCostumeAbility& popup) {
  const titled_popup::Frame frame = titled_popup::BuildFrame(
      b, popup, {.panelSize = {640.0f, 900.0f}, .titleKey = "str_popup_costume_ability_title"});
  engine::SceneObject& panel = frame.panel;
  engine::SceneObject& total = b.Node(
      panel, "Total",
      RectSpec::At({0.5f, 1.0f}, {580.0f, 90.0f}, {0.0f, -titled_popup::kHeaderHeight - 60.0f}));
  popup_parts::Picture(total, "HUD_List_Row", engine::Color::White());
  LeftLabel(b, total, "Caption", RectSpec::At({0.0f, 0.5f}, {330.0f, 60.0f}, {190.0f, 0.0f}), 28.0f,
            popup_parts::kInk)
      .SetText(UiTables::Text("str_costume_basic_bonus"));
  // The caption is the child added last, so this has to run before TotalBasicBuff is added.
  total.Child(total.ChildCount() - 1).AddComponent<LocalizeString>().keyLocalize =
      "str_costume_basic_bonus";
  popup.TotalBasicBuff = &popup_parts::Label(
      b.Node(total, "TotalBasicBuff", RectSpec::At({1.0f, 0.5f}, {200.0f, 60.0f}, {-120.0f, 0.0f})),
      38.0f, engine::Color::FromBytes(63, 138, 52));
  // The list begins 130 below the header and ends 30 above the panel's bottom, whatever
  // kHeaderHeight is. The total row reaches down to 105 below the header, so 25 are left between
  // them.
  RectSpec listRect = RectSpec::Stretch();
  listRect.sizeDelta = {-60.0f, -(titled_popup::kHeaderHeight + 160.0f)};
  listRect.anchoredPosition = {0.0f, -(titled_popup::kHeaderHeight + 110.0f) / 2.0f + 5.0f};
  engine::SceneObject& list = b.Node(panel, "AddAbilityRoot", listRect);
  auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(10.0f);
  column.SetChildAlignment(engine::UiAlignment::UpperCenter);
  popup.AddAbilityRoot = list.GetHandle();
  popup.AddAbilityObj = [](engine::SceneObject& parent) -> engine::SceneObject& {
    Varnholt::ScreenBuilder rows(parent);
    ItemRankAddAbility& row =
        ItemRankAddAbility::Build(rows, parent, RectSpec::At({0.5f, 1.0f}, kRowSize));
    // A new row stays hidden until OnShowBefore has filled it.
    row.Owner().SetActive(false);
    return row.Owner();
  };
  engine::SceneObject& none =
      b.Node(panel, "NoAddAbilityObj", RectSpec::Centered({540.0f, 160.0f}, {0.0f, -60.0f}));
  LocalizedLabel(none, "str_costume_no_ability", 28.0f, popup_parts::kInk).SetWrap(true);
  popup.NoAddAbilityObj = none.GetHandle();
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupCostumeAbility::OnShowBefore() {
  UIBase::OnShowBefore();
  addAbilities.clear();
  engine::SceneObject* root = AddAbilityRoot.Get();
  GameRoot* game = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || game == nullptr || tables == nullptr) {
    return;
  }
  // With five rows from an earlier show and three abilities now, all five are hidden here, none is
  // built and the first three come back.
  for (std::size_t i = 0; i < root->ChildCount(); ++i) {
    root->Child(i).SetActive(false);
  }
  const UserDataSystem& user = game->UserData();
  addAbilities = CostumeSystem::OpenAbilities(user, *tables);
  if (engine::Text* text = TotalBasicBuff.Get()) {
    text->SetText(CostumeSystem::BonusText(CostumeSystem::TotalBuff(user, *tables)));
  }
  // The loop ends because each call adds a child to the root; a factory that added none would keep
  // it running forever.
  while (root->ChildCount() < addAbilities.size() && AddAbilityObj) {
    AddAbilityObj(*root);
  }
  // The second bound matters when no factory is set and there are fewer rows than abilities.
  for (std::size_t i = 0; i < addAbilities.size() && i < root->ChildCount(); ++i) {
    engine::SceneObject& row = root->Child(i);
    if (auto* item = row.GetComponent<ItemRankAddAbility>()) {
      const CostumeSystem::AbilityRow& a = addAbilities[i];
      item->Set(a.targetIdx, a.grade, a.type, a.value, false);
      row.SetActive(true);
    }
  }
  Varnholt::Utility::SetActiveCheck(NoAddAbilityObj, addAbilities.empty());
}

void PopupCostumeAbility::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupCostumeAbility>(assets, Varnholt::UIBaseType::Popup, &Build);
}
