#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/handle.h"
#include "tutorial/tutorial_ident.h"

class TutorialRegister;

// Tutorials; so far no scenario exists, so none is ever active. The done keys live in the
// player data. The target registry is real: screens and floor widgets register the objects
// the scenarios will point at.
class TutorialSystem {
 public:
  // Empties the target registry.
  void ClearRegisiter();
  // The first live registration of an id wins; one whose object has gone no longer counts, so
  // the widgets of a reloaded floor register again.
  void AddRegister(TutorialIdent id, TutorialRegister& target);
  // The registered target of id, or null when it has none (or its object has gone).
  TutorialRegister* GetRegister(TutorialIdent id) const;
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

 private:
  std::unordered_map<TutorialIdent, engine::Handle<TutorialRegister>> registerDic_;
};
