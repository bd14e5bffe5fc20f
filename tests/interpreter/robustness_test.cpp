// Every command code, known or not, with hostile parameters, texts and
// indents: the interpreter keeps its invariants whatever the list holds,
// over the fake bridge and over the game state of the small test game.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "interpreter_test_helpers.hpp"
#include "lcf/limits.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::interpreter::testing {
namespace {

void check_invariants(const Interpreter& interpreter) {
  ASSERT_LE(interpreter.stack.size(), kMaxFrames);
  ASSERT_LE(interpreter.commands_this_update, kCommandsPerUpdate);
  for (const auto& frame : interpreter.stack) {
    ASSERT_GE(frame.current_command, 0);
    ASSERT_LE(frame.current_command, frame.size());
    ASSERT_LE(frame.subcommand_path.size(), static_cast<std::size_t>(limits::kMaxCommandIndent) + 1);
    ASSERT_LE(frame.maniac_loop_info.size(), 2 * static_cast<std::size_t>(limits::kMaxCommandIndent) + 2);
  }
}

std::vector<std::vector<std::int32_t>> parameter_sets(std::mt19937& random) {
  std::vector<std::int32_t> noise(1 + random() % 64);
  for (auto& value : noise) value = static_cast<std::int32_t>(random());
  return {{}, std::vector<std::int32_t>(32, 0), std::vector<std::int32_t>(32, -1), std::vector<std::int32_t>(32, INT_MIN),
          std::vector<std::int32_t>(32, INT_MAX), noise};
}

// One hostile list: the command twice (once at a hostile indent) and a
// stray else-branch. `maniac` is the Maniac setting the run should use.
struct HostileCase {
  std::int32_t code;
  std::int32_t maniac;
  std::vector<lcf::EventCommand> commands;
};

// Calls `run` with every hostile case, in a fixed order.
template <typename Run>
void for_each_hostile_case(Run run) {
  std::vector<std::int32_t> codes;
  for (const auto& row : command_table()) codes.push_back(static_cast<std::int32_t>(row.kind));
  for (const auto unknown : {0, -1, 9999, INT_MIN, INT_MAX}) codes.push_back(unknown);
  const std::string texts[] = {"", "\xff\xfe\xc3", "@call 1", "$a = 1"};
  const std::int32_t indents[] = {0, -1, INT_MAX};
  std::mt19937 random(29);
  for (const auto code : codes) {
    for (const auto& parameters : parameter_sets(random)) {
      for (std::size_t variant = 0; variant < std::size(texts); ++variant) {
        EventScript script;
        script.raw(code, parameters, texts[variant], indents[variant % std::size(indents)]);
        script.raw(code, parameters, texts[variant], 0);
        script.add(CommandKind::ElseBranch).add(CommandKind::EndBranch);
        run(HostileCase{code, static_cast<std::int32_t>(variant % 2), script.build()});
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// Thirty updates of a main interpreter that runs `commands` as event 1.
template <typename AfterUpdate>
void run_updates(RuntimeBridge& bridge, std::vector<lcf::EventCommand> commands, std::int32_t code,
                 AfterUpdate after_update) {
  Interpreter interpreter(true);
  (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, std::move(commands), 1, 0);
  for (int update = 0; update < 30; ++update) {
    interpreter.update(bridge, null_battle_bridge(), true);
    after_update();
    ASSERT_NO_FATAL_FAILURE(check_invariants(interpreter)) << "code " << code << " update " << update;
  }
}

TEST(Robustness, EveryCodeWithHostileInput) {
  for_each_hostile_case([](HostileCase c) {
    FakeBridge bridge;
    bridge.record_calls = false;
    bridge.settings.maniac = c.maniac;
    // The "@" and "$" texts reach the plug-ins and the script runner.
    bridge.settings.dynrpg = true;
    bridge.settings.destiny = true;
    bridge.window.script(2, 1);
    run_updates(bridge, std::move(c.commands), c.code, [&] { bridge.update_window(); });
  });
}

// A fresh game for every code; the cases of one code share it, so each
// runs on what the ones before it left.
TEST(Robustness, EveryCodeWithHostileInputOnTheGameState) {
  test::ClockedState made;
  std::optional<std::int32_t> game_code;
  for_each_hostile_case([&](HostileCase c) {
    if (game_code != c.code) {
      made = test::started_state_game();
      game_code = c.code;
    }
    ASSERT_NE(made.state, nullptr);
    made.state->game_config.maniac.value = c.maniac;
    made.state->game_config.dyn_rpg.value = true;
    made.state->game_config.destiny.value = true;
    GameStateBridge bridge(*made.state);
    run_updates(bridge, std::move(c.commands), c.code, [] {});
  });
}

}  // namespace
}  // namespace corvalen::interpreter::testing
