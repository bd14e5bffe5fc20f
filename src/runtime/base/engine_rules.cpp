/*
 * Finds the number that bounds a game value, trying an override, then the database, then a
 * built-in default. An override that is present keeps the database from being asked, even when it
 * counts as unset. Which value means unset depends on the kind, and Level and ItemCount overrides
 * skip that test.
 */
#include "runtime/base/engine_rules.hpp"

#include <limits>

#include "lcf/database/system.hpp"

namespace corvalen::runtime {

namespace {

std::optional<std::int32_t> database_value(LimitKind kind, const lcf::System& system) {
  switch (kind) {
    case LimitKind::VariableMin: return system.cext_variable_min_value;
    case LimitKind::VariableMax: return system.cext_variable_max_value;
    case LimitKind::ActorMaxHp: return system.cext_max_actor_hp;
    case LimitKind::ActorMaxSp: return system.cext_max_actor_sp;
    case LimitKind::BaseParameter: return system.cext_max_stat_base_value;
    case LimitKind::BattleParameter: return system.cext_max_stat_battle_value;
    case LimitKind::Damage: return system.cext_max_damage;
    case LimitKind::Exp: return system.cext_max_exp;
    case LimitKind::Level: return system.cext_max_level;
    case LimitKind::Gold: return std::nullopt;
    case LimitKind::ItemCount: return system.cext_max_item_count;
  }
  return std::nullopt;
}

// The two flag tests are not opposites: with neither bit set, HP gets 9999 and the level 99, but
// variables keep the narrower range of 999999 either way.
std::int32_t engine_default(LimitKind kind, std::int32_t flags, bool full_range) {
  const bool rpg2000 = has_engine_flags(flags, engine_flags::kRpg2000);
  const bool rpg2003 = has_engine_flags(flags, engine_flags::kRpg2003);
  switch (kind) {
    case LimitKind::VariableMin:
      return full_range ? std::numeric_limits<std::int32_t>::min() : rpg2003 ? -9999999 : -999999;
    case LimitKind::VariableMax:
      return full_range ? std::numeric_limits<std::int32_t>::max() : rpg2003 ? 9999999 : 999999;
    case LimitKind::ActorMaxHp: return rpg2000 ? 999 : 9999;
    case LimitKind::ActorMaxSp: return 999;
    case LimitKind::BaseParameter: return 999;
    case LimitKind::BattleParameter: return 9999;
    case LimitKind::Damage: return rpg2000 ? 999 : 9999;
    case LimitKind::Exp: return rpg2000 ? 999999 : 9999999;
    case LimitKind::Level: return rpg2000 ? 50 : 99;
    case LimitKind::Gold: return 999999;
    case LimitKind::ItemCount: return 99;
  }
  return 0;
}

// Zero is unset only for the two variable bounds; elsewhere it is a real limit, so a database HP
// limit of 0 yields 0, not the default.
bool is_unset(LimitKind kind, std::int32_t value) {
  switch (kind) {
    case LimitKind::VariableMin:
    case LimitKind::VariableMax: return value == 0;
    case LimitKind::Level: return value < 0;
    default: return value == -1;
  }
}

}  // namespace

std::int32_t resolve_limit(LimitKind kind, const EngineLimits& limits, const lcf::System& system,
                           std::int32_t engine_flags, bool maniac_full_range) {
  const bool override_kept = kind == LimitKind::Level || kind == LimitKind::ItemCount;
  if (const auto entry = limits.get(kind)) {
    // When this test fails, control goes straight to the default: an ActorMaxHp override of -1
    // under 2000 flags gives 999 even if the database holds 5000.
    if (override_kept || !is_unset(kind, *entry)) return *entry;
  } else if (const auto value = database_value(kind, system); value && !is_unset(kind, *value)) {
    return *value;
  }
  return engine_default(kind, engine_flags, maniac_full_range);
}

}  // namespace corvalen::runtime
