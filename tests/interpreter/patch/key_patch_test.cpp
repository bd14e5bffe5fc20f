/*
 * Checks that key-patch scripts, started by playing a sound that bears a script's name, change the
 * key-patch state and call the host as expected. The script tests write a file into a temporary
 * Sound folder, play it through the sound handler and compare the state and the ordered host
 * calls. The frame tests fill the raw key table of a started game, update the input and then step
 * the patch, so that presses, releases and cheats put values on the output stack. Both rest on the
 * name table, whose codes link script text to raw keys. The last tests check that expressions, new
 * games and loads work on that same state.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/interpreter_test_helpers.hpp"
#include "interpreter/patch/key_patch/key_patch_names.hpp"
#include "interpreter/patch/key_patch/key_patch_script.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/music.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/temp_dir.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::interpreter::testing {
namespace {

using runtime::KeyPatch;
using runtime::RawKey;

// The code the name table gives "(enter)"; key_patch_raw_key turns it into RawKey::RETURN.
constexpr std::int32_t kEnter = 49;

// The sections of a script, each "name: key=value; key=value"; the first
// section is "execute" and each links to the next.
std::string chain(const std::vector<std::string>& actions) {
  std::string text;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Section 0 must be "execute", where a run begins; the others are numbered from s1, which the
    // next= lines below rely on.
    text += i == 0 ? "[execute]\n" : "[s" + std::to_string(i) + "]\n";
    std::string_view rest = actions[i];
    while (!rest.empty()) {
      // The separator is a semicolon and a space together, so a value may hold spaces, as in
      // "text=Hello There".
      const auto end = rest.find("; ");
      text += std::string(rest.substr(0, end)) + "\n";
      // Without the npos case, npos + 2 would wrap to 1 and the loop would write the last pair
      // again and again, one character shorter each time.
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
    }
    // The last section gets no link, which ends the run. Two actions give "[execute] ... next=s1"
    // and then "[s1] ..." without a next.
    if (i + 1 < actions.size()) text += "next=s" + std::to_string(i + 1) + "\n";
  }
  return text;
}

// A key-patch host over a temporary game folder that records what the
// scripts asked of it; no key is held and the mouse is as set.
class RecordingHost final : public runtime::KeyPatchHost {
 public:
  // The view opens on the "game" subfolder and not on the temporary root, so a test can put a file
  // beside the game folder and check that it is out of reach.
  RecordingHost() {
    dir.make_dir("game/Sound");
    files.game_view = *files.root_view.open_archive_view("file://" + (dir / "game"));
  }

  // Writes to the disk and not through the view, so a test can replace a script between two plays.
  void write_script(std::string_view name, std::string_view text) const { dir.write("game/Sound/" + std::string(name), text); }

  const vfs::GameFileSystem& filesystem() override { return files; }
  // The saves.script test pops this 0 first, and then the -1 of an empty stack.
  std::int32_t saves_script_value() override { return 0; }
  std::int32_t bgm_midi_ticks() override { return 0; }
  bool key_triggered(std::int32_t) override { return false; }
  bool key_released(std::int32_t) override { return false; }
  bool key_pressed(std::int32_t) override { return false; }
  bool any_other_key_pressed(std::int32_t) override { return false; }
  std::pair<std::int32_t, std::int32_t> mouse_position() override { return mouse; }
  bool mouse_left_pressed() override { return left; }
  bool mouse_right_pressed() override { return right; }
  void set_key_support(bool enabled) override { told.push_back(fmt::format("key support {}", enabled)); }
  void exit_game() override { told.emplace_back("exit"); }
  void set_mouse_as_return(std::int32_t mode) override { told.push_back(fmt::format("mouse as return {}", mode)); }
  void set_mouse_wheel_as_keys(std::int32_t mode) override { told.push_back(fmt::format("wheel as keys {}", mode)); }
  void log_info(std::string_view text) override { told.push_back(fmt::format("info {}", text)); }
  void log_warn(std::string_view text) override { told.push_back(fmt::format("warn {}", text)); }

  // Declared before files, so it is destroyed after it: the view on this folder goes away before
  // the folder object does.
  test::TempDir dir;
  vfs::GameFileSystem files;
  std::pair<std::int32_t, std::int32_t> mouse{0, 0};
  bool left = false;
  bool right = false;
  // What the host was told, in order.
  std::vector<std::string> told;
};

// What a run left: the state's fields that are not at their defaults.
std::string describe(const KeyPatch& state) {
  // A fresh state gives an empty string. The script cache and the progress of the cheats are not
  // part of the text, so an empty result says nothing about them.
  std::string text;
  const auto part = [&](const std::string& item) { text += (text.empty() ? "" : "; ") + item; };
  if (!state.output.empty()) part(fmt::format("out {}", fmt::join(state.output, " ")));
  if (state.output_mode) part("output mode");
  if (state.key_support) part("key support");
  if (state.mouse_support) part("mouse support");
  if (state.mouse_id != 0) part(fmt::format("mouse id {}", state.mouse_id));
  // Prints the code before the value, while the event's own initializer takes the value first: {5,
  // kEnter} reads "down 49:5".
  for (const auto& event : state.key_down_events) part(fmt::format("down {}:{}", event.code, event.value));
  for (const auto& event : state.key_up_events) part(fmt::format("up {}:{}", event.code, event.value));
  for (const auto& cheat : state.cheats) part(fmt::format("cheat {}:{}", fmt::join(cheat.codes, ","), cheat.value));
  return text;
}

// True means that the name was handled as a script, even if the run stopped early; false leaves
// the sound to be played as a sound. The state belongs to the caller, so several plays on it add
// up.
bool play(KeyPatch& state, runtime::KeyPatchHost& host, std::string name) {
  lcf::Sound sound;
  sound.name = std::move(name);
  return handle_key_patch_sound(state, sound, host);
}

// --- Key names ----------------------------------------------------------

TEST(KeyPatchNames, TheTableInOrderWithTwoNamesPerShiftKey) {
  // 61 rows are the 59 codes from 0 to 58 plus a second name for each of the two shift keys.
  ASSERT_EQ(kKeyPatchKeyNames.size(), 61u);
  // The letters begin at row 4, so "a" is 4, "x" is 27 and "z" is 29. The cheat and event tests
  // below depend on these numbers.
  for (std::size_t letter = 0; letter < 26; ++letter) {
    EXPECT_EQ(kKeyPatchKeyNames[4 + letter].name, std::string(1, static_cast<char>('a' + letter)));
    EXPECT_EQ(kKeyPatchKeyNames[4 + letter].code, 4 + letter);
  }
  // Every code up to 58 in table order, then the two "hoch" shift rows.
  for (std::size_t row = 0; row < 59; ++row) EXPECT_EQ(kKeyPatchKeyNames[row].code, row);
  // Letter case does not matter, and the whole name has to match: "(lshift)" without its direction
  // has no code, nor has "ab". Code 0 is a real key, "(links)", so a missing key must be nullopt
  // and not 0.
  const std::vector<std::pair<std::string_view, std::optional<std::uint8_t>>> cases = {
      {"(links)", 0},          {"(RUNTER)", 3},       {"Q", 20},           {"7", 37},
      {".", 40},               {"(entf)", 42},        {"(Enter)", kEnter}, {"(scrolllock)", 56},
      {"(lshift runter)", 57}, {"(lshift hoch)", 57}, {"(rshift runter)", 58}, {"(rshift hoch)", 58},
      {"(f1)", std::nullopt},  {"", std::nullopt},    {"ab", std::nullopt}, {"(lshift)", std::nullopt},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(key_patch_key_code(name), code);
  }
  EXPECT_EQ(key_patch_raw_key(*key_patch_key_code("(lshift hoch)")), RawKey::LSHIFT);
  EXPECT_EQ(key_patch_raw_key(*key_patch_key_code("(enter)")), RawKey::RETURN);
}

// Cheat text is read character by character, unlike a key name. "IDDQD" gives 12, 7, 7, 20, 7,
// since i is 4 + 8, d is 4 + 3 and q is 4 + 16. Characters that begin no row, such as the space,
// "!" and ")", are left out and add no code.
TEST(KeyPatchNames, CheatCharactersByTheFirstRowTheyBegin) {
  const std::vector<std::pair<std::string_view, std::vector<std::uint8_t>>> cases = {
      {"abc", {4, 5, 6}},
      {"IDDQD", {12, 7, 7, 20, 7}},
      {"a1.", {4, 31, 40}},
      // "(" begins "(links)", the first row.
      {"(x)", {0, 27}},
      {"a b!?-z", {4, 5, 29}},
      {"", {}},
  };
  for (const auto& [text, codes] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(key_patch_cheat_codes(text), codes);
  }
}

// --- Scripts ------------------------------------------------------------

TEST(KeyPatchScript, ActionsAndWhatTheyLeave) {
  // The state is the text from describe; told is the full list of host calls, so an extra call or
  // a changed order fails the row.
  struct Case {
    std::string_view name;
    std::vector<std::string> sections;
    std::string state;
    std::vector<std::string> told;
  };
  // Numbers are read up to the first character that does not fit: "+12x" is 12, "abc" is 0, and
  // -99999999999 is held at -2147483648. Action names and the MidiTickFunction commands ignore
  // case, but an ExecProgram command does not: "exitgame" ends the game while "ExitGame" is logged
  // as not supported. An invalid mouse mode warns first and then still sets mode 0.
  const std::vector<Case> cases = {
      {"output values with signs and saturation",
       {"action=MidiTickFunction; command=OUTPUT", "action=addoutput; value=+12x", "action=addoutput; value=-99999999999",
        "action=addoutput; value=abc"},
       "out 12 -2147483648 0; output mode",
       {}},
      {"output mode off and the stack cleared",
       {"action=miditickfunction; command=output", "action=addoutput; value=3", "action=miditickfunction; command=clear",
        "action=miditickfunction; command=original", "action=miditickfunction; command=other"},
       "",
       {}},
      {"log lines and the unsupported programs",
       {"action=writetolog; text=Hello There", "action=mcicommand; command=play x", "action=setdebuglevel; level=3",
        "action=execprogram; command=notepad.exe", "action=execprogram; command=ExitGame"},
       "",
       {"info Hello There", "warn Ineluki MciProgram play x: Not supported",
        "warn Ineluki ExecProgram notepad.exe: Not supported", "warn Ineluki ExecProgram ExitGame: Not supported"}},
      {"exitgame and taskkill end the game, SaveCount.dat does nothing",
       {"action=execprogram; command=exitgame", "action=execprogram; command=taskkill /f rpg_rt.exe",
        "action=execprogram; command=SaveCount.dat 4"},
       "",
       {"exit", "exit"}},
      {"key support only for the text true",
       {"action=enablekeysupport; enable=yes", "action=enablekeysupport; enable=TRUE"},
       "key support",
       {"key support false", "key support true"}},
      {"registrations, unknown keys skipped",
       {"action=registerkeydownevent; key=(ENTER); value=5", "action=registerkeydownevent; key=(f1); value=6",
        "action=registerkeyupevent; key=x; value=3", "action=RegisterCheatEvent; cheat=AbC; value=9"},
       "down 49:5; up 27:3; cheat 4,5,6:9",
       {}},
      {"mouse modes and their invalid values",
       {"action=enablemousesupport; enable=true; id=7", "action=setmouseasreturn; value=Right",
        "action=setmouseasreturn; value=up", "action=setmousewheelaskeys; value=LeftRight",
        "action=setmousewheelaskeys; value=x"},
       "mouse support; mouse id 7",
       {"mouse as return 2", "warn Ineluki: Invalid value for setMouseAsReturn", "mouse as return 0",
        "wheel as keys 2", "warn Ineluki: Invalid value for setMouseWheelAsKeys", "wheel as keys 0"}},
      {"unknown and missing actions add nothing",
       {"action=jump; value=1", "value=2", "action=addoutput; value=4"},
       "out 4",
       {}},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // A new host and state for each row keep registrations and cached scripts from reaching the
    // next one.
    RecordingHost host;
    host.write_script("a.script", chain(test_case.sections));
    KeyPatch state;
    EXPECT_TRUE(play(state, host, "a.script"));
    EXPECT_EQ(describe(state), test_case.state);
    EXPECT_EQ(host.told, test_case.told);
  }
}

// No script file is written here, so the name alone, in any case, has to produce the result.
TEST(KeyPatchScript, SavesScriptPushesZeroAndTurnsTheOutputOn) {
  RecordingHost host;
  KeyPatch state;
  EXPECT_TRUE(play(state, host, "SAVES.SCRIPT"));
  EXPECT_TRUE(state.output_mode);
  EXPECT_EQ(state.pop_output(), 0);
  // The second pop finds the stack empty, which reads as -1.
  EXPECT_EQ(state.pop_output(), -1);
}

// Pops take the newest value first, so the action has to push in reverse: buttons, y, x and then
// the id. With only the left button down the buttons read as 1.
TEST(KeyPatchScript, MousePositionReadsBackAsIdXYAndButtons) {
  RecordingHost host;
  host.mouse = {11, 22};
  host.left = true;
  host.write_script("m.script", chain({"action=enablemousesupport; enable=true; id=9", "action=getmouseposition"}));
  KeyPatch state;
  ASSERT_TRUE(play(state, host, "m.script"));
  EXPECT_EQ(state.pop_output(), 9);
  EXPECT_EQ(state.pop_output(), 11);
  EXPECT_EQ(state.pop_output(), 22);
  EXPECT_EQ(state.pop_output(), 1);
}

// The handler still returns true, so the script is not played as a sound, but the sections after
// the mouse action do not run: the stack keeps the 1 and never gets the 2.
TEST(KeyPatchScript, MouseActionWithoutMouseSupportEndsTheRunButNotTheScript) {
  for (const std::string action : {"getmouseposition", "setmouseasreturn; value=left", "setmousewheelaskeys; value=none"}) {
    SCOPED_TRACE(action);
    RecordingHost host;
    host.write_script("m.script", chain({"action=addoutput; value=1", "action=" + action, "action=addoutput; value=2"}));
    KeyPatch state;
    ASSERT_TRUE(play(state, host, "m.script"));
    EXPECT_EQ(state.output, std::vector<std::int32_t>{1});
    EXPECT_TRUE(host.told.empty());

    // The same script now runs to its end. The mouse position action puts its own values between
    // the 1 and the 2, so just the two ends of the stack are compared.
    state.mouse_support = true;
    ASSERT_TRUE(play(state, host, "m.script"));
    EXPECT_EQ(state.output.front(), 1);
    EXPECT_EQ(state.output.back(), 2);
  }
}

TEST(KeyPatchScript, ALoopingChainStopsAfter10000Sections) {
  RecordingHost host;
  // The links differ in case from the section names, "Second" for "[second]" and "EXECUTE" for
  // "[execute]", so the loop also needs links that ignore case.
  host.write_script("loop.script", "[execute]\naction=writetolog\ntext=a\nnext=Second\n"
                                   "[second]\naction=writetolog\ntext=b\nnext=EXECUTE\n");
  KeyPatch state;
  ASSERT_TRUE(play(state, host, "loop.script"));
  // The run starts with "a" and alternates, so odd sections log "a" and the 10000th, an even one,
  // logs "b".
  ASSERT_EQ(host.told.size(), 10000u);
  EXPECT_EQ(host.told.front(), "info a");
  EXPECT_EQ(host.told.back(), "info b");
  // Each section is kept once however often the run repeats it.
  EXPECT_EQ(state.script_cache.begin()->second.commands.size(), 2u);
}

// The cache is found whatever the case of the name, so the second play does not see the file's new
// text. It runs the old commands again and registers key a, code 4, a second time.
TEST(KeyPatchScript, AScriptIsReadOnceAndItsRegistrationsAccumulate) {
  RecordingHost host;
  host.write_script("Keys.Script", chain({"action=registerkeydownevent; key=a; value=1"}));
  KeyPatch state;
  ASSERT_TRUE(play(state, host, "keys.script"));
  host.write_script("Keys.Script", chain({"action=registerkeydownevent; key=b; value=2"}));
  ASSERT_TRUE(play(state, host, "KEYS.script"));
  EXPECT_EQ(describe(state), "down 4:1; down 4:1");
}

TEST(KeyPatchScript, ScriptsThatCannotBeFoundOrParsedLetTheSoundPlay) {
  RecordingHost host;
  // These two scripts are valid and do exist, one above Sound and one outside the game folder, so
  // a false result shows that the path was refused and not that the file was absent.
  host.dir.write("game/x.script", chain({"action=addoutput; value=1"}));
  host.dir.write("x.script", chain({"action=addoutput; value=1"}));
  // The missing "]" is what makes this script fail to parse.
  host.write_script("bad.script", "[execute\naction=addoutput\nvalue=1\n");
  host.write_script("ok.script", chain({"action=addoutput; value=1"}));
  KeyPatch state;
  for (const std::string name :
       {"missing.script", "../x.script", "../../x.script", "/etc/x.script", "C:\\x.script", "bad.script"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(play(state, host, name));
  }
  // One state served all the names, so none of the failures left anything behind.
  EXPECT_EQ(describe(state), "");

  RecordingHost without_game;
  without_game.files.game_view.reset();
  EXPECT_FALSE(play(state, without_game, "ok.script"));
}

// 5000 pairs make 10000 sections, just as many as one run may take, so the whole chain is read.
// Each kind goes 904 past its cap of 4096, yet the 1808 ignored registrations give a single
// warning.
TEST(KeyPatchScript, RegistrationsStopAtTheCapWithOneWarning) {
  RecordingHost host;
  std::vector<std::string> sections;
  for (int i = 0; i < 5000; ++i) {
    sections.push_back("action=registerkeydownevent; key=a; value=1");
    sections.push_back("action=registercheatevent; cheat=ab; value=2");
  }
  host.write_script("many.script", chain(sections));
  KeyPatch state;
  ASSERT_TRUE(play(state, host, "many.script"));
  EXPECT_EQ(state.key_down_events.size(), limits::kMaxKeyPatchEvents);
  EXPECT_EQ(state.cheats.size(), limits::kMaxKeyPatchEvents);
  EXPECT_EQ(host.told,
            std::vector<std::string>{
                "warn Ineluki: key events, key-up events and cheats keep at most 4096 each; more are ignored"});
}

// --- The per-frame step over the game state -----------------------------

class KeyPatchFrames : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, which would otherwise dereference an
  // empty state.
  void SetUp() override { ASSERT_TRUE(game.state); }

  runtime::GameState& state() { return *game.state; }
  // One frame with exactly these keys held, then the key patch's step.
  void frame(std::initializer_list<RawKey> held = {}) {
    auto& input = state().input;
    // Clearing first means that a key held in the last frame counts as released unless it is named
    // again.
    input.host_raw.fill(0);
    for (const RawKey key : held) input.host_raw[runtime::InputState::index(key)] = 1;
    // The input must be updated before the patch steps, since presses and releases come from
    // comparing this frame with the last. The number rises first, so the frames count from 1.
    input.update(++frame_number_, *game.clock);
    GameStateKeyPatchHost host(state());
    state().key_patch.update(host);
  }
  std::vector<std::int32_t>& output() { return state().key_patch.output; }

  test::ClockedState game = test::started_state_game();

 private:
  std::int32_t frame_number_ = 0;
};

// Enter gives 5 in the first frame and nothing while it stays down. X going up in the fourth frame
// gives 3, and a new press of Enter after the empty frame gives 5 again.
TEST_F(KeyPatchFrames, KeyDownOncePerPressAndKeyUpOnRelease) {
  auto& key_patch = state().key_patch;
  key_patch.key_support = true;
  key_patch.key_down_events = {{5, kEnter}};
  key_patch.key_up_events = {{3, 27}};
  frame({RawKey::RETURN});
  frame({RawKey::RETURN});
  frame({RawKey::RETURN, RawKey::X});
  EXPECT_EQ(output(), std::vector<std::int32_t>{5});
  frame({RawKey::RETURN});
  EXPECT_EQ(output(), (std::vector<std::int32_t>{5, 3}));
  frame();
  frame({RawKey::RETURN});
  EXPECT_EQ(output(), (std::vector<std::int32_t>{5, 3, 5}));
}

TEST_F(KeyPatchFrames, CheatsAdvanceOneHeldCodePerFrame) {
  auto& key_patch = state().key_patch;
  key_patch.key_support = true;
  // Each entry is the codes, the progress and the value. The second frame of A completes "aa" and
  // pushes 8; B and C then complete "abc" and push 7.
  key_patch.cheats = {{key_patch_cheat_codes("abc"), 0, 7}, {key_patch_cheat_codes("aa"), 0, 8}};
  // Holding a keeps "abc" at b; holding a alone satisfies "aa".
  frame({RawKey::A});
  frame({RawKey::A});
  EXPECT_EQ(output(), std::vector<std::int32_t>{8});
  frame({RawKey::B});
  frame({RawKey::C});
  EXPECT_EQ(output(), (std::vector<std::int32_t>{8, 7}));
  EXPECT_EQ(key_patch.cheats[1].progress, 0u);

  // Another key in between starts over.
  output().clear();
  frame({RawKey::A});
  // Z matches neither the b that "abc" waits for nor its first code, so progress falls to 0 and
  // the B and C that follow cannot complete it.
  frame({RawKey::Z});
  frame({RawKey::B});
  frame({RawKey::C});
  EXPECT_TRUE(output().empty());
  EXPECT_EQ(key_patch.cheats[0].progress, 0u);
}

// The events and the cheat are in place and their keys are held, so the unset flag alone keeps the
// stack empty.
TEST_F(KeyPatchFrames, NothingFiresWithoutKeySupport) {
  auto& key_patch = state().key_patch;
  key_patch.key_down_events = {{5, kEnter}};
  key_patch.cheats = {{key_patch_cheat_codes("a"), 0, 7}};
  frame({RawKey::RETURN, RawKey::A});
  frame();
  EXPECT_TRUE(output().empty());
}

TEST_F(KeyPatchFrames, PressesWithoutReadsKeepTheNewestValues) {
  auto& key_patch = state().key_patch;
  key_patch.key_support = true;
  key_patch.key_down_events = {{0, kEnter}};
  for (std::int32_t press = 1; press <= 10000; ++press) {
    // Giving each press its own number shows which presses are still on the stack.
    key_patch.key_down_events[0].value = press;
    frame({RawKey::RETURN});
    // The empty frame releases Enter; without it the key would stay held and give a single value.
    frame();
  }
  ASSERT_EQ(output().size(), limits::kMaxKeyPatchOutput);
  EXPECT_EQ(key_patch.pop_output(), 10000);
  // The pop took the newest value from the back, so the front is still the oldest one kept. With a
  // cap of 3 the stack would hold 9998, 9999 and 10000, and the front would be 10000 - 3 + 1 =
  // 9998.
  EXPECT_EQ(output().front(), 10000 - static_cast<std::int32_t>(limits::kMaxKeyPatchOutput) + 1);
}

// --- One state for the game ---------------------------------------------

TEST_F(KeyPatchFrames, TheExpressionAdapterReadsTheGamesStack) {
  GameStateBridge bridge(state());
  state().key_patch.output_mode = true;
  state().key_patch.output = {4, 9};
  BridgeExpressionHost host(bridge, 0, true, true);
  // Game info 8 pops from the back of the stack: it returns 9 and removes it, leaving the 4.
  EXPECT_EQ(host.evaluate_game_info(8), 9);
  EXPECT_EQ(state().key_patch.output, std::vector<std::int32_t>{4});
}

TEST_F(KeyPatchFrames, ANewGameAndALoadStartTheStateEmpty) {
  test::TempDir dir;
  dir.write("Sound/keys.script", chain({"action=registerkeydownevent; key=k; value=7"}));
  state().file_system.game_view = *state().file_system.root_view.open_archive_view("file://" + dir.path());
  GameStateBridge bridge(state());
  BridgeKeyPatchHost host(bridge);
  // A failed ASSERT in the lambda leaves just the lambda, not the test.
  const auto play_keys = [&] { ASSERT_TRUE(play(bridge.key_patch(), host, "keys.script")); };

  play_keys();
  ASSERT_TRUE(state().new_game().has_value());
  EXPECT_TRUE(state().key_patch.key_down_events.empty());
  play_keys();
  // The save is made while the registration is in place, so the load has something it could
  // wrongly keep. Code 14 is k, 4 + 10; if the load kept the state, the event would be listed
  // twice.
  const auto save = state().make_save(1, 0.0);
  ASSERT_TRUE(state().load_save(save).has_value());
  play_keys();
  EXPECT_EQ(describe(state().key_patch), "down 14:7");
}

}  // namespace
}  // namespace corvalen::interpreter::testing
