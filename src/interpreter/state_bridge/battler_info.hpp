// What the bridge reports of a battler, actor or troop member alike.
#pragma once

#include <cstdint>

#include "interpreter/bridge/bridge_records.hpp"
#include "runtime/battler/battler.hpp"

namespace corvalen::interpreter {

// Attack, defense, spirit or agility (0..3) in battle: both weapons, the
// bonus and the equipment, the battle modifier and the states counted.
std::int32_t effective_battle_parameter(const runtime::Battler& battler, std::int32_t parameter,
                                        const lcf::Database& db, const runtime::EngineLimits& limits);

// The battle information record; its attribute shifts have one entry per
// database attribute.
ActorBattleInfo battler_battle_info(const runtime::Battler& battler, const lcf::Database& db);

// The battler's ATB gauge after an event command changed it.
void change_battler_atb(runtime::Battler& battler, std::int32_t op, std::int32_t value, bool percent);

}  // namespace corvalen::interpreter
