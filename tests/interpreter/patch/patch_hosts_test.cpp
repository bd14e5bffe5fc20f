/*
 * Checks the adapters that let comment commands, expressions, DynRPG calls and the key patch read
 * the game through a bridge. Most tests build a FakeBridge or a started game, set settings or
 * state on it, wrap it in a host and compare the answers, so a host's feature flags and the
 * bridge's settings are varied separately. The comment-hook tests push an event script instead and
 * read the outcome from the bridge's warnings, since a call that reaches the runner leaves its
 * name there. Wrong ids are checked for a plain answer such as 0, false or no value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/interpreter_test_helpers.hpp"
#include "interpreter/patch/comment_hooks.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::interpreter::testing {
namespace {

using runtime::RawKey;

// The functions the plug-ins were offered and did not know, in call order:
// every call below names none of theirs.
std::vector<std::string> dynrpg_calls(const FakeBridge& bridge) {
  // The text after this prefix is the bare function name, so "Unsupported DynRPG function: foo"
  // yields "foo". Warnings on other matters are left out.
  constexpr std::string_view kUnsupported = "Unsupported DynRPG function: ";
  std::vector<std::string> calls;
  for (const auto& warning : bridge.warnings()) {
    if (warning.starts_with(kUnsupported)) calls.push_back(warning.substr(kUnsupported.size()));
  }
  return calls;
}

// One comment text under one combination of patch settings. The to_runner field tells whether the
// name in the text should turn up among the logged calls.
struct GateCase {
  std::string text;
  bool dynrpg = false;
  bool extensions = false;
  bool destiny = false;
  bool to_runner = false;
};

TEST(CommentHooks, GateDecidesWhichCallsReachTheDynRpgRunner) {
  // With the extensions alone, a lower-case cext_ or loamkin_ name gets through, while "@foo" and
  // the upper-case "@CEXT_add" do not. DynRPG alone lets "@foo" through, Destiny alone lets no "@"
  // call through, and a text without "@" never counts as a call.
  const std::vector<GateCase> cases = {
      {"@foo 1", false, true, false, false},
      {"@cext_x 1", false, true, false, true},
      {"@loamkin_x", false, true, false, true},
      {"@CEXT_add", false, true, false, false},
      {"@foo 1", true, false, false, true},
      {"@cext_x", false, false, true, false},
      {"plain text", true, true, true, false},
      {"", true, true, true, false},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    InterpreterFixture f;
    f.bridge.settings.dynrpg = test_case.dynrpg;
    f.bridge.settings.extended = test_case.extensions;
    f.bridge.settings.destiny = test_case.destiny;
    // The variable command behind the comment proves that the list went on: variable 1 becomes 5
    // in the same update.
    f.push(EventScript().Comment({}, test_case.text).ControlVars({0, 1, 0, 0, 0, 5}).build());
    f.update();
    // For "@foo 1" the space is at 4, so three characters from 1 give "foo". Without a space the
    // count is huge and substr stops at the end of the text. An empty text would make substr(1)
    // throw, but its row expects no call, so that branch is not evaluated.
    EXPECT_EQ(dynrpg_calls(f.bridge),
              test_case.to_runner ? std::vector<std::string>{test_case.text.substr(1, test_case.text.find(' ') - 1)}
                                  : std::vector<std::string>{});
    // The comment continued in every case.
    EXPECT_EQ(f.bridge.variables.get(1), 5);
  }
}

TEST(CommentHooks, ACallIsJoinedWithTheLinesThatContinueIt) {
  InterpreterFixture f;
  f.bridge.settings.dynrpg = true;
  // The pieces are joined without a separator, so "a", "b" and "c" become the one function name
  // "abc".
  f.push(EventScript()
             .Comment({}, "@a")
             .Comment_2({}, "b")
             .Comment_2({}, "c")
             .Comment_2({}, "@d")
             .Comment({}, "@e")
             .Comment_2({}, "")
             .Comment_2({}, "f")
             .build());
  f.update();
  // "b" and "c" still run as comments of their own (skipped); "@d" makes
  // its own call; the empty line stops the joining of "@e".
  EXPECT_EQ(dynrpg_calls(f.bridge), (std::vector<std::string>{"abc", "d", "e"}));
  // No call or skipped line holds the list up; it is through after a single update.
  EXPECT_TRUE(f.interpreter.idle());
}

TEST(CommentHooks, DestinyScriptsNeedDestinyAndPassTheirLines) {
  for (const bool destiny : {false, true}) {
    SCOPED_TRACE(destiny);
    InterpreterFixture f;
    f.bridge.settings.destiny = destiny;
    f.bridge.settings.dynrpg = true;
    // Unlike "@d" in a DynRPG call, the "$z" line belongs to the script in front of it, so the
    // script covers commands 0 to 2 and the wait is command 3.
    const auto commands = EventScript().Comment({}, "$x").Comment_2({}, "y").Comment_2({}, "$z").Wait({1}).build();
    f.push(commands);
    // The hook is called directly, without an update, so the frame's index shows just what the
    // hook itself moved.
    EXPECT_TRUE(run_comment_hooks(f.interpreter, commands[0], f.bridge, null_battle_bridge()));
    // The runner moves past the script's lines; without Destiny the
    // comment is only skipped.
    EXPECT_EQ(f.index(), destiny ? 3 : 0);
    EXPECT_TRUE(dynrpg_calls(f.bridge).empty());
  }
}

// --- The expression adapter ---------------------------------------------

struct ClockCase {
  std::string name;
  // Time since the start of 1970; the whole seconds in the table convert to nanoseconds without
  // loss.
  std::chrono::nanoseconds wall;
  // Two-digit year, month and day packed as decimal digits: 24 x 10000 + 3 x 100 + 5 = 240305.
  std::int32_t date = 0;
  // Hour, minute and second packed the same way: 9 x 10000 + 7 x 100 + 3 = 90703.
  std::int32_t time = 0;
};

TEST(ExpressionHost, DateAndTimeReadTheGameClockInUtc) {
  using std::chrono::seconds;
  // Leading zeros vanish in the number, so 1 January 2000 is 101. A time before 1970 is held at
  // the epoch: one second earlier would be 31 December 1969, yet 700101 and 0 are expected.
  const std::vector<ClockCase> cases = {
      {"5 March 2024, 09:07:03", seconds(1709629623), 240305, 90703},
      {"1 January 2000", seconds(946684800), 101, 0},
      {"before 1970", seconds(-1), 700101, 0},
  };
  auto game = test::started_state_game();
  ASSERT_TRUE(game.state);
  GameStateBridge bridge(*game.state);
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    game.clock->wall = test_case.wall;
    BridgeExpressionHost maniac(bridge, 0, true, false);
    EXPECT_EQ(maniac.evaluate_game_info(10), test_case.date);
    EXPECT_EQ(maniac.evaluate_game_info(11), test_case.time);
    // The same clock without the Maniac flag: both codes answer 0 whatever the time is.
    BridgeExpressionHost plain(bridge, 0, false, false);
    EXPECT_EQ(plain.evaluate_game_info(10), 0);
    EXPECT_EQ(plain.evaluate_game_info(11), 0);
  }
}

TEST(ExpressionHost, GameInfoOfTheRunningGame) {
  auto game = test::started_state_game();
  ASSERT_TRUE(game.state);
  game.state->party.gold = 1234;
  game.state->system.frame_count = 77;
  GameStateBridge bridge(*game.state);
  BridgeExpressionHost host(bridge, 0, true, false);
  EXPECT_EQ(host.evaluate_game_info(0), 1234);
  EXPECT_EQ(host.evaluate_game_info(2), 2);
  EXPECT_EQ(host.evaluate_game_info(12), 77);
  // Codes 14 and -1 have no value here and answer 0 instead of failing.
  EXPECT_EQ(host.evaluate_game_info(14), 0);
  EXPECT_EQ(host.evaluate_game_info(-1), 0);
  EXPECT_EQ(BridgeExpressionHost(bridge, 0, false, false).evaluate_game_info(12), 0);
}

TEST(ExpressionHost, ManiacVersion) {
  FakeBridge bridge;
  bridge.settings.maniac = 3;
  // A setting of 3 is answered with a fixed version number, while 12 further down comes back as it
  // is. The host's own flag decides first: with it off, the answer is 0 although the bridge's
  // setting is 3.
  EXPECT_EQ(BridgeExpressionHost(bridge, 0, true, false).evaluate_game_info(13), 200128);
  EXPECT_EQ(BridgeExpressionHost(bridge, 0, false, false).evaluate_game_info(13), 0);
  bridge.settings.maniac = 12;
  EXPECT_EQ(BridgeExpressionHost(bridge, 0, true, false).evaluate_game_info(13), 12);
}

TEST(ExpressionHost, MusicPositionTakesTheKeyPatchValuesLastInFirstOut) {
  FakeBridge bridge;
  auto& key_patch = bridge.key_patch();
  key_patch.output_mode = true;
  // Values are taken from the back: 9, then 4, then -1 for as long as the queue stays empty.
  key_patch.output = {4, 9};
  BridgeExpressionHost without(bridge, 0, true, false);
  EXPECT_EQ(without.evaluate_game_info(8), 0);
  // Without the key patch flag the host asks the bridge and must leave the queue untouched for
  // whoever reads it next.
  EXPECT_EQ(bridge.call_count("bgm_midi_ticks"), 1u);
  EXPECT_EQ(key_patch.output, (std::vector<std::int32_t>{4, 9}));

  BridgeExpressionHost with(bridge, 0, true, true);
  EXPECT_EQ(with.evaluate_game_info(8), 9);
  EXPECT_EQ(with.evaluate_game_info(8), 4);
  EXPECT_EQ(with.evaluate_game_info(8), -1);
  EXPECT_EQ(with.evaluate_game_info(8), -1);
  // Running empty does not end the output mode, which is why the reads above gave -1 and did not
  // fall back to the bridge; the call count is still 1.
  EXPECT_TRUE(key_patch.output_mode);
  EXPECT_EQ(bridge.call_count("bgm_midi_ticks"), 1u);

  // An inactive queue leaves the music position to the bridge.
  key_patch.output_mode = false;
  key_patch.output = {5};
  EXPECT_EQ(with.evaluate_game_info(8), 0);
  EXPECT_EQ(key_patch.output, std::vector<std::int32_t>{5});
}

TEST(ExpressionHost, PartyMemberAt) {
  FakeBridge bridge;
  bridge.party = {4, 7, 9};
  BridgeExpressionHost host(bridge, 0, true, false);
  // Positions count from 0, so with three members 3 is the first one past the end. No member is
  // told apart from an actor id by an empty optional.
  EXPECT_EQ(host.party_member_at(0), 4);
  EXPECT_EQ(host.party_member_at(2), 9);
  EXPECT_EQ(host.party_member_at(3), std::nullopt);
  EXPECT_EQ(host.party_member_at(-1), std::nullopt);
}

TEST(ExpressionHost, ThisEventStandsFor10005) {
  auto game = test::started_state_game();
  ASSERT_TRUE(game.state);
  GameStateBridge bridge(*game.state);
  constexpr std::int32_t kX = 1;
  const auto event_x = bridge.character_attribute(kX, 3, 0);
  // 0 is also the answer for a missing character, so a real position of 0 would let the comparison
  // below pass without proving anything.
  ASSERT_NE(event_x, 0);
  EXPECT_EQ(BridgeExpressionHost(bridge, 3, true, false).character_attribute(kX, 10005), event_x);
  // No this event: the character 0, which names nothing.
  EXPECT_EQ(BridgeExpressionHost(bridge, 0, true, false).character_attribute(kX, 10005), 0);
}

TEST(ExpressionHost, ForAnInterpreterTakesThisEventAndTheFeatureTests) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.bridge.settings.key_patch = true;
  f.push(EventScript().Wait({1}).build(), 7);
  auto host = BridgeExpressionHost::for_interpreter(f.interpreter, f.bridge);
  EXPECT_TRUE(host.is_maniac_enabled());
  EXPECT_TRUE(host.is_key_patch_enabled());
  EXPECT_EQ(host.maniac_setting(), 1);

  // The interpreter's own overrides come first.
  using Flag = FeatureOverrides::Flag;
  // Both flags are set before a new host is made, so the test does not depend on an existing host
  // noticing the change. The bridge's key patch setting stays true and still loses.
  f.interpreter.runtime_flags.set(Flag::conf_override_active, true);
  f.interpreter.runtime_flags.set(Flag::patch_keypatch_off, true);
  EXPECT_FALSE(BridgeExpressionHost::for_interpreter(f.interpreter, f.bridge).is_key_patch_enabled());
}

// --- The DynRPG adapter -------------------------------------------------

TEST(DynRpgHost, ItemAndSkillTextsByOneBasedId) {
  FakeBridge bridge;
  auto& database = bridge.database_mut();
  // Ids count from 1 and the vectors from 0: item 1 is items[0], and item 2 exists with its texts
  // left empty.
  database.items.resize(2);
  database.items[0].name = "Potion";
  database.items[0].description = "Heals";
  database.skills.resize(1);
  database.skills[0].name = "Fire";
  BridgeDynRpgHost host(bridge, true, false);
  EXPECT_TRUE(host.is_dynrpg_enabled());
  EXPECT_FALSE(host.is_maniac_enabled());
  EXPECT_EQ(host.item_name(1), "Potion");
  EXPECT_EQ(host.item_description(1), "Heals");
  // An empty text is present.
  EXPECT_EQ(host.item_name(2), std::string());
  EXPECT_EQ(host.skill_name(1), "Fire");
  EXPECT_EQ(host.skill_description(1), std::string());
  // 0 and -1 fall before the first item and 3 is one past the two that exist; none of them may be
  // used as an index.
  for (const std::int32_t id : {0, -1, 3}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(host.item_name(id), std::nullopt);
    EXPECT_EQ(host.item_description(id), std::nullopt);
  }
  EXPECT_EQ(host.skill_name(2), std::nullopt);
  EXPECT_EQ(host.skill_description(0), std::nullopt);
}

// --- The key-patch hosts ------------------------------------------------

TEST(KeyPatchKeys, CodesByTheirLowByte) {
  // The rows take the ends of each run: 4 to 29 are the letters, 30 to 39 the digits, and 58 is
  // the last code with a key. 256 + 4 has the low byte 4 and so names A; -1 has the low byte 255
  // and names nothing.
  const std::vector<std::pair<std::int32_t, std::optional<RawKey>>> cases = {
      {0, RawKey::LEFT},      {3, RawKey::DOWN},     {4, RawKey::A},        {29, RawKey::Z},
      {30, RawKey::N0},       {39, RawKey::N9},      {40, RawKey::PERIOD},  {47, RawKey::INSERT},
      {48, RawKey::ESCAPE},   {49, RawKey::RETURN},  {53, RawKey::ALT},     {54, RawKey::CAPS_LOCK},
      {58, RawKey::RSHIFT},   {59, std::nullopt},    {255, std::nullopt},   {256 + 4, RawKey::A},
      {-1, std::nullopt},
  };
  for (const auto& [code, key] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(key_patch_raw_key(code), key);
  }
}

TEST(GameStateKeyPatchHost, KeysAndMouseOfThisFrame) {
  auto game = test::started_state_game();
  ASSERT_TRUE(game.state);
  auto& input = game.state->input;
  // Returns a reference into the raw host state, so assigning to it presses or releases the key.
  // The host sees the change after the next input update.
  const auto held = [&](RawKey key) -> auto& { return input.host_raw[runtime::InputState::index(key)]; };
  held(RawKey::RETURN) = 1;
  input.host_pointer_x = 17;
  input.host_pointer_y = 23;
  input.update(1, *game.clock);
  GameStateKeyPatchHost host(*game.state);

  EXPECT_TRUE(host.key_pressed(49));
  EXPECT_TRUE(host.key_triggered(49));
  EXPECT_FALSE(host.key_released(49));
  EXPECT_FALSE(host.key_pressed(50));
  // 300 has the low byte 44, which is not the key held here.
  EXPECT_FALSE(host.key_pressed(300));
  EXPECT_FALSE(host.any_other_key_pressed(49));
  EXPECT_TRUE(host.any_other_key_pressed(50));
  // 255 names no key, so nothing is left out and Return itself counts as another key.
  EXPECT_TRUE(host.any_other_key_pressed(255));
  EXPECT_EQ(host.mouse_position(), std::make_pair(17, 23));
  EXPECT_FALSE(host.mouse_left_pressed());
  // The addresses are compared: the host must hand out the game's own file system, not a copy.
  EXPECT_EQ(&host.filesystem(), &game.state->file_system);
  EXPECT_EQ(host.bgm_midi_ticks(), game.state->audio->bgm_ticks());

  // The same host is kept across updates, so it has to read the live input. One update after the
  // key goes up it is released and no longer pressed.
  held(RawKey::RETURN) = 0;
  held(RawKey::MOUSE_RIGHT) = 1;
  input.update(2, *game.clock);
  EXPECT_TRUE(host.key_released(49));
  EXPECT_FALSE(host.key_pressed(49));
  EXPECT_TRUE(host.mouse_right_pressed());
  held(RawKey::MOUSE_RIGHT) = 0;
  input.update(3, *game.clock);
  EXPECT_FALSE(host.any_other_key_pressed(255));
}

TEST(BridgeKeyPatchHost, NoKeysAndNoMouseFromAnEventCommand) {
  FakeBridge bridge;
  BridgeKeyPatchHost host(bridge);
  // 49 and 58 are codes with a key and 255 is one without; all give the same answer here.
  for (const std::int32_t code : {0, 49, 58, 255}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(host.key_triggered(code));
    EXPECT_FALSE(host.key_released(code));
    EXPECT_FALSE(host.key_pressed(code));
    EXPECT_FALSE(host.any_other_key_pressed(code));
  }
  EXPECT_EQ(host.mouse_position(), std::make_pair(0, 0));
  EXPECT_FALSE(host.mouse_left_pressed());
  EXPECT_FALSE(host.mouse_right_pressed());
  EXPECT_EQ(host.saves_script_value(), 0);
  EXPECT_EQ(host.bgm_midi_ticks(), 0);
  // The 0 above is the bridge's answer and not a constant of the host, as the recorded call shows.
  EXPECT_EQ(bridge.call_count("bgm_midi_ticks"), 1u);
  host.log_warn("careful");
  ASSERT_EQ(bridge.warnings(), std::vector<std::string>{"careful"});
}

}  // namespace
}  // namespace corvalen::interpreter::testing
