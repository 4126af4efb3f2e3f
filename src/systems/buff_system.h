#pragma once

// Buff list; so far it stays empty, so every buff query gives its neutral value.
class BuffSystem {
 public:
  void Create();
  void UpdateOneSeconds();
};
