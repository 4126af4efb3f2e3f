#pragma once

#include <functional>
#include <string>
#include <string_view>

// Tutorials; so far no scenario exists, so none is ever active. The done keys live in the
// player data.
class TutorialSystem {
 public:
  void ClearRegisiter();
  bool IsActive(std::string_view compareKey) const;
  // Whether key is among the player's done tutorials.
  bool IsClearTuto(std::string_view key) const;
  // Marks key done (once) and asks for the debounced save.
  void TutoClear(const std::string& key);
  // Runs key's scenario; initCallback first drops OnActiveTutoEnd. A key that is done, or has
  // no scenario (none exists yet), ends at once: OnActiveTutoEnd runs, so whoever waits for the
  // end is never left waiting. A key without a scenario stays not done, so it still plays once
  // its scenario exists.
  void StartTutorial(const std::string& key, bool initCallback);
  // Ends the running scenario; the next queued one would start. None runs yet, so it does
  // nothing.
  void EndTuto();
  // Run once when the active tutorial ends, then dropped.
  std::function<void()> OnActiveTutoEnd;
};
