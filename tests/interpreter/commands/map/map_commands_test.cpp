// Teleports, locations, vehicles, move routes, sprite flashes and map
// settings run as event scripts on the small test game, with the scene
// stand-in carrying the teleports out.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "interpreter/commands/map/move_route_decoder.hpp"
#include "interpreter/game_script_fixture.hpp"
#include "lcf/map/move_route.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

namespace flags = runtime::engine_flags;

// Variable set by the command behind the one under test: 0 means the script has not got past that
// command, 1 that it has. The StoreEventID test uses it as the result variable instead.
constexpr std::int32_t kDone = 20;
// Events of the test game's map 1 stand on every third cell of the top
// row: event 1 at (1, 0), event 2 at (4, 0).
constexpr std::int32_t kFirstEvent = 1;
constexpr std::int32_t kSecondEvent = 2;

// The inherited game serves the tests that run one script. The table tests build a local
// GameScriptFixture for each case instead, so that positions, variables and recorded teleports of
// one case cannot leak into the next.
class MapCommandsTest : public ::testing::Test, public GameScriptFixture {
 protected:
  runtime::GamePlayer& player() { return state().map.player; }
  // Dereferences the lookup without a check, so the id must be an event that stands on the current
  // map.
  runtime::GameEvent& event(std::int32_t id) { return *state().map.find_event(id); }
  // Writes the two fields directly and runs no boarding command. Both are needed for a party
  // aboard: the number says which vehicle (2 is the ship), the flag says that the party is in it.
  void board(std::int32_t vehicle) {
    player().vehicle = vehicle;
    player().aboard = true;
  }
};

// --- Teleports --------------------------------------------------------------

TEST_F(MapCommandsTest, TeleportStopsAMainInterpreterBehindTheCommand) {
  EventScript script;
  script.Teleport({2, 3, 4});
  set_var(script, kDone, 1);
  run(script);

  // The assertion ends the test when the list is empty, which keeps the index below valid.
  ASSERT_EQ(scenes.teleports.size(), 1u);
  const runtime::PendingTeleport& teleport = scenes.teleports[0];
  EXPECT_EQ(teleport.map_id, 2);
  EXPECT_EQ(teleport.x, 3);
  EXPECT_EQ(teleport.y, 4);
  EXPECT_TRUE(teleport.by_main);
  EXPECT_EQ(var(kDone), 0) << "nothing after the teleport runs in the same update";
  EXPECT_EQ(player().map_id, 2);

  // The interpreter kept its place behind the Teleport. A count that is still 1 afterwards shows
  // that the command was not run a second time.
  frame();
  EXPECT_EQ(var(kDone), 1) << "the next update goes on behind the command";
  EXPECT_EQ(scenes.teleports.size(), 1u);
}

TEST_F(MapCommandsTest, TeleportByAParallelInterpreterGoesOn) {
  // Must come before the script is run, because this replaces the whole interpreter of the
  // fixture, its stack included. The false makes it a parallel one, which the teleport record
  // carries on as by_main.
  interpreter = Interpreter(false);
  EventScript script;
  script.Teleport({2, 3, 4});
  set_var(script, kDone, 1);
  run(script);

  ASSERT_EQ(scenes.teleports.size(), 1u);
  EXPECT_FALSE(scenes.teleports[0].by_main);
  EXPECT_EQ(var(kDone), 1);
}

// Where the fourth parameter counts, the stored direction is that parameter less one: 3 gives 2
// (down), 1 gives 0 (up) and 4 gives 3. A 0, a missing parameter or an engine without the 2003
// commands gives -1, which leaves the player's facing alone.
TEST_F(MapCommandsTest, TeleportTurnsByItsFourthParameterWithThe2003Commands) {
  struct Case {
    std::string name;
    std::int32_t engine;
    bool rpg2k3_commands;
    std::vector<std::int32_t> parameters;
    std::int16_t direction;
  };
  const std::vector<Case> cases = {
      {"2003, 0 keeps the direction", flags::kRpg2003, false, {1, 6, 7, 0}, -1},
      {"2003, 3 turns down", flags::kRpg2003, false, {1, 6, 7, 3}, 2},
      {"2003, 1 turns up", flags::kRpg2003, false, {1, 6, 7, 1}, 0},
      {"2003 without a fourth parameter", flags::kRpg2003, false, {1, 6, 7}, -1},
      {"2000 ignores it", flags::kRpg2000, false, {1, 6, 7, 3}, -1},
      {"2000 with the RPG2k3Commands setting", flags::kRpg2000, true, {1, 6, 7, 4}, 3},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    f.state().engine_flags = c.engine;
    f.state().game_config.rpg2k3_commands.value = c.rpg2k3_commands;
    // The start value 1 is not the result of any turning case in the table (2, 0 and 3), so a kept
    // facing cannot be mistaken for a turn.
    f.state().map.player.direction = 1;
    f.state().map.player.facing = 1;
    EventScript script;
    f.run(script.Teleport(c.parameters));
    ASSERT_EQ(f.scenes.teleports.size(), 1u) << c.name;
    EXPECT_EQ(f.scenes.teleports[0].direction, c.direction) << c.name;
    // A direction below 0 must leave the facing of 1 set above; otherwise the facing takes the
    // direction itself.
    EXPECT_EQ(f.state().map.player.facing, c.direction < 0 ? 1 : c.direction) << c.name;
  }
}

TEST_F(MapCommandsTest, TeleportWaitsUnderAMessage) {
  // A message on screen: the main interpreter tries again every update.
  state().message.active = true;
  EventScript script;
  run(script.Teleport({2, 3, 4}));
  // A second update under the same message: the command is tried again and still records no
  // teleport.
  frame();
  EXPECT_TRUE(scenes.teleports.empty());
  // Index 0 is the Teleport itself, so the interpreter has not stepped past it.
  EXPECT_EQ(interpreter.stack.back().current_command, 0);

  state().message.active = false;
  frame();
  EXPECT_EQ(scenes.teleports.size(), 1u);
}

TEST_F(MapCommandsTest, AParallelTeleportWaitsForAMessageOfTheMainInterpreter) {
  interpreter = Interpreter(false);
  // The window closes the message in its third frame and is given no answer, since the message
  // asks for nothing.
  window.script(3, std::nullopt);
  MessageRequest message;
  message.lines = {"Hello"};
  bridge.start_message(message);
  EventScript script;
  // start leaves the frames to frames_until, so the count begins with the first one. A result of 3
  // means that the teleport goes out in the very frame in which the message closes, not one later.
  start(script.Teleport({2, 3, 4}));
  EXPECT_EQ(frames_until([&] { return !scenes.teleports.empty(); }), 3)
      << "the window closes the message in the third frame";
}

TEST_F(MapCommandsTest, AMemorizedLocationIsRecalledWithoutTurning) {
  // Puts the player on a cell with two different coordinates, so that swapped x and y would show
  // in the variables and in the recalled position.
  player().position_x = 6;
  player().position_y = 9;
  EventScript script;
  script.MemorizeLocation({11, 12, 13});
  script.RecallToLocation({11, 12, 13});
  run(script);
  EXPECT_EQ(var(11), 1);
  EXPECT_EQ(var(12), 6);
  EXPECT_EQ(var(13), 9);
  ASSERT_EQ(scenes.teleports.size(), 1u);
  // Compares the whole record, so a direction other than -1 fails here too. The map and cell come
  // from variables 11 to 13, which the first command filled with 1, 6 and 9 in the same run.
  EXPECT_EQ(scenes.teleports[0],
            (runtime::PendingTeleport{.map_id = 1, .x = 6, .y = 9, .direction = -1, .by_main = true, .pending = true}));
}

// --- Vehicles -----------------------------------------------------------------

TEST_F(MapCommandsTest, SetVehicleLocationMovesTheVehicleAndThePartyAboard) {
  struct Case {
    std::string name;
    // 0 on foot, 1 boat, 2 ship, 3 airship.
    std::int32_t boarded;
    std::vector<std::int32_t> parameters;
    // An empty value means that the vehicle must stay where it was. The ship's own position is not
    // compared in this test.
    std::optional<lcf::SaveVehicleLocation> boat, airship;
    // The player's new map and cell; none: it stays.
    std::optional<runtime::PendingTeleport> player;
    bool quick_teleport;
  };
  // Fills just the map and the cell, the three fields that check_vehicle compares; the others keep
  // their defaults.
  const auto at = [](std::int32_t map, std::int32_t x, std::int32_t y) {
    lcf::SaveVehicleLocation where;
    where.map_id = map;
    where.position_x = x;
    where.position_y = y;
    return std::optional(where);
  };
  // Borrows PendingTeleport as a holder for a map and a cell. Its direction and flags play no part
  // in the comparison below.
  const auto cell = [](std::int32_t map, std::int32_t x, std::int32_t y) {
    return std::optional(runtime::PendingTeleport{.map_id = map, .x = x, .y = y});
  };
  // The parameters are the vehicle (0 boat, 2 airship, -1 the party), a flag for reading from
  // variables, then map, x and y. Moving the boarded boat takes the player along, and needs a
  // QuickTeleport just when the map changes. Naming the party while it is aboard the ship moves
  // nobody, and vehicle 3 is ignored.
  const std::vector<Case> cases = {
      {"the airship", 0, {2, 0, 1, 7, 8}, {}, at(1, 7, 8), {}, false},
      {"the boat", 0, {0, 0, 1, 7, 8}, at(1, 7, 8), {}, {}, false},
      {"the boarded boat to another map", 1, {0, 0, 2, 3, 4}, at(2, 3, 4), {}, cell(2, 3, 4), true},
      {"the boarded boat on this map", 1, {0, 0, 1, 3, 4}, at(1, 3, 4), {}, cell(1, 3, 4), false},
      {"the party on foot", 0, {-1, 0, 1, 2, 3}, {}, {}, cell(1, 2, 3), false},
      {"the party aboard the ship", 2, {-1, 0, 1, 2, 3}, {}, {}, {}, false},
      {"from variables", 0, {0, 1, 11, 12, 13}, at(1, 7, 8), {}, {}, false},
      {"no vehicle 3", 0, {3, 0, 1, 2, 3}, {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    // A reference, so the checks after the run read the new position through it.
    runtime::GamePlayer& party = f.state().map.player;
    party.vehicle = c.boarded;
    party.aboard = c.boarded != 0;
    // For the case that reads from variables: {0, 1, 11, 12, 13} turns into map 1, cell (7, 8).
    // The values are set in each case but matter in that one alone.
    f.state().variables.set(11, 1);
    f.state().variables.set(12, 7);
    f.state().variables.set(13, 8);
    // Copies taken before the run. References would compare each vehicle with itself afterwards,
    // and a vehicle moved by mistake would pass.
    const runtime::GameVehicle boat = f.state().map.boat;
    const runtime::GameVehicle airship = f.state().map.airship;
    EventScript script;
    script.SetVehicleLocation(c.parameters);
    set_var(script, kDone, 1);
    f.run(script);

    const auto check_vehicle = [&](const runtime::GameVehicle& now, const runtime::GameVehicle& before,
                                   const std::optional<lcf::SaveVehicleLocation>& expected) {
      const lcf::SaveVehicleLocation& want = expected ? *expected : before;
      EXPECT_EQ(now.map_id, want.map_id) << c.name;
      EXPECT_EQ(now.position_x, want.position_x) << c.name;
      EXPECT_EQ(now.position_y, want.position_y) << c.name;
    };
    check_vehicle(f.state().map.boat, boat, c.boat);
    check_vehicle(f.state().map.airship, airship, c.airship);
    // Where the party is expected when the case names no new place: the start cell of the test
    // game on map 1.
    const runtime::PendingTeleport start{.map_id = 1, .x = test::kStateGameStartX, .y = test::kStateGameStartY};
    const runtime::PendingTeleport& want = c.player ? *c.player : start;
    EXPECT_EQ(party.map_id, want.map_id) << c.name;
    EXPECT_EQ(party.position_x, want.x) << c.name;
    EXPECT_EQ(party.position_y, want.y) << c.name;
    // The test for an empty list comes first because the first request is read right behind it;
    // the cases without a map change may have recorded none.
    const bool quick =
        !f.scenes.requests.empty() && std::holds_alternative<requests::QuickTeleport>(f.scenes.requests[0]);
    EXPECT_EQ(quick, c.quick_teleport) << c.name;
    // QuickTeleport stops the run for this update.
    EXPECT_EQ(f.var(kDone), c.quick_teleport ? 0 : 1) << c.name;
  }
}

// --- Events -------------------------------------------------------------------

TEST_F(MapCommandsTest, ChangeEventLocationTurnsOnlyForConstantPositions) {
  state().variables.set(11, 8);
  state().variables.set(12, 9);
  // Both events begin with facing 1, which differs from the 2 that parameter 3 stands for, so a
  // kept facing and a turn can be told apart.
  event(kFirstEvent).character.direction = 1;
  event(kFirstEvent).character.facing = 1;
  event(kSecondEvent).character.facing = 1;
  EventScript script;
  // Event 1 from variables with facing 3 (down); event 2 as this event,
  // from constants, facing 3.
  script.ChangeEventLocation({kFirstEvent, 1, 11, 12, 3});
  script.ChangeEventLocation({10005, 0, 2, 3, 3});
  // The second argument names the event that owns the script. Target 10005 stands for that owner,
  // here event 2.
  run(script, kSecondEvent);

  const runtime::GameCharacter& first = event(kFirstEvent).character;
  EXPECT_EQ(first.position_x, 8);
  EXPECT_EQ(first.position_y, 9);
  EXPECT_EQ(first.facing, 1) << "positions from variables keep the facing";
  const runtime::GameCharacter& second = event(kSecondEvent).character;
  EXPECT_EQ(second.position_x, 2);
  EXPECT_EQ(second.position_y, 3);
  // The parameter counts from 1 and the stored facing from 0, so 3 becomes 2.
  EXPECT_EQ(second.facing, 2);
}

TEST_F(MapCommandsTest, TradeEventLocationsSwapsTheCellsReadBeforeEitherMove) {
  // The two events get different facings, so the checks below would notice if the facings were
  // swapped along with the cells.
  event(kFirstEvent).character.direction = event(kFirstEvent).character.facing = 3;
  event(kSecondEvent).character.direction = event(kSecondEvent).character.facing = 0;
  EventScript script;
  run(script.TradeEventLocations({kFirstEvent, 10005}), kSecondEvent);
  const runtime::GameCharacter& first = event(kFirstEvent).character;
  const runtime::GameCharacter& second = event(kSecondEvent).character;
  // Event 1 starts at x 1 and event 2 at x 4. If the second move read its goal after the first
  // one, both events would end at x 4.
  EXPECT_EQ(first.position_x, 4);
  EXPECT_EQ(second.position_x, 1);
  EXPECT_EQ(first.facing, 3);
  EXPECT_EQ(second.facing, 0);
}

TEST_F(MapCommandsTest, StoreEventIdReadsTheCellFromVariables) {
  // Gives just the x coordinate. Variable 12 is left unset and reads 0, so the command looks at
  // cell (4, 0), where event 2 stands.
  state().variables.set(11, 4);
  EventScript script;
  script.StoreEventID({1, 11, 12, kDone});
  run(script);
  EXPECT_EQ(var(kDone), kSecondEvent);
}

// --- Move routes --------------------------------------------------------------

lcf::MoveCommand move(std::int32_t id, std::string text = {}, std::int32_t a = 0, std::int32_t b = 0,
                      std::int32_t c = 0) {
  // The order is id, text, then the three numbers. Values left out of a call become 0 or an empty
  // text, which is also what the decoder is expected to leave in fields that its input does not
  // reach.
  return lcf::MoveCommand{id, std::move(text), a, b, c};
}

TEST(MoveRouteDecoder, DecodesEveryEntryAndStopsAtTheListsEnd) {
  struct Case {
    std::string name;
    std::vector<std::int32_t> encoded;
    std::vector<lcf::MoveCommand> expected;
  };
  // A number is built from groups of 7 bits, high group first, and a value above 127 announces
  // another group: 129, 0 is 1 x 128 + 0 = 128. A text is a length followed by that many bytes.
  // The id decides what follows it: 34 takes a text and one number, 35 a text and three numbers,
  // 32 and 33 one number, 0 and 11 nothing. Where the list ends early, what has been read so far
  // is kept.
  const std::vector<Case> cases = {
      {"a graphic", {34, 3, 65, 66, 67, 2}, {move(34, "ABC", 2)}},
      {"a switch of two groups", {32, 129, 0}, {move(32, "", 128)}},
      {"a sound", {35, 1, 88, 100, 129, 0, 50}, {move(35, "X", 100, 128, 50)}},
      {"ids without values", {0, 11, 33, 7}, {move(0), move(11), move(33, "", 7)}},
      {"a list cut inside a number", {32, 129}, {move(32, "", 1)}},
      {"a list cut inside a text", {34, 5, 65, 66}, {move(34, "AB")}},
      {"a list cut after an id", {35}, {move(35)}},
      {"an empty text", {34, 0, 9}, {move(34, "", 9)}},
      // 2^31: the text is empty and nothing more is read for it.
      {"a length of 2^31", {34, 0x88, 0x80, 0x80, 0x80, 0x00, 65}, {move(34, "", 65)}},
      {"bytes take the low 8 bits", {34, 1, 0x141, 0}, {move(34, "A")}},
      // Six groups shift the high bits out in 32-bit arithmetic.
      {"a number past 32 bits", {32, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {move(32, "", -1)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_move_commands(c.encoded, ""), c.expected) << c.name;
  }
}

TEST(MoveRouteDecoder, DecodesTextsWithTheGamesEncoding) {
  // "あ" in Shift_JIS; without an encoding the bytes are not UTF-8.
  const std::vector<std::int32_t> encoded = {34, 2, 0x82, 0xA0, 1};
  // The length 2 counts bytes, not characters: both bytes form one character here. The number
  // behind the text is read correctly with either encoding, since the bytes are taken by length
  // before they are converted.
  EXPECT_EQ(decode_move_commands(encoded, "932"), std::vector{move(34, "\u3042", 1)});
  // Neither byte can begin a UTF-8 character, so each one becomes its own replacement character.
  EXPECT_EQ(decode_move_commands(encoded, ""), std::vector{move(34, "\uFFFD\uFFFD", 1)});
}

TEST_F(MapCommandsTest, MoveEventGivesTheRouteWithItsFrequencyAndFlags) {
  struct Case {
    std::int32_t frequency_parameter, expected_frequency;
    std::int32_t repeat_parameter;
    bool maniac, repeat;
  };
  // Frequencies 1, 3 and 8 are kept, while 0 and 9 fall back to 6. Without Maniac, 1 and 2 both
  // repeat the route; with it 2 does not and 3 does, as when just the lowest bit counts.
  const std::vector<Case> cases = {
      {0, 6, 0, false, false}, {9, 6, 1, false, true}, {3, 3, 2, false, true},
      {8, 8, 2, true, false},  {1, 1, 3, true, true},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    f.state().game_config.maniac.value = c.maniac ? 3 : 0;
    EventScript script;
    // The first four parameters are target, frequency, repeat and skippable. The encoded route
    // begins with the fifth: id 34, length 3, the bytes of "ABC" and the number 2.
    f.run(script.MoveEvent({kFirstEvent, c.frequency_parameter, c.repeat_parameter, 1, 34, 3, 65, 66, 67, 2}));
    const runtime::GameCharacter& character = f.state().map.find_event(kFirstEvent)->character;
    // The frequency alone identifies the case in a failure, because no two rows share one. Keep it
    // so when adding rows, or extend the text.
    const std::string name = "frequency " + std::to_string(c.frequency_parameter);
    EXPECT_TRUE(character.move_route_overwrite) << name;
    EXPECT_EQ(character.move_frequency, c.expected_frequency) << name;
    EXPECT_EQ(character.move_route.repeat, c.repeat) << name;
    EXPECT_TRUE(character.move_route.skippable) << name;
    EXPECT_EQ(character.move_route.move_commands, std::vector{move(34, "ABC", 2)}) << name;
  }
}

TEST_F(MapCommandsTest, MoveEventForTheBoardedVehicleMovesThePlayer) {
  board(2);
  EventScript script;
  // The ship (10003) is boarded; the boat (10002) is not.
  script.MoveEvent({10003, 4, 0, 0, 11});
  script.MoveEvent({10002, 4, 0, 0, 12});
  run(script);
  // The route given to the boarded ship lands on the player, and the ship's own overwrite flag
  // stays off. The boat, which nobody has boarded, keeps its route for itself.
  EXPECT_EQ(player().move_route.move_commands, std::vector{move(11)});
  EXPECT_EQ(state().map.boat.move_route.move_commands, std::vector{move(12)});
  EXPECT_FALSE(state().map.ship.move_route_overwrite);
}

TEST_F(MapCommandsTest, MoveEventTargetsThroughVariablesAndThisEvent) {
  state().variables.set(11, kSecondEvent);
  EventScript script;
  // Bits 8 to 11 of p2 read the target from a variable, also without
  // Maniac.
  script.MoveEvent({11, 4, 0x100, 0, 13});
  script.MoveEvent({10005, 4, 0, 0, 14});
  // Event 1 owns the script, so 10005 means event 1, while target 11 with 0x100 reads variable 11
  // and finds event 2. Neither command waits for its route, so a single run reaches both.
  run(script, kFirstEvent);
  EXPECT_EQ(event(kSecondEvent).character.move_route.move_commands, std::vector{move(13)});
  EXPECT_EQ(event(kFirstEvent).character.move_route.move_commands, std::vector{move(14)});
}

TEST_F(MapCommandsTest, MoveEventDecodesTextsWithTheGamesEncoding) {
  // Has to be set before the run, because the route is decoded when the command executes.
  state().encoding = "932";
  EventScript script;
  // Length 4 covers two characters of two bytes each. The second bytes, 0x41 and 0x43, would be
  // plain letters on their own, so a decoder that went byte by byte would give a different text.
  run(script.MoveEvent({kFirstEvent, 4, 0, 0, 34, 4, 0x83, 0x41, 0x83, 0x43, 0}));
  EXPECT_EQ(event(kFirstEvent).character.move_route.move_commands, std::vector{move(34, "\u30A2\u30A4", 0)});
}

// --- Sprite flashes -----------------------------------------------------------

TEST_F(MapCommandsTest, FlashSpriteWaitsItsDurationInFrames) {
  struct Case {
    std::int32_t target, tenths, wait;
    // Frames until the next command runs, the flash's own included.
    std::int32_t frames;
  };
  // Tenths of a second become frames at six each: 15 gives 90, and the next command runs in frame
  // 91. A duration of 0 with the wait still costs one frame, hence 2. Without the wait, or for
  // target 77, which is no event of the map, the script goes on in frame 1.
  const std::vector<Case> cases = {
      {kFirstEvent, 15, 1, 91}, {kFirstEvent, 0, 1, 2}, {kFirstEvent, 15, 0, 1}, {77, 15, 1, 1}};
  for (const Case& c : cases) {
    GameScriptFixture f;
    EventScript script;
    script.FlashSprite({c.target, 31, 15, 0, 20, c.tenths, c.wait});
    set_var(script, kDone, 1);
    // start rather than run, so that the first frame of the script is counted as well.
    f.start(script);
    EXPECT_EQ(f.frames_until([&] { return f.var(kDone) == 1; }), c.frames) << c.tenths << " " << c.wait;
  }
  // The second half looks at what the command stores on the event: colour, strength and the full
  // 90 frames, with nothing counted down yet right after the run.
  GameScriptFixture f;
  EventScript script;
  f.run(script.FlashSprite({kFirstEvent, 31, 15, 0, 20, 15, 0}));
  const runtime::GameCharacter& flashed = f.state().map.find_event(kFirstEvent)->character;
  EXPECT_EQ(flashed.flash_red, 31);
  EXPECT_EQ(flashed.flash_current_level, 20);
  EXPECT_EQ(flashed.flash_time_left, 90);
}

// --- Map settings -------------------------------------------------------------

TEST_F(MapCommandsTest, ChangePbgReadsManiacOperands) {
  state().game_config.maniac.value = 3;
  state().variables.set(11, 5);
  state().strings.set(3, "Clouds");
  EventScript script;
  // p6: the name from string variable p7 (field 0 = 1), the horizontal
  // speed from variable p3 (field 4 = 1).
  run(script.ChangePBG({1, 0, 1, 11, 0, 2, 0x10001, 3}, "Sky"));
  // A reference into the game state, so the checks after the second run see that run's values.
  const lcf::SaveMapInfo& info = state().map.map_info;
  EXPECT_EQ(info.parallax_name, "Clouds");
  EXPECT_EQ(info.parallax_horz_speed, 5);
  EXPECT_EQ(info.parallax_vert_speed, 2);
  EXPECT_TRUE(info.parallax_horz);
  EXPECT_TRUE(info.parallax_horz_auto);
  EXPECT_FALSE(info.parallax_vert_auto);

  // The same parameters without Maniac: p6 and p7 are ignored, the name is the command's own text
  // and p3 is the speed 11 itself instead of the 5 held by variable 11.
  state().game_config.maniac.value = 0;
  run(script.ChangePBG({1, 0, 1, 11, 0, 2, 0x10001, 3}, "Sky"));
  EXPECT_EQ(info.parallax_name, "Sky");
  EXPECT_EQ(info.parallax_horz_speed, 11);
}

TEST_F(MapCommandsTest, TeleportTargetsAddsWithZeroAndRemovesOtherwise) {
  EventScript script;
  script.TeleportTargets({0, 2, 3, 4, 1, 9});
  script.TeleportTargets({0, 5, 1, 1, 0, 0});
  // An operation other than 0 removes the target of the given map and needs no more than these two
  // parameters. Map 5 goes and map 2 stays, which shows that the list is not simply emptied.
  script.TeleportTargets({7, 5});
  run(script);
  const auto& targets = state().targets.teleport_targets();
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].map_id, 2);
  EXPECT_EQ(targets[0].switch_id, 9);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
