// The engine's own CExt_ commands as event scripts through the game-state
// bridge on the small game: the extensions gate, the interpreter flags,
// CExt_ProcessJson on string variables and literal documents, the wait for
// one character's route, the path search and the map-event requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/commands/extension/json_ops.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/map/movement/route_commands.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_digest.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::interpreter {
namespace {

using testing::EventScript;
using Flag = FeatureOverrides::Flag;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Where the JSON cases keep their document.
constexpr std::int32_t kDocument = 1;
constexpr JsonSlot kSwitchSlot{slot_kind::kSwitch, 5};
constexpr JsonSlot kVariableSlot{slot_kind::kVariable, 5};
constexpr JsonSlot kStringSlot{slot_kind::kStringVariable, 2};

// The small game on a map of its own, the party at (5, 5): event 1 at
// (2, 8) and event 2 at (4, 8) on the way to (6, 8), event 3 at (9, 2)
// under event 4 at (9, 1). Extensions and Maniac are on.
class ExtensionCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::install_state_game(state()).has_value());
    test::MapBuilder map(20, 15);
    map.event(test::map_event(1, 2, 8))
        .event(test::map_event(2, 4, 8))
        .event(test::map_event(3, 9, 2))
        .event(test::map_event(4, 9, 1));
    ASSERT_TRUE(state().new_game(map.build()).has_value());
    state().game_config.extended.value = true;
    state().game_config.maniac.value = 1;
  }

  runtime::GameState& state() { return *made.state; }
  runtime::GameCharacter& character(std::int32_t event_id) { return state().map.find_event(event_id)->character; }

  // Pushes the script as the list of map event `event_id` (0: a common
  // event's, which has no this event).
  void start(const EventScript& script, std::int32_t event_id = 1) {
    const auto kind = event_id != 0 ? FrameKind::MapEvent : FrameKind::CommonEvent;
    ASSERT_TRUE(interpreter.push_frame(bridge, triggers::kAutorun, kind, script.build(), event_id, 1).has_value());
  }
  void update() { interpreter.update(bridge, null_battle_bridge(), true); }
  void run(const EventScript& script, std::int32_t event_id = 1) {
    start(script, event_id);
    update();
  }
  // One game frame: the interpreter, then the map world.
  void frame() {
    update();
    state().update_map(!interpreter.idle());
  }

  std::string string_var(std::int32_t id) { return std::string(state().strings.get(id)); }
  std::string slot_text(JsonSlot slot) {
    switch (slot.kind) {
      case slot_kind::kSwitch: return state().switches.get(slot.id) ? "1" : "0";
      case slot_kind::kVariable: return std::to_string(state().variables.get(slot.id));
      default: return string_var(slot.id);
    }
  }
  void set_slot(JsonSlot slot, const std::string& text) {
    switch (slot.kind) {
      case slot_kind::kSwitch: state().switches.set(slot.id, text == "1"); break;
      case slot_kind::kVariable: state().variables.set(slot.id, std::stoi(text)); break;
      default: state().strings.assign(slot.id, text);
    }
  }

  test::ClockedState made = test::clocked_state();
  GameStateBridge bridge{*made.state};
  Interpreter interpreter{true};
};

// --- The gate ---------------------------------------------------------------

TEST_F(ExtensionCommandsTest, EachCommandIsANoOpWithTheExtensionsOff) {
  state().game_config.extended.value = false;
  state().strings.assign(kDocument, R"({"a":[1]})");
  character(1).remaining_step = 128;
  EventScript script;
  script.CExt_TriggerEventAt({0, 4, 0, 8, 1})
      .CExt_Pathfinder({0, 1, 0, 6, 0, 8, 0, 100, 0, -1, 1, 0, 0})
      .CExt_CallMovementAction({1, 2})
      .CExt_WaitForSingleMovement({0, 1, 0, 0, 0, 9})
      .CExt_AnimateVariable({1})
      .CExt_SetInterpreterFlag({0, 1}, "maniac")
      .CExt_ProcessJson({0, 6, 1, kDocument, 0, 1, 0, 5, 0, 2, 0}, "/a")
      .CExt_CloneMapEvent({0, 0, 0, 1, 0, 3, 0, 3, 0, 20})
      .CExt_DestroyMapEvent({0, 1})
      .CExt_StringPictureMenu({1, 2, 3});
  const auto digest = test::state_digest(state());
  const auto logged = state().log.records().size();
  const FeatureOverrides overrides = interpreter.runtime_flags;
  run(script);
  // All ten ran in one update, as commands that did nothing.
  EXPECT_TRUE(interpreter.idle());
  EXPECT_EQ(interpreter.commands_executed, 10u);
  EXPECT_TRUE(std::holds_alternative<requests::None>(interpreter.request));
  EXPECT_EQ(interpreter.runtime_flags, overrides);
  EXPECT_TRUE(interpreter.cext_parameters.empty());
  EXPECT_FALSE(interpreter.cext_active);
  EXPECT_EQ(state().log.records().size(), logged);
  EXPECT_EQ(test::state_digest(state()), digest);
  EXPECT_FALSE(character(1).move_route_overwrite);
}

TEST_F(ExtensionCommandsTest, TheThreeNamesOnlyLogTheirParameterCount) {
  run(EventScript{}.CExt_CallMovementAction({1, 2, 3}).CExt_AnimateVariable().CExt_StringPictureMenu({4}));
  std::vector<std::string> logged;
  for (const auto& record : state().log.records()) {
    if (record.level == lcf::LogLevel::Debug) logged.push_back(record.text);
  }
  EXPECT_EQ(logged, (std::vector<std::string>{"CExt_CallMovementAction (3 params)", "CExt_AnimateVariable (0 params)",
                                              "CExt_StringPictureMenu (1 params)"}));
  EXPECT_TRUE(interpreter.idle());
}

// --- Interpreter flags ------------------------------------------------------

TEST_F(ExtensionCommandsTest, SetInterpreterFlagOverridesAFeatureForThisInterpreter) {
  state().game_config.maniac.value = 0;
  // Maniac (any case) on from an operand, then off: the on flag still wins.
  start(EventScript{}.CExt_SetInterpreterFlag({0, 1}, "Maniac").Wait({0}).CExt_SetInterpreterFlag({0, 0}, "maniac"));
  update();
  EXPECT_TRUE(interpreter.runtime_flags.get(Flag::conf_override_active));
  EXPECT_TRUE(interpreter.runtime_flags.get(Flag::patch_maniac_on));
  EXPECT_TRUE(interpreter.feature_enabled(bridge, PatchFeature::Maniac));
  EXPECT_FALSE(Interpreter(true).feature_enabled(bridge, PatchFeature::Maniac));
  update();
  EXPECT_TRUE(interpreter.runtime_flags.get(Flag::patch_maniac_off));
  EXPECT_TRUE(interpreter.runtime_flags.get(Flag::patch_maniac_on));
  // The run has ended: the game's settings decide again.
  EXPECT_TRUE(interpreter.idle());
  EXPECT_FALSE(interpreter.runtime_flags.get(Flag::conf_override_active));
  EXPECT_FALSE(interpreter.feature_enabled(bridge, PatchFeature::Maniac));
}

TEST_F(ExtensionCommandsTest, SetInterpreterFlagByNameOrNumber) {
  struct Case {
    std::string name;
    std::vector<std::int32_t> parameters;
    std::string text;
    // Set before the command, with the active flag or without.
    bool active_before;
    // The flags set afterwards, the active flag aside.
    std::vector<Flag> expected;
    bool active_after;
  };
  const std::vector<Case> cases = {
      {"number 7", {0, 1, 7}, "", false, {Flag::patch_rpg2k3_cmds_on}, true},
      {"number 8 off", {0, 0, 8}, "", false, {Flag::use_rpg2k_battle_system_off}, true},
      {"long name", {0, 1}, "RPG2K3-Commands", false, {Flag::patch_rpg2k3_cmds_on}, true},
      {"on from a variable", {1, 30}, "pic-unlock", false, {Flag::patch_unlock_pics_on}, true},
      {"unknown name clears a stale set", {0, 1}, "foo", false, {}, false},
      {"unknown number clears a stale set", {0, 1, 9}, "", false, {}, false},
      {"a name wins over the number", {0, 1, 7}, "destiny", false, {Flag::patch_destiny_on}, true},
      {"no name and no number", {0, 1}, "", false, {}, false},
      {"unknown name keeps an active set", {0, 1}, "foo", true, {Flag::patch_dynrpg_off}, true},
      {"an active set grows", {0, 1}, "key-patch", true, {Flag::patch_dynrpg_off, Flag::patch_keypatch_on}, true},
      {"common-this", {0, 1, 0}, "common-this", false, {Flag::patch_common_this_event_on}, true},
  };
  state().variables.set(30, -4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Interpreter fresh(true);
    interpreter = std::move(fresh);
    // A stale set from an earlier run, with the active flag as the case says.
    interpreter.runtime_flags.set(Flag::patch_dynrpg_off, true);
    interpreter.runtime_flags.set(Flag::conf_override_active, c.active_before);
    start(EventScript{}.CExt_SetInterpreterFlag(c.parameters, c.text).Wait({0}));
    update();
    FeatureOverrides expected;
    for (const Flag flag : c.expected) expected.set(flag, true);
    expected.set(Flag::conf_override_active, c.active_after);
    EXPECT_EQ(interpreter.runtime_flags, expected);
  }
}

// --- CExt_ProcessJson ---------------------------------------------------------

// A ProcessJson command with constant operands: the path literal first in
// the text, then the document, a literal or from a string variable.
struct Json {
  std::int32_t operation = 0;
  std::string path;
  JsonSlot slot = kVariableSlot;
  std::variant<std::int32_t, std::string> document = kDocument;
  std::int32_t flags = 0;

  std::vector<std::int32_t> parameters() const {
    std::vector<std::int32_t> p = {0, operation, 1, 0, 0, slot.kind, 0, slot.id, 0,
                                   static_cast<std::int32_t>(path.size()), flags};
    if (const auto* literal = std::get_if<std::string>(&document)) {
      p[2] = 0;
      p[3] = static_cast<std::int32_t>(literal->size());
    } else {
      p[3] = std::get<std::int32_t>(document);
    }
    return p;
  }
  std::string text() const {
    const auto* literal = std::get_if<std::string>(&document);
    return literal != nullptr ? path + *literal : path;
  }
};

EventScript& add(EventScript& script, const Json& json) {
  return script.CExt_ProcessJson(json.parameters(), json.text());
}

struct JsonCase {
  std::string name;
  Json command;
  std::string document;
  std::string slot_before;
  // None: left as it was.
  std::optional<std::string> slot_after;
  std::optional<std::string> document_after;
};

TEST_F(ExtensionCommandsTest, ProcessJsonOperations) {
  const std::string ab = R"({"b":1,"a":2})";
  const std::string kinds = R"({"o":{},"a":[1],"s":"abc","n":1,"t":true,"f":1.5,"z":null})";
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::vector<JsonCase> cases = {
      // 0 get
      {"get the whole document", {0, "/", kStringSlot}, ab, "old", R"({"a":2,"b":1})", {}},
      {"get a string into a variable", {0, "/s"}, kinds, "3", "0", {}},
      {"get a string into a string variable", {0, "/s", kStringSlot}, kinds, "old", "abc", {}},
      {"get true into a switch", {0, "/t", kSwitchSlot}, kinds, "1", "0", {}},
      {"get 1 into a switch", {0, "/n", kSwitchSlot}, kinds, "0", "1", {}},
      {"get 1.5 into a variable", {0, "/f"}, kinds, "3", "1", {}},
      {"get nothing", {0, "/missing"}, kinds, "3", {}, {}},
      {"lookups refuse 01", {0, "/a/01"}, kinds, "3", {}, {}},
      {"lookups refuse +0", {0, "/a/+0"}, kinds, "3", {}, {}},
      // 1 set
      {"set creates levels", {1, "/a/b/0"}, "{}", "5", {}, R"({"a":{"b":[5]}})"},
      {"set appends with -", {1, "/x/-", kSwitchSlot}, "{}", "1", {}, R"({"x":[1]})"},
      {"set extends with nulls", {1, "/list/3"}, R"({"list":[]})", "1", {}, R"({"list":[null,null,null,1]})"},
      {"set a text", {1, "/a", kStringSlot}, "{}", "hello", {}, R"({"a":"hello"})"},
      {"set a number text", {1, "/a", kStringSlot}, "{}", "12", {}, R"({"a":12})"},
      {"set a quoted text", {1, "/a", kStringSlot}, "{}", R"("12")", {}, R"({"a":"12"})"},
      {"set replaces a number", {1, "/a/b"}, R"({"a":5})", "1", {}, R"({"a":{"b":1}})"},
      {"set replaces an array", {1, "/a/k/z"}, R"({"a":[1,2]})", "1", {}, R"({"a":{"k":{"z":1}}})"},
      {"set accepts 01", {1, "/a/01"}, R"({"a":[5,6]})", "7", {}, R"({"a":[5,7]})"},
      {"set accepts +1", {1, "/a/+1"}, R"({"a":[5,6]})", "7", {}, R"({"a":[5,7]})"},
      {"set drops a key on an array", {1, "/arr/x"}, R"({ "arr" : [1] })", "1", {}, R"({"arr":[1]})"},
      {"set refuses an index far out", {1, "/a/4000000000"}, R"({"a":[]})", "1", {}, R"({"a":[]})"},
      // 2 length
      {"length", {2, "/"}, ab, "9", "2", {}},
      {"length into a switch", {2, "/", kSwitchSlot}, ab, "0", "1", {}},
      {"length 0 into a switch", {2, "/missing", kSwitchSlot}, ab, "1", "0", {}},
      {"length of an array", {2, "/a"}, kinds, "9", "1", {}},
      // 3 keys
      {"keys", {3, "/", kStringSlot}, ab, "old", R"(["a","b"])", {}},
      {"keys as an object", {3, "/", kStringSlot, kDocument, 8}, ab, "old", R"({ "keys": ["a","b"] })", {}},
      {"keys of an array", {3, "/a", kStringSlot}, R"({"a":[7,8]})", "old", R"(["0","1"])", {}},
      {"keys of a number", {3, "/b", kStringSlot}, ab, "old", "[]", {}},
      {"keys with a quote", {3, "/", kStringSlot}, R"({"say \"hi\"":1})", "old", R"(["say \"hi\""])", {}},
      // 4 type
      {"type of an array into a variable", {4, "/a"}, kinds, "9", "2", {}},
      {"type of an array into a switch", {4, "/a", kSwitchSlot}, kinds, "0", "1", {}},
      {"type of null into a switch", {4, "/z", kSwitchSlot}, kinds, "1", "0", {}},
      {"type of nothing into a switch", {4, "/missing", kSwitchSlot}, kinds, "1", "0", {}},
      {"type of nothing into a variable", {4, "/b"}, R"({"a":[]})", "9", "0", {}},
      {"type name", {4, "/t", kStringSlot}, kinds, "old", "boolean", {}},
      {"type name of nothing", {4, "/missing", kStringSlot}, kinds, "old", "", {}},
      // 5 remove
      {"remove everything", {5, "/"}, "[1,2]", "9", {}, "[]"},
      {"remove an element", {5, "/a/1"}, R"({"a":[1,2,3]})", "9", {}, R"({"a":[1,3]})"},
      {"remove nothing writes nothing back", {5, "/missing"}, R"({ "a": 1 })", "9", {}, {}},
      // 6 append
      {"append", {6, "/q"}, R"({"q":[1]})", "9", {}, R"({"q":[1,9]})"},
      {"append a text", {6, "/q", kStringSlot}, R"({"q":[]})", "hi", {}, R"({"q":["hi"]})"},
      {"append to an object", {6, "/q"}, R"({ "q": {} })", "9", {}, {}},
      // 7 pop
      {"pop", {7, "/q", kStringSlot}, R"({"q":[1,"x"]})", "old", "x", R"({"q":[1]})"},
      {"pop an empty array", {7, "/q", kStringSlot}, R"({ "q": [] })", "old", {}, {}},
      {"pop a number", {7, "/q", kStringSlot}, R"({ "q": 5 })", "old", {}, {}},
      // 8 exists
      {"exists /", {8, "/"}, ab, "9", "1", {}},
      {"exists", {8, "/b"}, ab, "9", "1", {}},
      {"exists not", {8, "/c"}, ab, "9", "0", {}},
      // What does nothing at all.
      {"operation 9", {9, "/", kStringSlot}, ab, "old", {}, {}},
      {"operation -1", {-1, "/"}, ab, "9", {}, {}},
      {"a path without /", {0, "a/b"}, R"({"a":{"b":1}})", "9", {}, {}},
      {"a set on a path without /", {1, "a/b"}, R"({ "a": {} })", "1", {}, {}},
      {"an empty path", {8, ""}, ab, "9", {}, {}},
      {"an invalid document", {0, "/", kStringSlot}, "{oops", "old", {}, {}},
      {"an invalid document is not rewritten", {1, "/a"}, "{oops", "1", {}, {}},
      {"a document nested 100,000 deep", {0, "/", kStringSlot}, deep, "old", {}, {}},
      {"a set into a document nested 100,000 deep", {1, "/0"}, deep, "1", {}, {}},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.name);
    state().strings.assign(kDocument, c.document);
    set_slot(c.command.slot, c.slot_before);
    EventScript script;
    run(add(script, c.command));
    EXPECT_TRUE(interpreter.idle());
    EXPECT_EQ(slot_text(c.command.slot), c.slot_after.value_or(c.slot_before));
    EXPECT_EQ(string_var(kDocument), c.document_after.value_or(c.document));
  }
}

TEST_F(ExtensionCommandsTest, ProcessJsonTypeCodes) {
  const std::pair<std::string, std::int32_t> cases[] = {{"/o", 1}, {"/a", 2}, {"/s", 3}, {"/n", 4},   {"/f", 4},
                                                        {"/t", 5}, {"/z", 6}, {"/", 1},  {"/x", 0}, {"/a/0", 4}};
  state().strings.assign(kDocument, R"({"o":{},"a":[1],"s":"abc","n":1,"t":true,"f":1.5,"z":null})");
  for (const auto& [path, code] : cases) {
    EventScript script;
    run(add(script, {4, path}));
    EXPECT_EQ(state().variables.get(kVariableSlot.id), code) << path;
  }
}

TEST_F(ExtensionCommandsTest, ProcessJsonWritesBackOnlyToAStringVariableDocument) {
  const std::string literal = R"({"q":[1,"x"],"k":3})";
  state().variables.set(5, 7);
  const auto strings = state().strings.texts();
  EventScript script;
  add(script, {0, "/k", {slot_kind::kVariable, 6}, literal});
  add(script, {1, "/k", kVariableSlot, literal});
  add(script, {5, "/k", kVariableSlot, literal});
  add(script, {6, "/q", kVariableSlot, literal});
  add(script, {7, "/q", kStringSlot, literal});
  run(script);
  EXPECT_EQ(state().variables.get(6), 3);
  // The pop still hands its element to the slot.
  EXPECT_EQ(string_var(kStringSlot.id), "x");
  auto expected = strings;
  expected[kStringSlot.id] = "x";
  EXPECT_EQ(state().strings.texts(), expected);
}

TEST_F(ExtensionCommandsTest, ProcessJsonStringVariableTargetsNeedManiac) {
  state().game_config.maniac.value = 0;
  state().strings.assign(kDocument, R"({"k":"v"})");
  EventScript script;
  add(script, {0, "/k", kStringSlot});
  add(script, {0, "/", kVariableSlot});
  add(script, {1, "/n", kStringSlot});
  state().variables.set(5, 9);
  run(script);
  EXPECT_EQ(string_var(kStringSlot.id), "");
  EXPECT_EQ(string_var(kDocument), R"({"k":"v"})");
  // A number target needs no Maniac; "/" reads the object as text, no digits.
  EXPECT_EQ(state().variables.get(5), 0);

  // Maniac switched on for this interpreter opens the string targets.
  EventScript flagged;
  flagged.CExt_SetInterpreterFlag({0, 1}, "maniac");
  run(add(flagged, {0, "/k", kStringSlot}));
  EXPECT_EQ(string_var(kStringSlot.id), "v");
}

TEST_F(ExtensionCommandsTest, ProcessJsonOperandsAndPathSources) {
  state().strings.assign(kDocument, R"({"items":{"a":"hex","10":"dec"},"k":4})");
  state().strings.assign(3, "/k");
  state().variables.set(3, 10);
  // Operation, kind and id from variables 40 to 42.
  state().variables.set(40, 0);
  state().variables.set(41, 1);
  state().variables.set(42, 7);
  EventScript script;
  // The path from string variable 3; the literal document then starts the
  // text.
  script.CExt_ProcessJson({0, 0, 0, 7, 0, 1, 0, 6, 1, 3, 0}, R"({"k":8})");
  script.CExt_ProcessJson({1, 40, 1, kDocument, 1, 41, 1, 42, 1, 3, 0});
  // Message codes in the path: decimal with bit 0, hexadecimal with bit 1.
  const std::string coded = "/items/\\V[3]";
  add(script, {0, coded, {slot_kind::kStringVariable, 8}, kDocument, 1});
  add(script, {0, coded, {slot_kind::kStringVariable, 9}, kDocument, 2});
  add(script, {0, coded, {slot_kind::kStringVariable, 10}, kDocument, 3});
  run(script);
  EXPECT_EQ(state().variables.get(6), 8);
  EXPECT_EQ(state().variables.get(7), 4);
  EXPECT_EQ(string_var(8), "dec");
  EXPECT_EQ(string_var(9), "hex");
  EXPECT_EQ(string_var(10), "dec");
  // A source of an unknown operand type reads an empty text: no JSON.
  run(EventScript{}.CExt_ProcessJson({0, 0, 9, 1, 0, 1, 0, 11, 0, 1, 0}, "/"));
  EXPECT_EQ(state().variables.get(11), 0);
}

TEST_F(ExtensionCommandsTest, ProcessJsonPrettyPrintsAStringVariableTarget) {
  state().strings.assign(kDocument, R"({"b":[1],"a":{}})");
  EventScript script;
  add(script, {0, "/", kStringSlot, kDocument, 4});
  run(script);
  EXPECT_EQ(string_var(kStringSlot.id), "{\n  \"a\": {},\n  \"b\": [\n    1\n  ]\n}");

  // Any operation number, even one that does nothing else.
  state().strings.assign(kStringSlot.id, R"([1,{"x":null}])");
  EventScript other;
  run(add(other, {42, "/", kStringSlot, kDocument, 4}));
  EXPECT_EQ(string_var(kStringSlot.id), "[\n  1,\n  {\n    \"x\": null\n  }\n]");

  // A target that is no JSON stays as it is.
  state().strings.assign(kStringSlot.id, "plain");
  EventScript plain;
  run(add(plain, {42, "/", kStringSlot, kDocument, 4}));
  EXPECT_EQ(string_var(kStringSlot.id), "plain");
}

// --- CExt_WaitForSingleMovement --------------------------------------------------

lcf::MoveRoute steps(std::int32_t direction, std::size_t count) {
  lcf::MoveRoute route;
  route.repeat = false;
  lcf::MoveCommand step;
  step.command_id = direction;
  route.move_commands.assign(count, step);
  return route;
}

constexpr std::int32_t kUp = 0;
constexpr std::int32_t kDown = 2;
constexpr std::int32_t kResult = 20;

TEST_F(ExtensionCommandsTest, WaitForSingleMovementWaitsForTheRouteToEnd) {
  // A long route that is never blocked, with a timeout of 0 and of 1.
  for (const std::int32_t timeout : {0, 1}) {
    SCOPED_TRACE(timeout);
    state().variables.set(kResult, -1);
    bridge.set_move_route(3, steps(kDown, 3), 8);
    start(EventScript{}.CExt_WaitForSingleMovement({0, 3, 0, timeout, 0, kResult}));
    std::int32_t frames = 0;
    for (; !interpreter.idle() && frames < 300; ++frames) {
      frame();
      if (!interpreter.idle()) {
        EXPECT_EQ(state().variables.get(kResult), -1);
      }
    }
    EXPECT_TRUE(interpreter.idle());
    EXPECT_GT(frames, 3);
    EXPECT_EQ(state().variables.get(kResult), 1);
    EXPECT_EQ(bridge.character_location(3), (CharacterLocation{1, 9, 5}));
    bridge.set_character_location(3, 1, 9, 2, 2);
  }
}

TEST_F(ExtensionCommandsTest, WaitForSingleMovementGivesUpOnABlockedStep) {
  // Event 4 stands in the way of event 3's step up.
  bridge.set_move_route(3, steps(kUp, 1), 8);
  start(EventScript{}.CExt_WaitForSingleMovement({0, 3, 0, 5, 0, kResult}));
  std::int32_t waited = 0;
  for (; waited < 1000; ++waited) {
    update();
    if (interpreter.idle()) break;
    // Still waiting: the step has failed fewer than 5 times in a row.
    EXPECT_LT(bridge.move_route_status(3)->blocked_count, 5);
    state().update_map(true);
  }
  EXPECT_TRUE(interpreter.idle());
  EXPECT_GE(waited, 5);
  EXPECT_EQ(state().variables.get(kResult), 0);
  EXPECT_FALSE(character(3).move_route_overwrite);
  EXPECT_EQ(bridge.character_location(3), (CharacterLocation{1, 9, 2}));
}

TEST_F(ExtensionCommandsTest, WaitForSingleMovementEndsAtOnceWithoutARoute) {
  state().variables.set(kResult, -1);
  // No character: nothing written; no forced route: 1 at once; a result
  // variable of 0 writes nothing.
  state().variables.set(kResult + 1, -1);
  // In a common event, which has no this event.
  run(EventScript{}
          .CExt_WaitForSingleMovement({0, 99, 0, 0, 0, kResult})
          .CExt_WaitForSingleMovement({0, 10005, 0, 0, 0, kResult + 1})
          .CExt_WaitForSingleMovement({0, 3, 0, 0, 0, 0}),
      0);
  EXPECT_TRUE(interpreter.idle());
  EXPECT_EQ(state().variables.get(kResult), -1);
  EXPECT_EQ(state().variables.get(kResult + 1), -1);
  EXPECT_EQ(interpreter.cext_parameters, (std::vector<std::int32_t>{3, 0, 0}));
  EXPECT_FALSE(interpreter.cext_active);
  run(EventScript{}.CExt_WaitForSingleMovement({0, 10005, 0, 7, 0, kResult}), 3);
  EXPECT_EQ(state().variables.get(kResult), 1);
}

// The saved interpreter state is still empty in this tree, so the wait is
// carried over as the fields a save keeps: the stack and the stored wait.
TEST_F(ExtensionCommandsTest, WaitForSingleMovementTimeoutSurvivesASaveAndRestore) {
  // The operands come from variables; the resumed wait must not read them.
  state().variables.set(31, 3);
  state().variables.set(32, 5);
  state().variables.set(33, kResult);
  bridge.set_move_route(3, steps(kUp, 1), 8);
  start(EventScript{}.CExt_WaitForSingleMovement({1, 31, 1, 32, 1, 33}));
  for (std::int32_t i = 0; i < 3; ++i) frame();
  ASSERT_TRUE(interpreter.cext_active);
  ASSERT_FALSE(interpreter.idle());
  EXPECT_EQ(interpreter.cext_parameters, (std::vector<std::int32_t>{3, 5, kResult}));

  Interpreter restored(true);
  restored.stack = interpreter.stack;
  restored.cext_parameters = interpreter.cext_parameters;
  restored.cext_active = interpreter.cext_active;
  interpreter = std::move(restored);
  state().variables.set(32, 0);
  state().variables.set(33, 0);
  for (std::int32_t frames = 0; !interpreter.idle() && frames < 1000; ++frames) frame();
  EXPECT_TRUE(interpreter.idle());
  EXPECT_EQ(state().variables.get(kResult), 0);
  EXPECT_FALSE(character(3).move_route_overwrite);
}

// --- CExt_Pathfinder ------------------------------------------------------------

// Event 1 to (6, 8) past event 2: search and step limits, flags,
// then the ignored events and the frequency.
std::vector<std::int32_t> path_to_six_eight(std::int32_t flags, std::vector<std::int32_t> tail = {0, 0}) {
  std::vector<std::int32_t> p = {0, 1, 0, 6, 0, 8, 0, 1000, 0, -1, flags};
  p.insert(p.end(), tail.begin(), tail.end());
  return p;
}

std::size_t route_steps(const runtime::GameCharacter& character) {
  // The route ends with a wait.
  return character.move_route.move_commands.size() - 1;
}

TEST_F(ExtensionCommandsTest, PathfinderGivesTheCharacterARoute) {
  run(EventScript{}.CExt_Pathfinder(path_to_six_eight(0)));
  ASSERT_TRUE(character(1).move_route_overwrite);
  // Around event 2.
  EXPECT_EQ(route_steps(character(1)), 6u);
  EXPECT_EQ(character(1).move_frequency, 3);
  EXPECT_FALSE(character(1).move_route.skippable);

  // Event 2 ignored from the list, frequency 8 after it, a skippable route.
  run(EventScript{}.CExt_Pathfinder(path_to_six_eight(16, {0, 1, 2, 0, 8})));
  EXPECT_EQ(route_steps(character(1)), 4u);
  EXPECT_EQ(character(1).move_frequency, 8);
  EXPECT_TRUE(character(1).move_route.skippable);

  // At most 2 steps.
  auto limited = path_to_six_eight(0);
  limited[9] = 2;
  run(EventScript{}.CExt_Pathfinder(limited));
  EXPECT_EQ(route_steps(character(1)), 2u);

  // A step limit of 0 does nothing; so does a character that is not there.
  character(1).move_route_overwrite = false;
  limited[9] = 0;
  run(EventScript{}.CExt_Pathfinder(limited));
  auto nobody = path_to_six_eight(0);
  nobody[1] = 99;
  run(EventScript{}.CExt_Pathfinder(nobody));
  EXPECT_FALSE(character(1).move_route_overwrite);
  EXPECT_TRUE(interpreter.idle());
}

TEST_F(ExtensionCommandsTest, PathfinderReadsIgnoredEventsFromVariables) {
  // Variable 40 names variable 50, which holds the count; the ids follow.
  state().variables.set(40, 50);
  state().variables.set(50, 1);
  state().variables.set(51, 2);
  run(EventScript{}.CExt_Pathfinder(path_to_six_eight(0, {1, 40})));
  EXPECT_EQ(route_steps(character(1)), 4u);
  EXPECT_EQ(character(1).move_frequency, 3);
  // A huge count is clipped to the store.
  state().variables.set(50, kMax);
  run(EventScript{}.CExt_Pathfinder(path_to_six_eight(0, {1, 40, 0, 7})));
  EXPECT_EQ(route_steps(character(1)), 4u);
  EXPECT_EQ(character(1).move_frequency, 7);
  EXPECT_TRUE(interpreter.idle());
}

TEST_F(ExtensionCommandsTest, PathfinderWaitsOrSkipsWhileTheCharacterSteps) {
  character(1).remaining_step = 128;
  // Bit 0: the command runs again until the step is over.
  start(EventScript{}.CExt_Pathfinder(path_to_six_eight(1)));
  update();
  update();
  EXPECT_FALSE(interpreter.idle());
  EXPECT_EQ(interpreter.top_frame()->current_command, 0);
  EXPECT_FALSE(character(1).move_route_overwrite);
  character(1).remaining_step = 0;
  update();
  EXPECT_TRUE(interpreter.idle());
  EXPECT_TRUE(character(1).move_route_overwrite);

  // Bit 3: the search is skipped.
  bridge.cancel_move_route(1);
  character(1).remaining_step = 128;
  run(EventScript{}.CExt_Pathfinder(path_to_six_eight(8)));
  EXPECT_TRUE(interpreter.idle());
  EXPECT_FALSE(character(1).move_route_overwrite);
  // Jumping counts as no step between cells.
  character(1).jumping = true;
  run(EventScript{}.CExt_Pathfinder(path_to_six_eight(9)));
  EXPECT_TRUE(character(1).move_route_overwrite);
}

// --- Events at a cell, clones and removals ------------------------------------

TEST_F(ExtensionCommandsTest, TriggerEventAtStartsTheEventsThere) {
  runtime::GameEvent& event = *state().map.find_event(2);
  event.character.facing = kDown;
  // From a list the decision key started; four parameters turn the event
  // toward the player, who stands above it at (5, 5).
  const auto list = EventScript{}.CExt_TriggerEventAt({0, 4, 0, 8}).build();
  ASSERT_TRUE(interpreter.push_frame(bridge, triggers::kDecisionKey, FrameKind::MapEvent, list, 1, 1).has_value());
  update();
  EXPECT_TRUE(event.starting);
  EXPECT_TRUE(event.triggered_by_decision_key);
  EXPECT_EQ(event.character.facing, kUp);

  // From an autorun list, the cell from variables, bit 0 of p4 clear.
  event.starting = false;
  event.character.facing = kDown;
  state().variables.set(60, 4);
  state().variables.set(61, 8);
  run(EventScript{}.CExt_TriggerEventAt({1, 60, 1, 61, 2}));
  EXPECT_TRUE(event.starting);
  EXPECT_FALSE(event.triggered_by_decision_key);
  EXPECT_EQ(event.character.facing, kDown);
}

TEST_F(ExtensionCommandsTest, CloneAndDestroyArePostedToTheScene) {
  run(EventScript{}.CExt_CloneMapEvent({0, 0, 0, 3, 0, 11, 0, 12, 0, 20}, "Copy"));
  const auto* clone = std::get_if<requests::CloneMapEvent>(&interpreter.request);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->name, "Copy");
  EXPECT_EQ(clone->map_id, 1);
  EXPECT_EQ(clone->src_event_id, 3);
  EXPECT_EQ(clone->target_event_id, 20);
  EXPECT_EQ(clone->x, 11);
  EXPECT_EQ(clone->y, 12);
  // The request stops the update; the map scene serves it.
  EXPECT_FALSE(interpreter.idle());
  EXPECT_EQ(state().map.events.size(), 4u);

  // With Maniac, the name may come from a string variable.
  interpreter.clear();
  state().strings.assign(4, "Named");
  run(EventScript{}.CExt_CloneMapEvent({0, 2, 0, 3, 0, 0, 0, 0, 0, 21, 1, 4}, "Copy"));
  clone = std::get_if<requests::CloneMapEvent>(&interpreter.request);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->name, "Named");
  EXPECT_EQ(clone->map_id, 2);

  struct DestroyCase {
    std::vector<std::int32_t> parameters;
    std::int32_t event_id;
    std::int32_t expected;
  };
  const DestroyCase destroys[] = {
      {{0, 7}, 1, 7}, {{0, 0}, 3, 3}, {{0, 10005}, 3, 3}, {{0, 0}, 0, 0}, {{5, 1}, 1, -1},
  };
  for (const DestroyCase& d : destroys) {
    interpreter.clear();
    run(EventScript{}.CExt_DestroyMapEvent(d.parameters), d.event_id);
    const auto* destroy = std::get_if<requests::DestroyMapEvent>(&interpreter.request);
    ASSERT_NE(destroy, nullptr);
    EXPECT_EQ(destroy->target_event_id, d.expected) << d.parameters[1] << " in event " << d.event_id;
  }
}

}  // namespace
}  // namespace corvalen::interpreter
