// The results of the shop and battle screens that OpenShop and
// EnemyEncounter opened, written into the branch state their cases test.
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter {

namespace {

// Battle outcomes and the branch states they select: VictoryHandler 0,
// EscapeHandler 1, DefeatHandler 2; outcome 3 selects none.
constexpr std::uint8_t kEscape = 1;
constexpr std::uint8_t kDefeat = 2;
constexpr std::uint8_t kNoOutcome = 3;

}  // namespace

void Interpreter::apply_shop_result(bool transaction) {
  if (!shop_wait) return;
  const std::int32_t indent = *shop_wait;
  shop_wait.reset();
  // Transaction 0, NoTransaction 1.
  if (!idle()) branch_state(indent) = transaction ? 0 : 1;
}

void Interpreter::apply_battle_result(RuntimeBridge& bridge, std::uint8_t outcome) {
  if (!battle_wait) return;
  const BattleWait wait = *battle_wait;
  battle_wait.reset();
  if (outcome == kDefeat && wait.defeat_allowed == 0) bridge.request_scene(runtime::scene_requests::GameOver{});
  if (idle()) return;
  switch (outcome) {
    case kEscape:
      if (abort_on_escape) {
        // Escaping ends the event that started the battle.
        stack.back().current_command = stack.back().size();
        return;
      }
      branch_state(wait.indent) = kEscape;
      return;
    case kDefeat: branch_state(wait.indent) = kDefeat; return;
    case kNoOutcome: branch_state(wait.indent) = ExecutionFrame::kUnsetBranch; return;
    default: branch_state(wait.indent) = 0; return;
  }
}

}  // namespace corvalen::interpreter
