// What the scenes show of an action: the user's pose and movement, the
// animations and the sound.
#include <vector>

#include "battle/rules/battle_action.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "battle/rules/battler_info.hpp"
#include "battle/rules/record_kinds.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_enemy.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kPoseFirstWeapon = 1;
constexpr std::int32_t kPoseSecondWeapon = 2;
constexpr std::int32_t kPoseSkill = 3;
constexpr std::int32_t kPoseDefend = 7;
constexpr std::int32_t kPoseEscape = 9;
constexpr std::int32_t kPoseItem = 11;

// The entry of a battler-animation list for an actor id.
const lcf::BattlerAnimationItemSkill* entry_for(const std::vector<lcf::BattlerAnimationItemSkill>& entries,
                                                std::int32_t actor_id) {
  // Ids count from 1, so actor 1 reads entries[0], and in a list of 3 actor 4 gets nullptr. The
  // lower bound has to stay: id 0 would pass the size test and then wrap to a huge index.
  if (actor_id < 1 || static_cast<std::size_t>(actor_id) > entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(actor_id) - 1];
}

// The weapons that strike the current hit, in order.
std::vector<const lcf::Item*> striking_weapons(const BattleAction& action, const runtime::GameActor& actor,
                                               const lcf::Database& db) {
  const lcf::Item* first = actor.first_weapon(db);
  const lcf::Item* second = actor.second_weapon(db);
  std::vector<const lcf::Item*> weapons;
  // A split attack gives 1 during the first weapon's hits and 2 after them. An attack that is not
  // split gives 0, and both weapons strike together. Empty slots are left out, so the result can
  // be empty.
  switch (action.weapon_choice()) {
    case 1:
      if (first != nullptr) weapons.push_back(first);
      break;
    case 2:
      if (second != nullptr) weapons.push_back(second);
      break;
    default:
      if (first != nullptr) weapons.push_back(first);
      if (second != nullptr) weapons.push_back(second);
      break;
  }
  return weapons;
}

const lcf::Sound& system_sound(const lcf::Sound& saved, const lcf::Sound& database) {
  // A saved sound with a name replaces the database one as a whole. The result refers to one of
  // the two arguments, so both must outlive it.
  return saved.name.empty() ? database : saved;
}

// Shared by animation_id and sound_effect so that they agree: when this holds, the first gives 0
// and the second gives the enemy attack sound.
bool enemy_attacks_in_2000_style(const BattleAction& action, const runtime::GameParts& game) {
  return action.kind == BattleActionKind::Attack && action.source.is_enemy() &&
         uses_2000_layout(game);
}

}  // namespace

std::int32_t BattleAction::battler_pose() const {
  switch (kind) {
    // Choice 0, where the hits are not split between weapons, takes the first weapon's pose as
    // well.
    case BattleActionKind::Attack: return weapon_choice() == 2 ? kPoseSecondWeapon : kPoseFirstWeapon;
    case BattleActionKind::Skill: {
      const auto* skill = payload_as<SkillPayload>();
      // The entries are indexed by actor id, so an enemy keeps the general skill pose instead of
      // reading some actor's entry.
      if (!source.is_actor() || skill == nullptr) return kPoseSkill;
      const auto* entry = entry_for(skill->skill.battler_animation_data, source.actor_id);
      return entry != nullptr ? entry->pose : kPoseSkill;
    }
    case BattleActionKind::Item: return kPoseItem;
    case BattleActionKind::Defend: return kPoseDefend;
    case BattleActionKind::Escape: return kPoseEscape;
    default: return 0;
  }
}

std::int32_t BattleAction::movement(const runtime::GameParts& game) const {
  const auto user = resolve(source, game);
  if (!user || user->as_actor() == nullptr) return 0;
  const lcf::BattlerAnimationItemSkill* entry = nullptr;
  if (const auto* skill = payload_as<SkillPayload>(); skill && kind == BattleActionKind::Skill) {
    entry = entry_for(skill->skill.battler_animation_data, source.actor_id);
  } else if (const auto* item = payload_as<ItemPayload>(); item && kind == BattleActionKind::Item) {
    entry = entry_for(item->item.animation_data, source.actor_id);
  } else if (kind == BattleActionKind::Attack) {
    const auto weapons = striking_weapons(*this, *user->as_actor(), game.database);
    // When both weapons strike, the first one's entry decides the movement. An unarmed attack
    // leaves the entry null and gives 0.
    if (!weapons.empty()) entry = entry_for(weapons.front()->animation_data, source.actor_id);
  }
  return entry != nullptr ? entry->movement : 0;
}

// For an actor's attack, index picks among the weapons striking the current hit: with two of them,
// 0 and 1 give their animations and 2 gives 0. A skill has its one animation at index 0.
std::int32_t BattleAction::animation_id(std::int32_t index, const runtime::GameParts& game) const {
  if (const auto* skill = payload_as<SkillPayload>(); skill && kind == BattleActionKind::Skill) {
    const std::int32_t type = skill->skill.type;
    // Skills of type kSwitch get no animation here; sound_effect gives their own sound instead.
    return index == 0 && (type == 0 || type > skill_type::kSwitch) ? skill->skill.animation_id : 0;
  }
  if (kind != BattleActionKind::Attack) return 0;
  const auto user = resolve(source, game);
  if (!user) return 0;
  if (user->is_enemy()) {
    if (enemy_attacks_in_2000_style(*this, game) || game.database.animations.empty()) return 0;
    return basic_attack_animation(*user, game);
  }
  const auto weapons = striking_weapons(*this, *user->as_actor(), game.database);
  if (index >= 0 && static_cast<std::size_t>(index) < weapons.size())
    return weapons[static_cast<std::size_t>(index)]->animation_id;
  // The basic animation stands in only when no weapon strikes, and then only at index 0, so an
  // unarmed attack yields one animation.
  return index == 0 && weapons.empty() ? basic_attack_animation(*user, game) : 0;
}

// Gives nullopt for what no branch covers, such as an actor's attack or escape, or a skill whose
// type is not kSwitch.
std::optional<lcf::Sound> BattleAction::sound_effect(const runtime::GameParts& game) const {
  const lcf::SaveSystem& saved = game.system;
  const lcf::System& database = game.database.system;
  if (enemy_attacks_in_2000_style(*this, game)) return system_sound(saved.enemy_attack_se, database.enemy_attack_se);
  if (const auto* skill = payload_as<SkillPayload>();
      skill && kind == BattleActionKind::Skill && skill->skill.type == skill_type::kSwitch)
    return skill->skill.sound_effect;
  if (const auto* item = payload_as<ItemPayload>();
      item && kind == BattleActionKind::Item && (item->item.type == item_kind::kMedicine || item->item.type == item_kind::kSwitch))
    return system_sound(saved.item_se, database.item_se);
  if (kind == BattleActionKind::SelfDestruct) return system_sound(saved.enemy_death_se, database.enemy_death_se);
  if (kind == BattleActionKind::Escape && source.is_enemy()) return system_sound(saved.escape_se, database.escape_se);
  return std::nullopt;
}

}  // namespace corvalen::battle
