// One hero of the game at run time: its saved record, the EXP table derived
// from its curve, and its per-battle block. The game keeps one per
// database actor, actor id n at index n - 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/save/save_actor.hpp"
#include "runtime/battler_records/attribute_set_refs.hpp"
#include "runtime/battler_records/battler_data.hpp"
#include "runtime/battler_records/state_rules.hpp"

namespace corvalen::lcf {
class FlagSet;
struct BattleCommand;
struct Database;
struct Item;
struct Skill;
}

namespace corvalen::runtime {

class EngineLimits;
class GameRng;
class GameSwitches;
struct TermContext;

// What the effects of items and skills read.
struct EffectContext {
  const lcf::Database& db;
  const EngineLimits& limits;
  std::int32_t flags;
};

// Where level-up and skill texts go; none are built unless both are given.
struct ActorMessages {
  std::vector<std::string>* lines = nullptr;
  const TermContext* terms = nullptr;
};

struct GameActor {
  // Exactly what the save file keeps of the actor.
  lcf::SaveActor saved;
  // Entry i: the total EXP that reaches level i + 1; entry 0 is 0.
  std::vector<std::int32_t> exp_table;
  BattlerData battler;

  // A fresh actor for database actor `id`; an id that names none gives the
  // default record with that id.
  static GameActor create(std::int32_t id, const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);

  // Replaces the saved part by `record` (keeping this actor's id); in 2000
  // mode the four battle flags come from the database again.
  void load_from_save(const lcf::SaveActor& record, const lcf::Database& db, const EngineLimits& limits,
                      std::int32_t flags);

  // The name shown: the database name while the stored one is the marker.
  std::string_view name(const lcf::Database& db) const;
  // The title shown, by the same rule.
  std::string_view title(const lcf::Database& db) const;

  std::int32_t max_level(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const;
  std::int32_t exp_for_level(std::int32_t levels, const lcf::Database& db, const EngineLimits& limits,
                             std::int32_t flags) const;
  void build_exp_table(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);

  // Parameters: the class curve (or the actor's own) at the level, plus
  // the bonus and the equipment when asked, within the limits. A weapon
  // choice of 0 counts every weapon, 1 or 2 only the weapon in that slot.
  std::int32_t calc_max_hp(bool include_bonus, const lcf::Database& db, const EngineLimits& limits,
                           std::int32_t flags) const;
  std::int32_t calc_max_sp(bool include_bonus, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t calc_attack(std::uint8_t weapon, bool include_bonus, bool include_equipment, const lcf::Database& db,
                           const EngineLimits& limits) const;
  std::int32_t calc_defense(std::uint8_t weapon, bool include_bonus, bool include_equipment,
                            const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t calc_spirit(std::uint8_t weapon, bool include_bonus, bool include_equipment, const lcf::Database& db,
                           const EngineLimits& limits) const;
  std::int32_t calc_agility(std::uint8_t weapon, bool include_bonus, bool include_equipment,
                            const lcf::Database& db, const EngineLimits& limits) const;
  // Moves the bonus so that the maximum becomes `value`; returns the HP or
  // SP, kept within the new maximum.
  std::int32_t set_max_hp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  std::int32_t set_max_sp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits);

  // The weapon in slot 1 or 2, when that slot holds one.
  const lcf::Item* first_weapon(const lcf::Database& db) const;
  const lcf::Item* second_weapon(const lcf::Database& db) const;
  std::vector<const lcf::Item*> chosen_weapons(std::uint8_t weapon, const lcf::Database& db) const;
  // Hits of one normal attack with the chosen weapons, at least 1.
  std::int32_t attacks_per_action(std::uint8_t weapon, const lcf::Database& db, std::int32_t flags) const;
  // Locked by the flag, or (when asked) by a cursed state held.
  bool is_equipment_locked(bool check_states, const lcf::Database& db) const;

  // Equipment. Puts an item (0 or an id naming none: empty) into slot
  // 1..5 and returns the id that was there, -1 for a bad slot. In 2003
  // games armour with reversed state effects brings its states along.
  std::int32_t set_equipment(std::int32_t slot, std::int32_t item_id, const lcf::Database& db,
                             const EngineLimits& limits, std::int32_t flags);
  // Repairs what a load or the database may leave wrong: items the slots
  // cannot hold, a class past the table, unknown skills, a state list
  // longer than the table and a level out of range.
  void normalize_equipment(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  // Changes the class (0: none) at `level`. Skill mode 0 keeps the skills,
  // 1 relearns them from scratch, 2 learns the new ones; parameter mode 0
  // keeps the parameters, 1 halves them, 2 takes the class's at level 1, 3
  // leaves the bonuses cleared. Returns the ids of the items taken off,
  // which do not go back into the inventory.
  std::vector<std::int32_t> change_class(std::int32_t class_id, std::int32_t level, std::int32_t skill_mode,
                                         std::int32_t parameter_mode, const ActorMessages& messages,
                                         const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  // Adds the states that worn armour imposes (2003 games only).
  void apply_armor_states(bool in_battle, const lcf::Database& db, std::int32_t flags);
  // Whether the actor (or its class, by the database's setting) may equip
  // or use the item.
  bool is_item_allowed(std::int32_t item_id, const lcf::Database& db, std::int32_t flags) const;
  // The states worn armour keeps on the actor (2003 games only).
  KeptStates equipment_states(const lcf::Database& db, std::int32_t flags) const;

  // States and HP outside battle. Adds a state (forced: also one that
  // ends with the battle); true when it is held afterwards.
  bool inflict_state(std::int32_t state_id, bool forced, const lcf::Database& db, std::int32_t flags);
  // Removes a held state that armour does not keep; death revives with 1 HP.
  bool cure_state(std::int32_t state_id, const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  // Changes the HP of a living actor, never below 1.
  void change_hp_nonlethal(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits,
                           std::int32_t flags);
  // Spirit with the battle modifier and the state effects.
  std::int32_t battle_spirit(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const;

  // Battle answers from the database record and the equipment (no record:
  // hit rate 90, false flags, empty lists). A weapon choice as for the
  // parameters; the weapons decide the attack properties when the actor
  // holds one, else the actor's own unarmed values do.
  std::int32_t max_hp_limit(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const;
  // Some worn shield, armour, helmet or accessory has the flag.
  bool wears_armor_with(bool lcf::Item::*flag, const lcf::Database& db) const;
  std::int32_t max_sp_limit(const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t hit_rate(std::uint8_t weapon, const lcf::Database& db) const;
  float critical_chance(std::uint8_t weapon, const lcf::Database& db) const;
  bool attacks_all(std::uint8_t weapon, const lcf::Database& db) const;
  bool ignores_evasion(std::uint8_t weapon, const lcf::Database& db) const;
  bool prevents_critical(const lcf::Database& db) const;
  bool raises_evasion(const lcf::Database& db) const;
  AttributeSetRefs attack_attribute_sets(std::uint8_t weapon, const lcf::Database& db) const;
  // Animation ids of a normal attack: the chosen weapons', else unarmed.
  std::vector<std::int32_t> attack_animations(std::uint8_t weapon, const lcf::Database& db) const;

  // Skills, items and costs outside battle. A user of none means the
  // target uses the item or skill on itself.
  // No restricting state held and not fighting on its own.
  bool can_take_commands(const lcf::Database& db) const;
  // The weapon attributes the skill needs, the SP and HP costs, being
  // alive and the seals of held states.
  bool can_use_skill(std::int32_t skill_id, const lcf::Database& db, const EngineLimits& limits,
                     std::int32_t flags) const;
  // Half-cost armour halves a fixed cost upwards, a percentage downwards.
  std::int32_t skill_sp_cost(std::int32_t skill_id, const lcf::Database& db, const EngineLimits& limits,
                             std::int32_t flags) const;
  std::int32_t skill_hp_cost(std::int32_t skill_id, const lcf::Database& db, const EngineLimits& limits,
                             std::int32_t flags) const;
  std::int32_t weapon_sp_cost(std::uint8_t weapon, const lcf::Database& db) const;
  // True when the item or skill had an effect on this actor.
  bool apply_item(std::int32_t item_id, const GameActor* user, const EffectContext& ctx, GameRng& rng,
                  GameSwitches& switches);
  bool apply_skill(std::int32_t skill_id, const GameActor* user, const EffectContext& ctx, GameRng& rng,
                   GameSwitches& switches);
  // Full heal: states (but those armour keeps) cleared, HP and SP full.
  void recover_all(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);

  // The actor's own command list once changed, else the database actor's;
  // ids naming no command are skipped.
  std::vector<const lcf::BattleCommand*> battle_commands(const lcf::Database& db) const;
  void change_battle_commands(bool add, std::int32_t command_id, const lcf::Database& db);
  // Overrides of the sprite and face; the database's own values clear them.
  void set_sprite(const std::string& sprite, std::int32_t index, bool transparent, const lcf::Database& db);
  void set_face(const std::string& face, std::int32_t index, const lcf::Database& db);

  // Sets EXP (within 0 and the highest EXP) and moves the level to match.
  void change_exp(std::int32_t value, const ActorMessages& messages, const lcf::Database& db,
                  const EngineLimits& limits, std::int32_t flags);
  // Sets the level (within 1 and the highest) and keeps EXP within it; a
  // rise shows the level-up text, learns the skills and ends the page.
  void change_level(std::int32_t value, const ActorMessages& messages, const lcf::Database& db,
                    const EngineLimits& limits, std::int32_t flags);

  // The EXP of the next level, or dashes at the highest level.
  std::string next_exp_text(bool wide, const lcf::Database& db, const EngineLimits& limits,
                            std::int32_t flags) const;

  // A fresh per-battle block for the start and the end of a battle; the
  // active-time gauge stays.
  void reset_battler();

  // One battle frame of the actor's shake, flash and effect frame counter.
  void update_battle_effects() { update_battler_effects(battler); }

  bool learn_skill(std::int32_t skill_id, const ActorMessages& messages, const lcf::Database& db);
  // Learns the skills of the class (or the actor) for levels from..to.
  std::uint32_t learn_level_skills(std::int32_t from, std::int32_t to, const ActorMessages& messages,
                                   const lcf::Database& db);

 private:
  // The EXP that reaches `level`: 0 at 1, -1 past the table.
  std::int32_t threshold(std::int32_t level, std::int32_t highest_level) const;
};

// Item types that have an effect when used.
namespace item_type {
inline constexpr std::int32_t kRecovery = 6;
inline constexpr std::int32_t kSkillBook = 7;
inline constexpr std::int32_t kParameter = 8;
inline constexpr std::int32_t kSkill = 9;
inline constexpr std::int32_t kSwitch = 10;
}  // namespace item_type

// A skill item, or equipment that casts its skill.
bool item_casts_skill(const lcf::Item& item);

// The skill's own occasion rules: whether it can act now at all.
bool skill_usable_by_kind(const lcf::Skill& skill, bool in_battle, std::size_t state_count);

// The highest damage of one hit.
std::int32_t damage_limit(const EngineLimits& limits, const lcf::Database& db, std::int32_t flags);

// Fills `actors` with a fresh actor for every database actor.
void create_actors(std::vector<GameActor>& actors, const lcf::Database& db, const EngineLimits& limits,
                   std::int32_t flags);

// The saved records; 2000 games write the four battle flags false.
std::vector<lcf::SaveActor> actors_to_save(const std::vector<GameActor>& actors, std::int32_t flags);

}  // namespace corvalen::runtime
