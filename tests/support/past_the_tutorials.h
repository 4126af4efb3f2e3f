#pragma once

#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "tutorial/tutorial_system.h"
#include "tutorial/ui/page_play_guide.h"

namespace tutorial_testing {

// A player past the first stage's guide, the tutorials a stage's start of play starts (the
// costumes' and the event entry's) and the helpers' one, which a bought upgrade starts by the
// way, so a test of another screen or of the floor sees no dim or hole over it. The tests of the
// guide and of the tutorials take them back.

// Before the boot: the start of play passes over a guide it has no screen for.
inline void PassOverTheGuide(engine::Assets& assets) {
  assets.UnregisterTemplate(PagePlayGuide::UIPath.Path());
}
inline void BringBackTheGuide(engine::Assets& assets) {
  if (!assets.HasTemplate(PagePlayGuide::UIPath.Path())) {
    PagePlayGuide::RegisterTemplate(assets);
  }
}

// After the boot: the tutorials of the start of play stand done.
inline void PastTheTutorials(GameRoot& root) {
  for (const char* key : {TutorialSystem::Tuto_Costume, TutorialSystem::Tuto_EventEnter,
                          TutorialSystem::Tuto_Helper}) {
    root.TutorialSystem().TutoClear(key);
  }
}

}  // namespace tutorial_testing
