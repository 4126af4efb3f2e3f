/*
 * Builds a dressed cat as a small node tree and keeps what it wears. Build creates the animated
 * body, lays one piece per costume look over it, and then adds the costume display and the
 * HelperFigure that drives it. Wear records a choice in worn_, and Dress passes all recorded
 * choices to the display, either at once or when the figure is next enabled.
 */
#include "ui/screens/helper/helper_figure.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/costume_tables.h"
#include "masterdata/tables.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "restaurant/view/visuals/sprite_animation.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

constexpr const char* kAtlas = "Common";
// The idle frames of the bare cat; a worn piece is drawn in the frame's own box over it.
constexpr const char* kIdleFrames[] = {"Cat_Cashier_Idle_1", "Cat_Cashier_Idle_2"};
// The two frames together take 1.2 seconds.
constexpr float kIdleFrameSeconds = 0.6f;
// The grade from which a costume's revolution drawing is worn, as its icons show it.
constexpr const char* kRevolutionGrade = "4";

// The CostumeSet carries the index and grade this piece stands for. An empty sprite adds no
// picture, so a bare piece leaves the body visible as it is.
void Piece(Varnholt::ScreenBuilder& b, engine::SceneObject& model, const std::string& idx,
           const std::string& grade, const std::string& sprite) {
  engine::SceneObject& piece = b.Node(model, "Costume_" + idx + "_" + grade);
  piece.AddComponent<CostumeSet>(idx, grade);
  if (!sprite.empty()) {
    popup_parts::Picture(piece, nullptr, engine::Color::White()).SetSprite(kAtlas, sprite);
  }
}

}  // namespace

// Returns the costume display, not the HelperFigure; a caller reaches the latter through the
// display's owner, since both sit on the model root.
CostumeEquip& HelperFigure::Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                  const Varnholt::RectSpec& rect) {
  engine::SceneObject& model = b.Node(parent, "Helper", rect);
  // Built inactive, so the display gathers its pieces once they are all in place.
  model.SetActive(false);
  // The body is made before the pieces, so they are drawn over it.
  engine::SceneObject& body = b.Node(model, "Body", Varnholt::RectSpec::Centered(rect.sizeDelta));
  engine::Image& image = popup_parts::Picture(body, nullptr, engine::Color::White());
  image.SetSprite(kAtlas, kIdleFrames[0]);
  auto& animation = body.AddComponent<SpriteAnimation>();
  SpriteAnimation::AnimationInfo idle;
  idle.aniName = kIdle;
  for (const char* frame : kIdleFrames) {
    SpriteAnimation::AniSpriteInfo info;
    info.frameTime = kIdleFrameSeconds;
    info.sprite.ref = {kAtlas, frame};
    // The frame keeps the figure's own box.
    info.sprite.pixelSize = rect.sizeDelta;
    // Half the size is the middle of the box: 120 by 150 gives (60, 75).
    info.sprite.pivot = rect.sizeDelta * 0.5f;
    idle.list.push_back(std::move(info));
  }
  animation.infos.push_back(std::move(idle));
  animation.OnAwakePlayAniName = kIdle;
  animation.IsRandomPlayer = false;
  animation.SetUIMode(true, &image);
  // These are the indices worn_ starts with, one for each part, so a figure nobody has dressed
  // finds its bare pieces.
  for (const char* bare : {"1", "2", "3"}) {
    Piece(b, model, bare, CostumeSet::kAllGrades, "");
  }
  if (const Varnholt::Tables* tables = UiTables::Get()) {
    if (const auto* infos = tables->GetTable<Varnholt::CostumeInfo>()) {
      // Each costume gets two pieces: index 12 makes "CatWear_12" for all grades and
      // "CatWear_12_Revolution" for grade 4. Without the tables only the bare pieces exist.
      for (const Varnholt::CostumeInfoData& row : infos->DataList()) {
        const std::string idx = std::to_string(row.idx());
        Piece(b, model, idx, CostumeSet::kAllGrades, "CatWear_" + idx);
        Piece(b, model, idx, kRevolutionGrade, "CatWear_" + idx + "_Revolution");
      }
    }
  }
  auto& costume = model.AddComponent<CostumeEquip>();
  auto& figure = model.AddComponent<HelperFigure>();
  // Both handles must be set before the model is activated, because Dress returns early without a
  // display.
  figure.costume = engine::Handle<CostumeEquip>(&costume);
  figure.animation = engine::Handle<SpriteAnimation>(&animation);
  model.SetActive(true);
  return costume;
}

void HelperFigure::Wear(Config::CostumeParts part, int costumeIdx, int costumeGrade) {
  // Parts count from 1 and slots from 0; a part outside the three slots is ignored.
  const int slot = static_cast<int>(part) - 1;
  if (slot < 0 || slot >= static_cast<int>(worn_.size())) {
    return;
  }
  worn_[static_cast<std::size_t>(slot)] = {costumeIdx, costumeGrade};
  // On a hidden figure the choice is only stored, and OnEnable applies it later.
  if (Owner().ActiveInHierarchy()) {
    Dress();
  }
}

void HelperFigure::OnEnable() {
  Dress();
}

void HelperFigure::Dress() {
  CostumeEquip* display = costume.Get();
  if (display == nullptr) {
    return;
  }
  // The order must match the slots of worn_, because both are read with the same index.
  constexpr Config::CostumeParts kParts[] = {Config::CostumeParts::Hair, Config::CostumeParts::Body,
                                             Config::CostumeParts::Hand};
  for (std::size_t i = 0; i < worn_.size(); ++i) {
    display->UpdateCostume(kParts[i], worn_[i].idx, worn_[i].grade);
  }
  if (SpriteAnimation* idle = animation.Get()) {
    idle->Play(kIdle);
  }
}
