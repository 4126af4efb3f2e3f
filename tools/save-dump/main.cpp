// Prints a save file as JSON with the schema's field names, for support and debugging.
// The buffer is verified before anything is read from it; a file that the game would refuse
// is reported with the reason.

#include <flatbuffers/flatbuffers.h>
#include <flatbuffers/idl.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "playerdata/save/save_codec.h"
#include "user_data_bfbs_generated.h"
#include "user_data_generated.h"

namespace {

constexpr int kExitUnreadable = 1;
constexpr int kExitRefused = 3;

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) {
    error = "cannot read " + path;
    return false;
  }
  if (static_cast<std::uint64_t>(size) > save_codec::kMaxSaveBytes) {
    error = path + " is larger than any save (" + std::to_string(size) + " bytes)";
    return false;
  }
  in.seekg(0, std::ios::beg);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Prints a Whisker Bistro save file (Master.dat or its backup) as JSON."};
  std::string path;
  bool withDefaults = false;
  app.add_option("file", path, "save file to print")->required();
  app.add_flag("--defaults", withDefaults,
               "also print scalars that the file leaves at their schema default");
  CLI11_PARSE(app, argc, argv);

  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, bytes, error)) {
    std::cerr << "save-dump: " << error << '\n';
    return kExitUnreadable;
  }

  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  if (!Varnholt::Data::VerifyUserDataBuffer(verifier)) {
    std::cerr << "save-dump: " << path << " is not a valid save buffer (" << bytes.size()
              << " bytes)\n";
    return kExitUnreadable;
  }

  flatbuffers::IDLOptions options;
  options.strict_json = true;
  options.output_default_scalars_in_json = withDefaults;
  options.natural_utf8 = true;
  flatbuffers::Parser parser(options);
  if (!parser.Deserialize(Varnholt::Data::UserDataBinarySchema::data(),
                          Varnholt::Data::UserDataBinarySchema::size())) {
    std::cerr << "save-dump: the built-in schema did not load: " << parser.error_ << '\n';
    return kExitUnreadable;
  }
  std::string json;
  if (!flatbuffers::GenerateText(parser, bytes.data(), &json)) {
    std::cerr << "save-dump: the file could not be printed\n";
    return kExitUnreadable;
  }
  std::cout << json;

  // Printable yet still refused by the game: say why, so support knows it will not load.
  const auto decoded = save_codec::Decode(bytes);
  if (!decoded) {
    std::cerr << "save-dump: the game would refuse this save: " << decoded.error << '\n';
    return kExitRefused;
  }
  return 0;
}
