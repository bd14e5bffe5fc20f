/*
 * Works out the four battle parameters for display afresh on each call, with nothing cached.
 * Attack, defense and agility share one path: the actor's base value and its battle modifier go
 * through `displayed`, which resolves the limit and applies the states. Spirit comes from the
 * actor's own `battle_spirit` instead, so a change to `displayed` does not reach it.
 */
#include "scenes/windows/displayed_parameters.hpp"

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"

namespace corvalen::scenes {
namespace {

// The member pointer picks the state flag that counts, so a caller must pass the base, modifier
// and flag of one and the same parameter.
std::int32_t displayed(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t base,
                       std::int32_t modifier, bool lcf::State::*affects) {
  const std::int32_t limit = runtime::resolve_limit(runtime::LimitKind::BattleParameter, game.engine_limits,
                                                    game.database.system, game.engine_flags);
  return runtime::battle_parameter_value(base, modifier, limit, actor.saved.status, game.database.states, affects);
}

}  // namespace

std::int32_t displayed_attack(const runtime::GameParts& game, const runtime::GameActor& actor) {
  return displayed(game, actor, actor.calc_attack(0, true, true, game.database, game.engine_limits),
                   actor.battler.attack_modifier, &lcf::State::affect_attack);
}

std::int32_t displayed_defense(const runtime::GameParts& game, const runtime::GameActor& actor) {
  return displayed(game, actor, actor.calc_defense(0, true, true, game.database, game.engine_limits),
                   actor.battler.defense_modifier, &lcf::State::affect_defense);
}

std::int32_t displayed_spirit(const runtime::GameParts& game, const runtime::GameActor& actor) {
  return actor.battle_spirit(game.database, game.engine_limits, game.engine_flags);
}

std::int32_t displayed_agility(const runtime::GameParts& game, const runtime::GameActor& actor) {
  return displayed(game, actor, actor.calc_agility(0, true, true, game.database, game.engine_limits),
                   actor.battler.agility_modifier, &lcf::State::affect_agility);
}

ParameterValues displayed_parameters(const runtime::GameParts& game, const runtime::GameActor& actor) {
  // The brace order fixes the indices: 0 attack, 1 defense, 2 spirit, 3 agility. The rows of the
  // equip windows name their terms by these indices.
  return {displayed_attack(game, actor), displayed_defense(game, actor), displayed_spirit(game, actor),
          displayed_agility(game, actor)};
}

}  // namespace corvalen::scenes
