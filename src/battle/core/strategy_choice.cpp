// Which auto-battle and enemy strategies a battle uses: the database's
// default when it sets one, else the player's option by name.
#include <algorithm>
#include <span>

#include "battle/core/battle_core.hpp"
#include "lcf/database/database.hpp"
#include "runtime/config.hpp"

namespace corvalen::battle {
namespace {

// Lengths must match too, so a prefix is no match. Only ASCII A to Z are folded; other bytes must
// be equal.
bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

template <typename Strategy>
std::size_t strategy_index(std::span<const Strategy> strategies, std::string_view option,
                           std::int32_t database_default, bool test_play) {
  // The list must hold at least one strategy, since last is its size less one.
  const std::size_t last = strategies.size() - 1;
  // Through unsigned, a negative default such as -2 becomes huge and is cut to the last index, as
  // is one past the end. -1 would land there too, so the returns below test for it.
  const auto from_database = std::min(static_cast<std::size_t>(static_cast<std::uint32_t>(database_default)), last);
  if (option.empty()) return database_default == -1 ? 0 : from_database;
  // A database default overrules the player's option, except in test play, where the option's name
  // is looked up.
  if (database_default != -1 && !test_play) return from_database;
  const auto found = std::ranges::find_if(strategies, [&](const Strategy& s) { return same_name(s.name, option); });
  // An unknown name falls back to the first strategy.
  return found == strategies.end() ? 0 : static_cast<std::size_t>(found - strategies.begin());
}

}  // namespace

void BattleCore::choose_strategies(const runtime::GameParts& game) {
  const lcf::System& system = game.database.system;
  auto_battle_strategy = strategy_index<AutoBattleStrategy>(
      kAutoBattleStrategies, game.user_config.player.autobattle_algo.value, system.cext_default_actorai, game.test_play);
  enemy_strategy = strategy_index<EnemyAiStrategy>(kEnemyAiStrategies, game.user_config.player.enemyai_algo.value,
                                                   system.cext_default_enemyai, game.test_play);
}

}  // namespace corvalen::battle
