/*
 * Looks up single facts about a battler and answers with 0, an empty name or a zero position when
 * the lookup fails. The name and position queries resolve a reference first, while the animation
 * query takes a resolved battler and reads its database record.
 */
#include "battle/rules/battler_info.hpp"

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_enemy.hpp"

namespace corvalen::battle {

std::int32_t basic_attack_animation(const runtime::Battler& battler, const runtime::GameParts& game) {
  if (const runtime::GameEnemy* enemy = battler.as_enemy()) {
    const lcf::Enemy* record = enemy->record(game.database);
    return record != nullptr ? record->maniac_unarmed_animation : 0;
  }
  const auto& actors = game.database.actors;
  const std::int32_t id = battler.id();
  // Ids count from 1 and the table from 0, so id 1 reads entry 0.
  if (id < 1 || static_cast<std::size_t>(id) > actors.size()) return 0;
  return actors[static_cast<std::size_t>(id) - 1].unarmed_animation;
}

std::string_view battler_name(const BattlerRef& battler, const runtime::GameParts& game) {
  const auto resolved = resolve(battler, game);
  return resolved ? resolved->name(game.database) : std::string_view{};
}

std::pair<std::int32_t, std::int32_t> battler_position(const BattlerRef& battler, const runtime::GameParts& game) {
  const auto resolved = resolve(battler, game);
  if (!resolved) return {0, 0};
  return {resolved->battler_data().battle_x, resolved->battler_data().battle_y};
}

}  // namespace corvalen::battle
