// The screen, battle animation and audio commands: transitions and their
// scene rules, effects and their waits on the small game, pans, music and
// sounds against the fake bridge, and the message gates of all of them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "interpreter/bridge/transition_kinds.hpp"
#include "interpreter/commands/screen/screen_commands.hpp"
#include "interpreter/interpreter_test_helpers.hpp"
#include "interpreter/screen_test_helpers.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"
#include "support/interpreter/fake_battle_bridge.hpp"

namespace corvalen::interpreter::testing {
namespace {

// --- Erasing and showing the screen ------------------------------------------

class ScreenStateTest : public StateGameTest {
 protected:
  // The transition of the request the last update posted; none without.
  std::optional<std::int32_t> posted_transition() const {
    // The request is a variant, so at most one of these lookups finds something. Any other request
    // gives no transition, which differs from a posted transition of kind 0.
    if (const auto* erase = std::get_if<requests::EraseScreen>(&interpreter.request)) return erase->transition_type;
    if (const auto* show = std::get_if<requests::ShowScreen>(&interpreter.request)) return show->transition_type;
    return std::nullopt;
  }
  bool marker_set() { return state().variables.get(kDoneMarker) == 1; }
  // Appends a command that sets the marker variable to 1. Finding it set proves that the script
  // got past the command under test instead of being held there.
  EventScript then_marker(EventScript script) {
    script.ControlVars({0, kDoneMarker, kDoneMarker, 0, 0, 1});
    return script;
  }
};

// The choice is the command's single parameter, and the kind is the number expected in the posted
// request.
struct TransitionCase {
  CommandKind command;
  std::int32_t choice = 0;
  std::int32_t kind = 0;
};

// Erasing and showing number their kinds separately, so the same choice 9 becomes 19 for one and
// 15 for the other. Choice -1 takes the saved map transition and converts it like a direct choice.
// Choice 20 and the out-of-range -2 both end at 37.
TEST_F(ScreenStateTest, TransitionChoicesBecomeKinds) {
  // The saved map transitions: erase 5, show 7.
  bridge.set_screen_transition(0, 5);
  // Slot 0 holds the erase transition and slot 1 the show transition. The two values differ so
  // that reading the wrong slot is noticed.
  bridge.set_screen_transition(1, 7);
  const std::vector<TransitionCase> cases = {
      {CommandKind::EraseScreen, -1, transition_kind(true, 5)},
      {CommandKind::ShowScreen, -1, transition_kind(false, 7)},
      {CommandKind::EraseScreen, 0, 1},
      {CommandKind::ShowScreen, 0, 0},
      {CommandKind::EraseScreen, 9, 19},
      {CommandKind::ShowScreen, 9, 15},
      {CommandKind::EraseScreen, 19, 36},
      {CommandKind::ShowScreen, 19, 35},
      {CommandKind::EraseScreen, 20, 37},
      {CommandKind::ShowScreen, 20, 37},
      {CommandKind::EraseScreen, -2, 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    SCOPED_TRACE(c.choice);
    run(EventScript().add(c.command, {c.choice}));
    EXPECT_EQ(posted_transition(), c.kind);
  }
}

TEST_F(ScreenStateTest, EraseScreenLeavesAComingBattleOrGameOverAlone) {
  using runtime::SceneRequest;
  for (const SceneRequest& pending :
       {SceneRequest{runtime::scene_requests::Battle{}}, SceneRequest{runtime::scene_requests::GameOver{}}}) {
    // The scene has to be pending before the script runs, since the command looks at it when it
    // executes.
    bridge.request_scene(pending);
    run(EventScript().EraseScreen({0}));
    EXPECT_EQ(posted_transition(), std::nullopt);
    // Continued: the command is done, and the pending scene ends the update.
    EXPECT_EQ(interpreter.top_frame()->current_command, 1);
    // The state is shared by the whole test, so the pending scene is removed before the next round
    // posts its own.
    state().pending_scene_action = runtime::scene_actions::None{};
  }
  // ShowScreen does not look at the pending scene.
  bridge.request_scene(runtime::scene_requests::Battle{});
  run(EventScript().ShowScreen({0}));
  // Kind 0 is a real transition here, posted although the battle is still pending.
  EXPECT_EQ(posted_transition(), 0);
}

// In a battle both commands are skipped rather than held: no request appears, yet the marker after
// them is set.
TEST_F(ScreenStateTest, InsideABattleNeitherCommandPosts) {
  FakeBattleBridge battle;
  for (const auto command : {CommandKind::EraseScreen, CommandKind::ShowScreen}) {
    run(then_marker(EventScript().add(command, {0})), battle);
    EXPECT_EQ(posted_transition(), std::nullopt);
    EXPECT_TRUE(marker_set());
    // Without this reset the second command would pass on the marker left by the first.
    state().variables.set(kDoneMarker, 0);
  }
}

// --- Tint, flash, shake and weather --------------------------------------------

struct EffectWaitCase {
  std::string name{};
  CommandKind command;
  std::vector<std::int32_t> parameters{};
  // Expected wait in frames, 6 for each tenth of a second: a duration of 5 gives 30, and a shake
  // of 3 gives 18.
  std::int32_t frames = 0;
  std::int32_t engine = runtime::engine_flags::kRpg2003;
};

TEST_F(ScreenStateTest, EffectWaits) {
  constexpr auto kRpg2000Game = runtime::engine_flags::kRpg2000;
  // Tint and flash keep the duration in p4 and the wait flag in p5, with the flash's repeat in p6;
  // shake uses p2, p3 and p4 for these. A duration of 0 still costs tint and flash one frame but
  // stops a shake at once. A repeating effect has no end to wait for, except on 2000, which plays
  // the flash once.
  const std::vector<EffectWaitCase> cases = {
      {"tint with wait", CommandKind::TintScreen, {50, 50, 50, 50, 5, 1}, 30},
      {"tint of 0 with wait waits a frame", CommandKind::TintScreen, {50, 50, 50, 50, 0, 1}, 1},
      {"tint without wait", CommandKind::TintScreen, {50, 50, 50, 50, 5, 0}, 0},
      {"flash with wait", CommandKind::FlashScreen, {31, 31, 31, 31, 5, 1, 0}, 30},
      {"flash of 0 with wait waits a frame", CommandKind::FlashScreen, {31, 31, 31, 31, 0, 1, 0}, 1},
      {"repeating flash never waits", CommandKind::FlashScreen, {31, 31, 31, 31, 5, 1, 1}, 0},
      {"2000 flashes once whatever the mode", CommandKind::FlashScreen, {31, 31, 31, 31, 5, 1, 1}, 30, kRpg2000Game},
      {"shake with wait", CommandKind::ShakeScreen, {5, 5, 3, 1}, 18},
      {"shake of 0 stops and does not wait", CommandKind::ShakeScreen, {5, 5, 0, 1}, 0},
      {"repeating shake does not wait", CommandKind::ShakeScreen, {5, 5, 3, 1, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each row because the state outlives it; otherwise the row for 2000 would change the
    // engine for the shake rows after it.
    state().engine_flags = c.engine;
    EXPECT_EQ(waited(EventScript().add(c.command, c.parameters)), c.frames);
  }
}

// The tint has duration 0, so the tone is at its target at once and can be compared exactly. The
// shake of -1 cancels the one just started, which would otherwise leave frames to run.
TEST_F(ScreenStateTest, EffectsReachTheScreen) {
  run(EventScript()
          .TintScreen({40, 60, 80, 20, 0, 0})
          .FlashScreen({31, 0, 0, 20, 5, 0, 1})
          .ShakeScreen({5, 5, 3, 0})
          .ShakeScreen({5, 5, -1, 0})
          .WeatherEffects({4, 5}));
  const auto& screen = state().screen;
  EXPECT_EQ(screen.tone, (std::array<double, 4>{40, 60, 80, 20}));
  EXPECT_TRUE(screen.flash_continuous);
  EXPECT_EQ(screen.shake_frames, 0);
  EXPECT_EQ(screen.weather, 4);
  // The strength 5 is limited to 2.
  EXPECT_EQ(screen.weather_strength, 2);

  // 2000 has no weather from type 3 on: the weather clears.
  state().engine_flags = runtime::engine_flags::kRpg2000;
  // Type 4 was accepted above, so the 0 afterwards shows that the engine rule clears the running
  // weather rather than ignoring the command.
  run(EventScript().WeatherEffects({4, 1}));
  EXPECT_EQ(state().screen.weather, 0);
}

TEST_F(ScreenStateTest, BattleAnimationsWaitTheirLength) {
  lcf::Animation animation;
  // Five frames at two game frames each make the expected wait of 10. It is the single animation
  // in the database, so its id is 1.
  animation.frames.resize(5);
  state().database.animations = {animation};
  // Two game frames per animation frame, on the player.
  EXPECT_EQ(waited(EventScript().ShowBattleAnimation({1, 10001, 1, 0})), 10);
  // The same animation without the wait flag: it costs no frames.
  EXPECT_EQ(waited(EventScript().ShowBattleAnimation({1, 10001, 0, 0})), 0);
  // This event, from a frame without one: nothing shown.
  state().screen.battle_animation_active = false;
  // The wait flag is set, but with no event to show the animation on there is nothing to wait for.
  // The active flag was cleared just before, so the check below sees this command's effect and not
  // that of the earlier animations.
  EXPECT_EQ(waited(EventScript().ShowBattleAnimation({1, 10005, 1, 0})), 0);
  EXPECT_FALSE(state().screen.battle_animation_active);
}

// --- Pans ------------------------------------------------------------------------

struct PanCase {
  std::string name{};
  std::vector<std::int32_t> parameters{};
  std::int32_t maniac = 0;
  // Plain pans are recorded here as speeds and Maniac pans to a position in the list below. Both
  // lists are compared in each row, so a pan that takes the wrong route fails on two counts.
  std::vector<std::uint32_t> speeds{};
  // Six numbers per pan: x, y, the speed or frame count from p5, whether p5 counts frames (modes 5
  // and 7), and two flags. Modes 6 and 7 take the flags from bits 1 and 2 of p4, so 6 gives 1 and
  // 1, and 2 gives 1 and 0; modes 4 and 5 use 0 and 1.
  std::vector<std::array<std::int32_t, 6>> targets{};
  bool waits = false;
};

TEST(ScreenCommands, PanScreen) {
  // Variables: 10 -> 32, 20 -> 21 -> 48.
  const std::vector<PanCase> cases = {
      {"speed 0 pans at 1", {2, 1, 3, 0, 0}, 0, {1}},
      {"speed 9 pans at 6", {2, 1, 3, 9, 1}, 0, {6}, {}, true},
      {"speeds 1 and 6 stay", {2, 1, 3, 6, 0}, 0, {6}},
      {"back to the player at speed 1", {3, 0, 0, -4, 1}, 0, {1}, {}, true},
      {"lock waits for nothing", {0, 0, 0, 0, 1}},
      {"Maniac pan to a position", {4, 0x021, 10, 20, 1, 3}, 3, {}, {{32, 48, 3, 0, 0, 1}}, true},
      {"Maniac pan over frames", {5, 0, 10, 20, 0, 3}, 3, {}, {{10, 20, 3, 1, 0, 1}}},
      {"Maniac pan placed by flags", {7, 0, 10, 20, 6, 3}, 3, {}, {{10, 20, 3, 1, 1, 1}}},
      {"Maniac pan placed by flags, bit 1 only", {6, 0, 10, 20, 2, 3}, 3, {}, {{10, 20, 3, 0, 1, 0}}},
      {"Maniac pans need six parameters", {4, 0, 10, 20, 1}, 3},
      {"Maniac pans need Maniac", {4, 0, 10, 20, 1, 3}},
      {"Maniac's wait is bit 0 of p4", {2, 1, 3, 4, 2, 0}, 3, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InterpreterFixture fx;
    fx.bridge.settings.maniac = c.maniac;
    fx.bridge.variables.set(10, 32);
    fx.bridge.variables.set(20, 21);
    fx.bridge.variables.set(21, 48);
    fx.push(EventScript().PanScreen(c.parameters).build());
    fx.update();
    EXPECT_EQ(fx.bridge.pan_speeds, c.speeds);
    EXPECT_EQ(fx.bridge.pan_targets, c.targets);
    // The length of a wait belongs to the bridge; what is checked is whether the command asked for
    // it. A row that does not wait must not ask at all.
    EXPECT_EQ(fx.bridge.call_count("pan_wait_frames"), c.waits ? 1u : 0u);
  }
}

// --- Music and sounds ----------------------------------------------------------

TEST(ScreenCommands, PlayBgmReadsManiacOperands) {
  InterpreterFixture fx;
  fx.push(EventScript().PlayBGM({0, 90, 110, 40}, "Town").build());
  fx.update();
  // Stops the test here if nothing was played, since the next line reads the first entry.
  ASSERT_EQ(fx.bridge.played_music.size(), 1u);
  EXPECT_EQ(fx.bridge.played_music[0], (lcf::Music{"Town", 0, 90, 110, 40}));

  InterpreterFixture maniac;
  maniac.bridge.settings.maniac = 3;
  maniac.bridge.string_vars[2] = "Battle";
  // Variables 1 to 4 hold 10 to 40, all different, so operands read in the wrong order would show
  // up in the comparison.
  for (std::int32_t id = 1; id <= 4; ++id) maniac.bridge.variables.set(id, id * 10);
  // Name from string variable 2, the four values from variables 1 to 4.
  maniac.push(EventScript().PlayBGM({1, 2, 3, 4, 0x11111, 2}, "Town").build());
  maniac.update();
  ASSERT_EQ(maniac.bridge.played_music.size(), 1u);
  // Each of the five digits in 0x11111 switches one operand, the name or one of the four values,
  // from a constant to a variable. The text Town is then not used.
  EXPECT_EQ(maniac.bridge.played_music[0], (lcf::Music{"Battle", 10, 20, 30, 40}));
}

TEST(ScreenCommands, PlaySoundOffersScriptsToTheKeyPatch) {
  // No script file is found here, so only "saves.script" is taken, and
  // only while the key patch is on.
  for (const bool key_patch : {false, true}) {
    for (const std::string name : {".Script", "saves.SCRIPT", "Script", "Cursor"}) {
      SCOPED_TRACE(name + (key_patch ? " with the key patch" : ""));
      InterpreterFixture fx;
      fx.bridge.settings.key_patch = key_patch;
      fx.push(EventScript().PlaySound({80, 100, 50}, name).build());
      fx.update();
      // The match ignores case. A bare .Script also has the extension, but it names no file and so
      // plays as an ordinary sound with its name unchanged.
      if (key_patch && name == "saves.SCRIPT") {
        EXPECT_TRUE(fx.bridge.played_sounds.empty());
        continue;
      }
      ASSERT_EQ(fx.bridge.played_sounds.size(), 1u);
      EXPECT_EQ(fx.bridge.played_sounds[0], (lcf::Sound{name, 80, 100, 50}));
    }
  }

  // "saves.script" turns the output on: the music position reads 0, then
  // -1 once the output is empty.
  InterpreterFixture saves;
  saves.bridge.settings.key_patch = true;
  saves.push(EventScript()
                 .PlaySound({100, 100, 50}, "SAVES.SCRIPT")
                 .ControlVars({0, 1, 1, 0, 7, 8, 0})
                 .ControlVars({0, 2, 2, 0, 7, 8, 0})
                 .build());
  saves.update();
  // The two reads run in the same update and differ, so reading the position is what moves the
  // output on: 0 for the first read, -1 for the second.
  EXPECT_EQ(saves.bridge.variables.get(1), 0);
  EXPECT_EQ(saves.bridge.variables.get(2), -1);

  InterpreterFixture maniac;
  maniac.bridge.settings.maniac = 3;
  maniac.bridge.string_vars[4] = "Bell";
  maniac.bridge.variables.set(7, 60);
  maniac.push(EventScript().PlaySound({7, 100, 50, 0x011, 4}, "Cursor").build());
  maniac.update();
  ASSERT_EQ(maniac.bridge.played_sounds.size(), 1u);
  // The two set digits of 0x011 cover the name, from string variable 4, and the volume, from
  // variable 7 with 60. The tempo 100 and balance 50 stay constants.
  EXPECT_EQ(maniac.bridge.played_sounds[0], (lcf::Sound{"Bell", 60, 100, 50}));
}

TEST(ScreenCommands, KeyPatchScriptNames) {
  // The test is on the ending alone, dot included and without regard to case, so the bare
  // extension counts. Script lacks the dot, and a.scripts goes on after the ending.
  EXPECT_TRUE(names_key_patch_script(".Script"));
  EXPECT_TRUE(names_key_patch_script("saves.SCRIPT"));
  EXPECT_FALSE(names_key_patch_script("Script"));
  EXPECT_FALSE(names_key_patch_script("a.scripts"));
}

// --- Message gates ---------------------------------------------------------------

struct GateCase {
  std::string name{};
  CommandKind command;
  std::vector<std::int32_t> parameters{};
  // Runs under an open message in the English releases and with PicUnlock.
  bool picture = false;
};

// Each command runs once under each setting while a message is open. The screen and movie commands
// are held in all three; the picture commands are held on plain 2003 and run with the English
// release or PicUnlock.
TEST(ScreenCommands, MessageGates) {
  const std::vector<GateCase> cases = {
      {"EraseScreen", CommandKind::EraseScreen, {0}},
      {"ShowScreen", CommandKind::ShowScreen, {0}},
      {"PlayMovie", CommandKind::PlayMovie, {0, 0, 0, 320, 240}},
      {"ShowPicture", CommandKind::ShowPicture, {1, 0, 0, 0, 0, 100}, true},
      {"MovePicture", CommandKind::MovePicture, {1, 0, 0, 0, 0, 100}, true},
      {"ErasePicture", CommandKind::ErasePicture, {1}, true},
  };
  struct Setting {
    // Besides labelling failures, the name decides the expected result: the check below compares
    // it with the text 2003, so renaming that setting would change what is expected.
    std::string name;
    std::uint32_t engine = kRpg2003;
    bool pic_unlock = false;
  };
  const std::vector<Setting> settings = {{"2003"}, {"English 2003", kEnglish2003}, {"PicUnlock", kRpg2003, true}};
  for (const auto& c : cases) {
    for (const auto& setting : settings) {
      SCOPED_TRACE(c.name + " on " + setting.name);
      FakeBridge bridge;
      bridge.engine_flags = setting.engine;
      bridge.settings.pic_unlock = setting.pic_unlock;
      MessageRequest message;
      message.lines = {"Hello"};
      // The message is opened on the bridge before the interpreter gets its frame, so the gate is
      // already closed when the command is first tried.
      bridge.start_message(message);
      // A parallel interpreter: the main one would not start a command under
      // a pending message at all.
      Interpreter interpreter(false);
      (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent,
                                   EventScript().add(c.command, c.parameters).build(), 0, 0);
      interpreter.update(bridge, null_battle_bridge(), true);
      const bool runs = c.picture && setting.name != "2003";
      // A held command keeps its frame for the next update.
      EXPECT_EQ(interpreter.idle(), runs);
    }
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
