#pragma once

#include <string>
#include <string_view>

// Tutorials; so far none is ever loaded or active.
class TutorialSystem {
 public:
  void ClearRegisiter();
  bool IsActive(std::string_view compareKey) const;
  // So far only logs: no tutorial exists to start.
  void StartTutorial(const std::string& key, bool initCallback);
};
