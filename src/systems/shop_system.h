#pragma once

// Shop state; so far only the No-Ads flag, with no ad box or packages.
class ShopSystem {
 public:
  void Init();
  void Update();
  bool NoAds = false;
};
