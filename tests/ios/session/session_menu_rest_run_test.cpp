// The host stand-in playing the rest of the demo's main menu with an
// input script: stopped on Alex's equipment, then played on through Quit
// Game and Yes back to the title.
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

// The equipment is up by tick 300; the script goes on at 360.
constexpr int kEquipTicks = 330;
constexpr int kTitleTicks = 600;

// Runs the stand-in on the demo with the script for `ticks`; the scene
// stack it reported.
nlohmann::json run_demo(const corvalen::test::TempDir& out, int ticks) {
  const std::string games = (corvalen::test::test_data_dir() / "games").string();
  const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" +
                              games + "/demo' --frames " + std::to_string(ticks) + " --png-every 300 --input '" +
                              games + "/demo-menus-rest.input' --out '" + out.path() + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
  if (!state.is_object() || !state.contains("engineSpecific")) return nullptr;
  return state["engineSpecific"]["scene_stack"];
}

TEST(StandInMenuRun, AlexsEquipmentThenQuitGameToTheTitle) {
  const corvalen::test::TempDir equip_run;
  EXPECT_EQ(run_demo(equip_run, kEquipTicks), nlohmann::json::parse(R"(["Title", "Map", "Menu", "Equip"])"));
  const auto frame = corvalen::test::read_png_rgba(equip_run / "frames/000300.png");
  ASSERT_TRUE(frame) << frame.error();
  EXPECT_TRUE(
      corvalen::test::matches_golden_image("ios", "HostEquipOverDemo", frame->width, frame->height, frame->pixels));

  const corvalen::test::TempDir title_run;
  EXPECT_EQ(run_demo(title_run, kTitleTicks), nlohmann::json::parse(R"(["Title"])"));
}

}  // namespace
}  // namespace corvalen::ios::test
