// The user configuration (config.ini: sections "Player", "Video", "Audio",
// "Input" and the button mapping in "input") and the per-game configuration
// (the game's INI file: sections "Game" and "Patch"). Each section record
// is built with its defaults by its default constructor; fields are named
// after their INI keys. Nothing ever writes these files back.
#pragma once

#include <cstdint>
#include <string_view>

#include "lcf/text/ini.hpp"
#include "runtime/config_param.hpp"
#include "runtime/input/key_mapping.hpp"

namespace corvalen::runtime {

struct PlayerConfig {
  PlayerConfig();

  // Set only by the command line; the battle reads them as algorithm names.
  StringParam autobattle_algo;
  StringParam enemyai_algo;
  BoolParam settings_autosave;  // shown, but nothing saves the settings
  BoolParam settings_in_title;
  BoolParam settings_in_menu;
  EnumParam startup_logos;  // none, custom, all
  StringParam font1;
  RangeParam font1_size;
  StringParam font2;
  RangeParam font2_size;
  EnumParam startup_lang_select;  // never, FirstStartup, always
  BoolParam language_in_title;
  BoolParam logging;
  RangeParam screenshot_scale;
  BoolParam screenshot_timestamp;
  BoolParam automatic_screenshots;
  RangeParam automatic_screenshots_interval;  // seconds
  BoolParam prefer_cext_map_files;
};

struct VideoConfig {
  VideoConfig();

  StringParam renderer;  // locked at "auto"
  BoolParam vsync;
  BoolParam fullscreen;
  EnumParam fps;  // off, on, overlay
  RangeParam fps_limit;
  IntParam window_zoom;
  EnumParam scaling_mode;  // nearest, integer, bilinear
  BoolParam stretch;
  BoolParam pause_when_focus_lost;
  BoolParam touch_ui;
  EnumParam game_resolution;  // original, widescreen, ultrawide
  RangeParam screen_scale;    // percent
  // Window position and size, -1 when not known; read only as a group.
  IntParam window_x;
  IntParam window_y;
  IntParam window_width;
  IntParam window_height;
};

struct AudioConfig {
  AudioConfig();

  RangeParam music_volume;
  RangeParam sound_volume;
  BoolParam fluidsynth;
  BoolParam wild_midi;
  BoolParam native_midi;
  StringParam fm_midi;  // locked: the built-in synthesiser is always on
  StringParam soundfont;
};

struct InputConfig {
  InputConfig();

  RangeParam speed_modifier_a;
  RangeParam speed_modifier_b;
  BoolParam gamepad_swap_analog;
  BoolParam gamepad_swap_dpad;
  BoolParam gamepad_swap_abxy;
  ButtonMapping button_mapping;  // starts as default_key_mapping()

  void reset_button_mapping(InputButton button) { reset_button_keys(button_mapping, button); }
};

struct UserConfig {
  PlayerConfig player;
  VideoConfig video;
  AudioConfig audio;
  InputConfig input;

  // Fills the configuration from config.ini. Only the known sections and
  // keys are read; a missing key leaves its value, a value that does not
  // fit its parameter is handled by the parameter's kind. The button
  // mapping is rebuilt from the defaults and the section "input". Cannot
  // fail and logs nothing.
  void load_ini(const lcf::IniDocument& ini);
};

struct GameConfig {
  GameConfig();

  // Section "Game".
  BoolParam new_game;
  StringParam engine;  // engine variant text, see parse_engine
  StringParam engine_path;
  BoolParam fake_resolution;

  // Section "Patch"; every value starts false or 0.
  BoolParam extended;
  BoolParam destiny;
  BoolParam dyn_rpg;
  IntParam maniac;
  BoolParam common_this_event;
  BoolParam pic_unlock;
  BoolParam key_patch;
  BoolParam rpg2k3_commands;
  IntParam anti_lag_switch;
  IntParam direct_menu;
  IntParam encounter_alert_switch;
  IntParam encounter_alert_var;
  IntParam mon_sca_max_hp;
  IntParam mon_sca_max_sp;
  IntParam mon_sca_attack;
  IntParam mon_sca_defense;
  IntParam mon_sca_spirit;
  IntParam mon_sca_agility;
  IntParam mon_sca_experience;
  IntParam mon_sca_money;
  IntParam mon_sca_item_id;
  IntParam mon_sca_item_drop_rate;
  IntParam mon_sca_level_scaling;
  IntParam mon_sca_plus;
  IntParam explus_var_exp_boost;
  IntParam explus_var_actor_in_party;
  IntParam guard_revamp_normal_defense;
  IntParam guard_revamp_strong_defense;
  IntParam power_mode_2003;

  // Master switch of all patch support; only the command line turns it off.
  BoolParam patch_support;
  // The engine variant bits that the "Engine" text gives; 0 when it gives
  // none, and the player then detects the engine from the game's files.
  std::int32_t engine_flags = 0;
  // Set once any "Patch" setting was given; while false the player may take
  // patch levels detected in the game's executable.
  bool patch_settings_given = false;

  // Fills the configuration from the game's INI file, then runs
  // parse_engine and returns its result. Every "Patch" key present sets
  // patch_settings_given, whether or not its value was taken; nothing
  // clears it. Cannot fail and logs nothing.
  std::int32_t load_ini(const lcf::IniDocument& ini);
  // Maps the "Engine" text (compared case-sensitively) to engine flags,
  // stores them in engine_flags and returns them; 0 for an unknown text.
  std::int32_t parse_engine();
};

// The engine flags an "Engine" text names, compared byte for byte; 0 for
// an unknown text.
std::int32_t engine_flags_for_text(std::string_view text);

}  // namespace corvalen::runtime
