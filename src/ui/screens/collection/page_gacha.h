#pragma once

#include <array>

#include "core/config.h"
#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class CostumeData;
class SuitcaseComponent;

// The opening of a suitcase just paid for: the closed suitcase comes into view, a tap opens it,
// it shakes, its lid flies open and the costume rises out of it in its grade's colours; then the
// player confirms, or opens the same offer again with a key or gems.
class PageGacha : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageGacha"};

  // The opening's beats, in seconds after the tap.
  static constexpr float kShakeSeconds = 0.6f;
  static constexpr float kRevealSeconds = 0.5f;
  static constexpr float kSettleSeconds = 0.3f;

  int ShopSuitcaseIdx = -1;
  bool EnableRetry = false;
  int NextFixedGrade = -1;
  Config::CostumeGrade RewardCostumeGrade = Config::CostumeGrade::Common;

  engine::Handle<engine::Button> ConfirmBtn;
  engine::Handle<engine::Button> RetryBtn;
  engine::Handle<engine::Button> OpenBtn2;
  engine::Handle<engine::Image> PriceIcon;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<SuitcaseComponent> SuitCaseObj;
  engine::Handle<engine::Image> GradeBg;
  engine::Handle<engine::SceneObject> RewardRoot;
  engine::Handle<engine::Image> RewardIcon;
  engine::Handle<engine::Image> RewardParts;
  engine::Handle<engine::Image> RewardGradeBG;
  engine::Handle<engine::Image> RewardPartsBG;
  engine::Handle<engine::Image> RewardGradeBG2;
  engine::Handle<engine::Text> RewardName;
  engine::Handle<engine::Text> RewardGrade;
  std::array<engine::Handle<engine::SceneObject>, 3> RewardGradeObj;
  std::array<engine::Handle<engine::SceneObject>, 3> GradeFrame;
  engine::Handle<engine::Text> RewardFixedDesc;
  engine::Handle<engine::SceneObject> TapHint;

  void Show(int BoxIdx, const CostumeData& costumeData);
  void OnClickOpen();
  void ChangeToNextGradeColor();
  void OpenComplete();
  void OnClickRetry();
  void RetryOpen(int boxIdx);

  // Where the opening is: waiting for the tap, opening, or revealed.
  enum class Stage { Closed, Opening, Revealed };
  Stage CurrentStage() const { return stage_; }

  using UIBase::Show;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void Update(float deltaTime) override;

 private:
  void SetInteractable(const engine::Handle<engine::Button>& button, bool on);
  void Pose(float t);
  Stage stage_ = Stage::Closed;
  float openTime_ = 0.0f;
  bool colourChanged_ = false;
};
