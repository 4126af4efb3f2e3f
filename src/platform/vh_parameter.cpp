/*
 * Each constructor fills one value field and leaves the others unset. Both converters test double,
 * text, integer in that order, so the two services get the same kind.
 */
#include "platform/vh_parameter.h"

#include <fmt/format.h>

VhParameter::VhParameter(std::string name, std::int64_t number)
    : key(std::move(name)), value(number) {}

VhParameter::VhParameter(std::string name, std::string text)
    : key(std::move(name)), strvalue(std::move(text)) {}

VhParameter::VhParameter(std::string name, double number) : key(std::move(name)), dvalue(number) {}

services::AnalyticsParameter VhParameter::ToUsageParameter() const {
  if (dvalue > kUnsetDouble)
    return {key, dvalue};
  if (value < 0)
    return {key, strvalue};
  return {key, value};
}

std::pair<std::string, std::string> VhParameter::ConvertToKeyValuePair() const {
  // The "{}" format writes the shortest text that reads back as the same double: 0.1 gives "0.1".
  if (dvalue > kUnsetDouble)
    return {key, fmt::format("{}", dvalue)};
  if (value < 0)
    return {key, strvalue};
  return {key, std::to_string(value)};
}
