#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics_sink.h"

// One analytics parameter. Which kind it is goes unstored: it is read from the fields when the
// parameter is converted, so a negative integer (the "mission" -1 of main play) goes out as
// the empty text.
class VhParameter {
 public:
  static constexpr std::int64_t kUnsetValue = -1;
  static constexpr double kUnsetDouble = -1.0;

  VhParameter(std::string name, std::int64_t number);
  VhParameter(std::string name, int number) : VhParameter(std::move(name), std::int64_t{number}) {}
  VhParameter(std::string name, std::string text);
  VhParameter(std::string name, const char* text)
      : VhParameter(std::move(name), std::string(text)) {}
  VhParameter(std::string name, double number);

  // The usage service's typed parameter: a double above -1.0, else a text for a negative
  // integer, else the integer.
  services::AnalyticsParameter ToUsageParameter() const;
  // The attribution service's text pair, by the same three rules.
  std::pair<std::string, std::string> ConvertToKeyValuePair() const;

  std::string key;
  std::int64_t value = kUnsetValue;
  double dvalue = kUnsetDouble;
  std::string strvalue;
};

using VhParameterList = std::vector<VhParameter>;
