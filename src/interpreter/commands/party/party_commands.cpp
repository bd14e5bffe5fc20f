/*
 * Carries out the event commands that change gold, items, party members and the actors themselves.
 * A handler reads the command's parameters, turns an operand into a signed amount by one of two
 * sign rules, has Interpreter::actor_targets turn a mode and a value into actor ids, and applies
 * the change through the RuntimeBridge actor by actor. Most handlers end in check_defeat, which
 * may post a game over. A handler answers false just when it has a message to show and none can
 * start, and it asks that before it changes anything.
 */
#include "interpreter/commands/party/party_commands.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/event_command.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/scene/scene_request.hpp"

namespace corvalen::interpreter {

namespace {

// Actor attribute kinds.
constexpr std::int32_t kDefense = 7;
constexpr std::int32_t kSpirit = 8;

// Equipment slots; ChangeEquipment's unequip slot 6 empties them all.
constexpr std::int32_t kWeaponSlot = 1;
constexpr std::int32_t kShieldSlot = 2;
// Item types 1 to 5 share their numbers with the slots, so cmd_change_equipment also uses this as
// the highest type that can be worn.
constexpr std::int32_t kAccessorySlot = 5;
constexpr std::int32_t kAllSlots = 6;

// Saturates because the lowest 32-bit value has no positive counterpart: -2147483648 becomes
// 2147483647 instead of overflowing.
std::int32_t negated(std::int32_t value) { return lcf::saturating_sub(std::int32_t{0}, value); }

// Sign rule A: only operation 1 takes away.
std::int32_t sign_rule_a(std::int32_t operation, std::int32_t value) { return operation == 1 ? negated(value) : value; }

// Sign rule B: only operation 0 adds.
std::int32_t sign_rule_b(std::int32_t operation, std::int32_t value) { return operation == 0 ? value : negated(value); }

// The actors of the command's p0 (mode) and p1 (value).
std::vector<std::int32_t> command_targets(const Interpreter& interpreter, const lcf::EventCommandView& command,
                                          RuntimeBridge& bridge) {
  // The ids come back as a list of their own, so a loop over them is not disturbed when the party
  // changes meanwhile.
  return interpreter.actor_targets(bridge, command.parameters[0], command.parameters[1]);
}

// After a change to the party outside a battle: a party whose members are
// all down has lost (an empty party has not). True when the game over was
// posted. In a battle the battle decides.
bool check_defeat(RuntimeBridge& bridge, BattleBridge& battle) {
  if (battle.battle_flag()) return false;
  // Looks at the whole party, not at the actors just changed: a command that reached nobody still
  // posts the game over if the members were already down.
  if (bridge.party_has_living_member() || bridge.party_size() <= 0) return false;
  bridge.request_scene(runtime::scene_requests::GameOver{});
  return true;
}

// The level-up and learned-skill lines as one message, waited for.
void show_level_up_lines(Interpreter& interpreter, RuntimeBridge& bridge, std::vector<std::string> lines) {
  // Nothing here asks whether a message can start, so callers must have checked can_start_message
  // before they made their changes.
  MessageRequest request;
  request.lines = std::move(lines);
  request.display[MessageRequest::kStartedByMainByte] = interpreter.is_main ? 1 : 0;
  bridge.start_message(std::move(request));
  interpreter.show_message = true;
}

// An adding operation whose count came out negative, or a removing one
// whose count came out positive, is not what the command says: skip it.
bool contradicts_operation(std::int32_t operation, std::int32_t signed_count) {
  // Operation 1 with an operand of -3 arrives here as 3 and is skipped, as is operation 0 with -3.
  // A count of 0 passes under both.
  return operation == 1 ? signed_count > 0 : signed_count < 0;
}

using GrowthChange = void (RuntimeBridge::*)(std::int32_t, std::int32_t, bool, std::vector<std::string>&);

// ChangeExp and ChangeLevel: p2 operation, p3/p4 amount, p5 show messages.
bool change_growth(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                   BattleBridge& battle, GrowthChange change) {
  const auto& p = command.parameters;
  const bool show = p[5] != 0;
  // Must come before any change: the frame still stands on this command, so when it runs again the
  // amount has not already been added.
  if (show && !bridge.can_start_message(true)) return false;
  const auto amount = sign_rule_a(p[2], interpreter.read_operand(bridge, p[3], p[4]));
  std::vector<std::string> lines;
  // The member pointer selects experience or level. All actors append to the same list, so their
  // lines end up in one message.
  for (const auto actor : command_targets(interpreter, command, bridge)) (bridge.*change)(actor, amount, show, lines);
  // A game over takes the place of the message, and the gathered lines are dropped.
  if (check_defeat(bridge, battle)) return true;
  // Started even without a line: the message window closes an empty one.
  if (show) show_level_up_lines(interpreter, bridge, std::move(lines));
  return true;
}

// The slot an item of `slot` goes into for this actor, or none when the
// actor cannot take it: a two-weapon actor holds no shield, and takes a
// second one-handed weapon into the free second hand.
std::optional<std::int32_t> equipment_slot(RuntimeBridge& bridge, std::int32_t actor, std::int32_t slot,
                                           const lcf::Item& item) {
  // Just the weapon and shield slots depend on how many weapons the actor can hold; other slots
  // pass through unchanged.
  if (slot != kWeaponSlot && slot != kShieldSlot) return slot;
  const bool two_weapons = bridge.actor_flag(actor);
  if (slot == kShieldSlot) return two_weapons ? std::nullopt : std::optional{kShieldSlot};
  if (!two_weapons) return kWeaponSlot;
  const auto held = bridge.actor_equipment(actor);
  // A first hand without an item record gives null, and the new weapon then goes into the weapon
  // slot. With a one-handed weapon held and 0 in held[1], a one-handed item gets slot 2; with both
  // hands taken it replaces slot 1.
  const auto* weapon = runtime::find_record(bridge.database().items, held[0]);
  const bool second_hand_free = weapon != nullptr && held[1] == 0 && !weapon->two_handed && !item.two_handed;
  return second_hand_free ? kShieldSlot : kWeaponSlot;
}

}  // namespace

// Mode 0 gives the whole party, mode 1 takes the value as an actor id, and mode 2 takes it as the
// number of a variable holding the id. An unknown mode or an invalid actor gives an empty list, so
// a handler's loop does nothing but the steps after it still run.
std::vector<std::int32_t> Interpreter::actor_targets(RuntimeBridge& bridge, std::int32_t mode,
                                                     std::int32_t value) const {
  switch (mode) {
    case 0: return bridge.party_member_ids();
    case 1: break;
    case 2: value = bridge.variable(value); break;
    default: return {};
  }
  if (!bridge.is_valid_actor(value)) return {};
  return {value};
}

bool cmd_change_gold(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  // A negative operand turns the direction round: operation 1 with -50 passes on 50.
  // cmd_change_items skips such a command instead.
  bridge.change_gold(sign_rule_a(p[0], interpreter.read_operand(bridge, p[1], p[2])));
  return true;
}

bool cmd_change_items(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge&) {
  const auto& p = command.parameters;
  // Any p[1] other than 0 makes p[2] the number of a variable that holds the item id.
  const auto item = p[1] == 0 ? p[2] : bridge.variable(p[2]);
  const auto count = sign_rule_a(p[0], interpreter.read_operand(bridge, p[3], p[4]));
  if (contradicts_operation(p[0], count)) return true;
  bridge.change_item_count(item, count);
  bridge.set_map_refresh_needed(true);
  return true;
}

bool cmd_change_party_members(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge& battle) {
  const auto& p = command.parameters;
  const auto actor = interpreter.read_operand(bridge, p[1], p[2]);
  // An invalid actor ends the command here, without the defeat check or the map refresh.
  if (!bridge.is_valid_actor(actor)) return true;
  if (p[0] == 0) {
    bridge.add_party_member(actor);
  } else {
    bridge.remove_party_member(actor);
  }
  // Needed after a removal too, since the members left may all be down. The answer is ignored
  // because the refresh is wanted either way.
  check_defeat(bridge, battle);
  bridge.set_map_refresh_needed(true);
  return true;
}

bool cmd_change_exp(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                    BattleBridge& battle) {
  return change_growth(interpreter, command, bridge, battle, &RuntimeBridge::add_actor_exp);
}

bool cmd_change_level(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge& battle) {
  return change_growth(interpreter, command, bridge, battle, &RuntimeBridge::add_actor_level);
}

bool cmd_change_parameters(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                           BattleBridge& battle) {
  const auto& p = command.parameters;
  // p[3] names the parameter to change, so the operand sits at p[4] and p[5], one place later than
  // in the hit point and magic point commands.
  const auto amount = sign_rule_a(p[2], interpreter.read_operand(bridge, p[4], p[5]));
  for (const auto actor : command_targets(interpreter, command, bridge)) {
    bridge.change_actor_parameter(actor, p[3], amount);
  }
  check_defeat(bridge, battle);
  return true;
}

bool cmd_change_skills(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                       BattleBridge& battle) {
  const auto& p = command.parameters;
  const auto skill = interpreter.read_operand(bridge, p[3], p[4]);
  for (const auto actor : command_targets(interpreter, command, bridge)) {
    // Only operation 0 teaches the skill; any other value makes the actors forget it.
    if (p[2] == 0) {
      bridge.learn_skill(actor, skill);
    } else {
      bridge.forget_skill(actor, skill);
    }
  }
  check_defeat(bridge, battle);
  return true;
}

bool cmd_change_equipment(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge& battle) {
  const auto& p = command.parameters;
  const auto operation = p[2];
  if (operation == 0) {
    const auto item_id = interpreter.read_operand(bridge, p[3], p[4]);
    const auto* item = runtime::find_record(bridge.database().items, item_id);
    // An unknown item or one that cannot be worn returns at once and skips the defeat check,
    // unlike an unknown operation, which falls through to it.
    if (item == nullptr || item->type < kWeaponSlot || item->type > kAccessorySlot) return true;
    for (const auto actor : command_targets(interpreter, command, bridge)) {
      // An actor who cannot take the item is passed over, and the loop goes on with the next one.
      if (const auto slot = equipment_slot(bridge, actor, item->type, *item)) {
        bridge.change_equipment(actor, *slot, item_id);
      }
    }
  } else if (operation == 1) {
    // The parameter counts slots from 0: 0 becomes the weapon slot 1, 4 the accessory slot 5, and
    // 5 becomes 6, which means all slots. Saturating keeps the largest value from overflowing.
    const auto slot = lcf::saturating_add(p[3], std::int32_t{1});
    for (const auto actor : command_targets(interpreter, command, bridge)) {
      if (slot == kAllSlots) {
        bridge.unequip_all(actor);
      } else {
        // Item id 0 stands for an empty slot, as in the free-hand test of equipment_slot.
        bridge.change_equipment(actor, slot, 0);
      }
    }
  }
  // Any other operation changes nothing but still ends in the check.
  check_defeat(bridge, battle);
  return true;
}

bool cmd_change_hp(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                   BattleBridge& battle) {
  const auto& p = command.parameters;
  // Under rule B every operation but 0 takes away: operation 2 with 30 gives -30, where rule A
  // would give 30.
  const auto amount = sign_rule_b(p[2], interpreter.read_operand(bridge, p[3], p[4]));
  for (const auto actor : command_targets(interpreter, command, bridge)) {
    bridge.change_actor_hp(actor, amount, p[5] != 0);
    // Queues the amount asked for, not the hit points really gained or lost, and does so without
    // testing the battle flag.
    battle.queue_battle_event(0, actor, amount);
  }
  check_defeat(bridge, battle);
  return true;
}

bool cmd_change_sp(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                   BattleBridge& battle) {
  const auto& p = command.parameters;
  const auto amount = sign_rule_b(p[2], interpreter.read_operand(bridge, p[3], p[4]));
  for (const auto actor : command_targets(interpreter, command, bridge)) bridge.change_actor_sp(actor, amount);
  check_defeat(bridge, battle);
  return true;
}

bool cmd_change_condition(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge& battle) {
  const auto& p = command.parameters;
  const bool in_battle = battle.battle_flag();
  for (const auto actor : command_targets(interpreter, command, bridge)) {
    if (p[2] == 0) {
      bridge.add_actor_state(actor, p[3]);
    } else {
      // The last argument is true only outside a battle; adding a state makes no such distinction.
      bridge.remove_actor_state(actor, p[3], !in_battle);
    }
  }
  check_defeat(bridge, battle);
  return true;
}

bool cmd_full_heal(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                   BattleBridge& battle) {
  for (const auto actor : command_targets(interpreter, command, bridge)) bridge.full_heal_actor(actor);
  check_defeat(bridge, battle);
  return true;
}

bool cmd_simulated_attack(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge& battle) {
  const auto& p = command.parameters;
  for (const auto actor : command_targets(interpreter, command, bridge)) {
    // Each term is minus the truncated quotient; products and sums wrap.
    const auto defence = lcf::wrapping_mul(bridge.actor_attribute(kDefense, actor), p[3]) / -400;
    // Worked example: with p[2] 100, defence 100 at p[3] 50 gives 5000 / -400 = -12, and spirit 80
    // at p[4] 50 gives 4000 / -800 = -5, so the base is 83.
    const auto spirit = lcf::wrapping_mul(bridge.actor_attribute(kSpirit, actor), p[4]) / -800;
    const auto base = std::max(lcf::wrapping_add(lcf::wrapping_add(p[2], defence), spirit), std::int32_t{0});
    // The floor is applied again because the variance could go below zero; it also means the
    // negation below cannot overflow.
    const auto damage = std::max(bridge.random_variance(base, p[5]), std::int32_t{0});
    bridge.change_actor_hp(actor, -damage, true);
    if (p[6] != 0) {
      // Each target writes the same variable, so after several targets it holds the damage of the
      // last one. The notification must follow the write.
      bridge.set_variable(p[7], damage);
      bridge.notify_variable_written(p[7]);
      bridge.set_map_refresh_needed(true);
    }
  }
  check_defeat(bridge, battle);
  return true;
}

bool cmd_change_class(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge& battle) {
  // Without this feature the command counts as done and changes nothing.
  if (!interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands)) return true;
  const auto& p = command.parameters;
  // Only a positive value shows messages here, whereas change_growth takes any value but 0.
  const bool show = p[6] > 0;
  if (show && !bridge.can_start_message(true)) return false;
  const auto class_id = p[2];
  // Ids run from 0 to the number of classes, both included: with 10 classes, 10 passes and 11 does
  // not. The sign is tested first because the cast would turn a negative id into a huge one.
  if (class_id < 0 || static_cast<std::uint64_t>(class_id) > bridge.database().classes.size()) return true;
  std::vector<std::string> lines;
  for (const auto actor : command_targets(interpreter, command, bridge)) {
    // The number returned for each actor is charged to the interpreter as work, so a long list of
    // targets costs more.
    interpreter.charge_range_work(bridge.change_actor_class(actor, class_id, p[3] > 0, p[4], p[5], show, lines));
  }
  if (check_defeat(bridge, battle)) return true;
  // Unlike change_growth, this starts no message when no line was gathered.
  if (show && !lines.empty()) show_level_up_lines(interpreter, bridge, std::move(lines));
  return true;
}

bool cmd_change_battle_commands(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge&) {
  if (!interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands)) return true;
  const auto& p = command.parameters;
  for (const auto actor : command_targets(interpreter, command, bridge)) {
    // The flag from p[3] goes before the value from p[2], the reverse of their order in the
    // command.
    bridge.set_actor_battle_command(actor, p[3] != 0, p[2]);
  }
  return true;
}

}  // namespace corvalen::interpreter
