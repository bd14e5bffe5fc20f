// How battlers whose actions the player does not choose get them: party
// members under auto-battle score their skills and attacks, troop members
// draw one of their enemy's action patterns by weight. Restricting states
// and a charge force an enemy's action before any strategy is asked.
// `emulation` follows the original engine's scoring, quirks included.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/rules/battle_action.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::lcf {
struct EnemyAction;
}

namespace corvalen::battle {

class BattleState;

// A party member's strategy.
struct AutoBattleStrategy {
  std::int32_t id = 0;
  std::string_view name;
  bool considers_skills = true;
  bool emulation = true;

  // The strategy's action, or the battler's null action when it has none.
  BattleAction choose_action(const BattlerRef& battler, std::int32_t condition, const runtime::GameParts& game) const;
  std::optional<BattleAction> try_choose_action(const BattlerRef& battler, std::int32_t condition,
                                                const runtime::GameParts& game) const;
  // Chooses with the battle's condition and stores the battler's action.
  void choose_and_store(const BattlerRef& battler, BattleState& battle, const runtime::GameParts& game) const;
};

// A troop member's strategy.
struct EnemyAiStrategy {
  std::int32_t id = 0;
  std::string_view name;
  bool emulation = true;

  BattleAction choose_action(const BattlerRef& battler, std::int32_t turn, const runtime::GameParts& game) const;
  std::optional<BattleAction> try_choose_action(const BattlerRef& battler, std::int32_t turn,
                                                const runtime::GameParts& game) const;
  // Chooses with the battle's turn and stores the battler's action.
  void choose_and_store(const BattlerRef& battler, BattleState& battle, const runtime::GameParts& game) const;
};

inline constexpr AutoBattleStrategy kAutoBattleStrategies[] = {
    {0, "RPG_RT", true, true},
    {1, "RPG_RT+", true, false},
    {2, "ATTACK", false, false},
};
inline constexpr EnemyAiStrategy kEnemyAiStrategies[] = {
    {0, "RPG_RT", true},
    {1, "RPG_RT+", false},
};

// --- Auto-battle ---
std::optional<BattleAction> choose_auto_battle_action(std::int32_t actor_id, std::int32_t condition,
                                                      bool consider_skills, bool emulation, const runtime::GameParts& game);
double skill_score(const BattlerRef& actor, const lcf::Skill& skill, std::int32_t condition, bool emulation,
                   const runtime::GameParts& game);
double enemy_skill_target_score(const BattlerRef& actor, const BattlerRef& target, const lcf::Skill& skill,
                                std::int32_t condition, bool emulation, const runtime::GameParts& game);
double ally_skill_target_score(const BattlerRef& actor, const BattlerRef& target, const lcf::Skill& skill,
                               std::int32_t condition, bool emulation, const runtime::GameParts& game);
std::int32_t scoring_sp_cost(const BattlerRef& actor, const lcf::Skill& skill, bool emulation,
                             const runtime::GameParts& game);
double attack_score(const BattlerRef& actor, std::int32_t condition, bool emulation, const runtime::GameParts& game);
double attack_target_score(const BattlerRef& actor, const BattlerRef& target, std::int32_t condition,
                           bool emulation, const runtime::GameParts& game);

// --- Enemies ---
std::optional<BattleAction> choose_enemy_action(std::uint64_t troop_index, bool emulation, std::int32_t turn,
                                                const runtime::GameParts& game);
bool enemy_pattern_condition_met(std::uint64_t troop_index, const lcf::EnemyAction& pattern, std::int32_t turn,
                                 const runtime::GameParts& game);
std::optional<BattleAction> build_enemy_action(std::uint64_t troop_index, const lcf::EnemyAction& pattern,
                                               bool emulation, const runtime::GameParts& game);
// A null action: the enemy does not act; an attack forced by a state or a
// charge; none: the strategy chooses.
std::optional<BattleAction> restricted_enemy_action(std::uint64_t troop_index, const runtime::GameParts& game);

}  // namespace corvalen::battle
