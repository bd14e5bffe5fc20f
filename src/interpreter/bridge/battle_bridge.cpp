/*
 * Supplies the default turn test and the shared null bridge.
 */
#include "interpreter/bridge/battle_bridge.hpp"

namespace corvalen::interpreter {

bool BattleBridge::is_turn_condition_met(std::int32_t turn, std::int32_t a, std::int32_t b) {
  if (b == 0) return turn == a;
  const std::int64_t since = std::int64_t{turn} - a;
  // With a = 5 and b = 3, turn 2 gives -3, also a multiple, hence the sign test.
  return since >= 0 && since % b == 0;
}

NullBattleBridge& null_battle_bridge() {
  static NullBattleBridge bridge;
  return bridge;
}

}  // namespace corvalen::interpreter
