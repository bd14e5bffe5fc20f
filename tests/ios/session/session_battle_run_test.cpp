// The host stand-in playing the demo's battle in both engines' forms: the
// soldier's encounter from an input script, stopped in the battle and
// played on through the escape, and the same troop as a battle test from
// the host options.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/image/png.hpp"

namespace corvalen::ios::test {
namespace {

// The encounter lines (2000) or the party command (2003) are shown by tick
// 300; the script escapes at 360, and the soldier's answer is typed out by
// 600.
constexpr int kEncounterTicks = 300;
constexpr int kAnswerTicks = 600;
// The battle test is at its party command by then.
constexpr int kBattleTestTicks = 150;

// The demo's folders and the frame each shows at tick 300 of the script.
struct DemoForm {
  const char* game;
  const char* battle_golden;
};
constexpr DemoForm kForms[] = {{"demo", "HostBattle2000Encounter"}, {"demo-2003", "HostBattle2003PartyCommand"}};

// Runs the stand-in on the demo `game` for `ticks` with `extra` options;
// what engine_state.json reports of the engine.
nlohmann::json run_demo(const std::string& game, const corvalen::test::TempDir& out, int ticks,
                        const std::string& extra) {
  const std::string games = (corvalen::test::test_data_dir() / "games").string();
  const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" +
                              games + "/" + game + "' --frames " + std::to_string(ticks) + " --png-every " +
                              std::to_string(ticks) + extra + " --out '" + out.path() + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
  if (!state.is_object() || !state.contains("engineSpecific")) return nullptr;
  return state["engineSpecific"];
}

std::string script() {
  return " --input '" + (corvalen::test::test_data_dir() / "games" / "demo-battle.input").string() + "'";
}

void expect_in_battle(const nlohmann::json& engine) {
  ASSERT_TRUE(engine.is_object());
  ASSERT_FALSE(engine["scene_stack"].empty());
  EXPECT_EQ(engine["scene_stack"].back(), "Battle");
  EXPECT_EQ(engine["in_battle"], true);
  EXPECT_EQ(engine["interpreter"]["mode"], "Battle");
}

TEST(StandInBattleRun, TheSoldiersBattleThenTheEscape) {
  for (const DemoForm& form : kForms) {
    SCOPED_TRACE(form.game);
    const corvalen::test::TempDir battle_run;
    expect_in_battle(run_demo(form.game, battle_run, kEncounterTicks, script()));
    const auto frame = corvalen::test::read_png_rgba(battle_run / "frames/000300.png");
    ASSERT_TRUE(frame) << frame.error();
    EXPECT_TRUE(corvalen::test::matches_golden_image("ios", form.battle_golden, frame->width, frame->height,
                                                     frame->pixels));

    const corvalen::test::TempDir escape_run;
    const nlohmann::json engine = run_demo(form.game, escape_run, kAnswerTicks, script());
    ASSERT_TRUE(engine.is_object());
    EXPECT_EQ(engine["scene_stack"], nlohmann::json::parse(R"(["Title", "Map"])"));
    EXPECT_EQ(engine["in_battle"], false);
    std::ifstream text_file(escape_run / "text.jsonl");
    const std::string text((std::istreambuf_iterator<char>(text_file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("You got away."), std::string::npos);
  }
}

TEST(StandInBattleRun, TheBattleTestFromTheHostOptions) {
  for (const DemoForm& form : kForms) {
    SCOPED_TRACE(form.game);
    const corvalen::test::TempDir out;
    expect_in_battle(run_demo(form.game, out, kBattleTestTicks, R"( --options '{"battle_test_troop_id":1}')"));
  }
}

// The 2003 battle test at its 20th tick, still fading in: the battle opens
// with its status window only, no command, target or item window over it.
TEST(StandInBattleRun, A2003BattleOpensWithItsOwnWindowsOnly) {
  constexpr int kOpeningTick = 20;
  const corvalen::test::TempDir out;
  expect_in_battle(run_demo("demo-2003", out, kOpeningTick, R"( --options '{"battle_test_troop_id":1}')"));
  const auto frame = corvalen::test::read_png_rgba(out / "frames/000020.png");
  ASSERT_TRUE(frame) << frame.error();
  EXPECT_TRUE(corvalen::test::matches_golden_image("ios", "HostBattle2003Opening", frame->width, frame->height,
                                                   frame->pixels));
}

}  // namespace
}  // namespace corvalen::ios::test
