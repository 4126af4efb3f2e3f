/*
 * Fills and lays out two parts of a suitcase screen: a row with a grade's stars, colour, name and
 * chance, and a suitcase made of three stacked pictures. Each Build creates the nodes, adds the
 * component and stores handles to the widgets it made; Set later writes through those handles.
 * Build gives the texts and the suitcase pictures no content of their own, so Set has to run
 * before a part has anything to tell. SetOpen is independent of Set and only swaps the two lids.
 */
#include "ui/screens/collection/suitcase_parts.h"

#include "core/config.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/screens/collection/costume_system.h"

using Varnholt::RectSpec;

void ItemRankPercentage::Set(int grade, float percentage) {
  const int stars = CostumeSystem::StarCount(grade);
  // Star k, counted from 0, is on when the grade has more than k stars: two stars turn on 0 and 1
  // and turn off 2. Switching off as well as on lets a row be refilled with a lower grade. The
  // cast keeps the comparison signed, so a count of zero or less lights none.
  for (std::size_t k = 0; k < GradeObj.size(); ++k) {
    Varnholt::Utility::SetActiveCheck(GradeObj[k], stars > static_cast<int>(k));
  }
  const Config* config = Config::Instance();
  // Without a Config the background is white, and the percentage text reuses that white. With one,
  // the two share a key but are looked up separately, so their colours can differ.
  const engine::Color colour = config != nullptr
                                   ? config->GetImageColor(CostumeSystem::GradeColorKey(grade))
                                   : engine::Color::White();
  if (engine::Image* image = GradeBG.Get()) {
    image->SetColor(colour);
  }
  if (engine::Text* text = PerText.Get()) {
    text->SetColor(config != nullptr ? config->GetTextColor(CostumeSystem::GradeColorKey(grade))
                                     : colour);
    text->SetText(CostumeSystem::PercentText(percentage));
  }
  if (engine::Text* text = GradeText.Get()) {
    text->SetText(UiTables::Text(CostumeSystem::GradeNameKey(grade)));
  }
}

ItemRankPercentage& ItemRankPercentage::Build(const Varnholt::ScreenBuilder& b,
                                              engine::SceneObject& parent, const RectSpec& rect) {
  using popup_parts::Picture;
  engine::SceneObject& row = b.Node(parent, "ItemRankPercentage", rect);
  auto& item = row.AddComponent<ItemRankPercentage>();
  Picture(row, nullptr, engine::Color::FromBytes(255, 248, 234));
  item.GradeBG =
      &Picture(b.Node(row, "GradeBG", RectSpec::At({0.0f, 0.5f}, {150.0f, 40.0f}, {85.0f, 0.0f})),
               nullptr, engine::Color::White());
  // The label hangs under the background's node, so GradeBG has to be assigned before this.
  item.GradeText = &popup_parts::Label(b.Node(item.GradeBG->Owner(), "GradeText"), 20.0f,
                                       engine::Color::White());
  // The stars stand at x = 180, 202 and 224; being 24 wide, neighbours overlap by 2. They stay
  // hidden until Set knows the grade.
  for (int k = 0; k < 3; ++k) {
    engine::SceneObject& star = b.Node(
        row, "GradeObj", RectSpec::At({0.0f, 0.5f}, {24.0f, 24.0f}, {180.0f + 22.0f * k, 0.0f}));
    Picture(star, "Common_Icon_Star_Enable", engine::Color::White());
    star.SetActive(false);
    item.GradeObj[static_cast<std::size_t>(k)] = star.GetHandle();
  }
  engine::Text& text = popup_parts::Label(
      b.Node(row, "PerText", RectSpec::At({1.0f, 0.5f}, {110.0f, 40.0f}, {-60.0f, 0.0f})), 26.0f,
      popup_parts::kInk);
  text.SetAlignment(engine::UiAlignment::MiddleRight);
  item.PerText = &text;
  return item;
}

void SuitcaseComponent::Set(const std::string& key) {
  // Keeps what follows the last slash: "a/b/Case" gives "Case" and asks for "Case_Top_1",
  // "Case_Top_2" and "Case_Bottom". A key without a slash is used whole.
  const std::size_t slash = key.find_last_of('/');
  const std::string stem = slash == std::string::npos ? key : key.substr(slash + 1);
  Config* config = Config::Instance();
  if (config == nullptr) {
    return;
  }
  SetImageSprite(Box_Top.Get(), config->GetBoxImage(stem + "_Top_1"));
  SetImageSprite(Box_Top_Open.Get(), config->GetBoxImage(stem + "_Top_2"));
  SetImageSprite(Box_Bottom.Get(), config->GetBoxImage(stem + "_Bottom"));
}

// Exactly one lid is meant to be active at a time, so both are set from the same flag; the bottom
// is left alone.
void SuitcaseComponent::SetOpen(bool open) {
  if (engine::Image* top = Box_Top.Get()) {
    Varnholt::Utility::SetActiveCheck(top->Owner().GetHandle(), !open);
  }
  if (engine::Image* top = Box_Top_Open.Get()) {
    Varnholt::Utility::SetActiveCheck(top->Owner().GetHandle(), open);
  }
}

SuitcaseComponent& SuitcaseComponent::Build(const Varnholt::ScreenBuilder& b,
                                            engine::SceneObject& parent, const RectSpec& rect) {
  using popup_parts::Picture;
  engine::SceneObject& box = b.Node(parent, "SuitCaseObj", rect);
  auto& suitcase = box.AddComponent<SuitcaseComponent>();
  // The three pictures share the suitcase's box: the bottom half and the lid over it.
  engine::SceneObject& bottom = b.Node(box, "Box_Bottom");
  engine::SceneObject& open = b.Node(box, "Box_Top_Open");
  engine::SceneObject& shut = b.Node(box, "Box_Top");
  suitcase.Box_Bottom = &Picture(bottom, nullptr, engine::Color::White());
  suitcase.Box_Top_Open = &Picture(open, nullptr, engine::Color::White());
  suitcase.Box_Top = &Picture(shut, nullptr, engine::Color::White());
  // Matches SetOpen(false), so a new suitcase starts closed.
  suitcase.Box_Top_Open->Owner().SetActive(false);
  return suitcase;
}
