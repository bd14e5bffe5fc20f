// What a step costs the party on the terrain it reaches.
#include "runtime/map/terrain_effects.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "runtime/battler_records/state_list.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kMaxHp = 50;
constexpr std::int32_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();

// A world with `members` actors of 50 max HP in the party, the player on
// terrain 1 and a death state that persists outside battle.
struct TerrainWorld : test::MapWorld {
  // Party entries are actor ids counted from 1 while member() takes an index from 0, so member(0)
  // is the actor with id 1.
  explicit TerrainWorld(std::int32_t members = 1) {
    for (std::int32_t i = 0; i < members; ++i) {
      lcf::Actor actor;
      // The same value fills all 99 entries, so max HP is 50 at whatever level from 1 to 99 an
      // actor starts.
      actor.parameters.maxhp = std::vector<std::int16_t>(99, kMaxHp);
      database.actors.push_back(actor);
      party.party.push_back(static_cast<std::int16_t>(i + 1));
    }
    lcf::State death;
    death.id = 1;
    death.type = 1;
    database.states = {death};
    lcf::Item armor;
    armor.id = 1;
    armor.type = 3;
    armor.no_terrain_damage = true;
    database.items = {armor};
    // The actors are created from the database, so its actor, state and item records have to be
    // filled in before this call.
    create_actors(actors, database, engine_limits, engine_flags);
    load(test::MapBuilder(4, 4).build(), 1, 1);
  }

  lcf::Terrain& terrain() { return database.terrains[0]; }
  GameActor& member(std::size_t index) { return actors[index]; }
  // Applies the terrain effects directly without moving the player, so each call counts as one
  // more step onto the same terrain. Changes to terrain() made between two calls take effect on
  // the second.
  void step() {
    MapUpdateContext frame = context();
    apply_terrain_effects(map, frame);
  }
  // The request sits two variants deep. get_if gives null when something other than a Push is
  // pending, which counts as no game over.
  bool game_over() const {
    const auto* push = std::get_if<scene_actions::Push>(&pending_scene_action);
    return push != nullptr && std::holds_alternative<scene_requests::GameOver>(push->request);
  }
};

TEST(TerrainEffects, DamageAndHealingOfAMember) {
  struct Case {
    const char* name;
    std::int32_t damage;
    bool percent;
    bool can_kill;
    std::int32_t hp_before;
    std::int32_t hp_after;
  };
  // Positive damage takes HP and negative damage restores it. One percent of 50 is half a point
  // and still costs 1; -50% gives 25, so 10 becomes 35. The two limit values check the arithmetic:
  // the largest percentage of 50 does not fit in 32 bits, and the lowest value has no positive
  // counterpart there.
  const Case cases[] = {
      {"damage", 10, false, false, 50, 40},
      {"damage stops at 1 HP", 10, false, false, 5, 1},
      {"damage that may kill", 10, false, true, 5, 0},
      {"healing stops at max HP", -10, false, false, 45, 50},
      {"1% of 50 max HP takes 1", 1, true, false, 50, 49},
      {"-50% of 50 max HP heals 25", -50, true, false, 10, 35},
      {"a huge percentage saturates", kI32Max, true, true, 50, 0},
      {"the lowest damage heals in full", kI32Min, false, false, 10, 50},
      {"a member without HP is passed over", 10, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainWorld world;
    world.terrain().damage = c.damage;
    world.terrain().cext_damage_in_percent = c.percent;
    world.terrain().cext_damage_can_kill = c.can_kill;
    // Writes HP alone and leaves the status list as it was, so the member that starts at 0 HP does
    // not hold the death state.
    world.member(0).saved.current_hp = c.hp_before;
    world.step();
    EXPECT_EQ(world.member(0).saved.current_hp, c.hp_after);
    // The death state has to arrive together with the drop to 0. A member already at 0 is skipped
    // and must not gain it, hence the check on hp_before.
    EXPECT_EQ(holds_state(world.member(0).saved.status, kDeathState), c.hp_before > 0 && c.hp_after == 0);
  }
}

TEST(TerrainEffects, GameOverOnlyWhenTheDamageKilledEveryone) {
  // The first member always falls from 5 to 0. With 5 HP the second falls too and the party is
  // lost; with 50 it keeps 40 and play goes on.
  for (const std::int32_t second_hp : {5, 50}) {
    SCOPED_TRACE(second_hp);
    TerrainWorld world(2);
    world.terrain().damage = 10;
    world.terrain().cext_damage_can_kill = true;
    world.terrain().footstep.name = "Step";
    world.member(0).saved.current_hp = 5;
    world.member(1).saved.current_hp = second_hp;
    world.step();
    EXPECT_EQ(world.game_over(), second_hp == 5);
    // Game over ends the step: no footstep sound.
    const bool stepped = std::ranges::any_of(
        world.audio.calls, [](const std::string& call) { return call.starts_with("play_se_data Step"); });
    EXPECT_EQ(stepped, second_hp != 5);
  }
}

TEST(TerrainEffects, ArmourSparesDamageNotHealing) {
  TerrainWorld world(2);
  // Item 1 is the fixture's armour that stops terrain damage; only the second member wears it.
  world.member(1).saved.equipped[2] = 1;
  world.member(0).saved.current_hp = 30;
  world.member(1).saved.current_hp = 30;
  world.terrain().damage = 10;
  world.step();
  EXPECT_EQ(world.member(0).saved.current_hp, 20);
  EXPECT_EQ(world.member(1).saved.current_hp, 30);
  // The same terrain now heals 5: the bare member goes from 20 to 25, and the armoured one from 30
  // to 35, so the armour does not block healing.
  world.terrain().damage = -5;
  world.step();
  EXPECT_EQ(world.member(0).saved.current_hp, 25);
  EXPECT_EQ(world.member(1).saved.current_hp, 35);
}

TEST(TerrainEffects, FlashAndFootstepFollowTheDamage) {
  struct Case {
    const char* name;
    std::int32_t damage;
    bool only_on_damage;
    std::int32_t engine_flags;
    bool flash;
    bool footstep;
  };
  const Case cases[] = {
      {"damage", 10, false, engine_flags::kRpg2003, true, true},
      {"damage, sound only on damage", 10, true, engine_flags::kRpg2003, true, true},
      {"healing, sound only on damage", -10, true, engine_flags::kRpg2003, false, false},
      {"plain ground", 0, false, engine_flags::kRpg2003, false, true},
      {"damage in a 2000 game", 10, false, engine_flags::kRpg2000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainWorld world;
    // Set after construction, so the actors were created under the fixture's default flags and
    // only the step runs under these.
    world.engine_flags = c.engine_flags;
    world.terrain().damage = c.damage;
    world.terrain().on_damage_se = c.only_on_damage;
    world.terrain().footstep.name = "Step";
    // Damage of 10 leaves 20 HP, so no game over can cut the footstep short.
    world.member(0).saved.current_hp = 30;
    world.step();
    EXPECT_EQ(world.screen.flash_level, c.flash ? 20 : 0);
    if (c.flash) {
      EXPECT_EQ(world.screen.flash_color_rgb, (std::array<std::int32_t, 3>{31, 10, 10}));
      EXPECT_EQ(world.screen.flash_frames, 6);
      EXPECT_FALSE(world.screen.flash_continuous);
    }
    const bool stepped = std::ranges::any_of(
        world.audio.calls, [](const std::string& call) { return call.starts_with("play_se_data Step"); });
    EXPECT_EQ(stepped, c.footstep);
  }
}

}  // namespace
}  // namespace corvalen::runtime
