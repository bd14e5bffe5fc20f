// What a battle asks of its interpreter besides updates: starting the troop
// page whose conditions hold, running the Maniac battle hooks, and knowing
// who acts now.
#include <cstddef>
#include <utility>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"

namespace corvalen::interpreter {

namespace {

using Flags = lcf::TroopPageCondition::Flags;

// The enum is scoped and does not convert to an integer by itself, so the code, 10220, is taken
// out once here for the generated commands.
constexpr auto kControlVars = static_cast<std::int32_t>(CommandKind::ControlVars);

bool any_flag(const Flags& flags) {
  return flags.switch_a || flags.switch_b || flags.variable || flags.turn || flags.fatigue || flags.enemy_hp ||
         flags.actor_hp || flags.turn_enemy || flags.turn_actor || flags.command_actor;
}

// The flags set in both, position by position.
Flags common_flags(const Flags& a, const Flags& b) {
  // The result is filled by position, so this order must follow the field order of Flags; a
  // swapped pair would still compile and test the wrong condition.
  return {a.switch_a && b.switch_a,     a.switch_b && b.switch_b,
          a.variable && b.variable,     a.turn && b.turn,
          a.fatigue && b.fatigue,       a.enemy_hp && b.enemy_hp,
          a.actor_hp && b.actor_hp,     a.turn_enemy && b.turn_enemy,
          a.turn_actor && b.turn_actor, a.command_actor && b.command_actor};
}

// A context that names a battler must name this one.
bool context_allows(BattlePageContext context, std::int32_t battler, BattlePageContext kind, std::int32_t id) {
  // With context Enemy and battler 2, a condition on enemy 2 passes, while one on enemy 3 or on
  // actor 2 fails.
  return context == BattlePageContext::None || (context == kind && battler == id);
}

// HP as a truncated percentage of max HP; a maximum below 2 counts as 1.
bool hp_percent_within(std::int32_t hp, std::int32_t max_hp, std::int32_t minimum, std::int32_t maximum) {
  // Multiplying first keeps the fraction that integer division would lose: 1 HP of 3 gives 100 / 3
  // = 33. The product wraps above 21474836 HP, and the floor of 1 prevents a division by zero.
  const auto percent = lcf::wrapping_mul(hp, std::int32_t{100}) / (max_hp < 2 ? 1 : max_hp);
  return minimum <= percent && percent <= maximum;
}

// Sets variables first, first + 1, ... to the hook's values.
lcf::EventCommandList hook_variable_commands(std::int32_t first, const BattleHookValues& values) {
  lcf::EventCommandList commands;
  // Seven values each.
  commands.reserve(values.size(), values.size() * 7, 0);
  for (std::size_t k = 0; k < values.size(); ++k) {
    // With first 10 and three values, the ids are 10, 11 and 12.
    const auto id = lcf::wrapping_add(first, static_cast<std::int32_t>(k));
    commands.push_back(lcf::EventCommand{kControlVars, 0, {}, {0, id, 0, 0, 0, values[k], 0}});
  }
  return commands;
}

}  // namespace

std::int32_t Interpreter::start_battle_event_page(const Flags& mask, BattlePageContext context, std::int32_t battler,
                                                  RuntimeBridge& bridge, BattleBridge& battle) {
  // A running frame blocks new pages, and 0 tells the caller that nothing was started.
  if (!stack.empty()) return 0;
  for (std::size_t i = 0; i < troop_pages.size(); ++i) {
    // The done list may be shorter than the page list; a page beyond its end counts as not yet
    // run.
    if (i < troop_page_done.size() && troop_page_done[i]) continue;
    const auto& page = troop_pages[i];
    // The mask only selects candidates: one shared flag is enough. The check that follows still
    // tests all of the page's own flags, so a page with switch_a and turn under a turn mask also
    // needs its switch.
    if (!any_flag(common_flags(page.condition.flags, mask))) continue;
    if (!check_battle_page_conditions(page.condition, context, battler, bridge, battle)) continue;
    clear();
    // A push onto the empty stack cannot fail.
    (void)push_frame(bridge, triggers::kDecisionKey, FrameKind::TroopPage, page.event_commands, 0, 0);
    // The list grows only when a page starts: starting index 2 on an empty list makes it three
    // long, with the first two false.
    if (troop_page_done.size() <= i) troop_page_done.resize(i + 1, false);
    troop_page_done[i] = true;
    // The result counts from 1, which keeps 0 free for "no page": index 0 returns 1.
    return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

bool Interpreter::check_battle_page_conditions(const lcf::TroopPageCondition& condition, BattlePageContext context,
                                               std::int32_t battler, RuntimeBridge& bridge, BattleBridge& battle) {
  const auto& flags = condition.flags;
  // A page without conditions never starts by itself. Past this point every set flag must hold,
  // and the first that fails ends the check.
  if (!any_flag(flags)) return false;
  if (flags.switch_a && !bridge.switch_value(condition.switch_a_id)) return false;
  if (flags.switch_b && !bridge.switch_value(condition.switch_b_id)) return false;
  if (flags.variable && bridge.variable(condition.variable_id) < condition.variable_value) return false;
  // The turn_b value goes before turn_a here and in the enemy and actor turn tests below; keep
  // that order.
  if (flags.turn && !battle.is_turn_condition_met(battle.turn_count(), condition.turn_b, condition.turn_a)) {
    return false;
  }
  // Without these commands the enemy turn, actor turn, fatigue and last command flags are skipped,
  // not failed.
  const bool rpg2k3 = bridge.has_rpg2k3_commands();
  if (rpg2k3 && flags.turn_enemy) {
    const auto enemy = condition.turn_enemy_id;
    // The tests run left to right, so the turn count is only asked for a living enemy that the
    // context allows.
    if (!bridge.is_enemy_alive(enemy) || !context_allows(context, battler, BattlePageContext::Enemy, enemy) ||
        !battle.is_turn_condition_met(bridge.enemy_turn_count(enemy), condition.turn_enemy_b, condition.turn_enemy_a)) {
      return false;
    }
  }
  if (rpg2k3 && flags.turn_actor) {
    const auto actor = condition.turn_actor_id;
    if (!bridge.is_valid_actor(actor) || !context_allows(context, battler, BattlePageContext::Actor, actor) ||
        !battle.is_turn_condition_met(bridge.actor_battle_turns(actor), condition.turn_actor_b,
                                      condition.turn_actor_a)) {
      return false;
    }
  }
  if (rpg2k3 && flags.fatigue) {
    const auto fatigue = bridge.party_fatigue_percent();
    if (fatigue < condition.fatigue_min || fatigue > condition.fatigue_max) return false;
  }
  if (flags.enemy_hp) {
    const auto enemy = condition.enemy_id;
    // The selectors for current and maximum HP differ by side: 0 and 2 for enemies, 2 and 4 for
    // actors below.
    if (!bridge.is_enemy_alive(enemy) ||
        !hp_percent_within(bridge.enemy_attribute(0, enemy), bridge.enemy_attribute(2, enemy), condition.enemy_hp_min,
                           condition.enemy_hp_max)) {
      return false;
    }
  }
  if (flags.actor_hp) {
    const auto actor = condition.actor_id;
    if (!bridge.is_valid_actor(actor) ||
        !hp_percent_within(bridge.actor_attribute(2, actor), bridge.actor_attribute(4, actor), condition.actor_hp_min,
                           condition.actor_hp_max)) {
      return false;
    }
  }
  if (rpg2k3 && flags.command_actor) {
    const auto actor = condition.command_actor_id;
    // Stricter than context_allows: a None context fails here, because this condition needs the
    // acting actor named. It returns directly, so a new condition must be tested above it.
    return context == BattlePageContext::Actor && battler == actor && bridge.is_valid_actor(actor) &&
           bridge.actor_last_command(actor) == condition.command_id;
  }
  return true;
}

bool Interpreter::run_maniac_battle_hook(std::int32_t kind, const BattleHookValues& values, RuntimeBridge& bridge,
                                         BattleBridge& battle) {
  if (!feature_enabled(bridge, PatchFeature::Maniac)) return false;
  const auto hook = maniac_battle_hooks.find(kind);
  if (hook == maniac_battle_hooks.end()) return false;
  const auto [common_event, first_variable] = hook->second;
  // A registered hook with common event 0 or less counts as switched off.
  if (common_event <= 0) return false;
  auto commands = bridge.common_event_commands(common_event);
  if (!commands) return false;
  // Made on the first hook that has commands and then kept, so later hooks use the same
  // interpreter and its stack.
  if (!hook_interpreter) hook_interpreter = std::make_unique<Interpreter>(new_for_battle({}));
  // The common event is pushed first and the variable commands on top of it, so the variables are
  // set before the event reads them.
  auto& hooks = *hook_interpreter;
  // A push refused on a full stack is dropped; the update runs what is there.
  (void)hooks.push_frame(bridge, triggers::kBattleHook, FrameKind::CommonEvent, std::move(*commands), common_event, 0);
  (void)hooks.push_frame(bridge, triggers::kBattleHook, FrameKind::Generated,
                         hook_variable_commands(first_variable, values), 0, 0);
  hooks.update(bridge, battle, true);
  return true;
}

void Interpreter::set_battle_context(std::int32_t target, std::int32_t acting_actor) {
  target_index = target;
  acting_actor_id = acting_actor;
  context_set = true;
}

void Interpreter::clear_battle_context() {
  // The target is cleared to -1 but the actor to 0; context_set is what tells a cleared context
  // from a set one.
  target_index = -1;
  acting_actor_id = 0;
  context_set = false;
}

}  // namespace corvalen::interpreter
