#pragma once

// Ad-supply bubble; so far it never appears.
class AdSupplySystem {
 public:
  void Init();
  void UpdateOneSeconds();
};
