#include "restaurant/in_game_restaurant_stage.h"

#include "core/root/game_root.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"

namespace {

// Guests an extra desk brings when no closed desk is left to open (this floor has none yet).
constexpr int kGuestsWithoutClosedDesk = 1;

}  // namespace

void InGameRestaurantStage::OpenDesk() {
  ++OpenDeskCount;
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->UserData().CurMode == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  StageData& stage = user.CurMode->GetStageData();
  stage.AddDesk(1);
  stage.AddGuest(kGuestsWithoutClosedDesk);
  user.Save(false);
}

void InGameRestaurantStage::OpenGroup() {
  ++OpenGroupCount;
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->UserData().CurMode == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.CurMode->GetStageData().AddGroup(1);
  user.Save(false);
}
