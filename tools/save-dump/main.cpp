// Prints a save file as JSON with the schema's field names, for support and debugging, and
// says what the game would do with it: the same checks as the game's load, the master data
// included. Exit 0: the game uses it (values it would bring into range are listed on stderr);
// 3: the game sets it aside as damaged; 1: it could not be read or printed.

#include <flatbuffers/flatbuffers.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "masterdata/tables.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/save_file.h"
#include "playerdata/save/save_fit.h"
#include "playerdata/save/save_json.h"
#include "user_data_generated.h"

namespace {

constexpr int kExitUnreadable = 1;
constexpr int kExitRefused = 3;

// As the game finds its content: the flag, then WHISKER_ASSETS, then ./assets.
std::filesystem::path TablesFolder(const std::string& flag) {
  if (!flag.empty()) {
    return std::filesystem::path(flag) / "tables";
  }
  if (const char* env = std::getenv("WHISKER_ASSETS"); env != nullptr && *env != '\0') {
    return std::filesystem::path(env) / "tables";
  }
  return std::filesystem::path("assets") / "tables";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Prints a Whisker Bistro save file (Master.dat or its backup) as JSON."};
  std::string path;
  std::string assets;
  bool withDefaults = false;
  app.add_option("file", path, "save file to print")->required();
  app.add_flag("--defaults", withDefaults,
               "also print scalars that the file leaves at their schema default");
  app.add_option("--assets", assets,
                 "the game's content folder, for the master data the load checks against "
                 "(default: $WHISKER_ASSETS, else ./assets)");
  CLI11_PARSE(app, argc, argv);
  engine::SetLogLevel(spdlog::level::off);

  // The game's own read: bounded, and a pipe or device in place of the file is not waited on.
  save_file::ReadResult read = save_file::Read(path);
  if (read.status != save_file::ReadResult::Status::Read) {
    std::cerr << "save-dump: "
              << (read.status == save_file::ReadResult::Status::Missing ? "no file at " + path
                                                                        : read.error)
              << '\n';
    return kExitUnreadable;
  }
  const std::vector<std::uint8_t>& bytes = read.bytes;
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  if (!Varnholt::Data::VerifyUserDataBuffer(verifier)) {
    std::cerr << "save-dump: " << path << " is not a valid save buffer (" << bytes.size()
              << " bytes)\n";
    return kExitUnreadable;
  }
  const save_codec::JsonResult printed = save_codec::SaveToJson(bytes, withDefaults);
  if (printed.json.empty()) {
    std::cerr << "save-dump: the file could not be printed: " << printed.error << '\n';
  } else {
    std::cout << printed.json;
  }

  // Printable yet still refused by the game: say why, so support knows it will not load.
  auto decoded = save_codec::Decode(bytes);
  if (!decoded) {
    std::cerr << "save-dump: the game would set this save aside as damaged: " << decoded.error
              << '\n';
    return kExitRefused;
  }
  const std::filesystem::path tables = TablesFolder(assets);
  const Varnholt::TablesLoadResult loaded = Varnholt::Tables::LoadFromFolder(tables);
  if (!loaded) {
    std::cerr << "save-dump: the master data did not load from " << tables.string()
              << "; the save was checked without it\n";
  } else {
    const save_codec::FitResult fit = save_codec::FitToTables(*decoded.state, *loaded.tables);
    if (!fit.Fits()) {
      std::cerr << "save-dump: the game would set this save aside as damaged: " << fit.damage
                << '\n';
      return kExitRefused;
    }
    for (const std::string& note : fit.clamped) {
      std::cerr << "save-dump: the game would bring a value into range: " << note << '\n';
    }
  }
  return printed.json.empty() ? kExitUnreadable : 0;
}
