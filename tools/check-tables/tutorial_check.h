#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Varnholt {
class Tables;
}

// The problems of the tutorial scenario files in folder: a scenario the game starts without a
// file, and each file's unknown kinds, fields, targets and parts and texts missing from the
// tables in any language. Each line names its file.
std::vector<std::string> CheckTutorialScenarios(const std::filesystem::path& folder,
                                                const Varnholt::Tables& tables);
