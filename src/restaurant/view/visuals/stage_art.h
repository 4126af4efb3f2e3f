#pragma once

#include <string>
#include <string_view>

// The drawings a stage shows, through the current stage atlas: a sprite is asked for by its
// plain name ("Desk", "Machine_Idle") and the atlas answers with the stage's own drawing of it
// (a region's desk, floor and machines), so one floor view serves every stage's look.
namespace StageArt {

// The drawing for name on the current stage: the stage atlas's sprite of that name, empty when
// the atlas lacks it. While no stage atlas is loaded (a floor set up without a stage start)
// the name itself is drawn.
std::string Sprite(std::string_view name);
// The same, remembered per name while the stage atlas stays: for sprites chosen every frame.
const std::string& CachedSprite(std::string_view name);

// A guest look's frame of a pose ("<look>_<pose>"), or the shared guest frame
// ("Customer_<pose>") when the stage has no such drawing, so a guest is never drawn empty.
std::string GuestFrame(std::string_view look, std::string_view pose);

// The stage's region (or event theme) for its floor's colours; 0 for a stage the tables lack.
int RegionOf(int stageIdx);

}  // namespace StageArt
