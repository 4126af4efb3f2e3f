#include "masterdata/table_source.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/math/big_integer.h"

namespace Varnholt {

namespace {

// A table document needs four levels ({"rows": [{"column": [...]}]}); anything far deeper is
// a broken file, and refusing it before parsing keeps the JSON reader and every printer of a
// cell shallow however the file was damaged.
constexpr std::size_t kMaxNesting = 32;

struct NestingFault {
  std::size_t line = 1;
  std::size_t column = 1;
  int row = -1;
  std::string rowColumn;
};

// Scans the text for the first bracket that opens level kMaxNesting + 1, outside strings,
// and says where it is: line and column, and the row and column of "rows" when it is inside
// one. Malformed text is left to the parser; only the depth is judged here.
std::optional<NestingFault> FindTooDeepNesting(std::string_view text) {
  struct Level {
    bool object = false;
    bool awaitingKey = false;
    std::size_t index = 0;  // element count so far, for arrays
    std::string key;        // the member being read, for objects
  };
  std::vector<Level> levels;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  bool inString = false;
  bool escaped = false;
  std::size_t stringStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        inString = false;
        if (!levels.empty() && levels.back().object && levels.back().awaitingKey) {
          levels.back().key = std::string(text.substr(stringStart, i - stringStart));
          levels.back().awaitingKey = false;
        }
      }
      if (ch == '\n') {
        ++line;
        lineStart = i + 1;
      }
      continue;
    }
    switch (ch) {
      case '"':
        inString = true;
        stringStart = i + 1;
        break;
      case '\n':
        ++line;
        lineStart = i + 1;
        break;
      case '[':
      case '{': {
        if (levels.size() == kMaxNesting) {
          NestingFault fault;
          fault.line = line;
          fault.column = i - lineStart + 1;
          if (levels.size() >= 2 && levels[0].object && levels[0].key == "rows" &&
              !levels[1].object) {
            fault.row = static_cast<int>(levels[1].index);
            if (levels.size() >= 3 && levels[2].object && !levels[2].awaitingKey)
              fault.rowColumn = levels[2].key;
          }
          return fault;
        }
        Level level;
        level.object = ch == '{';
        level.awaitingKey = level.object;
        levels.push_back(std::move(level));
        break;
      }
      case ']':
      case '}':
        if (!levels.empty())
          levels.pop_back();
        break;
      case ',':
        if (!levels.empty()) {
          ++levels.back().index;
          levels.back().awaitingKey = levels.back().object;
        }
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

std::string DescribeNotReadable(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found)
    return "missing table file (looked for " + path.string() + ")";
  if (ec)
    return "cannot inspect the table file " + path.string() + ": " + ec.message();
  if (status.type() == fs::file_type::directory)
    return "the table file " + path.string() + " is a folder, not a file";
  return "the table file " + path.string() + " is not a regular file";
}

}  // namespace

std::optional<nlohmann::json> ReadTableFile(const std::filesystem::path& path,
                                            const std::string& file, TableErrors& errors) {
  std::error_code ec;
  // The kind is checked before opening: a pipe or device in place of a table would block.
  if (!std::filesystem::is_regular_file(path, ec)) {
    errors.push_back({file, -1, "", DescribeNotReadable(path)});
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    const int error = errno;
    errors.push_back({file, -1, "", "cannot open the file: " + std::string(std::strerror(error))});
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    errors.push_back({file, -1, "", "cannot read the file"});
    return std::nullopt;
  }
  const std::string content = std::move(text).str();
  if (const auto fault = FindTooDeepNesting(content)) {
    errors.push_back({file, fault->row, fault->rowColumn,
                      "nested deeper than " + std::to_string(kMaxNesting) + " levels (line " +
                          std::to_string(fault->line) + ", column " +
                          std::to_string(fault->column) + ")"});
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // The loader runs before the frame loop; its one throwing call ends here as a value.
    errors.push_back({file, -1, "", "not valid JSON at byte " + std::to_string(e.byte)});
    return std::nullopt;
  }
}

namespace table_source {

namespace {

constexpr std::size_t kMaxShown = 40;

// Writes the cell as JSON but stops once the text is longer than kMaxShown, so a huge or
// deeply nested cell is only walked as far as the message shows it (each level adds at least
// one character, which bounds the recursion too).
void AppendShown(const nlohmann::json& cell, std::string& out) {
  if (out.size() > kMaxShown)
    return;
  if (cell.is_array() || cell.is_object()) {
    out += cell.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = cell.begin(); it != cell.end() && out.size() <= kMaxShown; ++it) {
      if (!first)
        out += ',';
      first = false;
      if (cell.is_object()) {
        out += nlohmann::json(it.key()).dump();
        out += ':';
      }
      AppendShown(*it, out);
    }
    out += cell.is_array() ? ']' : '}';
    return;
  }
  out += cell.dump();
}

std::string Shown(const nlohmann::json& cell) {
  std::string text;
  AppendShown(cell, text);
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
