#include "tutorial/tutorial_system.h"

#include "engine/log/log.h"

void TutorialSystem::ClearRegisiter() {}

bool TutorialSystem::IsActive(std::string_view compareKey) const {
  static_cast<void>(compareKey);
  return false;
}

void TutorialSystem::StartTutorial(const std::string& key, bool initCallback) {
  static_cast<void>(initCallback);
  engine::Log().info("Tutorial '{}' asked for: no tutorial is built yet", key);
}
