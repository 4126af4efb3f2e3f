#pragma once

// Buff list; so far it stays empty, so every buff query gives its neutral value.
class BuffSystem {
 public:
  void Create();
  void UpdateOneSeconds();

  // 1 plus the staff-value buffs on all staff: the factor of a portion's value and of the
  // offline earnings.
  float GetValueForAllStaff() const;
};
