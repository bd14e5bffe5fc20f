// Auto-battle: every skill and the attack are scored against the targets
// they could take; the best skill is used when it beats the attack.
#include <algorithm>
#include <cmath>

#include "battle/model/battle_random.hpp"
#include "battle/model/battle_state.hpp"
#include "battle/rules/action_targets.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "battle/rules/record_kinds.hpp"
#include "battle/rules/skill_usage.hpp"
#include "battle/rules/strategies.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_troop.hpp"

namespace corvalen::battle {
namespace {

// The best of the scores, NaN ignored; 0 when none is above it.
double best_of(const std::vector<double>& scores) {
  double best = 0.0;
  for (const double score : scores)
    if (!std::isnan(score)) best = std::max(best, score);
  return best;
}

// Summing lets a skill on a whole side outrank a single kill: three foes at 0.6 give 1.8 against
// 1.5. Unlike `best_of`, a NaN would carry through to the total.
double sum_of(const std::vector<double>& scores) {
  double sum = 0.0;
  for (const double score : scores) sum += score;
  return sum;
}

// Gives one score for each member listed, in side order, with no filter here: the scorers
// themselves return 0 for a target that does not count.
template <typename Score>
std::vector<double> scores_over(Side side, const runtime::GameParts& game, const Score& score) {
  std::vector<double> scores;
  for (const BattlerRef& member : side_battlers(side, game)) scores.push_back(score(member));
  return scores;
}

// The member with the highest score above 0 (the first of equal ones).
template <typename Score>
std::optional<BattlerRef> best_target(Side side, const runtime::GameParts& game, const Score& score) {
  // Stays empty when no member scores above 0, which callers must check. The scorer runs afresh
  // here, so a score with a random part can differ from the one that decided between skill and
  // attack.
  std::optional<BattlerRef> chosen;
  double best = 0.0;
  for (const BattlerRef& member : side_battlers(side, game)) {
    const double value = score(member);
    if (value > best) {
      best = value;
      chosen = member;
    }
  }
  return chosen;
}

// True just for the first enemy in troop order that exists. The scorers use it to favour that foe,
// so auto-battlers tend to gather on the same target.
bool first_existing_enemy(const BattlerRef& target, const runtime::GameParts& game) {
  if (!target.is_enemy()) return false;
  // Asked for every target scored: the troop is walked in place rather
  // than listed.
  for (std::size_t index = 0; index < game.troop.enemies.size(); ++index) {
    const BattlerRef member = BattlerRef::enemy(index);
    if (battler_exists(member, game)) return member == target;
  }
  return false;
}

// With `sp_type` 1 under RPG 2003 the cost is a share of maximum SP: 10 percent of 200 is 20.
// Otherwise the skill's fixed cost counts.
std::int32_t raw_sp_cost(const runtime::Battler& actor, const lcf::Skill& skill, const runtime::GameParts& game) {
  if (is_rpg2003(game) && skill.sp_type == 1)
    return scaled(actor.max_sp(game.database, game.engine_limits), skill.sp_percent, 100);
  return skill.sp_cost;
}

// Dividing by a double keeps the fraction: a roll of 37 gives 0.37, where integer division would
// give 0.
double roll_fraction(const runtime::GameParts& game) { return percent_roll(game.rng) / 100.0; }

}  // namespace

// An actor that does not resolve costs 0, so the scorers subtract nothing for it. Emulation reads
// the cost straight from the skill record.
std::int32_t scoring_sp_cost(const BattlerRef& actor, const lcf::Skill& skill, bool emulation,
                             const runtime::GameParts& game) {
  const auto user = resolve(actor, game);
  if (!user) return 0;
  return emulation ? raw_sp_cost(*user, skill, game) : skill_sp_cost_of(*user, skill, game);
}

// The score is the share of the foe's HP the skill would take, less up to a quarter for the SP
// spent. With 80 HP, an estimate of 60 and a cost of 20 out of 100 maximum SP, it is 0.75 - 0.05 =
// 0.70; for the first existing enemy that becomes 0.70 * 1.5 + 0.5 = 1.55.
double enemy_skill_target_score(const BattlerRef& actor, const BattlerRef& target, const lcf::Skill& skill,
                                std::int32_t condition, bool emulation, const runtime::GameParts& game) {
  const auto user = resolve(actor, game);
  const auto foe = resolve(target, game);
  // Foes without HP leave here, which also keeps the divisions by `hp` below from dividing by
  // zero.
  if (!skill.affect_hp || !user || !foe || !foe->exists() || foe->hp() <= 0) return 0.0;
  const double hp = foe->hp();
  const double e = skill_damage_estimate(*user, *foe, skill, condition, emulation, game);
  double w = std::min(hp, e) / hp;
  // The exact comparison holds because an estimate at or above the foe's HP is cut to that HP, and
  // a number divided by itself is exactly 1.0. A kill is thus worth half as much again.
  if (w == 1.0) w = 1.5;
  const std::int32_t max_sp = user->max_sp(game.database, game.engine_limits);
  if (max_sp > 0) w = std::max(0.0, w - 0.25 * scoring_sp_cost(actor, skill, emulation, game) / max_sp);
  if (first_existing_enemy(target, game)) w = w * 1.5 + 0.5;
  return w;
}

// Healing scores the share of maximum HP restored, with half the SP penalty of an offensive skill.
// An ally at 50 of 200 HP and an estimate of 100 give 0.5; a cost of 20 out of 100 maximum SP
// lowers that to 0.475.
double ally_skill_target_score(const BattlerRef& actor, const BattlerRef& target, const lcf::Skill& skill,
                               std::int32_t condition, bool emulation, const runtime::GameParts& game) {
  const auto user = resolve(actor, game);
  const auto ally = resolve(target, game);
  if (!user || !ally) return 0.0;
  // A fallen ally counts only for a skill that touches the death state. Power 50 gives 1.05, above
  // what healing can reach, since a living ally always lacks less than its full HP. No SP penalty
  // applies here.
  if (ally->hp() < 1) {
    const bool revives = skill.state_effects.get(runtime::kDeathState - 1);
    return revives && (emulation || !skill.reverse_state_effect) ? skill.power / 1000.0 + 1.0 : 0.0;
  }
  if (!skill.affect_hp) return 0.0;
  // At least 1, because it is the divisor below.
  const double max_hp = std::max(ally->max_hp(game.database, game.engine_limits, game.engine_flags), 1);
  const double e = skill_damage_estimate(*user, *ally, skill, condition, emulation, game);
  double v = std::min(max_hp - ally->hp(), e) / max_hp;
  const std::int32_t max_sp = user->max_sp(game.database, game.engine_limits);
  if (max_sp > 0) v = std::max(0.0, v - 0.125 * scoring_sp_cost(actor, skill, emulation, game) / max_sp);
  return v;
}

// Single-target scopes take the best target's score and whole-side scopes the sum. A skill the
// actor cannot use now scores 0, so it can never be chosen.
double skill_score(const BattlerRef& actor, const lcf::Skill& skill, std::int32_t condition, bool emulation,
                   const runtime::GameParts& game) {
  const auto user = resolve(actor, game);
  if (!user || !can_use_skill_in_battle(*user, skill.id, game)) return 0.0;
  if (skill.type == skill_type::kTeleport || skill.type == skill_type::kEscape || skill.type == skill_type::kSwitch)
    return 0.0;
  const auto on_enemy = [&](const BattlerRef& target) {
    return enemy_skill_target_score(actor, target, skill, condition, emulation, game);
  };
  const auto on_ally = [&](const BattlerRef& target) {
    return ally_skill_target_score(actor, target, skill, condition, emulation, game);
  };
  double score = 0.0;
  switch (skill.scope) {
    case skill_scope::kOneEnemy: score = best_of(scores_over(kTroopSide, game, on_enemy)); break;
    case skill_scope::kAllEnemies: score = sum_of(scores_over(kTroopSide, game, on_enemy)); break;
    case skill_scope::kUser: score = on_ally(actor); break;
    case skill_scope::kOneAlly: score = best_of(scores_over(kPartySide, game, on_ally)); break;
    case skill_scope::kAllAllies: score = sum_of(scores_over(kPartySide, game, on_ally)); break;
    default: break;
  }
  // One random fraction per skill varies the choice between close scores. A skill at 0 gets none,
  // otherwise chance alone could make a useless skill win.
  if (score > 0.0) score += roll_fraction(game);
  return score;
}

// Works like the skill score but from the base damage, without critical, charge or spread. A foe
// with 100 HP, a base of 30 and two attacks per action give 0.6; if it is not the first enemy and
// the weapon costs no SP, the result is 0.9 plus the random fraction.
double attack_target_score(const BattlerRef& actor, const BattlerRef& target, std::int32_t condition,
                           bool emulation, const runtime::GameParts& game) {
  const auto user = resolve(actor, game);
  const auto foe = resolve(target, game);
  if (!user || !foe || !foe->exists() || foe->hp() < 1) return 0.0;
  const runtime::GameActor* hero = user->as_actor();
  const double hp = foe->hp();
  const double e = attack_base_damage(*user, *foe, 0, condition, game);
  double r = 0.0;
  // Emulation counts a single hit and further down ignores the weapon's SP cost; a battler that is
  // no actor has neither.
  if (emulation || hero == nullptr) {
    r = std::min(e, hp) / hp;
  } else {
    r = std::min(hp, e * hero->attacks_per_action(0, game.database, game.engine_flags)) / hp;
  }
  if (r == 1.0) r = 1.5;
  if (!emulation && hero != nullptr) {
    // The cost is capped at the SP the user has left, so a nearly empty bar lowers the penalty.
    const std::int32_t cost = std::min(user->sp(), hero->weapon_sp_cost(0, game.database));
    const std::int32_t max_sp = user->max_sp(game.database, game.engine_limits);
    if (cost > 0 && max_sp > 0) r = std::max(0.0, r - 0.25 * cost / max_sp);
  }
  if (first_existing_enemy(target, game)) r = r * 1.5 + 0.5;
  // The roll is drawn per target, so a summed attack on the whole troop collects one for each foe
  // that scores.
  return r > 0.0 ? r * 1.5 + roll_fraction(game) : r;
}

// Under emulation a weapon that hits all foes is still rated by its best single target, though the
// action built later covers the whole troop.
double attack_score(const BattlerRef& actor, std::int32_t condition, bool emulation, const runtime::GameParts& game) {
  const auto user = resolve(actor, game);
  const bool all = user && user->attacks_all(0, game.database);
  const auto scores = scores_over(kTroopSide, game, [&](const BattlerRef& target) {
    return attack_target_score(actor, target, condition, emulation, game);
  });
  return !emulation && all ? sum_of(scores) : best_of(scores);
}

// Skills are scored first, in the order the actor holds them, then the attack. A skill must score
// strictly higher: on a tie the attack is used, and among equal skills the earlier one.
std::optional<BattleAction> choose_auto_battle_action(std::int32_t actor_id, std::int32_t condition,
                                                      bool consider_skills, bool emulation, const runtime::GameParts& game) {
  const BattlerRef actor = BattlerRef::actor(actor_id);
  const auto user = resolve(actor, game);
  const lcf::Skill* best_skill = nullptr;
  double best = 0.0;
  if (consider_skills && user) {
    for (const std::int16_t listed : user->as_actor()->saved.skills) {
      // Ids start at 1, so a lower entry reads as skill 1; ids past the end of the table are
      // skipped.
      const std::int32_t id = std::max<std::int32_t>(listed, 1);
      if (static_cast<std::size_t>(id) > game.database.skills.size()) continue;
      const lcf::Skill& skill = game.database.skills[static_cast<std::size_t>(id) - 1];
      const double score = skill_score(actor, skill, condition, emulation, game);
      if (score > best) {
        best = score;
        best_skill = &skill;
      }
    }
  }
  const double attack = attack_score(actor, condition, emulation, game);
  if (best_skill != nullptr && best > attack) {
    const lcf::Skill skill = *best_skill;
    // Single-target scopes look for their target again here and may come back empty; a skill on
    // the user needs no search.
    std::optional<BattlerRef> target;
    switch (skill.scope) {
      case skill_scope::kOneEnemy:
        target = best_target(kTroopSide, game, [&](const BattlerRef& foe) {
          return enemy_skill_target_score(actor, foe, skill, condition, emulation, game);
        });
        break;
      case skill_scope::kAllEnemies: return new_skill_action(actor, TargetScope::Troop, skill, game);
      case skill_scope::kUser: target = actor; break;
      case skill_scope::kOneAlly:
        target = best_target(kPartySide, game, [&](const BattlerRef& ally) {
          return ally_skill_target_score(actor, ally, skill, condition, emulation, game);
        });
        break;
      case skill_scope::kAllAllies: return new_skill_action(actor, TargetScope::Party, skill, game);
      default: return std::nullopt;
    }
    if (!target) return std::nullopt;
    return new_skill_action_with_target(actor, *target, skill, nullptr, game);
  }
  const bool split = !uses_2000_layout(game);
  // A weapon that hits all foes needs no target, so this action is built even when the attack
  // scored 0.
  if (user && user->attacks_all(0, game.database)) return new_attack_action(actor, TargetScope::Troop, 1, split, game);
  const auto target = best_target(kTroopSide, game, [&](const BattlerRef& foe) {
    return attack_target_score(actor, foe, condition, emulation, game);
  });
  if (!target) return std::nullopt;
  return new_attack_action_with_target(actor, *target, 1, split, game);
}

// Moving the action out avoids copying its target and switch lists.
BattleAction AutoBattleStrategy::choose_action(const BattlerRef& battler, std::int32_t condition,
                                               const runtime::GameParts& game) const {
  if (auto action = try_choose_action(battler, condition, game)) return std::move(*action);
  return new_null_action(battler, game);
}

// Enemies get no choice here. The strategy's `considers_skills` and `emulation` settings select
// the scoring variant.
std::optional<BattleAction> AutoBattleStrategy::try_choose_action(const BattlerRef& battler, std::int32_t condition,
                                                                  const runtime::GameParts& game) const {
  if (!battler.is_actor()) return std::nullopt;
  return choose_auto_battle_action(battler.actor_id, condition, considers_skills, emulation, game);
}

// Stores an action on every call, the null action included, scored under the battle's present
// condition.
void AutoBattleStrategy::choose_and_store(const BattlerRef& battler, BattleState& battle,
                                          const runtime::GameParts& game) const {
  battle.pending_actions.store(battler, choose_action(battler, battle.condition, game));
}

}  // namespace corvalen::battle
