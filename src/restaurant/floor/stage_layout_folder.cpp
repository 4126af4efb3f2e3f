/*
 * Runs the layout checks over a folder, led by the StageSet rows rather than by the files found
 * there, so a file that no row names is not looked at. Each row's file is read, parsed and passed
 * to both checks, and a failure at one step skips to the next stage.
 */
#include "restaurant/floor/stage_layout_checks.h"

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "engine/device/file_io.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/stage_layout.h"

namespace {

// Layout files are a few kilobytes; the game reads assets up to the same bound.
constexpr std::size_t kMaxStageLayoutBytes = 64 * 1024 * 1024;

}  // namespace

std::vector<std::string> CheckStageLayoutFolder(const std::filesystem::path& folder,
                                                const Varnholt::Tables& tables) {
  std::vector<std::string> problems;
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  if (stages == nullptr) {
    problems.push_back("the tables have no StageSet");
    return problems;
  }
  for (const auto& row : stages->DataList()) {
    const std::string name = StageLayoutFileName(row.stage());
    // The game's own read: a FIFO or device in place of a layout is reported, never waited on.
    const engine::FileRead read = engine::ReadRegularFile(folder / name, kMaxStageLayoutBytes);
    if (read.problem == engine::FileProblem::Missing) {
      problems.push_back(fmt::format("{}: missing for stage {}", name, row.stage()));
      continue;
    }
    if (!read.Ok()) {
      problems.push_back(fmt::format("{}: {}", name, read.message));
      continue;
    }
    // The view points into read.bytes without copying, so read must outlive the parse.
    StageLayoutResult parsed = ParseStageLayout(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
        name);
    if (!parsed.layout) {
      problems.push_back(parsed.error);
      continue;
    }
    // Reported without skipping the file. The checks below use the stage written in the layout,
    // not the row's.
    if (parsed.layout->stage != row.stage()) {
      problems.push_back(
          fmt::format("{}: holds stage {}, not {}", name, parsed.layout->stage, row.stage()));
    }
    // The strings are moved out of the returned vector, which the loop keeps alive until it ends.
    for (std::string& found : CheckStageLayout(*parsed.layout, tables)) {
      problems.push_back(std::move(found));
    }
    for (std::string& found : CheckCarLanes(*parsed.layout, tables)) {
      problems.push_back(std::move(found));
    }
  }
  return problems;
}
