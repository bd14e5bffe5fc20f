/*
 * Runs the battle event commands against the troop, the party and the interpreter's own battle
 * flags. Each handler reads its operands by position from the command's parameters, checks that
 * its target can be affected, and then acts through the runtime and battle bridges. Every handler
 * returns true, also when it does nothing. Forced flight of the party and waiting for an animation
 * are only recorded on the interpreter here, as forced_flee and wait_time.
 */
#include "interpreter/commands/battle/battle_commands.hpp"

#include <array>
#include <cstdint>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/flow/flow_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

constexpr std::array kElseOrEndB = {static_cast<std::int32_t>(CommandKind::ElseBranch_B),
                                    static_cast<std::int32_t>(CommandKind::EndBranch_B)};

// The battle conditions under which ForceFlee keeps a side in the battle:
// 3 the enemies, 4 the party (the latter only when the command asks).
constexpr std::int32_t kEnemiesMayNotFlee = 3;
constexpr std::int32_t kPartyMayNotFlee = 4;

// Enemy attribute kinds.
constexpr std::int32_t kEnemyHp = 0;
constexpr std::int32_t kEnemySp = 1;

bool rpg2k3_commands(const Interpreter& interpreter, RuntimeBridge& bridge) {
  return interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands);
}

// `amount` negated for any operation but 0 (increase).
std::int32_t signed_amount(std::int32_t operation, std::int32_t amount) {
  // The saturating subtraction matters for the lowest 32-bit value, whose plain negation would
  // overflow; it becomes the highest value instead. A negative operation counts as an increase,
  // like 0.
  return operation > 0 ? lcf::saturating_sub(std::int32_t{0}, amount) : amount;
}

// Hides a living enemy and starts its fade; true when it fled.
bool flee(RuntimeBridge& bridge, std::int32_t enemy) {
  if (!bridge.is_enemy_alive(enemy)) return false;
  bridge.set_enemy_hidden(enemy, true);
  bridge.start_enemy_fade(enemy);
  return true;
}

// Kinds 4 and 5 compare against the interpreter's battle context, so they are false until
// context_set is true. An unknown kind is false as well.
bool condition_b_holds(const Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge) {
  const auto& p = command.parameters;
  switch (p[0]) {
    // p[2] is 0 to ask for a switch that is on: an on switch gives true != false, which holds. Any
    // other p[2] asks for off.
    case 0: return bridge.switch_value(p[1]) != (p[2] != 0);
    case 1: return compare(bridge.variable(p[1]), p[2] == 0 ? p[3] : bridge.variable(p[3]), p[4]);
    case 2: return bridge.is_valid_actor(p[1]) && bridge.can_actor_act(p[1]);
    case 3: return bridge.is_enemy_alive(p[1]) && bridge.can_enemy_act(p[1]);
    case 4: return rpg2k3_commands(interpreter, bridge) && interpreter.context_set && interpreter.target_index == p[1];
    case 5:
      return rpg2k3_commands(interpreter, bridge) && interpreter.context_set && interpreter.acting_actor_id == p[1] &&
             bridge.is_valid_actor(p[1]) && bridge.actor_last_command(p[1]) == p[2];
    default: return false;
  }
}

}  // namespace

bool cmd_force_flee(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                    BattleBridge& battle) {
  // Where escape is not allowed, this stops the enemies' flight as well as the party's.
  if (!rpg2k3_commands(interpreter, bridge) || !battle.is_escape_allowed()) return true;
  const auto& p = command.parameters;
  const auto condition = battle.battle_value();
  switch (p[0]) {
    case 0:
      if (p[2] == 0 || condition != kPartyMayNotFlee) interpreter.forced_flee = true;
      break;
    case 1: {
      // With p[2] at 0 the whole troop flees whatever the battle condition is.
      if (p[2] != 0 && condition == kEnemiesMayNotFlee) break;
      bool fled = false;
      const auto size = bridge.troop_size();
      // flee must stay on the left of the ||. With fled first, the loop would stop hiding enemies
      // after the first one that got away.
      for (std::int32_t enemy = 0; enemy < size; ++enemy) fled = flee(bridge, enemy) || fled;
      if (fled) bridge.play_escape_se();
      break;
    }
    case 2:
      // Unlike the cases above, a single enemy is held back by the condition without p[2] being
      // consulted.
      if (condition != kEnemiesMayNotFlee && flee(bridge, p[1])) bridge.play_escape_se();
      break;
    default: break;
  }
  return true;
}

bool cmd_enable_combo(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge&) {
  const auto& p = command.parameters;
  if (rpg2k3_commands(interpreter, bridge) && bridge.is_in_party(p[0]) && bridge.is_valid_actor(p[0])) {
    bridge.set_actor_combo(p[0], p[1], p[2]);
  }
  return true;
}

bool cmd_change_monster_hp(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                           BattleBridge& battle) {
  const auto& p = command.parameters;
  const auto enemy = p[0];
  // Turning away enemies that are already dead means the death check at the end can only find one
  // killed by this very change, so the defeat sound and fade do not repeat.
  if (!bridge.is_enemy_alive(enemy) || bridge.is_enemy_dead(enemy)) return true;
  std::int32_t amount = 0;
  switch (p[2]) {
    case 0: amount = p[3]; break;
    case 1: amount = bridge.variable(p[3]); break;
    // The percentage is cut toward zero: an attribute of 255 with p[3] at 10 gives 2550 / 100 =
    // 25. A product beyond 32 bits wraps before the division.
    case 2: amount = lcf::wrapping_mul(bridge.enemy_attribute(kEnemyHp, enemy), p[3]) / 100; break;
    default: break;
  }
  amount = signed_amount(p[1], amount);
  bridge.change_enemy_hp(enemy, amount, p[4] > 0);
  battle.queue_battle_event(1, enemy, amount);
  // Only a blow that kills makes the enemy fall; a living enemy stays in
  // view whatever happened to its HP.
  if (bridge.is_enemy_dead(enemy)) {
    bridge.play_enemy_defeated_se();
    bridge.start_enemy_fade(enemy);
  }
  return true;
}

bool cmd_change_monster_mp(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  const auto enemy = p[0];
  if (!bridge.is_enemy_alive(enemy)) return true;
  // There is no percentage form here; any p[2] other than 0 or 1 changes nothing. With p[1] at 1,
  // p[2] at 0 and p[3] at 20, the amount is -20, so 50 SP becomes 30.
  const auto amount = signed_amount(p[1], p[2] == 0 ? p[3] : p[2] == 1 ? bridge.variable(p[3]) : 0);
  bridge.set_enemy_sp(enemy, lcf::saturating_add(bridge.enemy_attribute(kEnemySp, enemy), amount));
  return true;
}

bool cmd_change_monster_condition(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge&) {
  const auto& p = command.parameters;
  if (!bridge.is_enemy_alive(p[0])) return true;
  if (p[1] <= 0) {
    bridge.add_enemy_state(p[0], p[2]);
  } else {
    bridge.remove_enemy_state(p[0], p[2]);
  }
  return true;
}

bool cmd_show_battle_animation_b(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                 BattleBridge& battle) {
  const auto& p = command.parameters;
  // The size test must come before p[3] is read, since the command may carry only three
  // parameters; it then aims at the enemies.
  const bool on_party = bridge.is_rpg2k3() && p.size() >= 4 && p[3] != 0;
  const bool all = p[1] < 0;
  // 0 is one enemy, 1 all enemies, 2 one party member and 3 the whole party. A p[1] of -1 aimed at
  // the party gives 2 + 1 = 3.
  const std::int32_t mode = (on_party ? 2 : 0) + (all ? 1 : 0);
  auto* state = bridge.runtime_state_mut();
  const auto length = state ? battle.show_battle_animation(*state, p[0], mode, p[1])
                            : battle.show_battle_animation_without_state(p[0], mode, p[1]);
  // A length of zero or less leaves any earlier wait_time as it was.
  if (p[2] != 0 && length > 0) interpreter.wait_time = length;
  return true;
}

bool cmd_conditional_branch_b(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge&) {
  if (interpreter.idle()) return true;
  resolve_branch(interpreter, bridge, command.indent, condition_b_holds(interpreter, command, bridge), kElseOrEndB);
  return true;
}

}  // namespace corvalen::interpreter
