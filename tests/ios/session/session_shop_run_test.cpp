// The host stand-in playing the demo's garden with input scripts: the
// merchant's shop greeting, and the scribe's name input.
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

// The garden takes input from about tick 320; the screens are up by 420.
constexpr int kTicks = 420;

// Plays the demo with the script for kTicks; the scene stack at the end.
nlohmann::json play(const corvalen::test::TempDir& out, const std::string& script) {
  const std::string games = (corvalen::test::test_data_dir() / "games").string();
  const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" +
                              games + "/demo' --frames " + std::to_string(kTicks) + " --png-every " +
                              std::to_string(kTicks) + " --input '" + games + "/" + script + "' --out '" +
                              out.path() + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
  if (!state.is_object() || !state.contains("engineSpecific")) return nullptr;
  return state["engineSpecific"]["scene_stack"];
}

TEST(StandInShopRun, TheMerchantsShopGreets) {
  const corvalen::test::TempDir out;
  EXPECT_EQ(play(out, "demo-shop.input"), nlohmann::json::parse(R"(["Title", "Map", "Shop"])"));
  const auto frame = corvalen::test::read_png_rgba(out / "frames/000420.png");
  ASSERT_TRUE(frame) << frame.error();
  EXPECT_TRUE(
      corvalen::test::matches_golden_image("ios", "HostShopGreeting", frame->width, frame->height, frame->pixels));
}

TEST(StandInShopRun, TheScribeAsksForAName) {
  const corvalen::test::TempDir out;
  EXPECT_EQ(play(out, "demo-name.input"), nlohmann::json::parse(R"(["Title", "Map", "Name"])"));
}

}  // namespace
}  // namespace corvalen::ios::test
