// A table row of the command-line tests: the arguments after the program
// name and what the resulting configuration must hold.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/cli/command_line.hpp"

namespace corvalen::player::test {

struct CliCase {
  std::string name;
  std::vector<std::string> args;
  std::function<void(const LaunchConfig&)> check;
};

inline LaunchConfig parse(std::vector<std::string> args) {
  args.insert(args.begin(), "corvalen-player");
  return parse_command_line(args);
}

inline void run_cases(const std::vector<CliCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(parse(c.args));
  }
}

}  // namespace corvalen::player::test
