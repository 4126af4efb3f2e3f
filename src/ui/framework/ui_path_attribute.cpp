/*
 * Turns a type into a readable class name and an event address format into a finished address, as
 * two independent string helpers.
 */
#include "ui/framework/ui_path_attribute.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Varnholt {

std::string ClassName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so std::free has to release it.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status != 0 || demangled == nullptr) {
    return type.name();
  }
  return demangled.get();
}

std::string FormatEventPath(std::string_view format, int targetEventStage) {
  constexpr std::string_view kPlaceholder = "{0}";
  const std::string stage = std::to_string(targetEventStage);
  std::string address;
  std::size_t from = 0;
  for (std::size_t at = format.find(kPlaceholder); at != std::string_view::npos;
       at = format.find(kPlaceholder, from)) {
    address.append(format.substr(from, at - from));
    address.append(stage);
    // Searching resumes behind the placeholder: "UI/Event/Popup_{0}" with stage 10012 gives
    // "UI/Event/Popup_10012".
    from = at + kPlaceholder.size();
  }
  address.append(format.substr(from));
  return address;
}

}  // namespace Varnholt
