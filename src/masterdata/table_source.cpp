#include "masterdata/table_source.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/math/big_integer.h"

namespace Varnholt {

std::optional<nlohmann::json> ReadTableFile(const std::filesystem::path& path,
                                            const std::string& file, TableErrors& errors) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    errors.push_back({file, -1, "", "missing table file (looked for " + path.string() + ")"});
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    errors.push_back({file, -1, "", "cannot read the file"});
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    // The loader runs before the frame loop; its one throwing call ends here as a value.
    errors.push_back({file, -1, "", "not valid JSON at byte " + std::to_string(e.byte)});
    return std::nullopt;
  }
}

namespace table_source {

namespace {

std::string Shown(const nlohmann::json& cell) {
  std::string text = cell.dump();
  constexpr std::size_t kMaxShown = 40;
  if (text.size() > kMaxShown)
    text = text.substr(0, kMaxShown) + "...";
  return text;
}

}  // namespace

std::optional<std::string> ReadCell(const nlohmann::json& cell, int& out) {
  if (cell.is_number_unsigned()) {
    const auto value = cell.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      return "int " + Shown(cell) + " does not fit 32 bits";
    }
    out = static_cast<int>(value);
    return std::nullopt;
  }
  if (cell.is_number_integer()) {
    const auto value = cell.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      return "int " + Shown(cell) + " does not fit 32 bits";
    }
    out = static_cast<int>(value);
    return std::nullopt;
  }
  return "expected an int, found " + Shown(cell);
}

std::optional<std::string> ReadCell(const nlohmann::json& cell, float& out) {
  if (!cell.is_number())
    return "expected a float, found " + Shown(cell);
  const double value = cell.get<double>();
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    return "float " + Shown(cell) + " is out of range";
  }
  out = static_cast<float>(value);
  return std::nullopt;
}

std::optional<std::string> ReadCell(const nlohmann::json& cell, std::string& out) {
  if (!cell.is_string())
    return "expected a text, found " + Shown(cell);
  out = cell.get<std::string>();
  return std::nullopt;
}

std::optional<std::string> ReadCell(const nlohmann::json& cell, std::vector<int>& out) {
  if (!cell.is_array())
    return "expected an int list, found " + Shown(cell);
  out.clear();
  for (std::size_t i = 0; i < cell.size(); ++i) {
    int value = 0;
    if (auto problem = ReadCell(cell[i], value))
      return "item " + std::to_string(i) + ": " + *problem;
    out.push_back(value);
  }
  return std::nullopt;
}

std::optional<std::string> ReadCell(const nlohmann::json& cell, std::vector<std::string>& out) {
  if (!cell.is_array())
    return "expected a text list, found " + Shown(cell);
  out.clear();
  for (std::size_t i = 0; i < cell.size(); ++i) {
    std::string value;
    if (auto problem = ReadCell(cell[i], value))
      return "item " + std::to_string(i) + ": " + *problem;
    out.push_back(std::move(value));
  }
  return std::nullopt;
}

std::optional<std::string> ReadCell(const nlohmann::json& cell, BigIntegerBytes& out) {
  if (!cell.is_string()) {
    return "expected a big integer as decimal text (for example \"1000\"), found " + Shown(cell);
  }
  const auto value = engine::BigInteger::Parse(cell.get_ref<const std::string&>());
  if (!value)
    return "big integer " + Shown(cell) + " is not a whole decimal number";
  out = value->ToBytes();
  return std::nullopt;
}

const nlohmann::json* RowsOf(const nlohmann::json& doc, const std::string& file,
                             TableErrors& errors) {
  if (!doc.is_object()) {
    errors.push_back({file, -1, "", "the file must hold a JSON object with \"rows\""});
    return nullptr;
  }
  for (const auto& [name, value] : doc.items()) {
    if (name != "rows")
      errors.push_back({file, -1, "", "unknown top-level field \"" + name + "\""});
  }
  const auto rows = doc.find("rows");
  if (rows == doc.end() || !rows->is_array()) {
    errors.push_back({file, -1, "", "\"rows\" must be a JSON array"});
    return nullptr;
  }
  return &*rows;
}

}  // namespace table_source

}  // namespace Varnholt
