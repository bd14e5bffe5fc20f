/*
 * Plays a requested number of battle turns directly on a game state. play_chosen_actions lets the
 * battlers act in a fixed rotation, chooses an action for each and passes it to carry_out, which
 * resolves the targets and applies the hits. A side with nobody standing is raised again before
 * the next action, so the play can go on after a defeat.
 */
#include "support/battle/battle_driver.hpp"

#include "battle/rules/strategies.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::test {
namespace {

// Everybody of the side back on its feet.
void raise_side(battle::Side side, runtime::GameState& game) {
  for (const battle::BattlerRef& member : battle::side_battlers(side, game)) {
    auto battler = battle::resolve(member, game);
    if (!battler) continue;
    // States go first, so that max_hp is computed without them.
    battler->remove_all_states(game.database, game.engine_limits, game.engine_flags);
    battler->battler_data_mut().hidden = false;
    battler->set_hp(battler->max_hp(game.database, game.engine_limits, game.engine_flags), game.database,
                    game.engine_limits, game.engine_flags);
  }
}

// A side without members counts as fallen too; raising it does nothing.
bool side_fallen(battle::Side side, const runtime::GameParts& game) {
  for (const battle::BattlerRef& member : battle::side_battlers(side, game))
    if (battle::battler_exists(member, game)) return false;
  return true;
}

}  // namespace

void carry_out(battle::BattleAction& action, std::int32_t condition, runtime::GameState& game) {
  if (!action.is_still_usable(game) || !action.resolve_targets(game)) return;
  do {
    if (action.kind == battle::BattleActionKind::Skill) action.apply_reflection(game);
    for (action.hits_done = 0; action.hits_done < action.hit_count; ++action.hits_done) {
      action.execute(condition, game);
      action.apply_result(game, nullptr);
    }
  } while (action.next_target(game));
  // Switches change once, after the last target; an action that is unusable or finds no targets
  // returns before this.
  action.apply_switches(game);
}

void play_chosen_actions(battle::BattleState& battle, runtime::GameState& game, std::int32_t count) {
  std::vector<battle::BattlerRef> battlers = battle::side_battlers(battle::kPartySide, game);
  const auto troop = battle::side_battlers(battle::kTroopSide, game);
  battlers.insert(battlers.end(), troop.begin(), troop.end());
  if (battlers.empty()) return;
  for (std::int32_t turn = 0; turn < count; ++turn) {
    // With 2 party members and 3 enemies, turns 0 and 1 go to the party, 2 to 4 to the troop, and
    // 5 to the first member again.
    const battle::BattlerRef& battler = battlers[static_cast<std::size_t>(turn) % battlers.size()];
    for (const battle::Side side : {battle::kPartySide, battle::kTroopSide})
      if (side_fallen(side, game)) raise_side(side, game);
    // A skipped battler uses up one of count, but battle.turn stays put.
    if (!battle::battler_exists(battler, game)) continue;
    battle::BattleAction action;
    if (battler.is_enemy()) {
      auto forced = battle::restricted_enemy_action(battler.troop_index, game);
      // A forced action takes precedence over the strategies, which are picked by the loop's turn
      // and not by battle.turn.
      action = forced ? std::move(*forced)
                      : battle::kEnemyAiStrategies[turn % 2].choose_action(battler, battle.turn, game);
    } else {
      action = battle::kAutoBattleStrategies[turn % 3].choose_action(battler, battle.condition, game);
    }
    carry_out(action, battle.condition, game);
    ++battle.turn;
  }
}

}  // namespace corvalen::test
