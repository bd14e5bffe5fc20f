/*
 * Looks up variables in the process or in a fixed map; get_text builds on the virtual get, so its
 * UTF-8 check covers both.
 */
#include "lcf/environment.hpp"

#include <cstdlib>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

class ProcessEnvironment final : public Environment {
 public:
  std::optional<std::string> get(std::string_view name) const override {
    // getenv needs a terminated string, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    // Building a std::string from null would be undefined.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
};

}  // namespace

std::optional<std::string> Environment::get_text(std::string_view name) const {
  auto value = get(name);
  if (!value || !is_valid_utf8(*value)) return std::nullopt;
  return value;
}

const Environment& process_environment() {
  static const ProcessEnvironment environment;
  return environment;
}

std::optional<std::string> FixedEnvironment::get(std::string_view name) const {
  const auto it = variables_.find(name);
  if (it == variables_.end()) return std::nullopt;
  return it->second;
}

}  // namespace corvalen::lcf
