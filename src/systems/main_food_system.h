#pragma once

// Featured dish; so far never selected.
class MainFoodSystem {
 public:
  void Init();
  void UpdateOneSeconds();
};
