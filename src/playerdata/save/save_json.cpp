/*
 * Turns a checked FlatBuffers save into JSON text. SaveToJson loads the built-in binary schema
 * into a parser, prints the buffer through it, sends the print through QuoteNonFinite and has
 * nlohmann's reader accept the outcome before handing it over. When one of these steps fails,
 * error is set and json stays empty.
 */
#include "playerdata/save/save_json.h"

#include <flatbuffers/flatbuffers.h>
#include <flatbuffers/idl.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <string_view>

#include "user_data_bfbs_generated.h"

namespace save_codec {

namespace {

// The FlatBuffers printer writes non-finite floats bare (nan, -nan, inf, -inf, +inf), which no
// JSON reader takes: outside the texts, each such word becomes a text.
std::string QuoteNonFinite(const std::string& printed) {
  std::string out;
  out.reserve(printed.size());
  bool inText = false;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const char c = printed[i];
    if (inText) {
      out += c;
      // An escaped character is copied together with its backslash, so an escaped quote does not
      // end the text.
      if (c == '\\' && i + 1 < printed.size()) {
        out += printed[++i];
      } else if (c == '"') {
        inText = false;
      }
      continue;
    }
    if (c == '"') {
      inText = true;
      out += c;
      continue;
    }
    const bool sign = c == '-' || c == '+';
    // A sign belongs to the word behind it: -inf is looked up as inf while c keeps the minus. A
    // number such as -5 gives an empty word and is copied as it stands.
    const std::size_t start = sign ? i + 1 : i;
    std::size_t end = start;
    while (end < printed.size() && std::isalpha(static_cast<unsigned char>(printed[end]))) {
      ++end;
    }
    const std::string_view word(printed.data() + start, end - start);
    if (word == "nan" || word == "inf" || word == "infinity") {
      out += '"';
      out += c == '-' && word != "nan" ? "-inf" : word == "nan" ? "nan" : "inf";
      out += '"';
      // The loop's ++i then lands on the first character after the word.
      i = end - 1;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

JsonResult SaveToJson(std::span<const std::uint8_t> verifiedBytes, bool withDefaults) {
  JsonResult result;
  flatbuffers::IDLOptions options;
  options.strict_json = true;
  options.output_default_scalars_in_json = withDefaults;
  // Escaped: a control character kept as it is would not be JSON.
  options.natural_utf8 = false;
  flatbuffers::Parser parser(options);
  if (!parser.Deserialize(Varnholt::Data::UserDataBinarySchema::data(),
                          Varnholt::Data::UserDataBinarySchema::size())) {
    result.error = "the built-in schema did not load: " + parser.error_;
    return result;
  }
  std::string printed;
  if (!flatbuffers::GenerateText(parser, verifiedBytes.data(), &printed)) {
    result.error = "a text of the save is not UTF-8";
    return result;
  }
  std::string json = QuoteNonFinite(printed);
  if (!nlohmann::json::accept(json)) {
    result.error = "the save did not print as JSON";
    return result;
  }
  result.json = std::move(json);
  return result;
}

}  // namespace save_codec
