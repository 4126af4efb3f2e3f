#pragma once

// Boost state; so far never boosting.
class BoostSystem {
 public:
  void Init();
  void UpdateOneSeconds();
};
