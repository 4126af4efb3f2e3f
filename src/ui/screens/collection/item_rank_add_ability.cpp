/*
 * Draws one ability line of a costume, with a colour band for the grade at which the ability
 * belongs and a lock when it is not yet available. Both Set overloads end in Draw, one taking the
 * costume's values from an owned record and the other from its arguments. Draw also stores the
 * row's grade, which OnClickBtn later hands to clickItem. The lock object serves as state as well
 * as picture, since a click is passed on only while it is active.
 */
#include "ui/screens/collection/item_rank_add_ability.h"

#include <string>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/localize_extention.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "systems/buff_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/screens/collection/costume_system.h"

void ItemRankAddAbility::OnCreate() {
  if (wired_) {
    return;
  }
  // Set even when there is no button, so Btn has to be assigned before the first OnCreate; later
  // calls return without wiring it.
  wired_ = true;
  if (engine::Button* button = Btn.Get()) {
    engine::Handle<ItemRankAddAbility> self(this);
    button->OnClick().AddListener([self] {
      if (ItemRankAddAbility* row = self.Get()) {
        row->OnClickBtn();
      }
    });
  }
}

// An item that is not owned is still drawn, with costume id -1 and grade and level 0, so the band,
// text and lock never stay behind from an earlier use of the row.
void ItemRankAddAbility::Set(int itemIdx, int grade, int ability, int value, bool isLock) {
  GameRoot* root = GameRoot::Existing();
  const std::shared_ptr<CostumeData> owned =
      root != nullptr ? root->UserData().FindOwnedCostume(itemIdx) : nullptr;
  Draw(owned ? owned->CostumeIdx : -1, owned ? owned->CostumeGrade : 0,
       owned ? owned->CostumeLevel : 0, grade, ability, value, isLock);
}

void ItemRankAddAbility::Set(int costumeIdx, int costumegrade, int costumelevel, int grade,
                             int ability, int value, bool isLock) {
  Draw(costumeIdx, costumegrade, costumelevel, grade, ability, value, isLock);
}

// Two grades come in: grade belongs to the ability row and sets the band colour and click
// parameter, while costumegrade is the costume's own and only feeds the buff value.
void ItemRankAddAbility::Draw(int costumeIdx, int costumegrade, int costumelevel, int grade,
                              int ability, int value, bool isLock) {
  clickItemParam = grade;
  const Config* config = Config::Instance();
  const engine::Color colour = config != nullptr
                                   ? config->GetImageColor(CostumeSystem::GradeColorKey(grade))
                                   : engine::Color::White();
  if (engine::Image* image = GradeBG.Get()) {
    image->SetColor(colour);
  }
  std::string text;
  // The ability code picks the text by its key: code 3, for instance, looks up
  // "str_name_special_ability3".
  const std::string format = UiTables::Text("str_name_special_ability" + std::to_string(ability));
  if (ability == BuffSystem::kSecondBaseBonusCode) {
    const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
    const Varnholt::CostumeInfoData* info = infos != nullptr ? infos->GetData(costumeIdx) : nullptr;
    const Varnholt::Tables* tables = UiTables::Get();
    // Only this ability needs the costume itself, because its text names the costume and shows an
    // amount derived from its current buff. Missing tables give a base of 0 and a missing row
    // gives an empty name.
    const int base =
        tables != nullptr ? CostumeSystem::BuffValue(*tables, costumegrade, costumelevel) : 0;
    // The order of the arguments has to match the placeholders in the format. The division drops
    // the remainder, so a value of 1250 is shown as 12. Doubling in long long keeps a large base
    // from overflowing: 1,500,000,000 becomes 3,000,000,000, which a 32-bit int cannot hold.
    const std::string args[] = {info != nullptr ? UiTables::Text(info->name()) : std::string(),
                                std::to_string(value / 100),
                                ProjectUtility::GetThousandCommaText(2LL * base)};
    text = Varnholt::LocalizeExtention::FillPlaceholders(format, args);
  } else {
    const std::string number = std::to_string(value);
    // Other abilities fill a single placeholder with the raw value, without dividing by 100; the
    // braces pass the one string as a list of length 1.
    text = Varnholt::LocalizeExtention::FillPlaceholders(format, {&number, 1});
  }
  if (engine::Text* desc = DescText.Get()) {
    desc->SetText(text);
  }
  Varnholt::Utility::SetActiveCheck(LockObj, isLock);
  Varnholt::Utility::SetActiveCheck(LockBg, isLock);
}

void ItemRankAddAbility::OnClickBtn() {
  const engine::SceneObject* lock = LockObj.Get();
  // An unlocked row ignores clicks, and so does a row without a lock object or handler.
  if (lock == nullptr || !lock->ActiveSelf() || !clickItem) {
    return;
  }
  // Calling a copy lets the handler replace or clear clickItem on this row while it runs.
  const auto callback = clickItem;
  callback(clickItemParam, Owner());
}

ItemRankAddAbility& ItemRankAddAbility::Build(const Varnholt::ScreenBuilder& b,
                                              engine::SceneObject& parent,
                                              const Varnholt::RectSpec& rect) {
  using popup_parts::Picture;
  engine::SceneObject& row = b.Node(parent, "ItemRankAddAbility", rect);
  const bool wasActive = row.ActiveSelf();
  // Held inactive until Btn and the other handles are set, because OnCreate wires the button only
  // on its first run.
  row.SetActive(false);
  auto& item = row.AddComponent<ItemRankAddAbility>();
  Picture(row, nullptr, engine::Color::FromBytes(255, 248, 234), true);
  engine::SceneObject& band =
      b.Node(row, "GradeBG", Varnholt::RectSpec::At({0.0f, 0.5f}, {14.0f, 0.0f}, {7.0f, 0.0f}));
  auto* bandRect = band.GetComponent<engine::RectTransform>();
  // The band is created with no height of its own; anchoring it from the bottom to the top of the
  // left edge makes it follow the row's height while staying narrow.
  bandRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  item.GradeBG = &Picture(band, nullptr, engine::Color::White());
  Varnholt::RectSpec textRect = Varnholt::RectSpec::Stretch();
  // The text is 40 units narrower than the row and moved 10 to the right, which leaves about 30
  // units free on the left, clear of the band, and 10 on the right.
  textRect.sizeDelta = {-40.0f, 0.0f};
  textRect.anchoredPosition = {10.0f, 0.0f};
  engine::SceneObject& desc = b.Node(row, "DescText", textRect);
  engine::Text& text = popup_parts::Label(desc, 22.0f, popup_parts::kInk);
  text.SetAlignment(engine::UiAlignment::MiddleLeft);
  text.SetWrap(true);
  item.DescText = &text;
  engine::SceneObject& lockBg = b.Node(row, "LockBg");
  Picture(lockBg, nullptr, engine::Color{0.2f, 0.16f, 0.2f, 0.45f});
  item.LockBg = lockBg.GetHandle();
  engine::SceneObject& lock =
      b.Node(row, "LockObj", Varnholt::RectSpec::At({1.0f, 0.5f}, {40.0f, 40.0f}, {-30.0f, 0.0f}));
  Picture(lock, "HUD_Icon_Lock", engine::Color::White());
  // Neither lock part is switched off here; the isLock value of the first Set decides whether they
  // show.
  item.LockObj = lock.GetHandle();
  item.Btn = &row.AddComponent<engine::Button>();
  row.SetActive(wasActive);
  return item;
}
