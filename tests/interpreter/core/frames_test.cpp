/*
 * Checks how the interpreter's frame stack grows, what a pushed frame derives from its kind and
 * trigger, and what survives a clear. The tests push short command lists through a fixture or a
 * fake bridge, then read the public stack and the bridge's call counts, so side effects show up as
 * numbers. Branch handling builds on the same frames: a state is stored per indent in the top
 * frame, and a later case command compares itself with that state to enter its body or jump on.
 */
#include <gtest/gtest.h>

#include "interpreter/interpreter_test_helpers.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter::testing {
namespace {

// Tests that need a real frame use this list, because an empty one is accepted without being
// pushed.
std::vector<lcf::EventCommand> one_command() { return EventScript().add(CommandKind::END).build(); }

TEST(Frames, PushRules) {
  InterpreterFixture f;
  // The push reports success yet adds no frame, so it neither counts towards the limit nor sets
  // off the clearing that the first real frame causes.
  EXPECT_TRUE(f.interpreter.push_frame(f.bridge, 3, FrameKind::MapEvent, std::vector<lcf::EventCommand>{}, 1, 0));
  EXPECT_TRUE(f.interpreter.idle());
  EXPECT_EQ(f.bridge.call_count("clear_face_graphic"), 0u);

  const CommandList list = std::make_shared<const lcf::EventCommandList>(one_command());
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(f.interpreter.push_frame(f.bridge, 5, FrameKind::CommonEvent, list, 7, 0));
  const auto refused = f.interpreter.push_frame(f.bridge, 5, FrameKind::CommonEvent, list, 7, 0);
  ASSERT_FALSE(refused);
  // The error carries the limit itself, and the refused push leaves the 1000 existing frames in
  // place.
  EXPECT_EQ(refused.error().limit, 1000u);
  EXPECT_EQ(f.interpreter.stack.size(), 1000u);
  // The frames share the one list.
  EXPECT_EQ(f.interpreter.stack.front().commands.get(), f.interpreter.stack.back().commands.get());
  // Only the first push onto the idle main interpreter clears, face first.
  EXPECT_EQ(f.bridge.call_count("clear_face_graphic"), 1u);
  EXPECT_EQ(f.bridge.call_count("clear_player_start_flags"), 1u);
}

TEST(Frames, ParallelAndBattleInterpretersClearNothing) {
  FakeBridge bridge;
  Interpreter parallel(false);
  (void)parallel.push_frame(bridge, 4, FrameKind::MapEvent, one_command(), 1, 1);
  // Even with no troop pages a battle interpreter starts with its five hooks and a target index of
  // -1.
  auto battle = Interpreter::new_for_battle({});
  (void)battle.push_frame(bridge, 3, FrameKind::TroopPage, one_command(), 1, 1);
  EXPECT_EQ(bridge.call_count("clear_face_graphic"), 0u);
  EXPECT_EQ(battle.target_index, -1);
  EXPECT_EQ(battle.maniac_battle_hooks.size(), 5u);
}

TEST(Frames, FrameFieldsFromKindAndTrigger) {
  InterpreterFixture f;
  auto& i = f.interpreter;
  (void)i.push_frame(f.bridge, 0, FrameKind::MapEvent, one_command(), 7, 2);
  (void)i.push_frame(f.bridge, 5, FrameKind::CommonEvent, one_command(), 7, 0);
  (void)i.push_frame(f.bridge, 11, FrameKind::Generated, one_command(), 7, 0);
  (void)i.push_frame(f.bridge, 13, FrameKind::Generated, one_command(), 7, 0);
  const auto& s = i.stack;
  EXPECT_EQ(s[0].event_id, 7);
  EXPECT_TRUE(s[0].triggered_by_decision_key);
  // The info value is a kind number times 16 plus the trigger: a map event counts as 1, so trigger
  // 0 gives 1 * 16 + 0 = 16.
  EXPECT_EQ(s[0].maniac_event_info, 16);
  EXPECT_EQ(s[0].maniac_event_page_id, 2);
  // A common event leaves event_id at 0 and keeps its own id, 7, in maniac_event_id alone, so it
  // can't be mistaken for map event 7.
  EXPECT_EQ(s[1].event_id, 0);
  EXPECT_EQ(s[1].maniac_event_id, 7);
  EXPECT_EQ(s[1].maniac_event_info, 2 * 16 + 5);
  // Generated frames carry no info value, whatever their trigger, here 11 and 13.
  EXPECT_EQ(s[2].maniac_event_info, 0);
  EXPECT_FALSE(s[2].triggered_by_decision_key);
  EXPECT_FALSE(s[3].triggered_by_decision_key);
  // Depth counts from 1, so the fourth frame pushed has depth 4.
  EXPECT_EQ(s[3].depth, 4);
}

TEST(Frames, ResolveThisEvent) {
  struct Case {
    std::uint32_t engine_flags;
    bool common_this;
    bool override_on;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {2, false, false, std::nullopt},  // 2003
      {14, false, false, 5},            // updated English 2003
      {2, true, false, 5},              // CommonThisEvent setting
      {2, false, true, 5},              // interpreter override
  };
  for (const auto& c : cases) {
    InterpreterFixture f;
    f.bridge.engine_flags = c.engine_flags;
    f.bridge.settings.common_this_event = c.common_this;
    if (c.override_on) {
      f.interpreter.runtime_flags.set(FeatureOverrides::Flag::conf_override_active, true);
      f.interpreter.runtime_flags.set(FeatureOverrides::Flag::patch_common_this_event_on, true);
    }
    EXPECT_EQ(f.interpreter.resolve_this_event(f.bridge, 10005), std::nullopt);  // idle
    (void)f.interpreter.push_frame(f.bridge, 0, FrameKind::MapEvent, one_command(), 5, 1);
    (void)f.interpreter.push_frame(f.bridge, 5, FrameKind::CommonEvent, one_command(), 9, 0);
    // The top frame is common event 9, called from map event 5. Id 10005 yields the caller's 5
    // where the rules allow it and nothing otherwise, but not 9.
    EXPECT_EQ(f.interpreter.resolve_this_event(f.bridge, 10005), c.expected) << c.engine_flags;
    // An ordinary id comes back unchanged under each of the four rule sets.
    EXPECT_EQ(f.interpreter.resolve_this_event(f.bridge, 3), 3);
  }
}

TEST(Frames, ClearKeepsTheBattlePatchAndDiagnosticGroups) {
  FakeBridge bridge;
  auto i = Interpreter::new_for_battle(std::vector<lcf::TroopPage>(2));
  (void)i.push_frame(bridge, 3, FrameKind::TroopPage, one_command(), 1, 1);
  i.record_recent_command(1, 10, "END");
  i.wait_time = 5;
  i.message_result_wait = 1;
  i.cext_string = "x";
  i.runtime_flags.set(FeatureOverrides::Flag::patch_maniac_on, true);
  i.request = requests::Yield{};
  i.clear();
  EXPECT_TRUE(i.idle());
  EXPECT_EQ(i.wait_time, 0);
  EXPECT_FALSE(i.message_result_wait);
  EXPECT_TRUE(i.cext_string.empty());
  EXPECT_EQ(i.runtime_flags, FeatureOverrides{});
  EXPECT_EQ(to_debug_text(i.request), "None");
  // The troop pages and the command history outlast the clear, unlike the stack, the waits and the
  // override flags above.
  EXPECT_EQ(i.troop_pages.size(), 2u);
  EXPECT_EQ(i.recent_commands.size(), 1u);
}

TEST(RecentCommands, RingKeepsTheLast64AndFormats) {
  Interpreter i(true);
  EXPECT_EQ(i.format_recent_commands(16), "[]");
  for (std::int32_t n = 0; n < 65; ++n) i.record_recent_command(1, n, "END");
  EXPECT_EQ(i.recent_commands.size(), 64u);
  // Codes 0 to 64 were recorded, one more than the ring holds, so code 0 has been dropped and
  // index 0 is the oldest one left. The total still counts all 65.
  EXPECT_EQ(i.recent_commands[0].code, 1);
  EXPECT_EQ(i.commands_executed, 65u);

  FakeBridge bridge;
  Interpreter j(true);
  (void)j.push_frame(bridge, 0, FrameKind::MapEvent, one_command(), 4, 1);
  j.stack.back().current_command = 2;
  j.record_recent_command(1, 10, "END");
  j.record_recent_command(1, 9999, {});
  j.record_recent_command(1, 12110, "Label");
  // An entry reads event id, command index, depth, then name and code: e4@2[d1] is event 4 at
  // index 2 in the frame of depth 1. An empty name is replaced by Unknown with the code.
  EXPECT_EQ(j.format_recent_commands(16), "[e4@2[d1]:END(10), e4@2[d1]:Unknown(9999)(9999), e4@2[d1]:Label(12110)]");
  EXPECT_EQ(j.format_recent_commands(1), "[e4@2[d1]:Label(12110)]");
}

TEST(BranchCases, ElseAndResultCasesEnterOrSkip) {
  InterpreterFixture f;
  f.push(EventScript()
             .branch({0, 1, 0, 0, 0, 0}, [](EventScript& s) { s.add(CommandKind::FadeOutBGM, {1}); },
                     [](EventScript& s) { s.add(CommandKind::FadeOutBGM, {2}); })
             .build());
  // The list: 0 ConditionalBranch, 1 FadeOutBGM, 2 END, 3 ElseBranch, 4 FadeOutBGM, 5 END, 6 EndBranch.
  auto& frame = f.interpreter.stack.back();
  frame.current_command = 3;
  f.interpreter.set_branch_state(f.bridge, 0, 1);
  // The stored state 1 matches case 1, so the body is entered and the state is unset. Code 22011
  // is the command to skip to when there is no match.
  f.interpreter.enter_branch_case(f.bridge, 0, 1, std::vector<std::int32_t>{22011});
  EXPECT_EQ(frame.current_command, 3);  // entered
  EXPECT_EQ(frame.subcommand_path[0], ExecutionFrame::kUnsetBranch);
  // The state was used up by the first call, so the same case no longer matches.
  f.interpreter.enter_branch_case(f.bridge, 0, 1, std::vector<std::int32_t>{22011});
  EXPECT_EQ(frame.current_command, 6);  // skipped to EndBranch

  // VictoryHandler with the state at 1 skips to EscapeHandler.
  InterpreterFixture g;
  g.push(EventScript()
             .add(CommandKind::VictoryHandler)
             .add(CommandKind::END)
             .add(CommandKind::EscapeHandler)
             .add(CommandKind::END)
             .add(CommandKind::EndBattle)
             .build());
  g.interpreter.set_branch_state(g.bridge, 0, 1);
  EXPECT_TRUE(g.interpreter.execute_command(g.interpreter.stack.back().command(0), g.bridge, null_battle_bridge()));
  EXPECT_EQ(g.index(), 2);
}

TEST(BranchCases, HostileIndentsStayWithinTheCap) {
  InterpreterFixture f;
  f.push(one_command());
  // The path holds one entry per indent, so an uncapped indent of 2^31 - 1 would ask for billions
  // of entries. With the cap the size stays at one entry for each indent from 0 to the maximum.
  f.interpreter.set_branch_state(f.bridge, INT32_MAX, 1);
  f.interpreter.enter_branch_case(f.bridge, -5, 3, std::vector<std::int32_t>{});
  EXPECT_EQ(f.interpreter.stack.back().subcommand_path.size(), static_cast<std::size_t>(limits::kMaxCommandIndent) + 1);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
