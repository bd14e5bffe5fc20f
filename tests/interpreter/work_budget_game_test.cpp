// The update's budget of 10,000 commands against work that grows with the
// game's data: searches that pass a Maniac_CallCommand build only what they
// read, range work is charged to the budget, and ordinary ranges cost what
// any command costs, on the small game and on the demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core_game.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/test_game_boot.hpp"

namespace corvalen::interpreter::testing {
namespace {

constexpr auto code(CommandKind kind) { return static_cast<std::int32_t>(kind); }

// Runs `frames` updates of the main interpreter; every one must spend its
// whole budget and none may pass it. The commands executed in all of them.
std::uint64_t run_full_frames(CoreGame& g, int frames) {
  const auto before = g.main.commands_executed;
  for (int frame = 0; frame < frames; ++frame) {
    g.update();
    EXPECT_EQ(g.main.commands_this_update, kCommandsPerUpdate) << "frame " << frame;
  }
  return g.main.commands_executed - before;
}

TEST(WorkBudget, HostileSearchesAndRangeSumsEndEachFrameWithinItsBudget) {
  constexpr int kFrames = 60;
  {
    SCOPED_TRACE("a label search passing a call that builds 65,536 parameters");
    CoreGame g;
    g.maniac(true);
    g.set_var(3, 1);
    EventScript s;
    // Processing mode 1: the parameters are variables 1 .. 65,536 (the
    // first id is variable 3), the code END. The call never runs: every
    // jump passes it.
    s.JumpToLabel({1});
    s.Maniac_CallCommand({0x10, code(CommandKind::END), 3, 65536, 0, 0});
    s.Label({1});
    count(s, 1);
    s.JumpToLabel({1});
    g.push(s);
    for (int frame = 0; frame < kFrames; ++frame) {
      g.update();
      ASSERT_EQ(g.main.commands_this_update, kCommandsPerUpdate) << "frame " << frame;
      ASSERT_EQ(g.main.range_work_this_update, 0) << "frame " << frame;
    }
    // The first jump, then Label, count, JumpToLabel over and over: 600,000
    // commands, every third from the second on a count.
    EXPECT_EQ(g.var(1), kFrames * kCommandsPerUpdate / 3);
  }
  {
    SCOPED_TRACE("a loop of sums over 65,536 variables");
    CoreGame g;
    g.maniac(true);
    // The store reaches variable 65,537.
    g.set_var(65537, 1);
    EventScript s;
    // Variable 1 += the sum of the 65,536 variables from 2 on (kind 23,
    // both operands constants).
    s.loop({}, [](EventScript& body) { body.ControlVars({0, 1, 1, 1, 23, 0, 2, 65536}); });
    g.push(s);
    for (int frame = 1; frame <= kFrames; ++frame) {
      g.update();
      ASSERT_EQ(g.main.commands_this_update, kCommandsPerUpdate) << "frame " << frame;
      // A sum costs 1,024 commands, the END closing the body and EndLoop
      // one each: the 10th sum of a frame spends its last commands.
      ASSERT_EQ(g.var(1), 10 * frame);
    }
  }
}

TEST(WorkBudget, RangeWorkOfEveryKindIsCharged) {
  struct ChargeCase {
    std::string name;
    EventScript script;
    std::int32_t charged = 0;
  };
  const auto script = [](CommandKind kind, std::vector<std::int32_t> parameters) {
    EventScript s;
    s.add(kind, std::move(parameters));
    return s;
  };
  std::vector<ChargeCase> cases = {
      {"variable range write", script(CommandKind::ControlVars, {1, 1, 100000, 0, 0, 7}), 1562},
      // 16,383 commands' worth: the budget ends with the command.
      {"variable range write past the cap", script(CommandKind::ControlVars, {1, -5, INT32_MAX, 0, 0, 7}),
       kCommandsPerUpdate},
      {"switch range", script(CommandKind::ControlSwitches, {1, 1, 4096, 0}), 63},
      {"picture range", script(CommandKind::ErasePicture, {1, 2, 10000}), 156},
      {"sum within the store", script(CommandKind::ControlVars, {0, 1, 1, 0, 23, 0, 1, 1 << 30}), 46},
      {"ordinary range write", script(CommandKind::ControlVars, {1, 1, 64, 0, 0, 7}), 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    g.maniac(true);
    g.set_var(3000, 1);
    g.run(c.script);
    EXPECT_EQ(g.main.range_work_this_update, c.charged);
    EXPECT_EQ(g.main.commands_this_update, std::min(c.charged + 1, kCommandsPerUpdate));
  }
}

// Loop { sum of 64 variables; a write to 64 variables; 64 switches
// toggled; pictures 1 to 64 erased } EndLoop.
EventScript ordinary_ranges() {
  EventScript s;
  s.loop({}, [](EventScript& body) {
    body.ControlVars({0, 1, 1, 1, 23, 0, 2, 64});
    body.ControlVars({1, 2, 65, 1, 0, 1});
    body.ControlSwitches({1, 1, 64, 2});
    body.ErasePicture({1, 2, 64});
  });
  return s;
}

TEST(WorkBudget, OrdinaryRangesRunAFullBudgetOnTheSmallGameAndTheDemo) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo" : "small game");
    CoreGame g;
    if (demo) {
      test::boot_test_game(g.state(), "demo");
      ASSERT_TRUE(g.state().reset_game_data().has_value());
      ASSERT_TRUE(g.state().new_game().has_value());
      g.state().game_config.maniac.value = 1;
    } else {
      g.maniac(true);
    }
    g.push(ordinary_ranges());
    constexpr int kFrames = 2;
    EXPECT_EQ(run_full_frames(g, kFrames), static_cast<std::uint64_t>(kFrames * kCommandsPerUpdate));
    EXPECT_EQ(g.main.range_work_this_update, 0);
    // Loop, then six commands a pass (the body, the END that closes it and
    // EndLoop), the write second in each.
    EXPECT_EQ(g.var(2), (kFrames * kCommandsPerUpdate - 3) / 6 + 1);
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
