/*
 * Runs move route commands on a small built map and checks what each leaves behind on the
 * character. A test gets a readied event from standing_event, changes the fields it cares about,
 * and hands the commands to run_forced, which puts them on that same event and runs the route
 * once; tables of such cases go through run_cases. The order matters, since readying the event
 * resets its frequency, waits, direction and facing. Tests for the player place and run the route
 * themselves, because run_forced addresses event 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "route_fixtures.hpp"
#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::MapBuilder;
using test::MapWorld;
using test::move_command;

// An event at (5, 5) that stands and may run at once (frequency 8, no
// wait), with the player at (8, 5), to its right.
GameCharacter& standing_event(MapWorld& world, std::int32_t scroll_type = 0) {
  // The reference points into world.map.events, so it is good only while that world lives and its
  // events stay as loaded.
  return test::route_ready_event(
      world, MapBuilder(20, 15).scroll_type(scroll_type).event(test::map_event(1, 5, 5)).build(), 8, 5);
}

// Runs a repeating forced route of `commands` once.
void run_forced(MapWorld& world, std::vector<lcf::MoveCommand> commands) {
  lcf::MoveRoute route;
  route.move_commands = std::move(commands);
  test::force_route(world.map.events[0].character, std::move(route));
  MapUpdateContext context = world.context();
  world.map.run_move_route(CharacterRef::event(0), true, context);
}

TEST(RouteCommandsTest, StepsInTheEightDirections) {
  // The array index is the command id, and y grows downward: 0 to 3 are up, right, down and left,
  // 4 to 7 up-right, down-right, down-left and up-left. Id 6 gives (-1, 1), so the event goes from
  // (5, 5) to (4, 6).
  const std::int32_t dx[] = {0, 1, 0, -1, 1, 1, -1, -1};
  const std::int32_t dy[] = {-1, 0, 1, 0, -1, 1, 1, -1};
  for (std::int32_t id = 0; id < 8; ++id) {
    SCOPED_TRACE(id);
    MapWorld world;
    GameCharacter& character = standing_event(world);
    run_forced(world, {move_command(id)});
    EXPECT_EQ(character.direction, id);
    EXPECT_EQ(character.position_x, 5 + dx[id]);
    EXPECT_EQ(character.position_y, 5 + dy[id]);
    EXPECT_EQ(character.remaining_step, 256);
    // One past the only command: the index does not wrap back to 0 within this run.
    EXPECT_EQ(character.move_route_index, 1);
  }
}

struct CommandCase {
  std::string name;
  lcf::MoveCommand command;
  std::function<void(GameCharacter&)> prepare;
  std::function<void(const GameCharacter&)> check;
};

void run_cases(const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    MapWorld world;
    GameCharacter& character = standing_event(world);
    // Comes after standing_event, which would overwrite prepared values. Calling an empty
    // std::function throws, so prepare may be left as {}, while check has no such guard and must
    // be given.
    if (c.prepare) c.prepare(character);
    run_forced(world, {c.command});
    c.check(character);
  }
}

TEST(RouteCommandsTest, StepsChosenByTheRoute) {
  const auto unchanged = [](GameCharacter&) {};
  run_cases({
      {"random", move_command(8), unchanged,
       [](const GameCharacter& c) {
         // The draw is not known here, so the test bounds it: a diagonal would give 4 to 7.
         EXPECT_LE(c.direction, 3);
         // Shows that a step was taken, as the readied direction 2 would meet the bound above
         // without one.
         EXPECT_EQ(c.remaining_step, 256);
       }},
      {"toward the player", move_command(9), unchanged,
       [](const GameCharacter& c) {
         EXPECT_EQ(c.direction, 1);
         EXPECT_EQ(c.position_x, 6);
       }},
      {"away from the player", move_command(10), unchanged,
       [](const GameCharacter& c) {
         EXPECT_EQ(c.direction, 3);
         EXPECT_EQ(c.position_x, 4);
       }},
      {"forward keeps the facing", move_command(11),
       [](GameCharacter& c) {
         // The two are set apart to tell which one forward follows: going by the facing would lead
         // up to (5, 4).
         c.direction = 1;
         c.facing = 0;
       },
       [](const GameCharacter& c) {
         EXPECT_EQ(c.position_x, 6);
         EXPECT_EQ(c.direction, 1);
         EXPECT_EQ(c.facing, 0);
       }},
  });
}

// Measured against itself the player has distance 0 on both axes, and the outcome is fixed: toward
// goes down from (8, 5) to (8, 6), away goes up to (8, 4).
TEST(RouteCommandsTest, PlayerStepsDownTowardItselfAndUpAway) {
  struct Case {
    std::int32_t id;
    std::int32_t direction;
    std::int32_t y;
  };
  for (const Case& c : {Case{9, 2, 6}, Case{10, 0, 4}}) {
    SCOPED_TRACE(c.id);
    MapWorld world;
    standing_event(world);
    GamePlayer& player = world.map.player;
    player.direction = 3;
    test::force_route(player, lcf::MoveRoute{{move_command(c.id)}, true, false});
    MapUpdateContext context = world.context();
    world.map.run_move_route(CharacterRef::player(), true, context);
    EXPECT_EQ(player.direction, c.direction);
    EXPECT_EQ(player.position_x, 8);
    EXPECT_EQ(player.position_y, c.y);
  }
}

// Ids 12 to 15 give the facing outright as id minus 12. Ids 16, 17 and 18 turn it one step right,
// one step left and half round, so from 1 they reach 2, 0 and 3; 21 and 22 face toward and away
// from the player, who is to the right.
TEST(RouteCommandsTest, TurnsStartFromTheFacingAndWaitHalfTheBase) {
  struct Case {
    std::int32_t id;
    std::int32_t facing;
  };
  // Facing right, heading down: turns work from the facing.
  const Case cases[] = {{12, 0}, {13, 1}, {14, 2}, {15, 3}, {16, 2}, {17, 0}, {18, 3}, {21, 1}, {22, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    MapWorld world;
    GameCharacter& character = standing_event(world);
    // The readied direction is 2, from which ids 16, 17 and 18 would give 3, 1 and 0 instead.
    character.facing = 1;
    character.move_frequency = 5;
    character.stop_count = 99;
    run_forced(world, {move_command(c.id)});
    EXPECT_EQ(character.direction, c.facing);
    EXPECT_EQ(character.facing, c.facing);
    EXPECT_EQ(character.stop_count, 0);
    EXPECT_EQ(character.max_stop_count, 8);  // 2^(8 - 5)
    EXPECT_EQ(character.move_route_index, 1);
  }
}

TEST(RouteCommandsTest, RandomTurnsAndLockedFacing) {
  run_cases({
      {"right or left", move_command(19), [](GameCharacter& c) { c.facing = 1; },
       [](const GameCharacter& c) { EXPECT_TRUE(c.facing == 0 || c.facing == 2) << c.facing; }},
      {"random", move_command(20), {}, [](const GameCharacter& c) { EXPECT_EQ(c.facing, c.direction); }},
      {"locked facing stays", move_command(15), [](GameCharacter& c) { c.lock_facing = true; },
       [](const GameCharacter& c) {
         // The lock holds back the facing alone: the direction still turns left, while the facing
         // keeps the 2 it was readied with.
         EXPECT_EQ(c.direction, 3);
         EXPECT_EQ(c.facing, 2);
       }},
  });
}

TEST(RouteCommandsTest, FacesThePlayerTheNearWayRoundALoopingMap) {
  MapWorld world;
  GameCharacter& character = standing_event(world, 2);
  // On a map 20 cells wide the player at 19 is 17 cells to the right of 2, but 3 to the left
  // across the edge, so the event faces left.
  character.position_x = 2;
  world.map.player.position_x = 19;
  world.map.player.position_y = 5;
  run_forced(world, {move_command(21)});
  EXPECT_EQ(character.facing, 3);
}

// Stepped settings stop at the ends of their ranges: speed 1 to 6, frequency 1 to 8, transparency
// 0 to 7. Unlocking the facing of animation type 3 leaves it locked even though that case did not
// lock it first, so the command takes the type into account.
TEST(RouteCommandsTest, SettingsChangedByTheRoute) {
  const auto frequency = [](std::int32_t f) { return [f](GameCharacter& c) { c.move_frequency = f; }; };
  run_cases({
      {"wait", move_command(23), frequency(3),
       [](const GameCharacter& c) {
         // The wait is 20 plus 2^(8 - frequency), here 20 + 32; at frequency 8 the next case
         // expects plain 20, without the 2^0 = 1.
         EXPECT_EQ(c.max_stop_count, 52);
         EXPECT_EQ(c.move_route_index, 1);
       }},
      {"wait at frequency 8", move_command(23), {}, [](const GameCharacter& c) { EXPECT_EQ(c.max_stop_count, 20); }},
      {"end jump alone", move_command(25), {},
       [](const GameCharacter& c) {
         EXPECT_EQ(c.position_x, 5);
         EXPECT_FALSE(c.jumping);
         EXPECT_TRUE(c.move_route_finished);
       }},
      {"lock facing", move_command(26), {}, [](const GameCharacter& c) { EXPECT_TRUE(c.lock_facing); }},
      {"unlock facing", move_command(27), [](GameCharacter& c) { c.lock_facing = true; },
       [](const GameCharacter& c) { EXPECT_FALSE(c.lock_facing); }},
      {"unlock facing of a fixed-direction type", move_command(27), [](GameCharacter& c) { c.animation_type = 3; },
       [](const GameCharacter& c) { EXPECT_TRUE(c.lock_facing); }},
      {"faster", move_command(28), [](GameCharacter& c) { c.move_speed = 5; },
       [](const GameCharacter& c) { EXPECT_EQ(c.move_speed, 6); }},
      {"faster at the top", move_command(28), [](GameCharacter& c) { c.move_speed = 6; },
       [](const GameCharacter& c) { EXPECT_EQ(c.move_speed, 6); }},
      {"slower at the bottom", move_command(29), [](GameCharacter& c) { c.move_speed = 1; },
       [](const GameCharacter& c) { EXPECT_EQ(c.move_speed, 1); }},
      {"more often", move_command(30), frequency(7), [](const GameCharacter& c) { EXPECT_EQ(c.move_frequency, 8); }},
      {"more often at the top", move_command(30), {}, [](const GameCharacter& c) { EXPECT_EQ(c.move_frequency, 8); }},
      {"less often", move_command(31), {}, [](const GameCharacter& c) { EXPECT_EQ(c.move_frequency, 7); }},
      {"less often at the bottom", move_command(31), frequency(1),
       [](const GameCharacter& c) { EXPECT_EQ(c.move_frequency, 1); }},
      {"graphic", move_command(34, "Hero", 3), {},
       [](const GameCharacter& c) {
         EXPECT_EQ(c.sprite_name, "Hero");
         EXPECT_EQ(c.sprite_id, 3);
       }},
      {"through on", move_command(36), {},
       [](const GameCharacter& c) {
         EXPECT_TRUE(c.through);
         EXPECT_TRUE(c.move_route_through);
       }},
      {"through off", move_command(37),
       [](GameCharacter& c) {
         c.through = true;
         c.move_route_through = true;
       },
       [](const GameCharacter& c) {
         EXPECT_FALSE(c.through);
         EXPECT_FALSE(c.move_route_through);
       }},
      {"pause animation", move_command(38), {}, [](const GameCharacter& c) { EXPECT_EQ(c.anim_paused, 1); }},
      {"resume animation", move_command(39), [](GameCharacter& c) { c.anim_paused = 1; },
       [](const GameCharacter& c) { EXPECT_EQ(c.anim_paused, 0); }},
      {"more transparent", move_command(40), [](GameCharacter& c) { c.transparency = 6; },
       [](const GameCharacter& c) { EXPECT_EQ(c.transparency, 7); }},
      {"more transparent at the top", move_command(40), [](GameCharacter& c) { c.transparency = 7; },
       [](const GameCharacter& c) { EXPECT_EQ(c.transparency, 7); }},
      {"less transparent at the bottom", move_command(41), {},
       [](const GameCharacter& c) { EXPECT_EQ(c.transparency, 0); }},
      {"unknown id", move_command(42, "x", 1, 2, 3), {},
       [](const GameCharacter& c) {
         EXPECT_EQ(c.position_x, 5);
         EXPECT_EQ(c.facing, 2);
         // An unknown id does not move the index on; the route is marked finished where it stands.
         EXPECT_EQ(c.move_route_index, 0);
         EXPECT_TRUE(c.move_route_finished);
       }},
  });
}

TEST(RouteCommandsTest, GraphicOfThePlayerAboardGoesToTheVehicle) {
  MapWorld world;
  standing_event(world);
  world.map.player.aboard = true;
  world.map.player.vehicle = 2;
  world.map.player.sprite_name = "Walker";
  test::force_route(world.map.player, lcf::MoveRoute{{move_command(34, "Galleon", 5)}, true, false});
  // standing_event readies the event and not the player, so the player's wait is cleared by hand.
  world.map.player.max_stop_count = 0;
  MapUpdateContext context = world.context();
  world.map.run_move_route(CharacterRef::player(), true, context);
  EXPECT_EQ(world.map.player.sprite_name, "Walker");
  EXPECT_EQ(world.map.ship.sprite_name, "Galleon");
  EXPECT_EQ(world.map.ship.sprite_id, 5);
}

TEST(RouteCommandsTest, SoundPlaysUnlessItsNameIsOff) {
  struct Case {
    std::string name;
    bool plays;
  };
  for (const Case& c : {Case{"Knock", true}, Case{"(OFF)", false}, Case{"(Brak)", false}}) {
    SCOPED_TRACE(c.name);
    MapWorld world;
    GameCharacter& character = standing_event(world);
    // The second command turns up. The event was readied facing down, so a facing of 0 shows that
    // the sound did not hold up the route.
    run_forced(world, {move_command(35, c.name, 80, 120, 30), move_command(12)});
    bool played = false;
    for (const std::string& call : world.audio.calls) played = played || call.find("Knock") != std::string::npos;
    EXPECT_EQ(played, c.plays);
    // The off names do not contain Knock, so the search above could not catch them playing; an
    // empty call list does.
    if (!c.plays) {
      EXPECT_TRUE(world.audio.calls.empty());
    }
    EXPECT_EQ(character.facing, 0);  // went on to the next command
  }
}

}  // namespace
}  // namespace corvalen::runtime
