#pragma once

// Replaces the running play state with the save the cloud download left as the backup: the
// play mode and every screen go, the save loader promotes the backup, every game system is
// rebuilt from it and the last played mode's stage loads, as at start. What only a start does
// (sign-in restore, remote configuration, the new-player set-up) is not repeated.
void ReloadPlayState();
