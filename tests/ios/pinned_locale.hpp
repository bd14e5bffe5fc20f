// The locale every probe test runs under, so that the encoding fallback of
// a game with nothing to guess from never depends on the machine.
#pragma once

#include <map>
#include <string>

#include "lcf/environment.hpp"

namespace corvalen::test {

inline const lcf::FixedEnvironment& pinned_locale() {
  static const lcf::FixedEnvironment environment(std::map<std::string, std::string, std::less<>>{{"LC_ALL", "C"}});
  return environment;
}

}  // namespace corvalen::test
