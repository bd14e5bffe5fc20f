/*
 * Compares default-constructed configurations with tables of what their parameters should show.
 * row() formats a value through the describe() overload for its type and keeps a pointer to the
 * parameter; expect_rows() then compares section, key, text and help through that pointer, and the
 * formatted value with the expected one. No INI text is loaded here, so a failing row means that a
 * declared default, label or bound differs from the table. Locks, choice lists and fields that are
 * not parameters are checked apart from the rows.
 */
#include "runtime/config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvalen::runtime {
namespace {

// The overload is picked by the concrete parameter type, because the kinds hold values of
// different types and some have more to show than the value.
std::string describe(const BoolParam& p) { return p.value ? "on" : "off"; }
std::string describe(const IntParam& p) { return std::to_string(p.value); }
// Adds the bounds, so a row for a range also fails when only its minimum or maximum changes.
std::string describe(const RangeParam& p) {
  return std::to_string(p.value) + " in " + std::to_string(p.min) + ".." + std::to_string(p.max);
}
// The quotes keep an empty text visible in the tables and in failure messages.
std::string describe(const StringParam& p) { return "'" + p.value + "'"; }
// Shows the INI text and the index together, so a reordered choice list fails even if the index
// stays the same. The index must lie within choice_values.
std::string describe(const EnumParam& p) {
  return std::string(p.choice_values[p.value]) + " #" + std::to_string(p.value);
}

// One parameter: where it lives, what it shows and its value after
// construction, written as "on", "12", "12 in 6..16", "'text'" or
// "custom #1".
struct Row {
  // Points at the base part of the parameter, which holds the fields common to all kinds. The row
  // does not own it, so the configuration must live until expect_rows() has returned.
  const ConfigParam* param;
  // Formatted when the row is built, since the type of the value differs from kind to kind and the
  // base pointer no longer tells which one it is.
  std::string actual;
  // Views only, so the texts must outlive the row. Literals do; a joined string such as mon_sca +
  // "(MaxHP)" lasts until the end of the expect_rows() call it is written in, and would be gone if
  // the rows were first stored in a variable.
  std::string_view section, key, text, help, value;
};

// A template, so that the concrete type is still known when describe() is called; with a plain
// ConfigParam reference none of the overloads would fit.
template <typename Param>
Row row(const Param& param, std::string_view section, std::string_view key, std::string_view text,
        std::string_view help, std::string_view value) {
  return Row{&param, describe(param), section, key, text, help, value};
}

void expect_rows(const std::vector<Row>& rows) {
  for (const auto& r : rows) {
    // Names the row in failure messages by its key, or by its label where the key is empty, as for
    // the renderer. autobattle_algo and enemyai_algo have neither, so their trace is empty.
    SCOPED_TRACE(std::string(r.key.empty() ? r.text : r.key));
    EXPECT_EQ(r.param->section, r.section);
    EXPECT_EQ(r.param->key, r.key);
    EXPECT_EQ(r.param->text, r.text);
    EXPECT_EQ(r.param->help, r.help);
    EXPECT_EQ(r.actual, r.value);
    // Holds for every row and so needs no column: a parameter that started disabled would keep its
    // default against both set and load_ini.
    EXPECT_TRUE(r.param->enabled);
  }
}

// The first two rows have no section, key, label or help, only an empty text as value.
// StartupLogos and StartupLangSelect start at index 1, not at their first choice.
TEST(UserConfigDefaults, PlayerSection) {
  const PlayerConfig c;
  // Font1 and Font2 share this help text; the two size rows have none.
  const char* const font_help = "The game chooses whether it wants font 1 or 2";
  expect_rows({
      row(c.autobattle_algo, "", "", "", "", "''"),
      row(c.enemyai_algo, "", "", "", "", "''"),
      row(c.settings_autosave, "Player", "SettingsAutosave", "Save settings on exit",
          "Automatically save the settings on exit", "off"),
      row(c.settings_in_title, "Player", "SettingsInTitle", "Show settings on title screen",
          "Display settings menu item on the title screen", "off"),
      row(c.settings_in_menu, "Player", "SettingsInMenu", "Show settings in menu",
          "Display settings menu item on the menu screen", "off"),
      row(c.startup_logos, "Player", "StartupLogos", "Startup Logos", "Logos that are displayed on startup",
          "custom #1"),
      row(c.font1, "Player", "Font1", "Font 1", font_help, "''"),
      row(c.font1_size, "Player", "Font1Size", "Font 1 Size", "", "12 in 6..16"),
      row(c.font2, "Player", "Font2", "Font 2", font_help, "''"),
      row(c.font2_size, "Player", "Font2Size", "Font 2 Size", "", "12 in 6..16"),
      row(c.startup_lang_select, "Player", "StartupLangSelect", "Startup Language Menu",
          "Show language menu before booting up a game", "FirstStartup #1"),
      row(c.language_in_title, "Player", "LanguageInTitle", "Show language menu on title screen",
          "Display language menu item on the title screen", "on"),
      row(c.logging, "Player", "Logging", "Logging", "Write diagnostic messages into a logfile", "on"),
      row(c.screenshot_scale, "Player", "ScreenshotScale", "Screenshot scaling factor",
          "Scale screenshots by the given factor", "1 in 1..24"),
      row(c.screenshot_timestamp, "Player", "ScreenshotTimestamp", "Screenshot timestamp",
          "Add the current date and time to the file name", "on"),
      row(c.automatic_screenshots, "Player", "AutomaticScreenshots", "Automatic screenshots",
          "Periodically take screenshots", "off"),
      row(c.automatic_screenshots_interval, "Player", "AutomaticScreenshotsInterval", "Screenshot interval",
          "The interval between automatic screenshots (seconds)", "30 in 1..999999"),
      row(c.prefer_cext_map_files, "Player", "PreferCExtMapFiles", "Prefer Corvalen map files",
          "Attempt to load Corvalen map files (.nmu) first and fall back to RPG Maker map files (.lmu)", "on"),
  });
}

// WindowZoom shows no bounds because it is a plain number, whereas FpsLimit and ScreenScale are
// ranges. The renderer has a label but neither section nor key. The four window fields start at
// -1, which they keep until a loaded document gives all four keys.
TEST(UserConfigDefaults, VideoSection) {
  const VideoConfig c;
  expect_rows({
      row(c.renderer, "", "", "Renderer", "The rendering engine", "'auto'"),
      row(c.vsync, "Video", "Vsync", "V-Sync", "Toggle V-Sync mode (Recommended: ON)", "on"),
      row(c.fullscreen, "Video", "Fullscreen", "Fullscreen", "Toggle between fullscreen and window mode", "on"),
      row(c.fps, "Video", "Fps", "FPS counter", "How to display the FPS counter", "off #0"),
      row(c.fps_limit, "Video", "FpsLimit", "Frame Limiter", "Toggle the frames per second limit (Recommended: 60)",
          "60 in 0..99999"),
      row(c.window_zoom, "Video", "WindowZoom", "Window Zoom", "Toggle the window zoom level", "2"),
      row(c.scaling_mode, "Video", "ScalingMode", "Scaling method", "How the output is scaled", "nearest #0"),
      row(c.stretch, "Video", "Stretch", "Stretch", "Stretch to the width of the window/screen", "off"),
      row(c.pause_when_focus_lost, "Video", "PauseWhenFocusLost", "Pause when focus lost",
          "Pause the program when it is in the background", "on"),
      row(c.touch_ui, "Video", "TouchUi", "Touch Ui", "Display the touch ui", "on"),
      row(c.game_resolution, "Video", "GameResolution", "Resolution", "Game resolution. Changes require a restart.",
          "original #0"),
      row(c.screen_scale, "Video", "ScreenScale", "Scaling", "Adjust screen scaling (Overscan/Underscan)",
          "100 in 50..150"),
      row(c.window_x, "Video", "WindowX", "", "", "-1"),
      row(c.window_y, "Video", "WindowY", "", "", "-1"),
      row(c.window_width, "Video", "WindowWidth", "", "", "-1"),
      row(c.window_height, "Video", "WindowHeight", "", "", "-1"),
  });
}

// Two configurations share one table, which works because each row carries its own section. Texts
// are compared to the last character: the help of NativeMidi ends in a blank, and the row has to
// include it.
TEST(UserConfigDefaults, AudioAndInputSections) {
  const AudioConfig a;
  const InputConfig i;
  expect_rows({
      row(a.music_volume, "Audio", "MusicVolume", "BGM Volume", "Volume of the background music", "100 in 0..100"),
      row(a.sound_volume, "Audio", "SoundVolume", "SFX Volume", "Volume of the sound effects", "100 in 0..100"),
      row(a.fluidsynth, "Audio", "Fluidsynth", "FluidSynth (SF2)", "Play MIDI using SF2 soundfonts", "on"),
      row(a.wild_midi, "Audio", "WildMidi", "WildMidi (GUS)", "Play MIDI using GUS patches", "on"),
      row(a.native_midi, "Audio", "NativeMidi", "Native MIDI", "Play MIDI through the operating system ", "on"),
      row(a.fm_midi, "", "", "FmMidi", "Play MIDI using the built-in MIDI synthesizer", "'[Always ON]'"),
      row(a.soundfont, "Audio", "Soundfont", "Soundfont", "Soundfont to use for FluidSynth", "''"),
      row(i.speed_modifier_a, "Input", "SpeedModifierA", "Fast Forward A: Speed", "Set fast forward A speed",
          "3 in 2..100"),
      row(i.speed_modifier_b, "Input", "SpeedModifierB", "Fast Forward B: Speed", "Set fast forward B speed",
          "10 in 2..100"),
      row(i.gamepad_swap_analog, "Input", "GamepadSwapAnalog", "Gamepad: Swap Analog Sticks",
          "Swap left and right stick", "off"),
      row(i.gamepad_swap_dpad, "Input", "GamepadSwapDpad", "Gamepad: Swap D-Pad with buttons",
          "Swap D-Pad with ABXY-Buttons", "off"),
      row(i.gamepad_swap_abxy, "Input", "GamepadSwapAbxy", "Gamepad: Swap AB and XY", "Swap A and B with X and Y",
          "off"),
  });
  // The mapping is not a parameter with a section and a key, so it cannot be a row and is compared
  // as a whole.
  EXPECT_EQ(i.button_mapping, default_key_mapping());
}

TEST(UserConfigDefaults, OnlyRendererAndFmMidiAreLocked) {
  // Not const, unlike the configurations in the other tests, because set() is called on it.
  UserConfig c;
  EXPECT_TRUE(c.video.renderer.locked);
  EXPECT_TRUE(c.audio.fm_midi.locked);
  // Both calls offer a text that differs from the default, so the unchanged values afterwards show
  // that nothing was written.
  EXPECT_FALSE(c.video.renderer.set("opengl"));
  EXPECT_FALSE(c.audio.fm_midi.set("off"));
  EXPECT_EQ(c.video.renderer.value, "auto");
  EXPECT_EQ(c.audio.fm_midi.value, "[Always ON]");
  // font1 is a text parameter like the two locked ones, so the lock belongs to the single
  // parameter and not to its type.
  EXPECT_FALSE(c.player.font1.locked);
  EXPECT_FALSE(c.video.window_x.locked);
}

TEST(UserConfigDefaults, EnumChoices) {
  struct Case {
    // Refers to a parameter inside p or v below, so those two must stay alive as long as the table
    // is used.
    const EnumParam& param;
    // Three lists matched by position: the name, the INI text and the help at one index belong to
    // the same choice.
    EnumParam::Texts names, values, helps;
  };
  const PlayerConfig p;
  const VideoConfig v;
  // Order matters as much as wording, since the value of a parameter is an index into these lists:
  // the default #1 of StartupLogos means Custom. The second list holds what an INI value has to
  // equal exactly, including the capitals in FirstStartup.
  const Case cases[] = {
      {p.startup_logos,
       {"None", "Custom", "All"},
       {"none", "custom", "all"},
       {"Do not show any additional logos", "Show custom logos bundled with the game",
        "Show all logos, including the original from RPG Maker"}},
      {p.startup_lang_select,
       {"Never", "First Start", "Always"},
       {"never", "FirstStartup", "always"},
       {"Never show language menu on start", "Show on first start (when no save files are found)",
        "Always show language menu prior to the title screen"}},
      {v.fps,
       {"[OFF]", "[ON]", "Overlay"},
       {"off", "on", "overlay"},
       {"Do not show the FPS counter", "Show the FPS counter", "Always show the FPS counter inside the window"}},
      {v.scaling_mode,
       {"Nearest", "Integer", "Bilinear"},
       {"nearest", "integer", "bilinear"},
       {"Scale to screen size (Causes scaling artifacts)", "Scale to multiple of the game resolution",
        "Like Nearest, but output is blurred to avoid artifacts"}},
      {v.game_resolution,
       {"Original (Recommended)", "Widescreen (Experimental)", "Ultrawide (Experimental)"},
       {"original", "widescreen", "ultrawide"},
       {"The default resolution (320x240, 4:3)", "Can cause glitches (416x240, 16:9)",
        "Can cause glitches (560x240, 21:9)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param.key);
    EXPECT_EQ(c.param.choice_names, c.names);
    EXPECT_EQ(c.param.choice_values, c.values);
    EXPECT_EQ(c.param.choice_helps, c.helps);
    // One flag for each of the three choices. A cleared flag would make set() refuse that index,
    // so all choices have to start selectable.
    EXPECT_EQ(c.param.choice_enabled, (std::array{true, true, true}));
  }
}

// The dots in keys such as MonSca.MaxHP are part of the key; the section is still Patch. Numbers
// start at 0 and switches start off, except patch_support, which starts on and has neither section
// nor key.
TEST(GameConfigDefaults, GameAndPatchSections) {
  const GameConfig c;
  // Both EncounterAlert rows carry the same label and help, so only the key tells them apart.
  const char* const alert = "Set troop id to a variable, activate a switch and skip random battle";
  // A std::string, because + has to join it with the endings in the rows and two literals cannot
  // be added. MonSca.Plus has its own wording and does not use it.
  const std::string mon_sca = "Scales enemy battle stats by variable value. ";
  expect_rows({
      row(c.new_game, "Game", "NewGame", "Start new game", "Skips the title screen and starts a new game directly",
          "off"),
      row(c.engine, "Game", "Engine", "Engine", "", "''"),
      row(c.engine_path, "Game", "EnginePath", "Engine Path",
          "Sets the executable to be used by the engine auto-detection", "''"),
      row(c.fake_resolution, "Game", "FakeResolution", "Fake Metrics",
          "Makes games run on higher resolutions (with some success)", "off"),
      row(c.extended, "Patch", "Extended", "Extended", "Extended Engine Features", "off"),
      row(c.destiny, "Patch", "Destiny", "Destiny Patch", "", "off"),
      row(c.dyn_rpg, "Patch", "DynRPG", "DynRPG", "", "off"),
      row(c.maniac, "Patch", "Maniac", "Maniac Patch", "", "0"),
      row(c.common_this_event, "Patch", "CommonThisEvent", "Common This Event",
          "Support \"This Event\" in Common Events", "off"),
      row(c.pic_unlock, "Patch", "PicUnlock", "Unlock Pictures", "Allow picture commands while a message is shown",
          "off"),
      row(c.key_patch, "Patch", "KeyPatch", "Ineluki Key Patch", "Support \"Ineluki Key Patch\"", "off"),
      row(c.rpg2k3_commands, "Patch", "RPG2k3Commands", "RPG2k3 Event Commands",
          "Enable support for RPG2k3 event commands", "off"),
      row(c.anti_lag_switch, "Patch", "AntiLagSwitch", "Anti-Lag Switch",
          "Disable event page refreshes when switch is set", "0"),
      row(c.direct_menu, "Patch", "DirectMenu", "Direct Menu", "Allows direct access to subscreens of the default menu",
          "0"),
      row(c.encounter_alert_switch, "Patch", "EncounterAlert.Switch", "Encounter Randomness Alert", alert, "0"),
      row(c.encounter_alert_var, "Patch", "EncounterAlert.Var", "Encounter Randomness Alert", alert, "0"),
      row(c.mon_sca_max_hp, "Patch", "MonSca.MaxHP", "MonSca", mon_sca + "(MaxHP)", "0"),
      row(c.mon_sca_max_sp, "Patch", "MonSca.MaxSP", "MonSca", mon_sca + "(MaxSP)", "0"),
      row(c.mon_sca_attack, "Patch", "MonSca.Attack", "MonSca", mon_sca + "(Attack)", "0"),
      row(c.mon_sca_defense, "Patch", "MonSca.Defense", "MonSca", mon_sca + "(Defense)", "0"),
      row(c.mon_sca_spirit, "Patch", "MonSca.Spirit", "MonSca", mon_sca + "(Spirit)", "0"),
      row(c.mon_sca_agility, "Patch", "MonSca.Agility", "MonSca", mon_sca + "(Agility)", "0"),
      row(c.mon_sca_experience, "Patch", "MonSca.Experience", "MonSca", mon_sca + "(Gained EXP)", "0"),
      row(c.mon_sca_money, "Patch", "MonSca.Money", "MonSca", mon_sca + "(Gained Money)", "0"),
      row(c.mon_sca_item_id, "Patch", "MonSca.ItemId", "MonSca", mon_sca + "(Gained Item)", "0"),
      row(c.mon_sca_item_drop_rate, "Patch", "MonSca.ItemDropRate", "MonSca", mon_sca + "(Item Drop Rate)", "0"),
      row(c.mon_sca_level_scaling, "Patch", "MonSca.LevelScaling", "MonSca", mon_sca + "(Alternate formula)", "0"),
      row(c.mon_sca_plus, "Patch", "MonSca.Plus", "MonSca", "Scale enemies individually based on troop index", "0"),
      row(c.explus_var_exp_boost, "Patch", "EXPlus.VarExpBoost", "EXPlus", "Boosts party EXP by set percentages", "0"),
      row(c.explus_var_actor_in_party, "Patch", "EXPlus.VarActorInParty", "EXPlus",
          "Allows for setting party index of given actors to a variable", "0"),
      row(c.guard_revamp_normal_defense, "Patch", "GuardRevamp.NormalDefense", "GuardRevamp",
          "Changes damage calculation for defense situations (Normal)", "0"),
      row(c.guard_revamp_strong_defense, "Patch", "GuardRevamp.StrongDefense", "GuardRevamp",
          "Changes damage calculation for defense situations (Strong)", "0"),
      row(c.power_mode_2003, "Patch", "PowerMode2003", "Power Mode 2003", "", "0"),
      row(c.patch_support, "", "", "Support patches", "When OFF all patch support is disabled", "on"),
  });
  // These two are plain fields and not parameters, so they are checked outside the table. Loading
  // writes them, and before any load they have to be 0 and false.
  EXPECT_EQ(c.engine_flags, 0);
  EXPECT_FALSE(c.patch_settings_given);
}

}  // namespace
}  // namespace corvalen::runtime
