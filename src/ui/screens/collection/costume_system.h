#pragma once

// Costume service; it keeps no state of its own.
class CostumeSystem {
 public:
  void Init();
};
