#include "player/config_location.hpp"

#include <gtest/gtest.h>

#include "cli_cases.hpp"

namespace corvalen::player {
namespace {

using Env = lcf::FixedEnvironment;

TEST(ConfigLocation, ConfigDirectoryFromTheEnvironment) {
  struct Case {
    std::string name;
    std::map<std::string, std::string, std::less<>> variables;
    std::optional<std::string> directory;
  };
  const std::vector<Case> cases = {
      {"xdg wins", {{"XDG_CONFIG_HOME", "/x/"}, {"HOME", "/home/u"}}, "/x/Quillmere/Corvalen"},
      {"empty xdg falls back to home", {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
       "/home/u/.config/Quillmere/Corvalen"},
      {"xdg not text", {{"XDG_CONFIG_HOME", "/\xff"}, {"HOME", "/home/u"}}, "/home/u/.config/Quillmere/Corvalen"},
      {"nothing set", {}, std::nullopt},
      {"empty home", {{"HOME", ""}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(config_directory(Env(c.variables)), c.directory);
  }
}

TEST(ConfigLocation, ConfigFilePathFollowsTheCommandLine) {
  const Env home({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}});
  EXPECT_EQ(config_file_path(std::nullopt, home), "/home/u/.config/Quillmere/Corvalen/config.ini");
  EXPECT_EQ(config_file_path(std::string(), home), "/home/u/.config/Quillmere/Corvalen/config.ini");
  EXPECT_EQ(config_file_path(test::parse({"--config-path", "cfg"}).config_path, home), "cfg/config.ini");
  EXPECT_EQ(config_file_path(std::nullopt, Env()), std::nullopt);
}

}  // namespace
}  // namespace corvalen::player
