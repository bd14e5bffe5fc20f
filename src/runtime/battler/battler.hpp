// One participant of a fight, party member or troop member, seen through
// the one set of operations the battle, the menus and the interpreter use.
// A Battler is a view: it borrows the actor or enemy it answers for.
// The operations come in a fixed order (0 to 71); attack_animations is an
// extra one outside that order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/battler_records/attribute_set_refs.hpp"
#include "runtime/battler_records/battler_data.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/battler_records/state_rules.hpp"

namespace corvalen::lcf {
class FlagSet;
struct Database;
struct State;
}

namespace corvalen::runtime {

class EngineLimits;
class GameRng;
struct GameActor;
struct GameEnemy;

class Battler {
 public:
  explicit Battler(GameActor& actor);
  explicit Battler(GameEnemy& enemy);

  // 0-10: identity and raw views.
  bool is_enemy() const { return enemy_ != nullptr; }
  // The actor or the enemy viewed; exactly one is set.
  GameActor* as_actor() const { return actor_; }
  GameEnemy* as_enemy() const { return enemy_; }
  std::int32_t id() const;
  std::string_view name(const lcf::Database& db) const;
  const BattlerData& battler_data() const { return *data_; }
  BattlerData& battler_data_mut() { return *data_; }
  const StateList& states() const { return *states_; }
  StateList& states_mut() { return *states_; }
  std::int32_t hp() const { return *hp_; }
  // HP within 0 and the maximum; no state changes, even at 0.
  std::int32_t set_hp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  std::int32_t sp() const { return *sp_; }
  std::int32_t set_sp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits);

  // 11-24: limits and base parameters. A weapon choice of 0 counts every
  // weapon, 1 or 2 only that slot's; enemies ignore it.
  std::int32_t max_hp_limit(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const;
  std::int32_t max_sp_limit(const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t parameter_limit(const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t battle_parameter_limit(const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t base_max_hp(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const;
  std::int32_t base_max_sp(const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t base_attack(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t base_defense(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t base_spirit(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t base_agility(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t max_hp(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const;
  std::int32_t max_sp(const lcf::Database& db, const EngineLimits& limits) const;
  bool is_hp_full(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const;
  bool is_sp_full(const lcf::Database& db, const EngineLimits& limits) const;

  // 25-37: state queries.
  bool is_dead() const { return hp() <= 0 || holds_state(states(), kDeathState); }
  bool is_hidden() const { return battler_data().hidden; }
  bool exists() const { return !is_hidden() && !is_dead(); }
  bool has_state(std::int32_t state_id) const { return holds_state(states(), state_id); }
  std::vector<std::int16_t> state_ids() const { return held_state_ids(states()); }
  // The states worn armour keeps on an actor (2003 games); none for enemies.
  KeptStates equipment_states(const lcf::Database& db, std::int32_t flags) const {
    return actor_ != nullptr ? actor_equipment_states(db, flags) : KeptStates{};
  }
  bool avoids_attacks(const lcf::Database& db) const;
  std::int32_t restriction(const lcf::Database& db) const;
  const lcf::State* top_priority_state(const lcf::Database& db) const;
  bool can_act(const lcf::Database& db) const;
  bool can_act_eventually(const lcf::Database& db) const;
  bool reflects_magic(const lcf::Database& db) const;
  std::int32_t state_hit_ratio(const lcf::Database& db) const;

  // 38-41: battle parameters: base plus modifier, within 1 and the battle
  // parameter limit, then doubled or halved by held states.
  std::int32_t attack(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t defense(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t spirit(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t agility(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const;

  // 42-55: attributes and attack properties.
  std::int32_t attribute_rank(std::int32_t attribute_id, const lcf::Database& db) const;
  // The rank plus the battle's attribute shift, within 0 and 4.
  std::int32_t effective_attribute_rank(std::int32_t attribute_id, const lcf::Database& db) const;
  std::int32_t state_rate(std::int32_t state_id, const lcf::Database& db, std::int32_t flags) const;
  bool immune_to_attribute_downshifts(const lcf::Database& db) const;
  std::int32_t hit_rate(std::uint8_t weapon, const lcf::Database& db) const;
  float critical_chance(std::uint8_t weapon, const lcf::Database& db) const;
  bool attacks_all(std::uint8_t weapon, const lcf::Database& db) const;
  bool ignores_evasion(std::uint8_t weapon, const lcf::Database& db) const;
  bool prevents_critical(const lcf::Database& db) const;
  bool raises_evasion(const lcf::Database& db) const;
  bool super_guard() const;
  bool is_defending() const { return battler_data().defending; }
  bool is_back_row() const;
  std::vector<lcf::FlagSet> attack_attribute_sets(std::uint8_t weapon, const lcf::Database& db) const;
  // The same sets borrowed, for the damage rule of every hit.
  AttributeSetRefs attack_attribute_set_refs(std::uint8_t weapon, const lcf::Database& db) const;

  // 56-63: state and HP/SP changes. Adding death clears the per-battle
  // values and sets HP to 0; removing it revives with 1 HP.
  bool add_state(std::int32_t state_id, bool in_battle, const lcf::Database& db, const EngineLimits& limits,
                 std::int32_t flags);
  // The same for several adds in a row, with the state list's summary kept
  // as `add_state_to_list` keeps it.
  bool add_state(std::int32_t state_id, bool in_battle, const lcf::Database& db, const EngineLimits& limits,
                 std::int32_t flags, std::optional<StateListSummary>& summary);
  // `keep_override` lets a battle-only state go even when armour keeps it.
  bool remove_state(std::int32_t state_id, bool keep_override, const lcf::Database& db, const EngineLimits& limits,
                    std::int32_t flags);
  bool remove_battle_states(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  bool remove_all_states(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  // Nothing on a dead battler; without `may_kill` HP stays at least 1; at 0
  // the death state is added. Returns the change applied.
  std::int32_t change_hp(std::int32_t delta, bool may_kill, const lcf::Database& db, const EngineLimits& limits,
                         std::int32_t flags);
  std::int32_t change_sp(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits);
  // One turn's HP and SP effects of the held states, which never kill;
  // returns the summed HP effects.
  std::int32_t apply_state_hp_sp_effects(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);
  // One turn's count and release draws; returns the released ids.
  std::vector<std::int16_t> update_state_turns(const lcf::Database& db, const EngineLimits& limits,
                                               std::int32_t flags, GameRng& rng);

  // 64-71: the battle modifiers, kept within -(base / 2) and base. The
  // headroom operations answer the change a delta would make; the change
  // operations make it. Both return the change.
  std::int32_t attack_modifier_headroom(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t defense_modifier_headroom(std::int32_t delta, const lcf::Database& db,
                                         const EngineLimits& limits) const;
  std::int32_t spirit_modifier_headroom(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits) const;
  std::int32_t agility_modifier_headroom(std::int32_t delta, const lcf::Database& db,
                                         const EngineLimits& limits) const;
  std::int32_t change_attack_modifier(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits);
  std::int32_t change_defense_modifier(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits);
  std::int32_t change_spirit_modifier(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits);
  std::int32_t change_agility_modifier(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits);

  // Animation ids of a normal attack.
  std::vector<std::int32_t> attack_animations(std::uint8_t weapon, const lcf::Database& db) const;

 private:
  enum class Parameter : std::uint8_t { Attack, Defense, Spirit, Agility };

  std::int32_t& hp_ref() { return *hp_; }
  std::int32_t& sp_ref() { return *sp_; }
  std::int32_t base_parameter(Parameter parameter, std::uint8_t weapon, const lcf::Database& db,
                              const EngineLimits& limits) const;
  std::int32_t battle_parameter(Parameter parameter, std::uint8_t weapon, const lcf::Database& db,
                                const EngineLimits& limits) const;
  std::int32_t modifier_target(Parameter parameter, std::int32_t delta, const lcf::Database& db,
                               const EngineLimits& limits) const;
  std::int32_t change_modifier(Parameter parameter, std::int32_t delta, const lcf::Database& db,
                               const EngineLimits& limits);
  std::int32_t modifier(Parameter parameter) const;
  KeptStates actor_equipment_states(const lcf::Database& db, std::int32_t flags) const;
  // Gives 1 HP back when death was held before a removal and is gone now.
  void revive_if_cleared(bool was_dead, const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);

  GameActor* actor_ = nullptr;
  GameEnemy* enemy_ = nullptr;
  // The records every question reads, found once when the view is made.
  BattlerData* data_;
  StateList* states_;
  std::int32_t* hp_;
  std::int32_t* sp_;
};

}  // namespace corvalen::runtime
