/*
 * Checks that a lookup tells an empty variable from an unset one in the process environment, and
 * that FixedEnvironment answers only from what was set on it.
 */
#include "lcf/environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvalen::lcf {
namespace {

TEST(Environment, ProcessEnvironmentTellsUnsetFromEmpty) {
  ::setenv("CORVALEN_TEST_VARIABLE", "", 1);
  EXPECT_EQ(process_environment().get("CORVALEN_TEST_VARIABLE"), "");
  ::unsetenv("CORVALEN_TEST_VARIABLE");
  // Unsetting also keeps the variable from leaking into later tests of the same process.
  EXPECT_EQ(process_environment().get("CORVALEN_TEST_VARIABLE"), std::nullopt);
}

TEST(Environment, FixedEnvironmentHoldsOnlyItsVariables) {
  FixedEnvironment environment;
  environment.set("LANG", "ja_JP");
  environment.set("HOME", "/home/test");
  EXPECT_EQ(environment.get("LANG"), "ja_JP");
  EXPECT_EQ(environment.get("HOME"), "/home/test");
  EXPECT_EQ(environment.get("PATH"), std::nullopt);
}

}  // namespace
}  // namespace corvalen::lcf
