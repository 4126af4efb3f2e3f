#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

class Clock;

// Moves a data file that cannot be used out of the way ("<name>.bad-<time>", see
// MoveAsideStamped) and logs one warning saying what is wrong with it, where it was kept and
// what the game does instead. `owner` leads the line ("store", "prefs"); `problem` names the
// file; the time in the new name comes from `clock`, or the device clock when it is null. When
// the move fails that is said too, at error level, since a later write may then
// replace the file.
void SetAsideUnusableFile(std::string_view owner, const std::filesystem::path& file,
                          std::string_view problem, std::string_view instead,
                          const Clock* clock = nullptr);

}  // namespace engine
