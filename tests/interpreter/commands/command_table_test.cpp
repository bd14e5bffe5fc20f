/*
 * Checks the event command table through its lookup and padding helpers, then runs short scripts
 * through the interpreter to see how single commands and unknown codes behave. A script is pushed
 * onto the fixture as a frame, one update runs it, and the outcome is read from what the fake
 * bridge recorded and from the interpreter's own counters and index. The battle tests call the
 * interpreter's update directly because they pass in their own battle bridge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "interpreter/commands/command_table.hpp"
#include "interpreter/interpreter_test_helpers.hpp"
#include "support/interpreter/fake_battle_bridge.hpp"

namespace corvalen::interpreter::testing {
namespace {

TEST(CommandTable, HoldsEveryCodeOnceAndFindsItsRow) {
  const auto table = command_table();
  EXPECT_EQ(table.size(), 165u);
  std::set<std::int32_t> codes;
  for (const auto& row : table) {
    EXPECT_TRUE(codes.insert(static_cast<std::int32_t>(row.kind)).second) << row.name;
    // Compares addresses, not contents: the lookup must return the row inside the table itself, so
    // command_table() has to expose shared storage and not a copy.
    EXPECT_EQ(find_command(static_cast<std::int32_t>(row.kind)), &row);
  }
  EXPECT_EQ(find_command(9999), nullptr);
  EXPECT_EQ(find_command(0), nullptr);
}

TEST(CommandTable, PadsShortCommandsToTheirMinimum) {
  const auto* show_picture = find_command(static_cast<std::int32_t>(CommandKind::ShowPicture));
  const auto minimum = static_cast<std::size_t>(command_minimum(*show_picture, false));
  const lcf::EventCommand short_one{11110, 0, "a", std::vector<std::int32_t>(10, 7)};
  const auto padded = pad_parameters(short_one, minimum);
  // Ten values grow to the minimum of 14: indexes 0 to 9 keep their 7 and 10 to 13 become 0. A
  // list of 20 is already long enough and is not cut.
  ASSERT_EQ(padded.parameters.size(), 14u);
  EXPECT_EQ(padded.parameters[9], 7);
  EXPECT_EQ(padded.parameters[13], 0);
  EXPECT_EQ(pad_parameters({11110, 0, "", std::vector<std::int32_t>(20, 1)}, minimum).parameters.size(), 20u);

  const auto* encounter = find_command(static_cast<std::int32_t>(CommandKind::EnemyEncounter));
  EXPECT_EQ(command_minimum(*encounter, false), 10);
  EXPECT_EQ(command_minimum(*encounter, true), 6);
}

TEST(InlineCommands, ToggleFullscreenNeedsTheExtendedCommands) {
  InterpreterFixture f;
  f.bridge.engine_flags = 1;
  f.push(EventScript().add(CommandKind::ToggleFullscreen).build());
  f.update();
  EXPECT_FALSE(f.bridge.fullscreen);

  f.bridge.settings.maniac = 1;
  f.push(EventScript().add(CommandKind::ToggleFullscreen).build());
  f.update();
  EXPECT_TRUE(f.bridge.fullscreen);
}

TEST(InlineCommands, GameOverWaitsForTheMessageThenAsksForTheScene) {
  InterpreterFixture f;
  f.push(EventScript().add(CommandKind::GameOver).add(CommandKind::END).build());
  f.bridge.message.active = true;
  f.update();
  // The index stays on GameOver while the message is open, so the next update tries the same
  // command again.
  EXPECT_EQ(f.index(), 0);
  EXPECT_TRUE(f.bridge.scene_requests.empty());

  f.bridge.message.active = false;
  f.update();
  ASSERT_EQ(f.bridge.scene_requests.size(), 1u);
  EXPECT_EQ(runtime::scene_type_of(f.bridge.scene_requests[0]), runtime::SceneType::GameOver);
  // Pins the position of the request's alternative too, so reordering the alternatives fails here.
  EXPECT_EQ(f.bridge.scene_requests[0].index(), 17u);
  // The index has moved on to END, but the request stopped the update before END ran.
  EXPECT_EQ(f.index(), 1);
}

TEST(InlineCommands, TerminateBattleEndsTheBattleAndStops) {
  InterpreterFixture f;
  FakeBattleBridge battle;
  f.push(EventScript().add(CommandKind::TerminateBattle).add(CommandKind::END).build());
  f.interpreter.update(f.bridge, battle, true);
  EXPECT_EQ(to_debug_text(f.interpreter.request), "TerminateBattle { result: 3 }");
  EXPECT_EQ(battle.calls.back(), "request_battle_end_without_state");
  // Unlike GameOver, this command leaves the index on itself when it stops the update.
  EXPECT_EQ(f.index(), 0);
}

TEST(InlineCommands, ChangeBattleBackgroundWithoutAHandle) {
  InterpreterFixture f;
  FakeBattleBridge battle;
  f.push(EventScript().add(CommandKind::ChangeBattleBG, {}, "Sky").build());
  f.interpreter.update(f.bridge, battle, true);
  EXPECT_NE(std::find(battle.calls.begin(), battle.calls.end(), "set_battle_background_without_state"),
            battle.calls.end());
  EXPECT_TRUE(battle.background.empty());
  EXPECT_TRUE(f.interpreter.idle());
}

TEST(Dispatch, UnknownCodesAreRecordedCountedAndWarnedAbout) {
  InterpreterFixture f;
  f.bridge.map_id = 4;
  f.push(EventScript().raw(9999).build(), 3);
  f.update();
  EXPECT_EQ(f.interpreter.recent_commands[0].display_name(), "Unknown(9999)");
  ASSERT_EQ(f.bridge.warnings().size(), 1u);
  EXPECT_EQ(f.bridge.warnings()[0],
            "[interp] Unknown/invalid event command code=9999 on map=4 event=3; recent(16): "
            "[e3@0[d1]:Unknown(9999)(9999)]");

  f.push(EventScript().raw(9999).build(), 3);
  f.update();
  // The count carries over from the earlier update and frame, so the second run makes it 2.
  EXPECT_EQ(f.interpreter.unsupported_command_counts.at(9999), 2u);
}

TEST(Dispatch, AFloodOfUnknownCodesWarnsOncePerUpdate) {
  InterpreterFixture f;
  // The list is exactly as long as the execution limit, so all 10000 commands are counted and the
  // limit warning still appears.
  f.push(std::vector<lcf::EventCommand>(10000, lcf::EventCommand{9999, 0, {}, {}}));
  f.update();
  EXPECT_EQ(f.interpreter.unsupported_command_counts.at(9999), 10000u);
  const auto warnings = f.bridge.warnings();
  ASSERT_EQ(warnings.size(), 2u);  // the code, and the budget
  EXPECT_TRUE(warnings[0].starts_with("[interp] Unknown/invalid event command code=9999"));
  EXPECT_TRUE(warnings[1].starts_with("[interp] Event 0 on map 1 exceeded execution limit (10000)"));
}

TEST(Dispatch, AcceptedManiacCommandsAreNotedOncePerUpdateAndCounted) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.push(EventScript()
             .add(CommandKind::Maniac_Zoom, {1, 2, 3})
             .add(CommandKind::Maniac_Zoom)
             .add(CommandKind::FadeOutBGM, {5})
             .build());
  f.update();
  EXPECT_TRUE(f.interpreter.idle());
  EXPECT_EQ(f.interpreter.unsupported_command_counts.at(3032), 2u);
  EXPECT_TRUE(f.bridge.warnings().empty());
  std::vector<std::string> debug;
  for (const auto& log : f.bridge.logs) {
    if (log.level == 3) debug.push_back(log.text);
  }
  // Both zooms raise the count, but only the first is logged, hence 3 params and no line for the
  // empty one.
  EXPECT_EQ(debug, std::vector<std::string>{"Maniac_Zoom (3 params)"});
  EXPECT_EQ(f.bridge.call_count("fade_out_bgm"), 1u);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
