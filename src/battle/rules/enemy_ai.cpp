// Enemy strategies: the enemy's action patterns whose conditions hold are
// weighed by their ratings and one is drawn.
#include <algorithm>
#include <cmath>

#include "battle/model/battle_random.hpp"
#include "battle/model/battle_state.hpp"
#include "battle/rules/action_targets.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "battle/rules/record_kinds.hpp"
#include "battle/rules/skill_usage.hpp"
#include "battle/rules/strategies.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/values/game_switches.hpp"

namespace corvalen::battle {
namespace {

enum PatternKind : std::int32_t { kBasic = 0, kSkillPattern = 1, kTransform = 2 };
// A type outside this list reaches the default branch in enemy_pattern_condition_met and counts as
// met.
enum Condition : std::int32_t {
  kSwitch = 1,
  kTurn = 2,
  kTroopCount = 3,
  kHpPercent = 4,
  kSpPercent = 5,
  kPartyLevel = 6,
  kExhaustion = 7,
};
// Ratings more than this far below the best drop out.
constexpr std::int32_t kRatingWindow = 10;

// Both ends are inclusive: 0 to 50 accepts 50 but not 51. A pair whose first value exceeds the
// second matches nothing.
bool within(std::int64_t value, const lcf::EnemyAction& pattern) {
  return value >= pattern.condition_param1 && value <= pattern.condition_param2;
}

// The division truncates, so levels 5 and 8 average 6. Members that do not resolve are left out of
// both the sum and the count, and a party with none left gives 0.
std::int64_t party_average_level(const runtime::GameParts& game) {
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (const BattlerRef& member : side_battlers(kPartySide, game)) {
    if (const auto battler = resolve(member, game)) {
      // The actor pointer is used at once, so this relies on the party side listing actors only.
      sum += battler->as_actor()->saved.level;
      ++count;
    }
  }
  return count == 0 ? 0 : sum / count;
}

// Sums HP and SP over the whole party before taking ratios, so members with large maxima weigh
// more than in an average of percentages. HP counts twice as much as SP: 50 of 100 HP and 10 of 40
// SP give 100 x (1.0 + 0.25) / 3, about 41.67, which rounds to 42 and leaves an exhaustion of 58.
std::int64_t party_exhaustion(const runtime::GameParts& game) {
  std::int64_t hp = 0, max_hp = 0, sp = 0, max_sp = 0;
  for (const BattlerRef& member : side_battlers(kPartySide, game)) {
    const auto battler = resolve(member, game);
    if (!battler) continue;
    hp += battler->hp();
    max_hp += battler->max_hp(game.database, game.engine_limits, game.engine_flags);
    sp += battler->sp();
    max_sp += battler->max_sp(game.database, game.engine_limits);
  }
  // Covers a party with nobody resolved and keeps the HP division away from zero; such a party
  // counts as fully exhausted. A zero SP maximum is replaced by 1 in the ratio instead.
  if (max_hp == 0) return 100;
  const double ratio = 100.0 * (2.0 * static_cast<double>(hp) / static_cast<double>(max_hp) +
                                static_cast<double>(sp) / static_cast<double>(std::max<std::int64_t>(max_sp, 1))) /
                       3.0;
  return 100 - static_cast<std::int64_t>(std::nearbyint(ratio));
}

// Only these skill types have their targets checked while choose_enemy_action weighs the patterns;
// other types just need an existing record.
bool normal_skill(const lcf::Skill& skill) { return skill.type == 0 || skill.type > skill_type::kSwitch; }

// The troop members the skill would help.
std::vector<BattlerRef> valid_troop_targets(const lcf::Skill& skill, bool emulation, const runtime::GameParts& game) {
  // The weighing in choose_enemy_action and the target draw in build_skill_action share this
  // filter, so both must go on judging targets alike for a weighted one-ally skill to find its
  // target.
  std::vector<BattlerRef> members = side_battlers(kTroopSide, game);
  std::erase_if(members, [&](const BattlerRef& member) { return !action_target_valid(skill, member, emulation, game); });
  return members;
}

bool split_attacks(const runtime::GameParts& game) { return !uses_2000_layout(game); }

// Empty when the side offers no target, which callers must tell apart from an action that does
// nothing.
std::optional<BattleAction> attack_random(const BattlerRef& enemy, Side side, std::int32_t repeat,
                                          const runtime::GameParts& game) {
  const BattlerRef target = random_battler(side, game);
  if (target.is_none()) return std::nullopt;
  return new_attack_action_with_target(enemy, target, repeat, split_attacks(game), game);
}

// Scopes are read from the enemy's point of view: its enemies are the party and its allies the
// troop. Only the single-target scopes other than the user's own draw a random target, and they
// give an empty result when there is none to draw.
std::optional<BattleAction> build_skill_action(const BattlerRef& enemy, const lcf::Skill& skill, bool emulation,
                                               const runtime::GameParts& game) {
  switch (skill.scope) {
    case skill_scope::kOneEnemy: {
      const BattlerRef target = random_battler(kPartySide, game);
      if (target.is_none()) return std::nullopt;
      return new_skill_action_with_target(enemy, target, skill, nullptr, game);
    }
    case skill_scope::kAllEnemies: return new_skill_action(enemy, TargetScope::Party, skill, game);
    case skill_scope::kUser: return new_skill_action_with_target(enemy, enemy, skill, nullptr, game);
    case skill_scope::kOneAlly: {
      const auto candidates = valid_troop_targets(skill, emulation, game);
      if (candidates.empty()) return std::nullopt;
      // The list is not empty here, so the upper bound is at least 0; three candidates give the
      // range 0 to 2.
      const auto index = battle_range(game.rng, 0, static_cast<std::int32_t>(candidates.size()) - 1);
      return new_skill_action_with_target(enemy, candidates[static_cast<std::size_t>(index)], skill, nullptr, game);
    }
    case skill_scope::kAllAllies: return new_skill_action(enemy, TargetScope::Troop, skill, game);
    default: return std::nullopt;
  }
}

std::optional<BattleAction> build_basic_action(const BattlerRef& enemy, std::int32_t basic,
                                               const runtime::GameParts& game) {
  switch (basic) {
    case 0:
    // The repeat count is basic + 1: value 0 attacks once and value 1 twice.
    case 1: return attack_random(enemy, kPartySide, basic + 1, game);
    case 2: return new_defend_action(enemy, game);
    case 3: return new_observe_action(enemy, game);
    case 4: return new_charge_action(enemy, game);
    case 5: return new_self_destruct_action(enemy, TargetScope::Party, game);
    case 6: return new_escape_action(enemy, game);
    case 7: return new_wait_action(enemy, game);
    default: return std::nullopt;
  }
}

}  // namespace

bool enemy_pattern_condition_met(std::uint64_t troop_index, const lcf::EnemyAction& pattern, std::int32_t turn,
                                 const runtime::GameParts& game) {
  const auto enemy = resolve(BattlerRef::enemy(troop_index), game);
  if (!enemy) return false;
  // Checked ahead of the condition, so a skill the enemy cannot use now rules the pattern out even
  // when its condition would hold.
  if (pattern.kind == kSkillPattern && !can_use_skill_in_battle(*enemy, pattern.skill_id, game)) return false;
  const std::int64_t p1 = pattern.condition_param1;
  const std::int64_t p2 = pattern.condition_param2;
  const auto& db = game.database;
  switch (pattern.condition_type) {
    case kSwitch: return game.switches.get(pattern.switch_id);
    case kTurn:
      // A zero interval means that one turn only, and it must be handled before the remainder
      // below, which would divide by zero.
      if (p1 == 0) return turn == p2;
      // With p2 = 2 and p1 = 3 this holds on turns 2, 5 and 8. The first test is needed because a
      // negative difference can also leave remainder 0: with p2 = 5, turn 2 would match.
      return turn >= p2 && (turn - p2) % p1 == 0;
    case kTroopCount: {
      const auto members = side_battlers(kTroopSide, game);
      return within(std::ranges::count_if(members, [&](const BattlerRef& m) { return battler_exists(m, game); }),
                    pattern);
    }
    case kHpPercent:
      // Multiplied in 64 bits before dividing, and truncated, so 1 HP of 300 counts as 0 percent.
      // The base maximum is used here, unlike in party_exhaustion, and is raised to at least 1 for
      // the division.
      return within(std::int64_t{enemy->hp()} * 100 /
                        std::max(enemy->base_max_hp(db, game.engine_limits, game.engine_flags), 1),
                    pattern);
    case kSpPercent: {
      const std::int32_t max_sp = enemy->base_max_sp(db, game.engine_limits);
      if (max_sp > 0) return within(std::int64_t{enemy->sp()} * 100 / max_sp, pattern);
      // Without an SP maximum the enemy counts as having 0 percent, so the range has to include 0.
      return p1 <= 0 && 0 <= p2;
    }
    case kPartyLevel: return within(party_average_level(game), pattern);
    case kExhaustion: return within(party_exhaustion(game), pattern);
    default: return true;
  }
}

// Does not test the pattern's condition; choose_enemy_action has done so before calling. The
// result is empty for an unknown kind, a missing skill record or a lack of targets.
std::optional<BattleAction> build_enemy_action(std::uint64_t troop_index, const lcf::EnemyAction& pattern,
                                               bool emulation, const runtime::GameParts& game) {
  const BattlerRef enemy = BattlerRef::enemy(troop_index);
  std::optional<BattleAction> action;
  switch (pattern.kind) {
    case kTransform: action = new_transform_action(enemy, pattern.enemy_id, game); break;
    case kSkillPattern:
      if (const lcf::Skill* skill = runtime::find_record(game.database.skills, pattern.skill_id))
        action = build_skill_action(enemy, lcf::Skill(*skill), emulation, game);
      break;
    case kBasic: action = build_basic_action(enemy, pattern.basic, game); break;
    default: break;
  }
  if (action) {
    // The switches are only noted on the action here, not changed, and a pattern that yields no
    // action leaves no trace of them.
    if (pattern.switch_on) action->switches_on.push_back(pattern.switch_on_id);
    if (pattern.switch_off) action->switches_off.push_back(pattern.switch_off_id);
  }
  return action;
}

// Weighs in three passes, then draws: ratings of the patterns whose conditions hold, reduction to
// the window below the best, and removal of skills without a use. An empty result means no pattern
// was left or the drawn one could not be built; no second pattern is tried.
std::optional<BattleAction> choose_enemy_action(std::uint64_t troop_index, bool emulation, std::int32_t turn,
                                                const runtime::GameParts& game) {
  const auto enemy = resolve(BattlerRef::enemy(troop_index), game);
  if (!enemy) return std::nullopt;
  const lcf::Enemy* record = enemy->as_enemy()->record(game.database);
  if (record == nullptr || record->actions.empty()) return std::nullopt;
  const auto& patterns = record->actions;

  std::vector<std::int32_t> weights(patterns.size(), 0);
  std::optional<std::int32_t> best;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (!enemy_pattern_condition_met(troop_index, patterns[i], turn, game)) continue;
    weights[i] = patterns[i].rating;
    best = std::max(best.value_or(patterns[i].rating), patterns[i].rating);
  }
  // Ratings 50, 45 and 40 become weights 10, 5 and 0, so a rating exactly the window's width below
  // the best is out as well.
  if (best && *best > 0) {
    // Weight 0 marks a pattern whose condition failed and must be skipped: with a best rating of 5
    // the formula would otherwise lift it to 5.
    for (std::int32_t& weight : weights)
      if (weight > 0) weight = std::max(lcf::saturating_sub(lcf::saturating_add(weight, kRatingWindow), *best), 0);
  }
  // Runs after the window was applied, so a skill dropped here has still set the best rating, and
  // patterns it pushed out do not come back.
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (weights[i] <= 0 || patterns[i].kind != kSkillPattern) continue;
    const lcf::Skill* skill = runtime::find_record(game.database.skills, patterns[i].skill_id);
    bool usable = skill != nullptr;
    if (usable && normal_skill(*skill)) {
      if (skill->scope == skill_scope::kOneAlly || skill->scope == skill_scope::kAllAllies)
        usable = !valid_troop_targets(*skill, emulation, game).empty();
      else if (skill->scope == skill_scope::kUser)
        usable = action_target_valid(*skill, BattlerRef::enemy(troop_index), emulation, game);
    }
    if (!usable) weights[i] = 0;
  }
  // A negative weight counts as nothing.
  std::int64_t total = 0;
  for (const std::int32_t weight : weights) total += std::max(weight, 0);
  // Leaves before the draw, so no random number is used when nothing has weight.
  if (total <= 0) return std::nullopt;
  std::int64_t r = battle_range(game.rng, 0, lcf::saturating_cast<std::int32_t>(total - 1));
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    // Each pattern owns as many values of r as its weight. With weights 10 and 5, r runs from 0 to
    // 14: 0 to 9 pick the first and 10 to 14 the second. A zero weight never brings r below 0, so
    // it cannot be picked.
    r -= std::max(weights[i], 0);
    if (r < 0) return build_enemy_action(troop_index, patterns[i], emulation, game);
  }
  return std::nullopt;
}

// Tells three cases apart: an empty result leaves the enemy free to choose, a null action makes it
// lose its choice, and an attack is forced by a state or by charging.
std::optional<BattleAction> restricted_enemy_action(std::uint64_t troop_index, const runtime::GameParts& game) {
  const BattlerRef enemy = BattlerRef::enemy(troop_index);
  const auto battler = resolve(enemy, game);
  if (!battler) return new_null_action(enemy, game);
  std::int32_t strongest = 0;
  const auto& table = game.database.states;
  const auto& states = battler->states();
  for (std::size_t index = 0; index < states.size() && index < table.size(); ++index) {
    if (states[index] <= 0) continue;
    const std::int32_t restriction = table[index].restriction;
    // Restriction 1 outranks the others, so the scan can stop here.
    if (restriction == 1) return new_null_action(enemy, game);
    // Restriction 2 wins over 3 whatever order the states come in.
    if (restriction == 2 || (restriction == 3 && strongest != 2)) strongest = restriction;
  }
  std::optional<BattleAction> attack;
  // Restriction 2 strikes the party and 3 the enemy's own troop. Charging is looked at only when
  // neither applies.
  if (strongest == 2) attack = attack_random(enemy, kPartySide, 1, game);
  else if (strongest == 3) attack = attack_random(enemy, kTroopSide, 1, game);
  else if (battler->battler_data().charging) attack = attack_random(enemy, kPartySide, 1, game);
  else return std::nullopt;
  // A forced attack without a target becomes a null action, since an empty result would wrongly
  // read as unrestricted.
  return attack ? std::move(attack) : new_null_action(enemy, game);
}

// Unlike try_choose_action this always yields an action, so choose_and_store has something to
// store for every battler.
BattleAction EnemyAiStrategy::choose_action(const BattlerRef& battler, std::int32_t turn,
                                            const runtime::GameParts& game) const {
  if (auto action = try_choose_action(battler, turn, game)) return std::move(*action);
  return new_null_action(battler, game);
}

std::optional<BattleAction> EnemyAiStrategy::try_choose_action(const BattlerRef& battler, std::int32_t turn,
                                                               const runtime::GameParts& game) const {
  if (!battler.is_enemy()) return std::nullopt;
  return choose_enemy_action(battler.troop_index, emulation, turn, game);
}

void EnemyAiStrategy::choose_and_store(const BattlerRef& battler, BattleState& battle,
                                       const runtime::GameParts& game) const {
  battle.pending_actions.store(battler, choose_action(battler, battle.turn, game));
}

}  // namespace corvalen::battle
