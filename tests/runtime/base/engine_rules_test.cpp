/*
 * Checks which rule set a game follows and how a numeric limit is settled. For most kinds the
 * explicit entry in EngineLimits comes first, then the database's System field, then a default
 * that depends on the flags. The kinds disagree on which values count as unset, and the table of
 * cases pins that down one kind at a time.
 */
#include "runtime/base/engine_rules.hpp"

#include <gtest/gtest.h>

#include "lcf/database/system.hpp"

namespace corvalen::runtime {
namespace {

TEST(EngineRules, TwoThousandThreeRules) {
  EXPECT_TRUE(uses_2003_rules(engine_flags::kRpg2003, false));
  // The second argument alone is enough to turn the 2003 rules on; the English release flag is
  // not.
  EXPECT_TRUE(uses_2003_rules(engine_flags::kRpg2000, true));
  EXPECT_FALSE(uses_2003_rules(engine_flags::kRpg2000 | engine_flags::kEnglishRelease, false));
}

TEST(EngineRules, LimitResolution) {
  struct Case {
    LimitKind kind;
    std::int32_t flags;
    // No entry and an entry of -1 are different cases, so the field is optional rather than using
    // -1 for absence.
    std::optional<std::int32_t> entry;
    std::int32_t database;  // written into the kind's System field
    std::int32_t expected;
  };
  // An HP entry of -1 skips the database's 5000 and gives the default 9999, and a variable entry
  // of 0 likewise skips 500. Level and item count return their entry as it stands, even 0 or -1.
  // In the database a negative value means unset, so a level of -3 gives the default 50.
  const Case cases[] = {
      {LimitKind::ActorMaxHp, engine_flags::kRpg2000, std::nullopt, -1, 999},
      {LimitKind::ActorMaxHp, engine_flags::kRpg2003, std::nullopt, -1, 9999},
      {LimitKind::ActorMaxHp, engine_flags::kRpg2003, std::nullopt, 5000, 5000},
      {LimitKind::ActorMaxHp, engine_flags::kRpg2003, -1, 5000, 9999},
      {LimitKind::ActorMaxHp, engine_flags::kRpg2003, 4000, 5000, 4000},
      {LimitKind::ActorMaxSp, engine_flags::kRpg2000, std::nullopt, -1, 999},
      {LimitKind::BaseParameter, engine_flags::kRpg2003, std::nullopt, -1, 999},
      {LimitKind::BattleParameter, engine_flags::kRpg2003, std::nullopt, -1, 9999},
      {LimitKind::Damage, engine_flags::kRpg2000, std::nullopt, -1, 999},
      {LimitKind::Exp, engine_flags::kRpg2003, std::nullopt, -1, 9999999},
      {LimitKind::Exp, engine_flags::kRpg2000, std::nullopt, -1, 999999},
      {LimitKind::Level, engine_flags::kRpg2000, std::nullopt, -3, 50},
      {LimitKind::Level, engine_flags::kRpg2003, 0, 80, 0},
      {LimitKind::Level, engine_flags::kRpg2003, -1, 80, -1},
      {LimitKind::Level, engine_flags::kRpg2003, std::nullopt, 80, 80},
      {LimitKind::Gold, engine_flags::kRpg2003, std::nullopt, 0, 999999},
      {LimitKind::Gold, engine_flags::kRpg2003, 5, 0, 5},
      {LimitKind::ItemCount, engine_flags::kRpg2003, std::nullopt, -1, 99},
      {LimitKind::ItemCount, engine_flags::kRpg2003, -1, 50, -1},
      {LimitKind::ItemCount, engine_flags::kRpg2003, std::nullopt, 50, 50},
      {LimitKind::VariableMax, engine_flags::kRpg2003, 0, 500, 9999999},
  };
  for (const Case& c : cases) {
    lcf::System system;
    // Gold has no System field in this switch, so its database column goes unused and the default
    // or the entry decides.
    switch (c.kind) {
      case LimitKind::ActorMaxHp: system.cext_max_actor_hp = c.database; break;
      case LimitKind::ActorMaxSp: system.cext_max_actor_sp = c.database; break;
      case LimitKind::BaseParameter: system.cext_max_stat_base_value = c.database; break;
      case LimitKind::BattleParameter: system.cext_max_stat_battle_value = c.database; break;
      case LimitKind::Damage: system.cext_max_damage = c.database; break;
      case LimitKind::Exp: system.cext_max_exp = c.database; break;
      case LimitKind::Level: system.cext_max_level = c.database; break;
      case LimitKind::ItemCount: system.cext_max_item_count = c.database; break;
      case LimitKind::VariableMax: system.cext_variable_max_value = c.database; break;
      default: break;
    }
    // Made anew for each case, so an entry from one row cannot reach the next.
    EngineLimits limits;
    if (c.entry) limits.set(c.kind, *c.entry);
    EXPECT_EQ(resolve_limit(c.kind, limits, system, c.flags), c.expected) << "kind " << static_cast<int>(c.kind);
  }
}

}  // namespace
}  // namespace corvalen::runtime
