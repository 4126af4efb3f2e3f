#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Varnholt {
class Tables;
}
struct StageLayout;

// Every problem of a layout against the grid and the master data, each naming the file and the
// spot: places outside the grid or on a blocked cell, places no guest or cat can walk to from
// the entrance, machine lines that differ from the stage's machines, too few seats for the
// guests the stage upgrades can bring. Empty when the layout is sound.
std::vector<std::string> CheckStageLayout(const StageLayout& layout,
                                          const Varnholt::Tables& tables);

// The content's promise about cars, checked over the shipped floors only: a stage that brings
// cars has a drive-through, and its lanes hold every car the stage and its upgrades can bring.
// The game itself plays a floor that breaks it with the cars that fit, so a load never fails
// on it.
std::vector<std::string> CheckCarLanes(const StageLayout& layout, const Varnholt::Tables& tables);

// The check over a folder of layouts: every file as above and its car lanes, plus a stage of the
// StageSet table without a layout file and a file that does not parse.
std::vector<std::string> CheckStageLayoutFolder(const std::filesystem::path& folder,
                                                const Varnholt::Tables& tables);
