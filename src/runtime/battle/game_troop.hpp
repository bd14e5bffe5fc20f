// The enemies of the running battle, in the troop's member order (the index
// is the troop index), and the rewards they leave when defeated.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/battle/game_enemy.hpp"

namespace corvalen::runtime {

struct GameConfig;
class GameSwitches;
class GameVariables;

// The Monster Scaling inputs of the rewards. Without the settings, the
// switches and the variables the rewards are the plain database values.
struct RewardScaling {
  const GameConfig* settings = nullptr;
  const GameSwitches* switches = nullptr;
  const GameVariables* variables = nullptr;
  // The average level of the party (0 for an empty party).
  std::int32_t level_factor = 0;
};

struct GameTroop {
  std::vector<GameEnemy> enemies;

  // Rebuilds the list for troop `troop_id`; an id that names no troop
  // leaves it empty. With random appearance some visible members are hidden
  // (at least one stays visible).
  void setup(std::int32_t troop_id, const lcf::Database& db, GameRng& rng);

  // The enemies that are not hidden, have HP and do not hold the death
  // state, in list order.
  std::vector<std::size_t> alive_member_indices() const;

  // Summed over the defeated enemies, scaled by Monster Scaling. Products
  // and the sum wrap as 32-bit values.
  std::int32_t exp_reward(const lcf::Database& db, const RewardScaling& scaling) const;
  std::int32_t gold_reward(const lcf::Database& db, const RewardScaling& scaling) const;

  // The items the defeated enemies drop, in troop order. Ids may lie past
  // the item table.
  std::vector<std::int32_t> roll_item_drops(const lcf::Database& db, GameRng& rng,
                                            const RewardScaling& scaling) const;
};

}  // namespace corvalen::runtime
