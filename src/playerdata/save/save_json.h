#pragma once

#include <cstdint>
#include <span>
#include <string>

// A save buffer as JSON with the schema's field names, for support and debugging. Always valid
// JSON: texts are escaped (control characters too) and floats that are not numbers are written
// as the texts "nan", "inf" and "-inf". The buffer must have passed the FlatBuffers verifier.
namespace save_codec {

struct JsonResult {
  std::string json;   // empty when the buffer could not be printed
  std::string error;  // why not
};

JsonResult SaveToJson(std::span<const std::uint8_t> verifiedBytes, bool withDefaults);

}  // namespace save_codec
