// The map family of the game-state bridge on the small game built in code:
// map queries, characters and their screen positions, routes, the pan,
// input, and the triggered starts of the map's main interpreter.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/map/move_route.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::interpreter {
namespace {

using runtime::InputButton;
using runtime::InputState;

// The ends of the range, used where sums and products must stop at a limit instead of wrapping
// around.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Filler for command lists. The tests here count such commands in a frame but never run them.
lcf::EventCommand text_command() { return lcf::EventCommand{10110, 0, "hello", {}}; }

// The small game on a map built for the case: the party on map 1 at (5, 5),
// the display at the map's corner and no shake.
struct MapBridgeFixture {
  // The members are ready before this body runs, so the game is installed and started on a state
  // the bridge already refers to. EXPECT is used because a fatal ASSERT returns from its function,
  // which a constructor does not allow.
  explicit MapBridgeFixture(const test::MapBuilder& map = default_map()) {
    EXPECT_TRUE(test::install_state_game(state()).has_value());
    EXPECT_TRUE(state().new_game(map.build()).has_value());
    // Screen positions subtract the display's position, so fixing it at 0 keeps the expected
    // numbers a matter of the cell alone.
    state().map.map_info.position_x = 0;
    state().map.map_info.position_y = 0;
  }

  // Events 1 at (3, 2), 7 at (6, 4), 9 at (6, 4) again.
  static test::MapBuilder default_map() {
    test::MapBuilder map(20, 15);
    // Events 7 and 9 share a cell on purpose: look-ups by cell and the order of starts need two
    // candidates.
    map.event(test::map_event(1, 3, 2)).event(test::map_event(7, 6, 4)).event(test::map_event(9, 6, 4));
    return map;
  }

  runtime::GameState& state() { return *made.state; }
  // The pointer is followed unchecked, so the id must be one that the map has.
  runtime::GameEvent& event(std::int32_t id) { return *state().map.find_event(id); }

  // Must stay declared before the bridge: members are built in this order and the bridge is given
  // the state made here.
  test::ClockedState made = test::clocked_state();
  GameStateBridge bridge{*made.state};
};

// --- Screen positions -------------------------------------------------------

struct ScreenXCase {
  std::int32_t cell_x;
  // Distance still to walk, in 256ths of a cell; 128 is half a cell or 8 pixels.
  std::int32_t remaining_step;
  std::int32_t direction;
  std::int32_t expected;
};

TEST(MapBridgeScreen, ScreenXFollowsTheCellAndTheStepAhead) {
  // A standing character is at the middle of its cell: 5 x 16 + 8 = 88. The cell is already the
  // target during a step, so with half a step left going right (1) or up and right (4), 104
  // becomes 96, and going left (3) it becomes 112. Going up (0) leaves x alone.
  const ScreenXCase cases[] = {
      {5, 0, 2, 88}, {6, 0, 2, 104}, {6, 128, 1, 96}, {6, 128, 4, 96}, {6, 128, 3, 112}, {6, 128, 0, 104},
  };
  MapBridgeFixture f;
  for (const ScreenXCase& c : cases) {
    runtime::GamePlayer& player = f.state().map.player;
    player.position_x = c.cell_x;
    player.remaining_step = c.remaining_step;
    player.direction = c.direction;
    // Attribute 4 is the screen x, 5 the screen y, and 10001 the player.
    EXPECT_EQ(f.bridge.character_attribute(4, 10001, 0), c.expected) << c.cell_x << " " << c.remaining_step;
  }
}

TEST(MapBridgeScreen, ShakeAndDisplayMoveTheReference) {
  MapBridgeFixture f;
  f.state().map.player.position_x = 5;
  f.state().map.player.position_y = 5;
  // One full cell, in the same 256ths as a step, or 16 pixels.
  f.state().map.map_info.position_x = 256;
  f.state().screen.shake_x = 3;
  // 88 - 256 / 16 - 3 = 69.
  EXPECT_EQ(f.bridge.character_attribute(4, 10001, 0), 69);
  // 5 x 16 + 16.
  EXPECT_EQ(f.bridge.character_attribute(5, 10001, 0), 96);
}

TEST(MapBridgeScreen, ALoopingMapWrapsXWithItsHalfCellAndYPlainly) {
  // Scroll type 3 loops both axes, so positions wrap at 20 x 16 = 320 and 15 x 16 = 240 pixels.
  MapBridgeFixture f(test::MapBuilder(20, 15).scroll_type(3));
  runtime::GamePlayer& player = f.state().map.player;
  struct Case {
    std::int32_t cell_x, cell_y, display_x, expected_x, expected_y;
  };
  // In the second row x is 8 - 304 = -296. Adding 8 gives -288, which wraps to 32, and taking the
  // 8 off again leaves 24. For y, row 14 gives 14 x 16 + 16 = 240, exactly the map's height, and
  // wraps to 0, while row 13 stays at 224.
  const Case cases[] = {
      // The last column: 312 + 8 wraps to 0, then -8.
      {19, 0, 0, -8, 16},
      // Past the last column from a display at column 19.
      {0, 0, 19 * 256, 24, 16},
      {5, 14, 0, 88, 0},
      {5, 13, 0, 88, 224},
  };
  for (const Case& c : cases) {
    player.position_x = c.cell_x;
    player.position_y = c.cell_y;
    f.state().map.map_info.position_x = c.display_x;
    EXPECT_EQ(f.bridge.character_attribute(4, 10001, 0), c.expected_x) << c.cell_x;
    EXPECT_EQ(f.bridge.character_attribute(5, 10001, 0), c.expected_y) << c.cell_y;
  }
}

TEST(MapBridgeScreen, HostileCellsSaturateWithoutOverflow) {
  for (const std::int32_t scroll : {0, 3}) {
    MapBridgeFixture f(test::MapBuilder(20, 15).scroll_type(scroll));
    runtime::GamePlayer& player = f.state().map.player;
    for (const std::int32_t cell : {kMax, kMin}) {
      player.position_x = cell;
      player.position_y = cell;
      // The jump starts at the opposite end of the range, so the distance between start and target
      // does not fit in 32 bits.
      player.begin_jump_x = cell == kMax ? kMin : kMax;
      player.begin_jump_y = player.begin_jump_x;
      player.remaining_step = kMax;
      for (const bool jumping : {false, true}) {
        player.jumping = jumping;
        f.state().map.map_info.position_x = cell == kMax ? kMin : kMax;
        f.state().screen.shake_x = cell;
        const std::int32_t x = f.bridge.character_attribute(4, 10001, 0);
        const std::int32_t y = f.bridge.character_attribute(5, 10001, 0);
        // The wrapped x lies in 0 to 319 before the half cell comes off, hence -8 to 311. On the
        // map that does not loop, this loop just requires that the positions can be worked out;
        // the value is checked after it.
        if (scroll == 3) {
          EXPECT_GE(x, -8);
          EXPECT_LT(x, 320 - 8);
          EXPECT_LE(y, 240);
        }
      }
    }
  }
  MapBridgeFixture f;
  f.state().map.player.position_x = kMax;
  // The cell times 16 is far beyond the range, so the result stops at the largest value and does
  // not turn negative.
  EXPECT_EQ(f.bridge.character_attribute(4, 10001, 0), kMax);
}

// --- Character ids ----------------------------------------------------------

TEST(MapBridgeCharacters, TheIdsNameTheirCharacters) {
  MapBridgeFixture f;
  struct Case {
    // Unsigned, so that 0x80000000, which would be negative as a signed id, can be tried too.
    std::uint32_t id;
    bool exists;
  };
  // The player is 10001 and the three vehicles are 10002 to 10004, present even when nobody rides
  // them. Small ids are map events, of which 8 is missing. 10005 stands for this event, and these
  // queries are not told which event that is.
  const Case cases[] = {{10001, true}, {10002, true}, {10003, true}, {10004, true}, {10005, false},
                        {0, false},    {1, true},     {7, true},     {8, false},    {0x80000000u, false}};
  for (const Case& c : cases) {
    // The three queries must agree on who exists, so a caller may test with one and read with
    // another.
    EXPECT_EQ(f.bridge.character_exists(c.id), c.exists) << c.id;
    EXPECT_EQ(f.bridge.character_location(c.id).has_value(), c.exists) << c.id;
    EXPECT_EQ(f.bridge.move_route_status(c.id).has_value(), c.exists) << c.id;
  }
  // 10005 reads this event through the third argument only.
  EXPECT_EQ(f.bridge.character_attribute(1, 10005, 7), 6);
  EXPECT_EQ(f.bridge.character_attribute(2, 10005, 7), 4);
  // This event is 8, which the map lacks, so the answer is 0 as for any missing character.
  EXPECT_EQ(f.bridge.character_attribute(1, 10005, 8), 0);
  EXPECT_EQ(f.bridge.character_attribute(6, 10001, 0), 0);
  EXPECT_EQ(f.bridge.character_location(10001), (CharacterLocation{1, 5, 5}));
  EXPECT_FALSE(f.bridge.character_move_info(10005));
}

TEST(MapBridgeCharacters, FacingReadsAsAKeypadDigit) {
  MapBridgeFixture f;
  // Indexed by facing: up, right, down and left are 0 to 3 and read as 8, 6, 2 and 4, their places
  // on a keypad. character_direction gives the facing itself.
  const std::int32_t digits[] = {8, 6, 2, 4};
  for (std::int32_t facing = 0; facing < 4; ++facing) {
    f.event(7).character.facing = facing;
    EXPECT_EQ(f.bridge.character_attribute(3, 7, 0), digits[facing]);
    EXPECT_EQ(f.bridge.character_direction(7), facing);
  }
}

TEST(MapBridgeCharacters, SetLocationTakesTheDirectionOnlyWhenGiven) {
  MapBridgeFixture f;
  // A step left half done would draw the event off its new cell, so placing it has to clear this.
  f.event(7).character.remaining_step = 100;
  f.bridge.set_character_location(7, 1, 2, 3, -1);
  EXPECT_EQ(f.bridge.character_location(7), (CharacterLocation{1, 2, 3}));
  EXPECT_EQ(f.event(7).character.remaining_step, 0);
  // A direction of -1 keeps the old facing; the call further down with 3 sets direction and facing
  // together.
  EXPECT_EQ(f.event(7).character.facing, 2);
  f.bridge.set_character_location(7, 1, 2, 3, 3);
  EXPECT_EQ(f.event(7).character.direction, 3);
  EXPECT_EQ(f.event(7).character.facing, 3);
  f.bridge.set_character_location(8, 1, 0, 0, 0);  // no such event: nothing
}

TEST(MapBridgeCharacters, EventIdAtFindsTheFirstEventEvenErased) {
  MapBridgeFixture f;
  // An erased event keeps its cell. Event 7 is still found there, ahead of the active event 9 in
  // the same cell, and 0 means that no event is there.
  f.bridge.set_event_active(7, false);
  EXPECT_FALSE(f.event(7).character.active);
  EXPECT_EQ(f.bridge.event_id_at(6, 4), 7);
  EXPECT_EQ(f.bridge.event_id_at(0, 0), 0);
  EXPECT_EQ(f.bridge.event_name(8), std::nullopt);
}

// --- Routes and release -----------------------------------------------------

lcf::MoveRoute route_of(std::size_t steps) {
  lcf::MoveRoute route;
  // The commands stay at their defaults, since the tests look at starting and cancelling a route
  // and never step it. Only the number matters, 0 being the special case.
  route.move_commands.resize(steps);
  return route;
}

TEST(MapBridgeRoutes, AForcedRouteRemembersTheOwnFrequency) {
  MapBridgeFixture f;
  runtime::GameCharacter& character = f.event(7).character;
  character.move_frequency = 3;
  f.event(7).page_move_frequency = 3;
  character.cext_move_failure_count = 4;
  f.bridge.set_move_route(7, route_of(2), 6);
  EXPECT_EQ(character.move_frequency, 6);
  // The pause between moves halves with each step of frequency: 6 gives 8 and 3 gives 64, as 2 to
  // the power of 9 minus the frequency.
  EXPECT_EQ(character.max_stop_count, 8);
  EXPECT_EQ(f.bridge.move_route_status(7), (MoveRouteState{true, false, 0}));
  EXPECT_TRUE(f.bridge.is_move_route_running());
  // A second route while the first runs keeps the remembered frequency.
  f.bridge.set_move_route(7, route_of(1), 5);
  // Had the second route stored the frequency it found, the 6 forced by the first one would come
  // back here. The event's own 3 must return, and the pause with it.
  f.bridge.cancel_move_route(7);
  EXPECT_EQ(character.move_frequency, 3);
  EXPECT_EQ(character.max_stop_count, 64);
  EXPECT_FALSE(f.bridge.is_move_route_running());
}

TEST(MapBridgeRoutes, AnEmptyRouteCancelsAtOnce) {
  MapBridgeFixture f;
  runtime::GamePlayer& player = f.state().map.player;
  const std::int32_t frequency = player.move_frequency;
  // With nothing to run, the frequency 7 must not stick: no later step would end the route and
  // give the old one back.
  f.bridge.set_move_route(10001, route_of(0), 7);
  EXPECT_EQ(player.move_frequency, frequency);
  EXPECT_FALSE(player.move_route_overwrite);
  EXPECT_FALSE(f.bridge.is_move_route_running());
  // A route for no character is dropped.
  f.bridge.set_move_route(10005, route_of(3), 7);
  EXPECT_FALSE(f.bridge.is_move_route_running());
}

TEST(MapBridgeRoutes, ReleaseTurnsTheFacingToTheDirection) {
  struct Case {
    std::int32_t direction, facing, expected;
  };
  // Directions 4 to 7 are diagonals: up-right, down-right, down-left and up-left. A facing that is
  // one half of the diagonal stays, so 7 keeps up (0) and left (3). Any other facing turns round
  // on its own axis: 7 turns right (1) into left (3), and 4 turns down (2) into up (0). Straight
  // directions are taken as they are.
  const Case cases[] = {
      {7, 1, 3}, {7, 0, 0}, {7, 3, 3}, {4, 2, 0}, {5, 3, 1}, {6, 0, 2}, {1, 0, 1}, {2, 3, 2},
  };
  MapBridgeFixture f;
  runtime::GameCharacter& character = f.event(7).character;
  for (const Case& c : cases) {
    character.direction = c.direction;
    character.facing = c.facing;
    character.pause = true;
    f.bridge.release_event(7);
    EXPECT_EQ(character.facing, c.expected) << c.direction << " " << c.facing;
    EXPECT_FALSE(character.pause);
  }
  // With the facing locked, release must leave it at 1 although the direction says 3.
  character.lock_facing = true;
  character.direction = 3;
  character.facing = 1;
  f.bridge.release_event(7);
  EXPECT_EQ(character.facing, 1);
}

// --- Map --------------------------------------------------------------------

TEST(MapBridgeMap, EncounterStepsRestoreFromTheTree) {
  MapBridgeFixture f;
  f.bridge.set_encounter_steps(40);
  EXPECT_EQ(f.state().map.map_info.encounter_steps, 40);
  f.state().map.player.map_id = 99;
  // A negative count asks for a restore and is not stored: 40 gives way to 25, even while the
  // player's map id is 99, which names no map of the tree.
  f.bridge.set_encounter_steps(-1);
  EXPECT_EQ(f.state().map.map_info.encounter_steps, 25);
}

TEST(MapBridgeMap, TilesAtClipsItsRectangleToTheMap) {
  MapBridgeFixture f(test::MapBuilder(4, 3).lower(0, 0, 5001).lower(3, 2, 5002));
  struct Case {
    CellRect rect;
    std::size_t count;
  };
  // The rectangle at (-2, -2) with size 3 covers -2 to 0 and so keeps a single cell; the one at
  // (2, 1) keeps columns 2 and 3 of rows 1 and 2, four cells. kMin + kMax is -1, so that rectangle
  // ends before the map. Start plus size passes the 32-bit range for the one at kMax, so the sum
  // needs more room.
  const Case cases[] = {
      {{0, 0, 4, 3}, 12}, {{-2, -2, 3, 3}, 1}, {{2, 1, 100, 100}, 4}, {{kMin, kMin, kMax, kMax}, 0},
      {{kMax, kMax, kMax, kMax}, 0}, {{0, 0, kMax, kMax}, 12}, {{1, 1, 0, 5}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.bridge.tiles_at(c.rect, 0).size(), c.count) << c.rect.x << " " << c.rect.width;
  }
  // Clipping moves the start as well as the size: the one cell left is (0, 0), not a cell further
  // in.
  EXPECT_EQ(f.bridge.tiles_at({-2, -2, 3, 3}, 0), std::vector<std::int16_t>{5001});
  EXPECT_EQ(f.bridge.tiles_at({3, 2, 9, 9}, 0), std::vector<std::int16_t>{5002});
}

TEST(MapBridgeMap, SetTileIgnoresCellsOffTheMap) {
  MapBridgeFixture f(test::MapBuilder(4, 3));
  // The first argument picks the layer, false for lower and true for upper. Cells are stored row
  // by row, so (3, 2) on a map 4 wide is 2 x 4 + 3 = 11.
  f.bridge.set_tile(false, 3, 2, 5003);
  f.bridge.set_tile(true, 1, 0, 10005);
  EXPECT_EQ(f.state().map.loaded_map.lower_layer[11], 5003);
  EXPECT_EQ(f.state().map.loaded_map.upper_layer[1], 10005);
  const auto before = f.state().map.loaded_map.lower_layer;
  // Each axis has to be checked by itself: (4, 0) gives index 4, which lies inside the layer but
  // belongs to cell (0, 1). (0, 3) gives 12, one past the end.
  for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {kMax, kMax}}) f.bridge.set_tile(false, x, y, 1);
  EXPECT_EQ(f.state().map.loaded_map.lower_layer, before);
}

TEST(MapBridgeMap, AParallaxOnALoopingAxisNeverFollows) {
  // Scroll type 2 loops the map sideways only, so x stops following and y still does.
  MapBridgeFixture f(test::MapBuilder(20, 15).scroll_type(2));
  f.bridge.set_parallax(PanoramaRequest{.name = "sky", .horizontal_speed = 2, .vertical_speed = 0});
  EXPECT_EQ(f.state().map.map_info.parallax_name, "sky");
  EXPECT_FALSE(f.state().map.panorama_follows_x);
  EXPECT_TRUE(f.state().map.panorama_follows_y);
  // Scrolling the picture by itself also ends the following, here on y, an axis where the map does
  // not loop.
  f.bridge.set_parallax(PanoramaRequest{.name = "sky", .vertical_scroll = true});
  EXPECT_FALSE(f.state().map.panorama_follows_y);
}

TEST(MapBridgeMap, AntiLagSwitchKeepsTheRefreshWaiting) {
  MapBridgeFixture f;
  // Names switch 4 as the one that holds refreshes back while it is on.
  f.state().game_config.anti_lag_switch.value = 4;
  f.state().switches.set(4, true);
  f.bridge.set_map_refresh_needed(true);
  f.bridge.refresh_map_events();
  // The request is kept, not dropped, so the first refresh after the switch goes off still does
  // the work.
  EXPECT_TRUE(f.state().map.need_refresh);
  f.state().switches.set(4, false);
  f.bridge.refresh_map_events();
  EXPECT_FALSE(f.state().map.need_refresh);
}

TEST(MapBridgeMap, PageAndCommonEventListsAnswerNoneOutsideTheirRange) {
  MapBridgeFixture f;
  EXPECT_TRUE(f.bridge.event_page_commands(7, 1).has_value());
  // Pages count from 1 and event 7 has one page, so 0 and 2 are the nearest misses on either side.
  for (const std::int32_t page : {0, 2, kMin, kMax}) EXPECT_FALSE(f.bridge.event_page_commands(7, page)) << page;
  EXPECT_FALSE(f.bridge.event_page_commands(8, 1));
  const auto count = static_cast<std::int32_t>(f.state().database.commonevents.size());
  for (const std::int32_t id : {0, -1, count + 1, kMax}) EXPECT_FALSE(f.bridge.common_event_commands(id)) << id;
}

TEST(MapBridgeMap, MapQueriesAndSubstitutions) {
  MapBridgeFixture f;
  f.state().map_tree.maps[1].name = "Town";
  // The position in the tree is not the map's id, so the id is read from the entry.
  const std::int32_t town = f.state().map_tree.maps[1].id;
  EXPECT_EQ(f.bridge.map_name(town), "Town");
  EXPECT_EQ(f.bridge.map_name(99), "");
  EXPECT_EQ(f.bridge.current_map_id(), 1);
  EXPECT_EQ(f.bridge.map_width(), 20);
  EXPECT_EQ(f.bridge.map_height(), 15);
  f.bridge.substitute_tiles(false, 3, 9);
  f.bridge.substitute_tiles(true, 3, 7);
  EXPECT_EQ(f.state().map.map_info.lower_tiles[3], 9);
  EXPECT_EQ(f.state().map.map_info.upper_tiles[3], 7);
  // Tiles that were not substituted still map to themselves.
  EXPECT_EQ(f.state().map.map_info.lower_tiles[4], 4);
}

TEST(MapBridgeMap, EncounterSetupFillsTheBattleRequest) {
  MapBridgeFixture f;
  for (lcf::MapInfo& info : f.state().map_tree.maps) {
    // Maps are found by id, as the tree's order need not follow the ids.
    if (info.id != 1) continue;
    info.background_type = 2;
    info.background_name = "Field";
  }
  runtime::BattleRequest request;
  f.bridge.encounter_setup(request);
  EXPECT_EQ(request.background_name, "Field");
  // The terrain is that of the cell under the party, which the fixture starts at (5, 5).
  EXPECT_EQ(request.terrain_id, f.bridge.terrain_id_at(5, 5));
}

// --- Pan --------------------------------------------------------------------

TEST(MapBridgePan, WaitFramesRoundUpTheDistance) {
  MapBridgeFixture f;
  runtime::GamePlayer& player = f.state().map.player;
  player.pan_current_x = 0;
  player.pan_finish_x = 600;
  player.pan_current_y = player.pan_finish_y = 0;
  player.pan_speed = 16;
  // 600 / 16 is 37.5, and the last half still takes a whole frame.
  EXPECT_EQ(f.bridge.pan_wait_frames(), 38);
  // A speed of 0 would divide by zero and never arrive, so the wait is 0 frames.
  player.pan_speed = 0;
  EXPECT_EQ(f.bridge.pan_wait_frames(), 0);
  player.pan_current_x = kMin;
  player.pan_finish_x = kMax;
  player.pan_speed = 1;
  // The distance is 4294967295, twice the largest wait and more, and is cut to the largest value.
  EXPECT_EQ(f.bridge.pan_wait_frames(), kMax);
}

TEST(MapBridgePan, ResetAndPanMoveTheTarget) {
  struct Case {
    std::int32_t width, height, x, y;
  };
  // The target puts the player near the middle of the screen: 2304 is 9 cells and 1792 is 7. A
  // screen 96 pixels wider has six more columns, half of them to the left, so x grows by 3 cells
  // to 3072.
  for (const Case& c : {Case{320, 240, 2304, 1792}, Case{416, 240, 3072, 1792}}) {
    MapBridgeFixture f;
    f.state().screen_width = c.width;
    f.state().screen_height = c.height;
    f.bridge.reset_pan(4);
    EXPECT_EQ(f.state().map.player.pan_finish_x, c.x);
    EXPECT_EQ(f.state().map.player.pan_finish_y, c.y);
    // The speed argument 4 turns into 32 units a frame, the measure pan_wait_frames divides by.
    EXPECT_EQ(f.state().map.player.pan_speed, 32);
  }
  MapBridgeFixture f;
  runtime::GamePlayer& player = f.state().map.player;
  // The target counts against the pan: moving the view up (0) by two cells adds 512 to y, and
  // moving it right (1) by one cell takes 256 from x.
  f.bridge.pan_screen(0, 2, 1);
  EXPECT_EQ(player.pan_finish_y, 1792 + 512);
  f.bridge.pan_screen(1, 1, 1);
  EXPECT_EQ(player.pan_finish_x, 2304 - 256);
  f.bridge.pan_screen(3, kMax, 1);
  EXPECT_EQ(player.pan_finish_x, kMax);
  // A speed this large cannot be scaled in range, so it ends at the largest value.
  f.bridge.pan_screen(2, 1, 0xFFFFFFFFu);
  EXPECT_EQ(player.pan_speed, kMax);
  f.bridge.lock_pan();
  EXPECT_EQ(player.pan_state, 0);
  f.bridge.unlock_pan();
  EXPECT_EQ(player.pan_state, 1);
}

// --- Input ------------------------------------------------------------------

TEST(MapBridgeInput, ButtonKindsNameTheirButtons) {
  struct Case {
    std::uint8_t kind, sub;
    std::optional<InputButton> button;
  };
  // The second number matters for the digit keys (7) and the operator keys (8), where one too
  // large takes the last key: 12 gives N9 and 9 gives PERIOD. 43 and 255 name no button.
  const Case cases[] = {
      {0, 0, InputButton::DOWN},          {3, 0, InputButton::UP},           {4, 0, InputButton::DECISION},
      {7, 3, InputButton::N3},            {7, 12, InputButton::N9},          {8, 2, InputButton::MULTIPLY},
      {8, 9, InputButton::PERIOD},        {12, 0, InputButton::SCROLL_DOWN}, {13, 0, InputButton::SCROLL_UP},
      {42, 0, InputButton::TOGGLE_ZOOM}, {43, 0, std::nullopt},             {255, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new game for each case, so that a poll noted in one cannot hide a missing one in the next.
    MapBridgeFixture f;
    InputState& input = f.state().input;
    if (c.button) {
      input.triggered[InputState::index(*c.button)] = 1;
      input.held[InputState::index(*c.button)] = 3;
    }
    EXPECT_EQ(f.bridge.button_state(c.kind, c.sub), c.button.has_value()) << int{c.kind};
    EXPECT_EQ(f.bridge.is_button_held(c.kind, c.sub), c.button.has_value()) << int{c.kind};
    // Asking for a real button marks the input as polled; asking for an unknown kind must leave no
    // trace.
    EXPECT_EQ(input.input_polled, c.button.has_value()) << int{c.kind};
  }
}

TEST(MapBridgeInput, KeysAndClearing) {
  MapBridgeFixture f;
  InputState& input = f.state().input;
  input.raw[InputState::index(runtime::RawKey::A)] = 1;
  input.raw[InputState::index(runtime::RawKey::MOUSE_LEFT)] = 1;
  const KeySnapshot snapshot = f.bridge.key_states_snapshot();
  EXPECT_EQ(snapshot[0], 1);
  EXPECT_EQ(snapshot[31], 1);
  EXPECT_EQ(snapshot[32], 0);
  // 0x41 is the key code of A. The usable codes are 1 to 255, so 0 and 256 just miss.
  EXPECT_TRUE(f.bridge.raw_key_state(0x41));
  EXPECT_FALSE(f.bridge.raw_key_state(0x42));
  for (const std::int32_t code : {-1, 0, 256, kMax}) EXPECT_FALSE(f.bridge.raw_key_state(code)) << code;
  input.triggered[InputState::index(InputButton::DEBUG_ABORT_EVENT)] = 1;
  EXPECT_TRUE(f.bridge.abort_event_key_state());
  // Clearing covers the triggered buttons too, not just the raw keys.
  f.bridge.clear_key_states();
  EXPECT_FALSE(f.bridge.abort_event_key_state());
}

// --- Player and vehicles ----------------------------------------------------

TEST(MapBridgePlayer, VehiclesByIndexAndRiding) {
  MapBridgeFixture f;
  // Vehicles count from 0 here, so index 2 is character 10004 and index 0 is 10002.
  f.bridge.set_vehicle_location(2, 2, 4, 5);
  EXPECT_EQ(f.bridge.character_location(10004), (CharacterLocation{2, 4, 5}));
  f.bridge.set_vehicle_location(3, 2, 9, 9);  // no fourth vehicle
  f.bridge.set_vehicle_graphic(0, "Boat2", 3);
  EXPECT_EQ(f.bridge.character_sprite_name(10002), (GraphicRef{"Boat2", 3}));
  runtime::GamePlayer& player = f.state().map.player;
  // The ridden vehicle counts from 1 instead, with 0 for none, so 2 is the ship, whose descent is
  // read below.
  player.vehicle = 2;
  player.aboard = true;
  EXPECT_EQ(f.bridge.current_vehicle(), 2);
  EXPECT_TRUE(f.bridge.is_riding_vehicle(2));
  EXPECT_FALSE(f.bridge.is_riding_vehicle(1));
  EXPECT_FALSE(f.bridge.is_riding_vehicle(6));
  f.state().map.ship.remaining_descent = 4;
  EXPECT_TRUE(f.bridge.is_vehicle_ascending_or_descending());
  // A number without a vehicle reads as none, and the ship's unfinished descent no longer counts.
  player.vehicle = 9;
  EXPECT_EQ(f.bridge.current_vehicle(), 0);
  EXPECT_FALSE(f.bridge.is_vehicle_ascending_or_descending());
}

TEST(MapBridgePlayer, TeleportRequestIsPosted) {
  MapBridgeFixture f;
  // The move is only noted for later. The direction -1 goes through unchanged, so whoever carries
  // out the teleport has to deal with it.
  f.bridge.request_teleport(2, 3, 4, -1, true);
  EXPECT_EQ(f.state().pending_teleport,
            (runtime::PendingTeleport{.map_id = 2, .x = 3, .y = 4, .direction = -1, .by_main = true, .pending = true}));
}

TEST(MapBridgePlayer, WallTimeReadsTheGameClock) {
  MapBridgeFixture f;
  // The 900 milliseconds are dropped, not rounded up.
  f.made.clock->wall = std::chrono::seconds(1'700'000'000) + std::chrono::milliseconds(900);
  EXPECT_EQ(f.bridge.wall_time(), 1'700'000'000);
  // One call reads the clock once.
  EXPECT_EQ(f.made.clock->wall_reads, 1u);
}

// --- Triggered starts -------------------------------------------------------

lcf::CommonEvent common_event(std::int32_t id, std::int32_t trigger, std::int32_t switch_id, std::size_t commands) {
  lcf::CommonEvent made;
  made.id = id;
  made.trigger = trigger;
  // A switch id of 0 makes the event unconditional; a positive one makes it wait for that switch.
  made.switch_flag = switch_id > 0;
  made.switch_id = switch_id;
  made.event_commands = std::vector<lcf::EventCommand>(commands, text_command());
  return made;
}

struct TriggeredFixture : MapBridgeFixture {
  TriggeredFixture() {
    // 1: autorun without commands; 2 and 3 autorun behind switches 2 and 3;
    // 4 parallel.
    auto& common_events = state().database.commonevents;
    // Trigger 3 is autorun and 4 parallel. Event 2 has two commands and event 3 has one, so the
    // size of a frame also tells which one started.
    common_events = {common_event(1, 3, 0, 0), common_event(2, 3, 2, 2), common_event(3, 3, 3, 1),
                     common_event(4, 4, 0, 1)};
    // The game was started with the old list, so the slots must be built again once the events are
    // replaced.
    state().map.reset_common_event_slots(state().database);
  }
  Interpreter main{true};
};

TEST(StartTriggeredEvent, AutorunCommonEventsStartInListOrder) {
  TriggeredFixture f;
  // Nothing can start yet: event 1 has no commands, 2 and 3 wait for their switches, and 4 is
  // parallel.
  EXPECT_FALSE(f.main.start_triggered_event(f.state()));
  // Switch 3 goes on first, so event 2 starting shows that the list decides and not the order of
  // the switches.
  f.state().switches.set(3, true);
  f.state().switches.set(2, true);
  ASSERT_TRUE(f.main.start_triggered_event(f.state()));
  ASSERT_EQ(f.main.stack.size(), 1u);
  EXPECT_EQ(f.main.stack[0].maniac_event_id, 2);
  EXPECT_EQ(f.main.stack[0].size(), 2);
  // Not idle: nothing more.
  EXPECT_FALSE(f.main.start_triggered_event(f.state()));
  // Emptying the stack stands for the event having finished; a busy interpreter takes nothing new.
  f.main.stack.clear();
  f.state().switches.set(2, false);
  ASSERT_TRUE(f.main.start_triggered_event(f.state()));
  EXPECT_EQ(f.main.stack[0].maniac_event_id, 3);
  // A parallel interpreter never starts anything.
  Interpreter parallel{false};
  // Switch 3 is still on, so a main interpreter would start event 3 here.
  EXPECT_FALSE(parallel.start_triggered_event(f.state()));
}

TEST(StartTriggeredEvent, AWaitingMapEventIsTakenWithItsTrigger) {
  TriggeredFixture f;
  f.event(7).starting = true;
  f.event(7).triggered_by_decision_key = true;
  // Event 9 waits without the decision key, so the two frames also show that the key's mark does
  // not carry over.
  f.event(9).starting = true;
  ASSERT_TRUE(f.main.start_triggered_event(f.state()));
  ASSERT_EQ(f.main.stack.size(), 1u);
  EXPECT_EQ(f.main.stack[0].event_id, 7);
  EXPECT_TRUE(f.main.stack[0].triggered_by_decision_key);
  // The mark is used up when the event is taken; otherwise the same event would start again after
  // it ended.
  EXPECT_FALSE(f.event(7).starting);
  f.main.stack.clear();
  ASSERT_TRUE(f.main.start_triggered_event(f.state()));
  EXPECT_EQ(f.main.stack[0].event_id, 9);
  EXPECT_FALSE(f.main.stack[0].triggered_by_decision_key);
  f.main.stack.clear();
  EXPECT_FALSE(f.main.start_triggered_event(f.state()));
}

TEST(StartTriggeredEvent, AnEventWithAnEmptyPageIsTakenWithoutAFrame) {
  TriggeredFixture f;
  f.event(7).event.pages[0].event_commands.clear();
  f.event(7).starting = true;
  f.event(9).starting = true;
  f.event(9).active_page.reset();
  // True means that an event was taken, not that a frame is there to run, so callers must check
  // for an idle interpreter. Event 7 has a page without commands and event 9 no active page, and
  // both use up their start.
  EXPECT_TRUE(f.main.start_triggered_event(f.state()));
  EXPECT_TRUE(f.main.idle());
  EXPECT_FALSE(f.event(7).starting);
  EXPECT_TRUE(f.main.start_triggered_event(f.state()));
  EXPECT_TRUE(f.main.idle());
  EXPECT_FALSE(f.main.start_triggered_event(f.state()));
}

TEST(StartTriggeredEvent, TheDecisionKeyTriggerStartsTheEventInFront) {
  TriggeredFixture f;
  runtime::GamePlayer& player = f.state().map.player;
  player.position_x = 6;
  // The player stands at (6, 5), one cell below events 7 and 9.
  player.position_y = 5;
  EXPECT_TRUE(f.bridge.trigger_event_at(6, 4, 1, 1));
  EXPECT_TRUE(f.event(7).starting);
  // Turned toward the player, below it.
  EXPECT_EQ(f.event(7).character.facing, 2);
  ASSERT_TRUE(f.main.start_triggered_event(f.state()));
  EXPECT_EQ(f.main.stack[0].event_id, 7);
  EXPECT_TRUE(f.main.stack[0].triggered_by_decision_key);
  // No event lies at (0, 0), so nothing is started and the answer is false.
  EXPECT_FALSE(f.bridge.trigger_event_at(0, 0, 1, 1));
}

}  // namespace
}  // namespace corvalen::interpreter
