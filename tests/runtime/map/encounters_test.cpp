// Random encounters: the chance by stage with forced draws, what stops
// the count, the candidates, the alert and the battle set-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <variant>
#include <vector>

#include "runtime/battle/battle_request.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

// The largest 24-bit draw. The highest chance is 16/25 of 2^24, so this draw lies above the limit
// at every stage.
constexpr std::int32_t kNever = (1 << 24) - 1;

// Map 1 with encounter rate 25 on terrain 1 (rate 100), troops 1 to 4.
struct EncounterWorld : test::MapWorld {
  EncounterWorld() {
    database.troops.resize(4);
    // Troop ids start at 1 while the list starts at 0.
    for (std::size_t i = 0; i < database.troops.size(); ++i) database.troops[i].id = static_cast<std::int32_t>(i + 1);
    map_tree.maps[1].encounters = {lcf::Encounter{.id = 1, .troop_id = 1}};
    load(test::MapBuilder(8, 8).build(), 1, 1);
    map.map_info.encounter_steps = 25;
  }

  // Counts steps without moving the player: each round calls the encounter check directly with the
  // same forced draw, so the terrain stays the same and the outcome depends on no random sequence.
  void steps(std::int32_t count, std::int32_t draw) {
    rng.forced = true;
    rng.forced_value = draw;
    for (std::int32_t i = 0; i < count; ++i) {
      MapUpdateContext frame = context();
      GamePlayer::encounter_step(map, frame);
    }
  }
};

TEST(Encounters, ChanceOfAStepByStage) {
  // 2^24 / 400 on the first step (1/16 x 1/25); 2^24 x 16/25 from the 45th.
  struct Case {
    std::int32_t steps_before;
    std::int32_t draw;
    bool encounter;
  };
  // A draw meets something when it is below the rounded-down chance: 2^24 / 400 is 41943.04, so
  // 41942 meets and 41943 does not. With 43 steps before, the checked step is the 44th, still one
  // stage short, and a draw that is enough on the 45th fails.
  const Case cases[] = {
      {0, 41942, true}, {0, 41943, false}, {44, 10737417, true}, {44, 10737418, false}, {43, 10737417, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps_before << " " << c.draw);
    EncounterWorld world;
    world.steps(c.steps_before, kNever);
    world.steps(1, c.draw);
    EXPECT_EQ(world.map.player.encounter_calling, c.encounter);
    // Each step adds the terrain rate of 100, the checked step included. An encounter starts the
    // sum over from 0.
    const std::int32_t total = 100 * (c.steps_before + 1);
    EXPECT_EQ(world.map.player.total_encounter_rate, c.encounter ? 0 : total);
  }
}

TEST(Encounters, StageRisesWithTheStepsWithoutBattle) {
  EncounterWorld world;
  // Pairs of steps taken and the stage expected then. With map rate 25 the first rise comes at a
  // fifth of it, 5 steps, and the last at 45; 200 steps show that stage 7 is the top.
  const std::pair<std::int32_t, std::int64_t> stages[] = {{1, 0}, {4, 0},  {5, 1},  {10, 2}, {15, 3},
                                                          {25, 4}, {35, 5}, {40, 6}, {45, 7}, {200, 7}};
  std::int32_t taken = 0;
  for (const auto& [steps, stage] : stages) {
    // The list holds running totals, so just the difference to the previous entry is walked.
    world.steps(steps - taken, kNever);
    taken = steps;
    EXPECT_EQ(world.map.player.encounter_stage, stage) << steps;
  }
  // An event that lowers the rate does not lower the stage.
  world.map.map_info.encounter_steps = 10000;
  world.steps(1, kNever);
  EXPECT_EQ(world.map.player.encounter_stage, 7);
}

TEST(Encounters, WhatMeetsNothing) {
  // Five steps first (total 500, stage 1), then a hundred whose draws would
  // all meet something.
  struct Case {
    const char* name;
    std::int32_t terrain_rate;
    std::int32_t map_rate;
    bool test_play;
    bool debug_through;
    bool flying;
    bool encounter;
    std::int32_t total;
    std::int64_t stage;
  };
  // A cause that just suspends the count leaves 500 and stage 1 as they were, while a map rate of
  // 0 wipes both. Outside test play the button has no effect, so the draw of 0 meets a troop, and
  // the encounter itself clears the total and the stage.
  const Case cases[] = {
      {"terrain rate 0", 0, 25, false, false, false, false, 500, 1},
      {"map rate 0 resets", 100, 0, false, false, false, false, 0, 0},
      {"DEBUG_THROUGH in test play", 100, 25, true, true, false, false, 500, 1},
      {"DEBUG_THROUGH outside test play", 100, 25, false, true, false, true, 0, 0},
      {"flying", 100, 25, false, false, true, false, 500, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EncounterWorld world;
    world.steps(5, kNever);
    // The conditions change after the first five steps, so that there is a total and a stage to
    // keep or lose.
    world.database.terrains[0].encounter_rate = c.terrain_rate;
    world.map.map_info.encounter_steps = c.map_rate;
    world.test_play = c.test_play;
    world.input.pressed[InputState::index(InputButton::DEBUG_THROUGH)] = c.debug_through ? 1 : 0;
    world.map.player.flying = c.flying;
    world.steps(100, 0);
    EXPECT_EQ(world.map.player.encounter_calling, c.encounter);
    EXPECT_EQ(world.map.player.total_encounter_rate, c.total);
    EXPECT_EQ(world.map.player.encounter_stage, c.stage);
  }
}

TEST(Encounters, CandidatesOfTheMapAndItsAreas) {
  EncounterWorld world;
  // Entry 0 of the set stands for terrain 1. Troops 1 and 2 keep their default set, which allows
  // them there.
  world.database.troops[2].terrain_set = lcf::FlagSet(1);  // troop 3: not on terrain 1
  world.database.troops[3].terrain_set = lcf::FlagSet(1);
  world.database.troops[3].terrain_set.set(0, true);  // troop 4: on terrain 1
  // Troop 3 is barred by its terrain, and 0 and 99 name no troop. Troop 1 is listed twice and
  // stays twice, which gives it double weight if one entry is picked evenly.
  world.map_tree.maps[1].encounters = {{.id = 1, .troop_id = 1}, {.id = 2, .troop_id = 3}, {.id = 3, .troop_id = 4},
                                   {.id = 4, .troop_id = 0}, {.id = 5, .troop_id = 99}, {.id = 6, .troop_id = 1}};
  lcf::MapInfo area;
  area.id = 2;
  area.parent_map = 1;
  area.type = 2;
  // The right edge is exclusive: column 1 lies inside the area and adds troop 2 after the map's
  // own entries, while column 2 lies outside.
  area.area_rect = lcf::Rect{.l = 0, .t = 0, .r = 2, .b = 2};
  area.encounters = {{.id = 1, .troop_id = 2}};
  world.map_tree.maps.push_back(area);

  EXPECT_EQ(world.map.encounter_troops(1, 1, world.database, world.map_tree), (std::vector<std::int32_t>{1, 4, 1, 2}));
  EXPECT_EQ(world.map.encounter_troops(2, 1, world.database, world.map_tree), (std::vector<std::int32_t>{1, 4, 1}));
  // The map is taken from the player's record, and the tree has no entry for map 5, so the list is
  // empty.
  world.map.player.map_id = 5;
  EXPECT_TRUE(world.map.encounter_troops(1, 1, world.database, world.map_tree).empty());
}

TEST(Encounters, AlertTakesThePlaceOfTheBattle) {
  EncounterWorld world;
  world.game_config.encounter_alert_var.value = 3;
  world.game_config.encounter_alert_switch.value = 4;
  BattleRequest request;
  MapUpdateContext frame = world.context();
  // A candidate exists, yet the result is false, so the caller has no battle to start. The
  // variable and switch numbered in the configuration carry the news instead.
  EXPECT_FALSE(world.map.setup_encounter(request, frame));
  EXPECT_EQ(world.variables.get(3), 1);
  EXPECT_TRUE(world.switches.get(4));
}

TEST(Encounters, BattleConditionFromTheTerrain) {
  struct Case {
    const char* name;
    lcf::TerrainSpecialFlags flags;
    std::int32_t chance;  // of every flag
    std::int32_t engine_flags;
    std::int32_t condition;
  };
  // Where two flags are set, the earlier one wins: the first row gives 1 although its second flag
  // is set too, and the second row gives 2 despite its third.
  const Case cases[] = {
      {"back attack on the party", {true, true, false, false}, 100, engine_flags::kRpg2003, 1},
      {"back attack on the enemies", {false, true, true, false}, 100, engine_flags::kRpg2003, 2},
      {"pincer from the side", {false, false, false, true}, 100, engine_flags::kRpg2003, 4},
      {"chances of 0", {true, true, true, true}, 0, engine_flags::kRpg2003, 0},
      {"a 2000 game ignores the terrain", {true, true, true, true}, 100, engine_flags::kRpg2000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EncounterWorld world;
    world.engine_flags = c.engine_flags;
    lcf::Terrain& terrain = world.database.terrains[0];
    terrain.special_flags = c.flags;
    // Chances of 100 or 0 for all four make the result independent of the random draws.
    terrain.special_back_party = terrain.special_back_enemies = terrain.special_lateral_party =
        terrain.special_lateral_enemies = c.chance;
    BattleRequest request;
    MapUpdateContext frame = world.context();
    ASSERT_TRUE(world.map.setup_encounter(request, frame));
    EXPECT_EQ(request.troop_id, 1);
    EXPECT_EQ(request.terrain_id, 1);
    EXPECT_EQ(request.condition, c.condition);
    EXPECT_TRUE(request.escape_allowed);
  }
}

TEST(Encounters, PlayerServesTheCallWithABattle) {
  EncounterWorld world;
  world.map.player.encounter_calling = true;
  // Both calls are pending at once. The encounter takes precedence, and the menu call is dropped
  // with it, so the menu does not open after the battle.
  world.map.player.menu_calling = true;
  world.update_characters();
  EXPECT_FALSE(world.map.player.encounter_calling);
  EXPECT_FALSE(world.map.player.menu_calling);
  const auto* push = std::get_if<scene_actions::Push>(&world.pending_scene_action);
  ASSERT_NE(push, nullptr);
  const auto* battle = std::get_if<scene_requests::Battle>(&push->request);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->request.troop_id, 1);

  // Without a candidate the player goes on as usual: the input moves it.
  EncounterWorld empty;
  // The map has no troops left to offer, so setting up the battle fails and the frame carries on
  // to the input.
  empty.map_tree.maps[1].encounters.clear();
  empty.map.player.encounter_calling = true;
  empty.input.dir4 = 6;
  empty.update_characters();
  EXPECT_TRUE(std::holds_alternative<scene_actions::None>(empty.pending_scene_action));
  EXPECT_EQ(empty.map.player.position_x, 2);
}

}  // namespace
}  // namespace corvalen::runtime
