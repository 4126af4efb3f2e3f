#include "tutorial/tutorial_system.h"

void TutorialSystem::ClearRegisiter() {}

bool TutorialSystem::IsActive(std::string_view compareKey) const {
  static_cast<void>(compareKey);
  return false;
}
