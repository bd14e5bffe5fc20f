// The host stand-in playing the demo's menus with an input script: a
// Potion used on Brina, then Alex's teleport destinations, with a frame
// of the main menu on the way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/image/png.hpp"

namespace corvalen::ios::test {
namespace {

constexpr int kTicks = 480;

TEST(StandInMenuRun, PotionOnBrinaThenAlexsTeleportScreen) {
  const corvalen::test::TempDir out;
  const std::string games = (corvalen::test::test_data_dir() / "games").string();
  const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" +
                              games + "/demo' --frames " + std::to_string(kTicks) + " --png-every 120 --input '" +
                              games + "/demo-menus.input' --out '" + out.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const auto menu = corvalen::test::read_png_rgba(out / "frames/000360.png");
  ASSERT_TRUE(menu) << menu.error();
  EXPECT_TRUE(
      corvalen::test::matches_golden_image("ios", "HostMainMenuOverDemo", menu->width, menu->height, menu->pixels));

  std::ifstream file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(state.is_object() && state.contains("engineSpecific"));
  EXPECT_EQ(state["engineSpecific"]["scene_stack"], nlohmann::json::parse(R"(["Title", "Map", "Menu", "Skill", "Teleport"])"));
}

}  // namespace
}  // namespace corvalen::ios::test
