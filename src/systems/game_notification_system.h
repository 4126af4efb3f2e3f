#pragma once

// Red-dot badges; so far no badge entries.
class GameNotificationSystem {
 public:
  void Create();
  void UpdateOneSeconds();
};
