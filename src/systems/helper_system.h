#pragma once

// Helpers; so far only the default helped counts, no invitations.
class HelperSystem {
 public:
  void Init();
  void UpdateOneSeconds();
  int helped_min_count = 4;
  int helped_max_count = 6;
};
