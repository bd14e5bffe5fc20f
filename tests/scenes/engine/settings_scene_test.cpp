/*
 * Checks the settings scene: its command list, the pages behind it and the changes they make to
 * the running game. The helper choose opens a page from the commands; further presses then move
 * between its rows or change a value. Results are read in two places, the game's configuration and
 * the text drawn in the window, so a value that changes without a redraw is noticed. CANCEL on a
 * page returns to the commands, and CANCEL there pops the scene.
 */
#include "scenes/engine/settings_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>

#include "gfx/context/graphics_context.hpp"
#include "runtime/input/key_mapping.hpp"
#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuScreen;
using test::press;
using test::run_cases;
using test::shows;
using test::text_of;

SettingsScene& as_settings(const std::unique_ptr<Scene>& scene) { return dynamic_cast<SettingsScene&>(*scene); }

// Opens the settings, moves to the command and chooses it.
std::unique_ptr<Scene> choose(MenuScreen& screen, std::int32_t command) {
  // The cursor starts on command 0, so the number of DOWN presses equals the command's index.
  auto scene = screen.open(requests::Settings{});
  for (std::int32_t i = 0; i < command; ++i) press(screen, *scene, InputButton::DOWN);
  press(screen, *scene, InputButton::DECISION);
  // Drops the sounds of the way to the page, so a test sees only those of its own presses.
  screen.take_sounds();
  return scene;
}

// Positions in the command list. UI at 0 and Engine at 4 have no constant; the Show FPS case
// passes 0 directly.
constexpr std::int32_t kVideo = 1, kAudio = 2, kInput = 3, kAbout = 5, kSaveAndExit = 6;
// Third row of the video page, after fullscreen and V-Sync.
constexpr std::int32_t kFpsLimitRow = 2;

// The value drawn right-aligned on row `row` of the page.
std::string drawn_value(const SettingsOptionWindow& window, std::size_t row) {
  // The stored value counts only if the window really drew it; otherwise the placeholder makes the
  // comparison fail. The checked at() runs first, so the plain index after it is in range.
  return text_of(window, window.rows.at(row).value) ? window.rows[row].value : std::string("(not drawn)");
}

TEST(SettingsScene, PagesValuesAndModes) {
  struct FpsStep {
    std::int32_t from;
    InputButton button;
    std::int32_t to;
  };
  // One step is 10 and the range is 0 to 240. So 5 LEFT stops at 0 instead of -5, and 1000, which
  // lies outside the range, comes back to 240 in either direction. DECISION acts like RIGHT.
  for (const FpsStep& step : {FpsStep{60, InputButton::RIGHT, 70}, FpsStep{240, InputButton::RIGHT, 240},
                              FpsStep{5, InputButton::LEFT, 0}, FpsStep{1000, InputButton::RIGHT, 240},
                              FpsStep{1000, InputButton::LEFT, 240}, FpsStep{60, InputButton::DECISION, 70}}) {
    SCOPED_TRACE(step.from);
    MenuScreen screen;
    // Set before the scene is opened, so the page starts from this value.
    screen.game().user_config.video.fps_limit.value = step.from;
    auto scene = choose(screen, kVideo);
    for (std::int32_t i = 0; i < kFpsLimitRow; ++i) press(screen, *scene, InputButton::DOWN);
    press(screen, *scene, step.button);
    EXPECT_EQ(screen.game().user_config.video.fps_limit.value, step.to);
    const SettingsOptionWindow& options = *as_settings(scene).option_window();
    // Changing a value leaves the cursor on its row.
    EXPECT_EQ(options.index, kFpsLimitRow);
    EXPECT_EQ(drawn_value(options, kFpsLimitRow), std::to_string(step.to));
    // Only the last sound is compared, as the DOWN presses came before it. It is played even when
    // the value is already at its limit, as with 240 RIGHT.
    EXPECT_EQ(screen.take_sounds().back(), "decision");
  }

  run_cases({
      {"start: the commands, the help line and the shared page rectangle",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::Settings{});
         const SettingsScene& s = as_settings(scene);
         EXPECT_EQ(s.mode(), SettingsScene::Mode::Commands);
         EXPECT_EQ(s.command_window()->commands, (std::vector<std::string>{"UI", "Video", "Audio", "Input", "Engine",
                                                                           "About", "Save & Exit"}));
         EXPECT_EQ(s.help_window()->text, "Corvalen Settings");
         EXPECT_FALSE(s.option_window()->visible);
         EXPECT_FALSE(s.about_window()->visible);
         // The about page is already drawn while it is still hidden.
         EXPECT_TRUE(shows(*s.about_window(), {"Corvalen", 4, 2, 1}));
       }},
      {"on a 416 x 240 screen the area starts at (48, 0)",
       [](MenuScreen& screen) {
         screen.game().screen_width = 416;
         auto scene = screen.open(requests::Settings{});
         const SettingsScene& s = as_settings(scene);
         // 48 is the margin that centres an area 320 wide: (416 - 320) / 2. The windows keep their
         // places inside it, with the commands 32 below the help line and the page 112 to the
         // right of the commands.
         EXPECT_EQ(s.help_window()->x, 48);
         EXPECT_EQ(s.help_window()->y, 0);
         EXPECT_EQ(s.command_window()->x, 48);
         EXPECT_EQ(s.command_window()->y, 32);
         EXPECT_EQ(s.option_window()->x, 160);
       }},
      {"the video page: labels, values, the help follows the cursor",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kVideo);
         const SettingsScene& s = as_settings(scene);
         EXPECT_EQ(s.mode(), SettingsScene::Mode::Options);
         EXPECT_TRUE(s.option_window()->visible);
         // V-Sync is row 1: rows are 16 apart and the first text is at y 2, which gives 18.
         EXPECT_TRUE(shows(*s.option_window(), {"V-Sync", 0, 18, 0}));
         EXPECT_EQ(s.help_window()->text, "Toggle fullscreen display mode");
         press(screen, *scene, InputButton::DOWN);
         EXPECT_EQ(s.help_window()->text, "Synchronize frame presentation with display refresh");
         press(screen, *scene, InputButton::CANCEL);
         EXPECT_EQ(s.mode(), SettingsScene::Mode::Commands);
         EXPECT_EQ(s.help_window()->text, "Corvalen Settings");
         EXPECT_FALSE(s.option_window()->visible);
         // One sound for the DOWN and one for the CANCEL; choose has already dropped the earlier
         // ones.
         EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"cursor", "cancel"}));
       }},
      {"music 95 RIGHT gives 100, drawn 100% and heard; at 100 it stays",
       [](MenuScreen& screen) {
         screen.game().user_config.audio.music_volume.value = 95;
         auto scene = choose(screen, kAudio);
         // Forgets the calls made up to here, so the one found below must come from the key press.
         screen.audio->calls.clear();
         press(screen, *scene, InputButton::RIGHT);
         EXPECT_EQ(screen.game().user_config.audio.music_volume.value, 100);
         // The row adds a percent sign to the number kept in the configuration.
         EXPECT_EQ(drawn_value(*as_settings(scene).option_window(), 0), "100%");
         EXPECT_NE(std::ranges::find(screen.audio->calls, std::string("set_music_volume 100")),
                   screen.audio->calls.end());
         // Starts at the upper limit, so the value has to stay.
         press(screen, *scene, InputButton::RIGHT);
         EXPECT_EQ(screen.game().user_config.audio.music_volume.value, 100);
       }},
      {"sound volume LEFT is heard too",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kAudio);
         press(screen, *scene, InputButton::DOWN);
         screen.audio->calls.clear();
         press(screen, *scene, InputButton::LEFT);
         // The case sets no volume beforehand, so 90 also depends on the default the configuration
         // starts with.
         EXPECT_EQ(screen.game().user_config.audio.sound_volume.value, 90);
         EXPECT_NE(std::ranges::find(screen.audio->calls, std::string("set_sound_volume 90")),
                   screen.audio->calls.end());
       }},
      {"a locked V-Sync plays the decision sound and keeps its value",
       [](MenuScreen& screen) {
         screen.game().user_config.video.vsync.locked = true;
         // Compared with the value found here, so the case holds whichever default V-Sync has.
         const bool before = screen.game().user_config.video.vsync.value;
         auto scene = choose(screen, kVideo);
         press(screen, *scene, InputButton::DOWN);
         // Drops the cursor sound of the DOWN, leaving just the answer to RIGHT.
         screen.take_sounds();
         press(screen, *scene, InputButton::RIGHT);
         EXPECT_EQ(screen.game().user_config.video.vsync.value, before);
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
       }},
      {"Show FPS flips the overlay flag",
       [](MenuScreen& screen) {
         auto scene = choose(screen, 0);
         EXPECT_FALSE(screen.game().graphics.fps_overlay.visible);
         // Show FPS is the first row, so no DOWN is needed. A switch flips on LEFT as well.
         press(screen, *scene, InputButton::LEFT);
         EXPECT_TRUE(screen.game().graphics.fps_overlay.visible);
         EXPECT_TRUE(text_of(*as_settings(scene).option_window(), "ON"));
       }},
      {"Input: DECISION's keys, the inert add row, the reset row",
       [](MenuScreen& screen) {
         // A reference to the live mapping, so the comparison after the reset sees what the scene
         // changed.
         runtime::ButtonMapping& mapping = screen.game().input.config.button_mapping;
         // Clears the button's keys first, so that Z is its only one and the window has exactly
         // one key row.
         runtime::remove_button_keys(mapping, InputButton::DECISION);
         runtime::insert_button_key(mapping, {InputButton::DECISION, runtime::RawKey::Z});
         auto scene = choose(screen, kInput);
         const KeyBindingWindow& keys = *as_settings(scene).key_binding_window();
         EXPECT_EQ(as_settings(scene).mode(), SettingsScene::Mode::KeyBindings);
         EXPECT_EQ(as_settings(scene).help_window()->text, "Configure button key bindings");
         EXPECT_EQ(keys.keys, std::vector<runtime::RawKey>{runtime::RawKey::Z});
         EXPECT_TRUE(shows(keys, {"Z", 0, 2, 0}));
         // The two extra rows come after the keys, so their positions depend on the number of
         // keys: with one key they are drawn at 18 and 34.
         EXPECT_TRUE(shows(keys, {"+ Add Key Binding", 0, 18, 2}));
         EXPECT_TRUE(shows(keys, {"Reset DECISION to Default", 0, 34, 1}));
         EXPECT_EQ(keys.index, 0);
         press(screen, *scene, InputButton::DOWN);
         press(screen, *scene, InputButton::DECISION);
         // DECISION on the add row leaves the key list as it was.
         EXPECT_EQ(keys.keys.size(), 1u);
         press(screen, *scene, InputButton::DOWN);
         screen.take_sounds();
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
         runtime::ButtonMapping defaults = runtime::default_key_mapping();
         // The whole mapping can be compared although the row resets one button, because only the
         // keys of DECISION were changed above.
         EXPECT_EQ(mapping, defaults);
         // The window has reloaded its list too: the default gives DECISION more than the single
         // Z.
         EXPECT_GT(keys.keys.size(), 1u);
       }},
      {"About: DECISION returns to the commands with the cancel sound",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kAbout);
         EXPECT_TRUE(as_settings(scene).about_window()->visible);
         EXPECT_EQ(as_settings(scene).help_window()->text, "About Corvalen");
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(as_settings(scene).mode(), SettingsScene::Mode::Commands);
         EXPECT_FALSE(as_settings(scene).about_window()->visible);
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
       }},
      {"Save & Exit and CANCEL leave; no file is written",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::Settings{});
         for (std::int32_t i = 0; i < kSaveAndExit; ++i) press(screen, *scene, InputButton::DOWN);
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::DECISION)));
         // Assigning the new scene destroys the one that was just left; the screen and its folders
         // stay the same.
         scene = screen.open(requests::Settings{});
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::CANCEL)));
         // Both ways out have been taken by now, so one look at the save folder covers them both.
         EXPECT_TRUE(std::filesystem::is_empty(screen.save_dir.path()));
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
