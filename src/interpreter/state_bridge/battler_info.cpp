/*
 * Gives the bridge one view of a battler, whether hero or troop member: single parameters, a
 * filled battle record, and changes to the ATB gauge. The two readers take the battler as const
 * and return values, so a record is a snapshot that does not follow later changes. The gauge
 * change is the one writer here and works straight on the battler's own data.
 */
#include "interpreter/state_bridge/battler_info.hpp"

#include "lcf/database/database.hpp"
#include "runtime/battle/atb_gauge.hpp"
#include "runtime/battler_records/state_rules.hpp"

namespace corvalen::interpreter {

std::int32_t effective_battle_parameter(const runtime::Battler& battler, std::int32_t parameter,
                                        const lcf::Database& db, const runtime::EngineLimits& limits) {
  // Weapon choice 0: both weapons count.
  switch (parameter) {
    case 0: return battler.attack(0, db, limits);
    case 1: return battler.defense(0, db, limits);
    case 2: return battler.spirit(0, db, limits);
    case 3: return battler.agility(0, db, limits);
    default: return 0;
  }
}

ActorBattleInfo battler_battle_info(const runtime::Battler& battler, const lcf::Database& db) {
  const runtime::BattlerData& data = battler.battler_data();
  ActorBattleInfo info;
  info.states = battler.states();
  info.attribute_shifts.resize(db.attributes.size(), 0);
  // Both lists may differ in length, so the copy stops at the shorter. With 5 database attributes
  // and 3 stored shifts the last two entries stay 0; stored shifts past the database's count are
  // dropped.
  const std::size_t shifts = std::min(data.attribute_shifts.size(), info.attribute_shifts.size());
  for (std::size_t index = 0; index < shifts; ++index) info.attribute_shifts[index] = data.attribute_shifts[index];
  info.attack_modifier = data.attack_modifier;
  info.defense_modifier = data.defense_modifier;
  info.spirit_modifier = data.spirit_modifier;
  info.agility_modifier = data.agility_modifier;
  info.x = data.battle_x;
  info.y = data.battle_y;
  info.can_act = runtime::states_allow_action(battler.states(), db.states);
  info.defending = data.defending;
  info.first_battle_flag = data.charging;
  info.hidden = data.hidden;
  info.dead = battler.is_dead();
  return info;
}

void change_battler_atb(runtime::Battler& battler, std::int32_t op, std::int32_t value, bool percent) {
  // The gauge is the battle value that death clears.
  std::int32_t& gauge = battler.battler_data_mut().battle_value;
  // The reference makes this assignment the write itself; the new value is computed from the old
  // one, so there is no separate store step.
  gauge = runtime::changed_atb_gauge(gauge, op, value, percent);
}

}  // namespace corvalen::interpreter
