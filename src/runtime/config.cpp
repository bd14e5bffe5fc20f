/*
 * Builds the configuration records with the values they hold before any INI file is read. Each
 * constructor gives its parameters a label, a help text, the INI section and key, a default and,
 * where the kind needs them, bounds or a table of choices. The load functions later look up those
 * same section and key strings, and a missing key leaves the value set here, so these defaults are
 * also the fallback for an incomplete file. Construction therefore has to come before loading, and
 * renaming a key here changes which entry of a user's file is recognised. The helpers at the top
 * cover the repeated shapes: locked texts and settings of the section "Patch".
 */
#include "runtime/config.hpp"

namespace corvalen::runtime {
namespace {

using Texts = EnumParam::Texts;

// The names, values and helps of a choice are parallel tables: position 1 is "Custom" on screen,
// "custom" as the value, and the help about bundled logos. A new or moved choice must change in
// all three, and the default number in the constructor must still point at the intended entry.
constexpr Texts kStartupLogosNames = {"None", "Custom", "All"};
constexpr Texts kStartupLogosValues = {"none", "custom", "all"};
constexpr Texts kStartupLogosHelps = {"Do not show any additional logos", "Show custom logos bundled with the game",
                                      "Show all logos, including the original from RPG Maker"};

// The constructor passes 1 as the default, which is "First Start" here and "FirstStartup" among
// the values. The label and the stored text differ in wording, so one cannot be derived from the
// other.
constexpr Texts kStartupLangSelectNames = {"Never", "First Start", "Always"};
constexpr Texts kStartupLangSelectValues = {"never", "FirstStartup", "always"};
constexpr Texts kStartupLangSelectHelps = {"Never show language menu on start",
                                           "Show on first start (when no save files are found)",
                                           "Always show language menu prior to the title screen"};

constexpr Texts kFpsNames = {"[OFF]", "[ON]", "Overlay"};
// These texts are part of the config.ini format, whereas the names above are display labels. A
// label may be reworded freely, but changing a value would stop existing files from matching it.
constexpr Texts kFpsValues = {"off", "on", "overlay"};
constexpr Texts kFpsHelps = {"Do not show the FPS counter", "Show the FPS counter",
                             "Always show the FPS counter inside the window"};

// Position 0, "Nearest", is the default. The help of "Bilinear" describes it by comparison with
// "Nearest", so the two help texts need to be kept in step.
constexpr Texts kScalingModeNames = {"Nearest", "Integer", "Bilinear"};
constexpr Texts kScalingModeValues = {"nearest", "integer", "bilinear"};
constexpr Texts kScalingModeHelps = {"Scale to screen size (Causes scaling artifacts)",
                                     "Scale to multiple of the game resolution",
                                     "Like Nearest, but output is blurred to avoid artifacts"};

// All three choices keep a height of 240 and differ in width alone: 320 / 240 is exactly 4:3, 416
// / 240 is about 1.73 and so close to 16:9, and 560 / 240 is about 2.33, which equals 21:9.
constexpr Texts kGameResolutionNames = {"Original (Recommended)", "Widescreen (Experimental)",
                                        "Ultrawide (Experimental)"};
constexpr Texts kGameResolutionValues = {"original", "widescreen", "ultrawide"};
constexpr Texts kGameResolutionHelps = {"The default resolution (320x240, 4:3)", "Can cause glitches (416x240, 16:9)",
                                        "Can cause glitches (560x240, 21:9)"};

// Makes a parameter that shows a fixed text. Section and key stay empty because the value has no
// INI entry, and UserConfig::load_ini leaves the parameters built here out of its lists, so the
// text given here stays in place through loading. The flag is set after construction, as the
// constructor call does not take it.
StringParam locked_string(std::string text, std::string help, std::string value) {
  StringParam param(std::move(text), std::move(help), "", "", std::move(value));
  param.locked = true;
  return param;
}

// Fixes the section to "Patch" and the default to 0, so a number patch that the game's INI file
// does not mention stays at 0. The key must be unique within that section; the label need not be,
// and several patches share one.
IntParam patch_int(std::string text, std::string help, std::string key) {
  return IntParam(std::move(text), std::move(help), "Patch", std::move(key), 0);
}

// The counterpart for on/off patches, with the default false. A setting that has to start true,
// such as patch_support, cannot be built with it.
BoolParam patch_bool(std::string text, std::string help, std::string key) {
  return BoolParam(std::move(text), std::move(help), "Patch", std::move(key), false);
}

// Builds one of the "MonSca" settings, which share a label and differ in key and help. For key
// "Experience" and what "Gained EXP" the INI key becomes "MonSca.Experience" and the help ends in
// "(Gained EXP)". The view is turned into a std::string first because a string literal and a
// string_view cannot be joined with +.
IntParam mon_sca(std::string key, std::string_view what) {
  return patch_int("MonSca", "Scales enemy battle stats by variable value. (" + std::string(what) + ")",
                   "MonSca." + key);
}

}  // namespace

// The three numbers of a range parameter are default, lowest and highest: font1_size starts at 12
// within 6 to 16, and the screenshot interval at 30 within 1 to 999999. The two algorithm names
// get an empty section and key since they are not read from config.ini. The initialisers follow
// the declaration order in the header, which is the order C++ uses whatever is written here; no
// initialiser reads another member.
PlayerConfig::PlayerConfig()
    : autobattle_algo("", "", "", "", ""),
      enemyai_algo("", "", "", "", ""),
      settings_autosave("Save settings on exit", "Automatically save the settings on exit", "Player",
                        "SettingsAutosave", false),
      settings_in_title("Show settings on title screen", "Display settings menu item on the title screen", "Player",
                        "SettingsInTitle", false),
      settings_in_menu("Show settings in menu", "Display settings menu item on the menu screen", "Player",
                       "SettingsInMenu", false),
      startup_logos("Startup Logos", "Logos that are displayed on startup", "Player", "StartupLogos",
                    kStartupLogosNames, kStartupLogosValues, kStartupLogosHelps, 1),
      font1("Font 1", "The game chooses whether it wants font 1 or 2", "Player", "Font1", ""),
      font1_size("Font 1 Size", "", "Player", "Font1Size", 12, 6, 16),
      font2("Font 2", "The game chooses whether it wants font 1 or 2", "Player", "Font2", ""),
      font2_size("Font 2 Size", "", "Player", "Font2Size", 12, 6, 16),
      startup_lang_select("Startup Language Menu", "Show language menu before booting up a game", "Player",
                          "StartupLangSelect", kStartupLangSelectNames, kStartupLangSelectValues,
                          kStartupLangSelectHelps, 1),
      language_in_title("Show language menu on title screen", "Display language menu item on the title screen",
                        "Player", "LanguageInTitle", true),
      logging("Logging", "Write diagnostic messages into a logfile", "Player", "Logging", true),
      screenshot_scale("Screenshot scaling factor", "Scale screenshots by the given factor", "Player",
                       "ScreenshotScale", 1, 1, 24),
      screenshot_timestamp("Screenshot timestamp", "Add the current date and time to the file name", "Player",
                           "ScreenshotTimestamp", true),
      automatic_screenshots("Automatic screenshots", "Periodically take screenshots", "Player", "AutomaticScreenshots",
                            false),
      automatic_screenshots_interval("Screenshot interval", "The interval between automatic screenshots (seconds)",
                                     "Player", "AutomaticScreenshotsInterval", 30, 1, 999999),
      prefer_cext_map_files(
          "Prefer Corvalen map files",
          "Attempt to load Corvalen map files (.nmu) first and fall back to RPG Maker map files (.lmu)", "Player",
          "PreferCExtMapFiles", true) {}

// The four window values have empty labels but real keys, because loading checks that all four
// keys are present before it takes any of them. With WindowX, WindowY and WindowWidth given but no
// WindowHeight, all four remain -1. The renderer is a locked text and is not loaded.
VideoConfig::VideoConfig()
    : renderer(locked_string("Renderer", "The rendering engine", "auto")),
      vsync("V-Sync", "Toggle V-Sync mode (Recommended: ON)", "Video", "Vsync", true),
      fullscreen("Fullscreen", "Toggle between fullscreen and window mode", "Video", "Fullscreen", true),
      fps("FPS counter", "How to display the FPS counter", "Video", "Fps", kFpsNames, kFpsValues, kFpsHelps, 0),
      fps_limit("Frame Limiter", "Toggle the frames per second limit (Recommended: 60)", "Video", "FpsLimit", 60, 0,
                99999),
      window_zoom("Window Zoom", "Toggle the window zoom level", "Video", "WindowZoom", 2),
      scaling_mode("Scaling method", "How the output is scaled", "Video", "ScalingMode", kScalingModeNames,
                   kScalingModeValues, kScalingModeHelps, 0),
      stretch("Stretch", "Stretch to the width of the window/screen", "Video", "Stretch", false),
      pause_when_focus_lost("Pause when focus lost", "Pause the program when it is in the background", "Video",
                            "PauseWhenFocusLost", true),
      touch_ui("Touch Ui", "Display the touch ui", "Video", "TouchUi", true),
      game_resolution("Resolution", "Game resolution. Changes require a restart.", "Video", "GameResolution",
                      kGameResolutionNames, kGameResolutionValues, kGameResolutionHelps, 0),
      screen_scale("Scaling", "Adjust screen scaling (Overscan/Underscan)", "Video", "ScreenScale", 100, 50, 150),
      window_x("", "", "Video", "WindowX", -1),
      window_y("", "", "Video", "WindowY", -1),
      window_width("", "", "Video", "WindowWidth", -1),
      window_height("", "", "Video", "WindowHeight", -1) {}

// Both volumes start at their upper bound of 100. The three switchable MIDI outputs start enabled,
// while fm_midi is a locked text rather than a switch: "[Always ON]" is what it displays, not a
// value to parse.
AudioConfig::AudioConfig()
    : music_volume("BGM Volume", "Volume of the background music", "Audio", "MusicVolume", 100, 0, 100),
      sound_volume("SFX Volume", "Volume of the sound effects", "Audio", "SoundVolume", 100, 0, 100),
      fluidsynth("FluidSynth (SF2)", "Play MIDI using SF2 soundfonts", "Audio", "Fluidsynth", true),
      wild_midi("WildMidi (GUS)", "Play MIDI using GUS patches", "Audio", "WildMidi", true),
      native_midi("Native MIDI", "Play MIDI through the operating system ", "Audio", "NativeMidi", true),
      fm_midi(locked_string("FmMidi", "Play MIDI using the built-in MIDI synthesizer", "[Always ON]")),
      soundfont("Soundfont", "Soundfont to use for FluidSynth", "Audio", "Soundfont", "") {}

// The lower bound of 2 keeps both fast forward speeds above normal speed. The mapping is filled
// with the default keys here so that the buttons work without a config.ini; loading starts again
// from the same defaults before applying entries, so repeated loads do not pile up keys.
InputConfig::InputConfig()
    : speed_modifier_a("Fast Forward A: Speed", "Set fast forward A speed", "Input", "SpeedModifierA", 3, 2, 100),
      speed_modifier_b("Fast Forward B: Speed", "Set fast forward B speed", "Input", "SpeedModifierB", 10, 2, 100),
      gamepad_swap_analog("Gamepad: Swap Analog Sticks", "Swap left and right stick", "Input", "GamepadSwapAnalog",
                          false),
      gamepad_swap_dpad("Gamepad: Swap D-Pad with buttons", "Swap D-Pad with ABXY-Buttons", "Input", "GamepadSwapDpad",
                        false),
      gamepad_swap_abxy("Gamepad: Swap AB and XY", "Swap A and B with X and Y", "Input", "GamepadSwapAbxy", false),
      button_mapping(default_key_mapping()) {}

// The patch settings use the helpers and thus start false or 0. Keys with a dot, such as
// "EncounterAlert.Switch" and "EncounterAlert.Var", are whole key names within "Patch", and tell
// apart settings whose label and help are identical. The key "Extended" is not the sole source of
// its field, since loading also tries a second key for it. patch_support is built directly: it
// starts true, and its empty section and key match its absence from GameConfig::load_ini, so the
// game's INI file does not change it.
GameConfig::GameConfig()
    : new_game("Start new game", "Skips the title screen and starts a new game directly", "Game", "NewGame", false),
      engine("Engine", "", "Game", "Engine", ""),
      engine_path("Engine Path", "Sets the executable to be used by the engine auto-detection", "Game", "EnginePath",
                  ""),
      fake_resolution("Fake Metrics", "Makes games run on higher resolutions (with some success)", "Game",
                      "FakeResolution", false),
      extended(patch_bool("Extended", "Extended Engine Features", "Extended")),
      destiny(patch_bool("Destiny Patch", "", "Destiny")),
      dyn_rpg(patch_bool("DynRPG", "", "DynRPG")),
      maniac(patch_int("Maniac Patch", "", "Maniac")),
      common_this_event(patch_bool("Common This Event", "Support \"This Event\" in Common Events", "CommonThisEvent")),
      pic_unlock(patch_bool("Unlock Pictures", "Allow picture commands while a message is shown", "PicUnlock")),
      key_patch(patch_bool("Ineluki Key Patch", "Support \"Ineluki Key Patch\"", "KeyPatch")),
      rpg2k3_commands(
          patch_bool("RPG2k3 Event Commands", "Enable support for RPG2k3 event commands", "RPG2k3Commands")),
      anti_lag_switch(patch_int("Anti-Lag Switch", "Disable event page refreshes when switch is set", "AntiLagSwitch")),
      direct_menu(patch_int("Direct Menu", "Allows direct access to subscreens of the default menu", "DirectMenu")),
      encounter_alert_switch(patch_int("Encounter Randomness Alert",
                                       "Set troop id to a variable, activate a switch and skip random battle",
                                       "EncounterAlert.Switch")),
      encounter_alert_var(patch_int("Encounter Randomness Alert",
                                    "Set troop id to a variable, activate a switch and skip random battle",
                                    "EncounterAlert.Var")),
      mon_sca_max_hp(mon_sca("MaxHP", "MaxHP")),
      mon_sca_max_sp(mon_sca("MaxSP", "MaxSP")),
      mon_sca_attack(mon_sca("Attack", "Attack")),
      mon_sca_defense(mon_sca("Defense", "Defense")),
      mon_sca_spirit(mon_sca("Spirit", "Spirit")),
      mon_sca_agility(mon_sca("Agility", "Agility")),
      mon_sca_experience(mon_sca("Experience", "Gained EXP")),
      mon_sca_money(mon_sca("Money", "Gained Money")),
      mon_sca_item_id(mon_sca("ItemId", "Gained Item")),
      mon_sca_item_drop_rate(mon_sca("ItemDropRate", "Item Drop Rate")),
      mon_sca_level_scaling(mon_sca("LevelScaling", "Alternate formula")),
      mon_sca_plus(patch_int("MonSca", "Scale enemies individually based on troop index", "MonSca.Plus")),
      explus_var_exp_boost(patch_int("EXPlus", "Boosts party EXP by set percentages", "EXPlus.VarExpBoost")),
      explus_var_actor_in_party(patch_int("EXPlus", "Allows for setting party index of given actors to a variable",
                                          "EXPlus.VarActorInParty")),
      guard_revamp_normal_defense(patch_int("GuardRevamp", "Changes damage calculation for defense situations (Normal)",
                                            "GuardRevamp.NormalDefense")),
      guard_revamp_strong_defense(patch_int("GuardRevamp", "Changes damage calculation for defense situations (Strong)",
                                            "GuardRevamp.StrongDefense")),
      power_mode_2003(patch_int("Power Mode 2003", "", "PowerMode2003")),
      patch_support("Support patches", "When OFF all patch support is disabled", "", "", true) {}

}  // namespace corvalen::runtime
