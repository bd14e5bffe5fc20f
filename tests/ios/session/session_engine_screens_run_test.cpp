// The host stand-in reaching the engine's own screens in the demo: the
// settings over the title by the host's command, the debug screen by F9
// in a test play, and the language screen of a copy that carries a
// translation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/image/png.hpp"

namespace corvalen::ios::test {
namespace {

// Runs the stand-in on `game` for `ticks` with the input script `input`
// and a frame every `png_every` ticks; the scene stack it reported.
nlohmann::json run_scene_stack(const corvalen::test::TempDir& out, const std::string& game, int ticks,
                               const std::string& input, int png_every) {
  const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" + game +
                              "' --frames " + std::to_string(ticks) + " --png-every " + std::to_string(png_every) +
                              " --input '" + input + "' --out '" + out.path() + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
  if (!state.is_object() || !state.contains("engineSpecific")) return nullptr;
  return state["engineSpecific"]["scene_stack"];
}

std::string demo_folder() { return (corvalen::test::test_data_dir() / "games" / "demo").string(); }

TEST(StandInEngineScreens, SettingsOverTheTitle) {
  const corvalen::test::TempDir out;
  out.write("script.input", "150 command 8 0\n");
  EXPECT_EQ(run_scene_stack(out, demo_folder(), 200, out / "script.input", 30),
            nlohmann::json::parse(R"(["Title", "Settings"])"));
  const auto frame = corvalen::test::read_png_rgba(out / "frames/000180.png");
  ASSERT_TRUE(frame) << frame.error();
  EXPECT_TRUE(corvalen::test::matches_golden_image("ios", "HostSettingsOverTitle", frame->width, frame->height,
                                                   frame->pixels));
}

TEST(StandInEngineScreens, DebugScreenOfATestPlayByF9) {
  const corvalen::test::TempDir out;
  const std::string input = (corvalen::test::test_data_dir() / "games" / "demo-engine.input").string();
  EXPECT_EQ(run_scene_stack(out, demo_folder(), 240, input, 0), nlohmann::json::parse(R"(["Title", "Map", "Debug"])"));
}

TEST(StandInEngineScreens, LanguageScreenOfATranslatedCopy) {
  const corvalen::test::TempDir out;
  std::filesystem::copy(demo_folder(), out / "game", std::filesystem::copy_options::recursive);
  out.write("game/Language/de/meta.ini", "[Language]\nName=Deutsch\n");
  // Down twice to Language (New Game, Continue, Language, Shutdown), Enter.
  out.write("script.input", "150 key 81 tap\n160 key 81 tap\n170 key 40 tap\n");
  EXPECT_EQ(run_scene_stack(out, out / "game", 200, out / "script.input", 0),
            nlohmann::json::parse(R"(["Title", "LanguageMenu"])"));
}

}  // namespace
}  // namespace corvalen::ios::test
