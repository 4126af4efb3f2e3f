#pragma once

#include <string>

#include "core/config.h"
#include "engine/core/component.h"

// The developer panel: one text field and the operations its buttons run. Only development
// builds have it, and the data load removes it, so a normal run never shows it. The operations
// that read the field do nothing when its text does not parse; only the ones that take a big
// number clear it, and only once it parsed.
class CheatWindow : public engine::Component {
 public:
  // The UI toolkit has no text input yet: the field is its text.
  std::string inputField;

  // Adds the number to the current mode's money and to the HUD's copy; no save.
  void SetMoney();
  // Adds the number to the gems, stopping at the 32-bit range; the HUD copies the gems; no save.
  void SetCash();
  // Forgets that tutorial id was done, then starts it.
  void StartTutorial();
  // Marks tutorials 1 to 19 done and brings every HUD panel and in-world widget back.
  void TutorialAllClear();
  // Jumps the current mode to that stage.
  void GotoStage();
  void GameSpeed();
  // One costume of that grade (1 to 11) per costume row.
  void GetAllCostume();
  void AllCostumeGradeUp();
  // Adds keys, stopping at the 32-bit maximum.
  void GetSilverKey();
  void GetGoldKey();
  void GetEventKey();
  // "costume row idx,grade": one new costume at level 1.
  void GetCostume();
  // Completes the missions of the first N event themes and ends the running event.
  void GotoSeasonal();

 private:
  void GetKey(Config::ItemType key);
};
