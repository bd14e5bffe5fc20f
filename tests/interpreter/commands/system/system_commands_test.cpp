// The inn, shop, battle, name-entry, menu and system-setting commands run
// as event scripts on the small test game, with the message-window and
// scene stand-ins answering them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "interpreter/game_script_fixture.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

namespace flags = runtime::engine_flags;
namespace scenes = runtime::scene_requests;

// Runs event scripts on the fixture's interpreter and judges them by what they leave behind: the
// shown message, the party's gold, the lists of scenes and requests, and marker variables. Scripts
// often set kAfter behind the command under test, so its value tells whether the command let the
// event run on in the same update or held it. Tests that walk a table build a new
// GameScriptFixture for each case, which keeps gold, scenes and variables from leaking between
// cases; the others use the fixture the test class itself inherits. Engine flags, settings and
// variables must be in place before the script runs.
constexpr std::int32_t kStayed = 21;
constexpr std::int32_t kLeft = 22;
constexpr std::int32_t kAfter = 23;
// The English flag is combined with an engine flag because some behaviour depends on both: the inn
// fills its placeholders for this value but not for plain kRpg2000.
constexpr std::int32_t kEnglish2000 = flags::kRpg2000 | flags::kEnglishRelease;
constexpr std::int32_t kEnglish2003 = flags::kRpg2003 | flags::kUpdatedRelease | flags::kEnglishRelease;

class SystemCommandsTest : public ::testing::Test, public GameScriptFixture {
 protected:
  void SetUp() override {
    lcf::Terms& terms = state().database.terms;
    terms.inn_a_greeting_1 = "Stay for";
    terms.inn_a_greeting_2 = "a night?";
    terms.inn_a_greeting_3 = "Rest well.";
    terms.inn_a_accept = "Yes";
    terms.inn_a_cancel = "No";
    // Set B leaves its second greeting unset. Without placeholder filling, the line is the first
    // greeting, the price between two spaces and then the second greeting, so the expected text
    // ends in a space: "Sleep for %V %U? 30G ".
    terms.inn_b_greeting_1 = "Sleep for %V %U?";
    terms.inn_b_greeting_3 = "That is %V%U.";
    terms.inn_b_accept = "Sleep";
    terms.inn_b_cancel = "Leave";
    terms.gold = "G";
  }
  // Passes on the difference, because change_gold adds to what the party already holds: with 40 in
  // hand and 100 wanted it adds 60.
  void set_gold(std::int32_t gold) { bridge.change_gold(gold - bridge.gold()); }
  // An inn whose cases mark the variables kStayed and kLeft, then kAfter.
  EventScript inn_script(std::vector<std::int32_t> parameters) {
    EventScript script;
    // The parameters are the text set followed by the price, so {0, 30} is an inn with the A texts
    // that costs 30. The first handler is the stay case and the second the leave case.
    script.inn(
        std::move(parameters), [](EventScript& s) { set_var(s, kStayed, 1); },
        [](EventScript& s) { set_var(s, kLeft, 1); });
    // Stands behind both cases, so it is reached whichever one ran. Tests wait for it to know that
    // the whole inn has been settled.
    set_var(script, kAfter, 1);
    return script;
  }
  bool posted_call_inn() const {
    // Searches the whole list rather than one position, so the answer does not depend on what else
    // was posted or in which order.
    for (const auto& request : scenes.requests) {
      if (std::holds_alternative<requests::CallInn>(request)) return true;
    }
    return false;
  }
};

// --- Inn ----------------------------------------------------------------------

TEST_F(SystemCommandsTest, InnShowsItsPriceAndGreysAcceptForAPoorParty) {
  struct Case {
    std::string name;
    std::int32_t engine;
    std::int32_t text_set, gold;
    std::vector<std::string> lines;
    bool accept;
  };
  // Gold of 29, 30 and 100 against a price of 30 pins the comparison: accept is greyed at 29 and
  // open at exactly 30. The last two cases share the B texts and differ in the engine flags, which
  // decide whether %V and %U are replaced or stay as they are with the price appended.
  const std::vector<Case> cases = {
      {"A texts frame the price", flags::kRpg2003, 0, 100, {"Stay for 30G a night?", "Rest well.", "Yes", "No"}, true},
      {"a poor party", flags::kRpg2003, 0, 29, {"Stay for 30G a night?", "Rest well.", "Yes", "No"}, false},
      {"exactly the price", flags::kRpg2003, 0, 30, {"Stay for 30G a night?", "Rest well.", "Yes", "No"}, true},
      {"English 2000 fills %V and %U",
       kEnglish2000,
       1,
       100,
       {"Sleep for 30 G?", "That is 30G.", "Sleep", "Leave"},
       true},
      {"B texts elsewhere",
       flags::kRpg2000,
       1,
       100,
       {"Sleep for %V %U? 30G ", "That is %V%U.", "Sleep", "Leave"},
       true},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    SetUp();
    // The terms were written to the outer fixture, while the script runs on f, so they have to be
    // copied before the run.
    f.state().database.terms = state().database.terms;
    f.state().engine_flags = c.engine;
    // This adds to the gold f starts with, so the 29 and 30 cases hit the boundary only because a
    // new fixture starts with none.
    f.bridge.change_gold(c.gold);
    // No choice is answered, so the message is still open when its content is read below and
    // kAfter is still 0.
    f.window.script(5, std::nullopt);
    f.run(inn_script({c.text_set, 30}));
    const runtime::MessageContent& shown = f.state().message.content;
    // Must be an assertion that ends the test, since the next line dereferences the optional.
    ASSERT_TRUE(shown.lines.has_value()) << c.name;
    EXPECT_EQ(*shown.lines, c.lines) << c.name;
    // The two greeting lines take indexes 0 and 1, so the choices begin at index 2.
    EXPECT_EQ(shown.choice_start, 2) << c.name;
    EXPECT_EQ(shown.choice_enabled[0], c.accept) << c.name;
    EXPECT_TRUE(shown.choice_enabled[1]) << c.name;
    EXPECT_TRUE(shown.show_gold) << c.name;
    // cancel_choice counts from 1, unlike the answer given to window.script, where leaving is 1. A
    // value of 2 therefore means the second choice.
    EXPECT_EQ(shown.cancel_choice, 2) << c.name << ": cancel leaves";
    EXPECT_EQ(f.var(kAfter), 0) << c.name;
  }
}

TEST_F(SystemCommandsTest, InnStayPaysThePriceAndCallsTheInn) {
  set_gold(100);
  // Answer 0 picks the first choice, which accepts the stay.
  window.script(1, 0);
  start(inn_script({0, 30}));
  // A count above 0 shows that kAfter was not yet set when the waiting began, so the inn did not
  // settle before its message was answered.
  EXPECT_GT(frames_until([&] { return var(kAfter) == 1; }), 0);
  EXPECT_EQ(var(kStayed), 1);
  EXPECT_EQ(var(kLeft), 0);
  // The price is taken once: 100 - 30 = 70.
  EXPECT_EQ(bridge.gold(), 70);
  EXPECT_TRUE(posted_call_inn());
}

TEST_F(SystemCommandsTest, InnLeftPaysNothing) {
  set_gold(100);
  // Answer 1 picks the second choice. The event then goes through the leave case, with the gold
  // untouched and no inn call posted.
  window.script(1, 1);
  start(inn_script({0, 30}));
  EXPECT_GT(frames_until([&] { return var(kAfter) == 1; }), 0);
  EXPECT_EQ(var(kStayed), 0);
  EXPECT_EQ(var(kLeft), 1);
  EXPECT_EQ(bridge.gold(), 100);
  EXPECT_FALSE(posted_call_inn());
}

TEST_F(SystemCommandsTest, InnAtPriceZeroSettlesAtOnceWithoutAMessage) {
  set_gold(100);
  // A price of 0 skips the question, so no answer is scripted for the window. The inn call is
  // already posted after this first update, and the stay case is checked after one more frame.
  run(inn_script({0, 0}));
  EXPECT_FALSE(state().message.is_active());
  EXPECT_TRUE(posted_call_inn());
  frame();
  EXPECT_EQ(var(kStayed), 1);
  EXPECT_EQ(var(kAfter), 1);
  EXPECT_EQ(bridge.gold(), 100);
  EXPECT_EQ(window.messages_shown, 0);
}

TEST_F(SystemCommandsTest, AParallelInnWaitsForAnOpenMessage) {
  // Replaces the fixture's interpreter before anything runs; the argument false makes it the
  // parallel kind that this test is about.
  interpreter = Interpreter(false);
  set_gold(100);
  MessageRequest other;
  other.lines = {"Another event speaks"};
  // The other event's message has to be open before the inn script runs. The inn must then neither
  // overwrite it nor be lost: its own text appears one frame later, when the first message has
  // gone.
  bridge.start_message(other);
  window.script(2, std::nullopt);
  run(inn_script({0, 30}));
  ASSERT_TRUE(state().message.content.lines.has_value());
  EXPECT_EQ(state().message.content.lines->front(), "Another event speaks") << "the open message stays";
  frame();
  ASSERT_TRUE(state().message.content.lines.has_value());
  EXPECT_EQ(state().message.content.lines->front(), "Stay for 30G a night?");
}

// --- Shop and name entry ------------------------------------------------------

TEST_F(SystemCommandsTest, OpenShopOffersBuyingAndSellingByKind) {
  struct Case {
    std::int32_t kind;
    bool buy, sell;
  };
  // Kinds outside 0 to 2 still open the shop, but with neither buying nor selling. The goods start
  // at the fifth parameter, so {kind, 1, 0, 0, 4, 5} offers items 4 and 5 with message style 1.
  for (const Case& c :
       std::vector<Case>{{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}, {-1, false, false}}) {
    GameScriptFixture f;
    EventScript script;
    f.run(script.OpenShop({c.kind, 1, 0, 0, 4, 5}));
    // Asserted first because the next line reads element 0, which an empty list does not have.
    ASSERT_EQ(f.scenes.scenes.size(), 1u) << c.kind;
    const auto& shop = std::get<scenes::Shop>(f.scenes.scenes[0]);
    EXPECT_EQ(shop.can_buy, c.buy) << c.kind;
    EXPECT_EQ(shop.can_sell, c.sell) << c.kind;
    EXPECT_EQ(shop.item_ids, (std::vector<std::int32_t>{4, 5})) << c.kind;
    EXPECT_EQ(shop.message_style, 1) << c.kind;
  }
}

TEST_F(SystemCommandsTest, EnterHeroNameAsksOnlyForAValidActor) {
  EventScript script;
  // Actor 9 is not valid, so this command asks for nothing and the script reaches the first marker
  // in the same update. The next one, for actor 2, opens the scene and holds the event, which is
  // why kAfter is 1 after the run and becomes 2 only a frame later.
  script.EnterHeroName({9, 0, 1});
  set_var(script, kAfter, 1);
  script.EnterHeroName({2, 1, 1});
  set_var(script, kAfter, 2);
  run(script);
  EXPECT_EQ(var(kAfter), 1);
  ASSERT_EQ(scenes.scenes.size(), 1u);
  const auto& input = std::get<scenes::NameInput>(scenes.scenes[0]);
  EXPECT_EQ(input.actor_id, 2);
  EXPECT_EQ(input.keyboard_page, 1);
  EXPECT_TRUE(input.show_current_name);
  frame();
  EXPECT_EQ(var(kAfter), 2) << "the event goes on behind the command";
}

// --- Battle -------------------------------------------------------------------

TEST_F(SystemCommandsTest, EnemyEncounterBuildsTheBattleRequest) {
  struct Case {
    std::string name;
    std::int32_t engine;
    std::vector<std::int32_t> parameters;
    std::string text;
    runtime::BattleRequest expected;
    bool from_map, abort_on_escape;
  };
  // The third parameter picks the background: 0 the map's, 1 the named one, 2 a terrain. Mode 5
  // matches none of them, so the name, the formation 2 and the terrain 7 in that case must all be
  // dropped, while the condition 4 is kept. The fourth parameter allows escape at 1 and at 2, but
  // only 1 sets abort_on_escape.
  const std::vector<Case> cases = {
      {"the map's background",
       flags::kRpg2003,
       {0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
       "",
       {.background_name = "", .troop_id = 1},
       true,
       false},
      {"a named background on 2003",
       flags::kRpg2003,
       {0, 1, 1, 2, 1, 1, 3, 2, 0, 0},
       "Forest",
       {.background_name = "Forest",
        .troop_id = 1,
        .formation = 2,
        .condition = 3,
        .escape_allowed = true,
        .defeat_allowed = true,
        .first_strike = true},
       false,
       false},
      {"a named background on 2000",
       flags::kRpg2000,
       {0, 1, 1, 1, 0, 0},
       "Forest",
       {.background_name = "Forest", .troop_id = 1, .escape_allowed = true},
       false,
       true},
      {"a terrain",
       flags::kRpg2003,
       {0, 1, 2, 0, 0, 0, 0, 0, 7, 0},
       "",
       {.background_name = "", .troop_id = 1, .terrain_id = 7},
       false,
       false},
      {"an unknown background mode",
       flags::kRpg2003,
       {0, 1, 5, 0, 0, 0, 4, 2, 7, 0},
       "Forest",
       {.background_name = "", .troop_id = 1, .condition = 4},
       false,
       false},
      {"the troop from a variable",
       flags::kRpg2003,
       {1, 11, 5, 0, 0, 0, 0, 0, 0, 0},
       "",
       {.background_name = "", .troop_id = 1},
       false,
       false},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    f.state().engine_flags = c.engine;
    // Serves the last case: its parameters begin with 1, 11, so the troop id is read from variable
    // 11 and becomes 1.
    f.state().variables.set(11, 1);
    runtime::BattleRequest expected = c.expected;
    // The map's share of the request is obtained from the same bridge rather than spelled out, so
    // the expectation follows the test game's map. It works on a copy because the case is const.
    if (c.from_map) f.bridge.encounter_setup(expected);
    EventScript script;
    f.run(script.EnemyEncounter(c.parameters, c.text));
    ASSERT_EQ(f.scenes.scenes.size(), 1u) << c.name;
    EXPECT_EQ(std::get<scenes::Battle>(f.scenes.scenes[0]).request, expected) << c.name;
    EXPECT_EQ(f.interpreter.abort_on_escape, c.abort_on_escape) << c.name;
    ASSERT_FALSE(f.interpreter.idle()) << c.name;
    // The script has already moved past the encounter, so after the battle it goes on with the
    // next command instead of starting the fight again.
    EXPECT_EQ(f.interpreter.stack.back().current_command, 1) << c.name;
  }
}

TEST_F(SystemCommandsTest, EnemyEncounterWithoutATroopRunsTheVictoryCaseAtOnce) {
  // None of these ids gives a battle in the test game, where the other cases fight troop 1. The
  // two remaining handlers write 1 and 2 to kLeft, so 0 proves that neither ran.
  for (const std::int32_t troop : {0, -1, 2}) {
    GameScriptFixture f;
    EventScript script;
    script.encounter(
        {0, troop, 0, 0, 0, 0, 0, 0, 0, 0}, [](EventScript& s) { set_var(s, kStayed, 1); },
        [](EventScript& s) { set_var(s, kLeft, 1); }, [](EventScript& s) { set_var(s, kLeft, 2); });
    set_var(script, kAfter, 1);
    f.run(script);
    EXPECT_TRUE(f.scenes.scenes.empty()) << troop;
    EXPECT_EQ(f.var(kStayed), 1) << troop;
    EXPECT_EQ(f.var(kLeft), 0) << troop;
    EXPECT_EQ(f.var(kAfter), 1) << troop;
  }
}

// --- Commands that wait for an open message ------------------------------------

TEST_F(SystemCommandsTest, SceneCommandsWaitUnderAMessage) {
  struct Case {
    std::string name;
    EventScript script;
  };
  // Builds a script of one command, so a current_command of 0 can only mean that this command has
  // not been passed yet.
  const auto one = [](CommandKind kind, std::vector<std::int32_t> parameters) {
    EventScript script;
    return script.add(kind, std::move(parameters));
  };
  const std::vector<Case> cases = {
      {"OpenShop", one(CommandKind::OpenShop, {0, 0, 0, 0, 1})},
      {"EnemyEncounter", one(CommandKind::EnemyEncounter, {0, 1})},
      {"EnterHeroName", one(CommandKind::EnterHeroName, {1})},
      {"OpenSaveMenu", one(CommandKind::OpenSaveMenu, {})},
      {"OpenMainMenu", one(CommandKind::OpenMainMenu, {})},
      {"OpenLoadMenu", one(CommandKind::OpenLoadMenu, {})},
      {"OpenVideoOptions", one(CommandKind::OpenVideoOptions, {})},
      {"ExitGame", one(CommandKind::ExitGame, {})},
      {"ReturntoTitleScreen", one(CommandKind::ReturntoTitleScreen, {})},
      {"ShowInn at price 0", one(CommandKind::ShowInn, {0, 0})},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    // The load menu, the video options and the exit command do nothing without this command set,
    // so the final count of 1 would fail for them on a plain engine.
    f.state().engine_flags = kEnglish2003;
    // The message is marked active directly, which keeps it open for as long as the test wants,
    // whatever the window does.
    f.state().message.active = true;
    f.run(c.script);
    EXPECT_TRUE(f.scenes.scenes.empty() && f.scenes.requests.empty()) << c.name;
    ASSERT_FALSE(f.interpreter.idle()) << c.name;
    // The index staying at 0 is what makes the wait work: the same command is tried again in the
    // next update.
    EXPECT_EQ(f.interpreter.stack.back().current_command, 0) << c.name;
    f.state().message.active = false;
    f.frame();
    // Some commands open a scene and others post a request, such as the inn at price 0. The sum
    // covers both and also shows that the waiting command took effect exactly once.
    EXPECT_EQ(f.scenes.scenes.size() + f.scenes.requests.size(), 1u) << c.name;
  }
}

// --- Menus and system calls ----------------------------------------------------

struct MenuCase {
  std::string name;
  std::vector<std::int32_t> parameters;
  // The scenes asked for, described; empty: none.
  std::string scenes;
  // The command after it runs in the same update.
  bool continues;
  bool maniac = true;
  bool extensions = true;
};

TEST_F(SystemCommandsTest, OpenSaveMenuRunsTheManiacSystemFunctions) {
  // From 202 to 204 the second parameter tells whether the value is a constant or a variable id.
  // {202, 0, 2} names the second member, shown as index 1, and {203, 1, 11} reaches the same
  // member through variable 11. The 204 cases name an actor instead: actor 4 falls back to index
  // 0, while actor 9 opens nothing and lets the event go on.
  const std::vector<MenuCase> cases = {
      {"no Maniac: 6 is ignored", {6}, "Save", false, false},
      {"no parameter", {}, "Save", false},
      {"0", {0}, "Save", false},
      {"1 loads", {1}, "Load", false},
      {"2 opens the main menu", {2}, "Menu 0", false},
      {"4 opens the settings", {4}, "Settings", false},
      {"5 opens the debug screen", {5}, "Debug", false},
      {"6 does nothing", {6}, "", true},
      {"8 does nothing", {8}, "", true},
      {"200 opens the main menu", {200}, "Menu 0", false},
      {"202 with the second member", {202, 0, 2}, "Skill 1", false},
      {"203 with the value from a variable", {203, 1, 11}, "Equip 1", false},
      {"204 with actor 4 opens the first member", {204, 0, 4, 0, 1}, "Status 0", false},
      {"204 with actor 9 opens nothing", {204, 0, 9, 0, 1}, "", true},
      {"209 opens the main menu", {209}, "Menu 0", false},
      {"202 without the extensions", {202, 0, 2}, "", true, true, false},
      {"210", {210}, "", true},
  };
  for (const MenuCase& c : cases) {
    GameScriptFixture f;
    f.state().game_config.maniac.value = c.maniac ? 3 : 0;
    f.state().game_config.extended.value = c.extensions;
    f.state().variables.set(11, 2);
    EventScript script;
    script.OpenSaveMenu(c.parameters);
    set_var(script, kAfter, 1);
    f.run(script);
    EXPECT_EQ(describe_scenes(f.scenes.scenes), c.scenes) << c.name;
    // A command that opened a scene holds the event, so the marker is still 0; one that did
    // nothing lets it be set in the same update.
    EXPECT_EQ(f.var(kAfter), c.continues ? 1 : 0) << c.name;
  }
}

TEST_F(SystemCommandsTest, OpenSaveMenuSevenReturnsToTheTitleAndThreeTogglesFullscreen) {
  state().game_config.maniac.value = 3;
  const bool fullscreen = state().user_config.video.fullscreen.value;
  EventScript script;
  // The toggle does not hold the event: one run is enough to reach the return to the title behind
  // it. It posts no request either, so the list holds only that of the second command.
  script.OpenSaveMenu({3});
  script.OpenSaveMenu({7});
  run(script);
  EXPECT_NE(state().user_config.video.fullscreen.value, fullscreen);
  ASSERT_EQ(scenes.requests.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<requests::ToTitle>(scenes.requests[0]));
}

TEST_F(SystemCommandsTest, DirectMenuOpensTheScreenItsVariablesName) {
  struct Case {
    std::string name;
    std::int32_t kind, value;
    std::int32_t party_size;
    std::string scenes;
    bool continues;
    std::int32_t engine = flags::kRpg2003;
  };
  // For a screen about one member, 0 and up is a position counted from 0 and a negative value
  // names an actor. Too large a position is not treated alike: 9 falls back to the first member,
  // while 3 in a party of two opens nothing. The language case opens no scene and yet holds the
  // event.
  const std::vector<Case> cases = {
      {"V + 1 = 3: the third member", 2, 3, 3, "Skill 2", false},
      {"V + 1 = 9: the first member", 2, 9, 3, "Skill 0", false},
      {"V + 1 = -5 with actor 5: the first member", 2, -5, 3, "Skill 0", false},
      {"V + 1 = -6: no actor 6", 2, -6, 3, "", true},
      {"a member past the party", 4, 3, 2, "", true},
      {"equipment of value 0", 3, 0, 2, "Equip 0", false},
      {"items", 1, 0, 2, "Item", false},
      {"formation with one member", 5, 0, 1, "", true},
      {"formation with two members", 5, 0, 2, "Order", false},
      {"formation without the row feature", 5, 0, 2, "Menu 0", false, flags::kRpg2000},
      {"settings", 6, 0, 2, "Settings", false},
      {"languages without any", 7, 0, 2, "", false},
      {"kind 8", 8, 0, 2, "Menu 0", false},
      {"kind 0", 0, 0, 2, "Menu 0", false},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    f.state().engine_flags = c.engine;
    // Names the first of two neighbouring variables: 12 holds the kind of screen and 13 the member
    // or actor.
    f.state().game_config.direct_menu.value = 12;
    f.state().variables.set(12, c.kind);
    f.state().variables.set(13, c.value);
    // The test game starts with two members, so only sizes 3 and 1 need a change. The assertion
    // below guards this, since the member cases depend on the size.
    if (c.party_size >= 3) f.bridge.add_party_member(3);
    if (c.party_size == 1) f.bridge.remove_party_member(2);
    ASSERT_EQ(f.bridge.party_size(), c.party_size) << c.name;
    EventScript script;
    script.OpenMainMenu();
    set_var(script, kAfter, 1);
    f.run(script);
    EXPECT_EQ(describe_scenes(f.scenes.scenes), c.scenes) << c.name;
    EXPECT_EQ(f.var(kAfter), c.continues ? 1 : 0) << c.name;
  }
}

TEST_F(SystemCommandsTest, OpenMainMenuWithoutDirectMenuOpensTheMainMenu) {
  EventScript script;
  run(script.OpenMainMenu());
  EXPECT_EQ(describe_scenes(scenes.scenes), "Menu 0");
}

TEST_F(SystemCommandsTest, TheEnglish2003CallsNeedTheirCommandSet) {
  struct Case {
    std::string name;
    CommandKind kind;
    std::string scenes;
  };
  // Leaving the game is a request and not a scene, so its scene text is empty and it is checked
  // separately through the request list.
  const std::vector<Case> cases = {{"OpenLoadMenu", CommandKind::OpenLoadMenu, "Load"},
                                   {"OpenVideoOptions", CommandKind::OpenVideoOptions, "Settings"},
                                   {"ExitGame", CommandKind::ExitGame, ""}};
  for (const Case& c : cases) {
    for (const bool english : {false, true}) {
      GameScriptFixture f;
      f.state().engine_flags = english ? kEnglish2003 : flags::kRpg2003;
      EventScript script;
      f.run(script.add(c.kind));
      EXPECT_EQ(describe_scenes(f.scenes.scenes), english ? c.scenes : "") << c.name << " " << english;
      // The emptiness check must come first, because on a plain engine nothing is posted and there
      // is no element 0.
      const bool exits = !f.scenes.requests.empty() && std::holds_alternative<requests::ExitGame>(f.scenes.requests[0]);
      EXPECT_EQ(exits, english && c.kind == CommandKind::ExitGame) << c.name << " " << english;
    }
  }
}

// --- System settings ------------------------------------------------------------

TEST_F(SystemCommandsTest, SystemMusicAndGraphicsReadManiacOperands) {
  state().game_config.maniac.value = 3;
  // The contents differ from the ids, so an operand taken as a plain number would show: the battle
  // volume would be 11 instead of 40, and the cursor volume 70 instead of 33.
  state().variables.set(11, 40);
  state().variables.set(70, 33);
  state().strings.set(4, "Fanfare");
  EventScript script;
  // Battle music: the name from string variable 4 (field 0 = 1), the
  // volume from variable 11 (field 2 = 1).
  script.ChangeSystemBGM({0, 500, 11, 90, 60, 0x101, 4}, "March");
  // Cursor sound: the volume from variable 70; no string operand without
  // p5.
  script.ChangeSystemSFX({0, 70, 110, 40, 0x10}, "Click");
  // Vehicle 3 names none, and the boat is checked to make sure the command does not fall back to
  // it. Vehicle 2 is the airship, which takes the name and sprite 5.
  script.ChangeVehicleGraphic({3, 1}, "Raft");
  script.ChangeVehicleGraphic({2, 5}, "Zeppelin");
  run(script);
  const lcf::SaveSystem& system = state().system;
  EXPECT_EQ(system.battle_music.name, "Fanfare");
  EXPECT_EQ(system.battle_music.fadein, 500);
  EXPECT_EQ(system.battle_music.volume, 40);
  EXPECT_EQ(system.battle_music.tempo, 90);
  EXPECT_EQ(system.cursor_se.name, "Click");
  EXPECT_EQ(system.cursor_se.volume, 33);
  EXPECT_EQ(system.cursor_se.tempo, 110);
  EXPECT_EQ(state().map.airship.sprite_name, "Zeppelin");
  EXPECT_EQ(state().map.airship.sprite_id, 5);
  EXPECT_NE(state().map.boat.sprite_name, "Raft");
}

}  // namespace
}  // namespace corvalen::interpreter::testing
