/*
 * Checks how a GameState becomes an lcf::Save through make_save and takes one back through
 * load_save. Most tests build a small game in code, change the state or the save by hand and look
 * at what crosses over, what is dropped and what a load must leave alone. The last two tests feed
 * whole saves through expect_fixed_point, which needs two separate states of the same game, so
 * that nothing left in the first state can hide a field lost on the way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "lcf/save/lsd.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/fake_clock.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/test_paths.hpp"
#include "support/game/state_game.hpp"
#include "support/game/test_game_boot.hpp"
#include "support/lcf/save/save_fixtures.hpp"

namespace corvalen::runtime {
namespace {

// A failed install is reported but does not end the test, since EXPECT lets this function go on
// and return the state.
std::unique_ptr<GameState> small_game() {
  auto state = std::make_unique<GameState>(std::make_unique<test::FakeClock>());
  EXPECT_TRUE(test::install_state_game(*state).has_value());
  return state;
}

bool engine_2003(const GameState& state) { return has_engine_flags(state.engine_flags, engine_flags::kRpg2003); }

// Writes with the engine flag and encoding of the given state, so two saves give the same bytes
// only if their states agree in both. A failed write fails the test and yields empty bytes.
lcf::Bytes save_bytes(const GameState& state, const lcf::Save& save) {
  auto bytes = lcf::write_lsd(save, engine_2003(state), state.encoding);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(lcf::Bytes{});
}

// Loads `save` into `state`, saves, loads that into a fresh state of the
// same game and saves again: the two saves must be the same.
void expect_fixed_point(GameState& state, GameState& fresh, const lcf::Save& save) {
  ASSERT_TRUE(state.load_save(save).has_value());
  // The slot and the timestamp become part of the save, so both make_save calls must be given the
  // same pair or the comparison fails.
  const lcf::Save first = state.make_save(3, 45000.5);
  ASSERT_TRUE(fresh.load_save(first).has_value());
  const lcf::Save second = fresh.make_save(3, 45000.5);
  EXPECT_EQ(second, first);
  EXPECT_EQ(save_bytes(fresh, second), save_bytes(state, first));
}

TEST(StateSaveTest, EmptyPartyGivesAnEmptyTitle) {
  auto state = small_game();
  state->party.party.clear();
  const lcf::Save save = state->make_save(2, 44000.25);
  // Without a leader only the timestamp is filled; the comparison covers the whole title, so every
  // other field must keep its default.
  EXPECT_EQ(save.title, (lcf::SaveTitle{.timestamp = 44000.25}));
  EXPECT_EQ(save.system.save_slot, 2);
}

TEST(StateSaveTest, TitleTakesTheLeaderAndTheMembersFaces) {
  auto state = small_game();
  // The party holds actor ids, which start at 1, while the actors vector starts at 0: id 1 is
  // actors[0] and id 3 is actors[2]. Actor 3 stands second, so its face goes to face2, and actor 2
  // gets face3.
  state->party.party = {1, 3, 2};
  GameActor& leader = state->actors[0];
  leader.saved.name = "\x01";  // never renamed: the database name shows
  leader.saved.level = 7;
  leader.saved.current_hp = 123;
  leader.saved.face_name = "Own";
  leader.saved.face_id = 4;
  state->actors[2].saved.face_name.clear();  // falls back to the database face
  const lcf::SaveTitle title = state->make_save(1, 0.0).title;
  EXPECT_EQ(title.hero_name, "Alex");
  EXPECT_EQ(title.hero_level, 7);
  EXPECT_EQ(title.hero_hp, 123);
  EXPECT_EQ(title.face1_name, "Own");
  EXPECT_EQ(title.face1_id, 4);
  // Actor 3's database face has no file but an index.
  EXPECT_EQ(title.face2_name, "");
  EXPECT_EQ(title.face2_id, 3);
  EXPECT_EQ(title.face3_name, "Faces2");
  EXPECT_EQ(title.face3_id, 2);
  // Three members fill three of the four faces; the last stays empty with index 0.
  EXPECT_EQ(title.face4_name, "");
  EXPECT_EQ(title.face4_id, 0);
}

TEST(StateSaveTest, EscapeTargetComesFirstEvenWhenNeverSet) {
  auto state = small_game();
  // Only a teleport target is set. The list still gets two entries, because the first place is
  // kept for the escape target, which readers of the list count on.
  state->targets.set_teleport_target(2, 3, 4, false, 0);
  const lcf::Save save = state->make_save(1, 0.0);
  ASSERT_EQ(save.targets.size(), 2u);
  EXPECT_EQ(save.targets[0], lcf::SaveTarget{});
  EXPECT_EQ(save.targets[1].id, 2);
}

TEST(StateSaveTest, SavedValueOutsideTheRangeStaysUntilWritten) {
  auto state = small_game();
  state->engine_limits.set(LimitKind::VariableMin, -9999999);
  state->engine_limits.set(LimitKind::VariableMax, 9999999);
  lcf::Save save = state->make_save(1, 0.0);
  // Variable 5 lies at index 4. Its value is above the maximum set here, and neither loading nor
  // saving again may clamp it.
  save.system.variables = {0, 0, 0, 0, 20000000};
  ASSERT_TRUE(state->load_save(save).has_value());
  EXPECT_EQ(state->variables.get(5), 20000000);
  EXPECT_EQ(state->make_save(1, 0.0).system.variables[4], 20000000);
  // Adding 0 still counts as a write: 20000000 + 0 is clamped to 9999999.
  state->variables.apply(VariableOp::Add, 5, 0);
  EXPECT_EQ(state->variables.get(5), 9999999);
}

TEST(StateSaveTest, ExtraSavedActorsAreIgnored) {
  auto state = small_game();
  lcf::Save save = state->make_save(1, 0.0);
  ASSERT_EQ(save.actors.size(), 3u);
  save.actors[1].level = 9;
  // The game has three actors, so the records at index 3 and 4 have nowhere to go. The level 9 at
  // index 1 shows that the known actors are still loaded.
  save.actors.resize(5);
  save.actors[4].level = 40;
  ASSERT_TRUE(state->load_save(save).has_value());
  ASSERT_EQ(state->actors.size(), 3u);
  EXPECT_EQ(state->actors[1].saved.level, 9);
  EXPECT_EQ(state->actors[1].saved.id, 2);
}

TEST(StateSaveTest, ActorsWithoutASavedRecordKeepTheirStart) {
  auto state = small_game();
  const GameActor fresh = state->actors[2];
  lcf::Save save = state->make_save(1, 0.0);
  save.actors.resize(1);
  // The changed level must not survive the load: an actor with no record goes back to its start
  // instead of keeping what the running game had.
  state->actors[2].saved.level = 30;
  ASSERT_TRUE(state->load_save(save).has_value());
  EXPECT_EQ(state->actors[2].saved, fresh.saved);
}

TEST(StateSaveTest, LoadKeepsTheSavedFrameCountAndPowerModeFlag) {
  auto state = small_game();
  state->game_config.power_mode_2003.set(1);
  lcf::Save save = state->make_save(1, 0.0);
  save.system.frame_count = 777;
  ASSERT_TRUE(state->load_save(save).has_value());
  EXPECT_EQ(state->system.frame_count, 777);
  EXPECT_EQ(state->loaded_frame_count, 777);
  // The test never writes variable 1 itself; with power mode on it holds 1 after a load.
  EXPECT_EQ(state->variables.get(1), 1);
}

TEST(StateSaveTest, LoadLeavesTheRunningPartsAlone) {
  auto state = small_game();
  // This counter is not the system.frame_count that a load takes from the save, so it must still
  // be 99 afterwards.
  state->frame_count = 99;
  state->global_save.variables = {4};
  state->troop.enemies.emplace_back();
  state->pending_teleport.pending = true;
  const GameRng rng = state->rng;
  ASSERT_TRUE(state->load_save(state->make_save(1, 0.0)).has_value());
  EXPECT_EQ(state->frame_count, 99u);
  EXPECT_EQ(state->global_save.variables, std::vector<std::int32_t>{4});
  EXPECT_EQ(state->troop.enemies.size(), 1u);
  EXPECT_TRUE(state->pending_teleport.pending);
  // Drawing one number from the state and one from the copy taken before the load shows that
  // loading neither reseeds nor advances the generator. The first copy is const, and drawing needs
  // one that can change.
  GameRng expected = rng;
  EXPECT_EQ(state->rng.next_u32(), expected.next_u32());
}

TEST(StateSaveTest, UnreadableMapLeavesTheDefaultMapWithoutError) {
  auto state = small_game();
  lcf::Save save = state->make_save(1, 0.0);
  // No map can be read for id 7 here. The load still succeeds and keeps the saved position, but
  // the map itself stays a default one.
  save.party_location.map_id = 7;
  save.party_location.position_x = 3;
  ASSERT_TRUE(state->load_save(save).has_value());
  EXPECT_EQ(state->map.player.map_id, 7);
  EXPECT_EQ(state->map.player.position_x, 3);
  EXPECT_EQ(state->map.loaded_map, lcf::Map{});
}

// The saves the readers were checked on: each loads and saving, loading
// and saving again changes nothing.
TEST(StateSaveTest, TestGameSavesAreFixedPoints) {
  for (const char* game : {"shift-jis", "windows-1252"}) {
    SCOPED_TRACE(game);
    GameState state(std::make_unique<test::FakeClock>());
    GameState fresh(std::make_unique<test::FakeClock>());
    test::boot_test_game(state, game);
    test::boot_test_game(fresh, game);
    const auto bytes = test::read_whole_file(test::test_data_dir() / "games" / game / "Save01.lsd");
    ASSERT_TRUE(bytes.has_value());
    // The encoding comes from the booted game, so the boot must run before the save is read.
    const auto save = lcf::read_lsd(*bytes, state.encoding);
    ASSERT_TRUE(save.has_value());
    expect_fixed_point(state, fresh, *save);
  }
}

TEST(StateSaveTest, EveryFieldSaveLoadsIntoAGameBuiltInCode) {
  const lcf::Bytes lsd = test::nondefault_save_lsd();
  const std::string xml = test::nondefault_save_xml();
  const auto from_lcf = lcf::read_lsd(lsd, "windows-1252");
  // The span views the characters of xml as bytes without copying them, so the string has to
  // outlive the read.
  const auto from_xml = lcf::read_lsd_xml(std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
  ASSERT_TRUE(from_lcf.has_value());
  ASSERT_TRUE(from_xml.has_value());
  for (const lcf::Save* save : {&*from_lcf, &*from_xml}) {
    // Each reader's save gets a new pair of states, so the second pass cannot lean on values the
    // first one loaded.
    auto state = small_game();
    auto fresh = small_game();
    expect_fixed_point(*state, *fresh, *save);
  }
}

}  // namespace
}  // namespace corvalen::runtime
