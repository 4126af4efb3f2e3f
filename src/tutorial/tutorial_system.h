#pragma once

#include <string_view>

// Tutorials; so far none is ever loaded or active.
class TutorialSystem {
 public:
  void ClearRegisiter();
  bool IsActive(std::string_view compareKey) const;
};
