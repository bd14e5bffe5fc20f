// Filling the configuration records from config.ini and the game's INI file.

#include <array>
#include <string_view>

#include "lcf/text/unicode.hpp"
#include "runtime/config.hpp"

namespace corvalen::runtime {
namespace {

// Loads each parameter in order; true when any of their keys was present.
template <typename... Params>
bool load_each(const lcf::IniDocument& ini, Params&... params) {
  return (... | params.load_ini(ini));
}

// The button keys of config.ini sit in the section "input"; section names
// ignore case, so this is the section of the "Input" parameters too.
constexpr std::string_view kButtonSection = "input";

// Buttons that must keep some key: an entry for them that names no known
// key leaves their default keys, so a typo cannot lock the user out.
bool keeps_defaults_when_empty(InputButton button) {
  return button <= InputButton::CANCEL || button == InputButton::SETTINGS_MENU;
}

void load_button_mapping(ButtonMapping& mapping, const lcf::IniDocument& ini) {
  mapping = default_key_mapping();
  for (std::size_t index = 0; index < kInputButtonCount; ++index) {
    const auto button = static_cast<InputButton>(index);
    const auto name = input_button_name(button);
    if (!ini.has_key(kButtonSection, name)) continue;
    const auto text = ini.get_str(kButtonSection, name, "");
    ButtonMapping keys;
    std::string_view rest = text;
    while (true) {
      const auto comma = rest.find(',');
      if (const auto key = find_raw_key(lcf::trim_white_space(rest.substr(0, comma)))) {
        keys.push_back({button, *key});
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (keys.empty() && keeps_defaults_when_empty(button)) continue;
    remove_button_keys(mapping, button);
    for (const auto pair : keys) insert_button_key(mapping, pair);
  }
}

struct EngineName {
  std::string_view text;
  std::int32_t flags;
};

// Bits: 1 RPG Maker 2000, 2 RPG Maker 2003, 4 updated release, 8 English.
constexpr std::array<EngineName, 12> kEngineNames = {{
    {"2000", 1},
    {"rpg2k", 1},
    {"2003", 2},
    {"rpg2k3", 2},
    {"2000v150", 5},
    {"rpg2kv150", 5},
    {"2003v105", 6},
    {"rpg2k3v105", 6},
    {"2000e", 13},
    {"rpg2ke", 13},
    {"2003e", 14},
    {"rpg2k3e", 14},
}};

}  // namespace

void UserConfig::load_ini(const lcf::IniDocument& ini) {
  load_each(ini, video.vsync, video.fullscreen, video.fps, video.fps_limit, video.window_zoom, video.scaling_mode,
            video.stretch, video.touch_ui, video.pause_when_focus_lost, video.game_resolution, video.screen_scale);
  // The window is restored only from a complete geometry.
  const auto present = [&ini](const ConfigParam& param) { return ini.has_key(param.section, param.key); };
  if (present(video.window_x) && present(video.window_y) && present(video.window_width) && present(video.window_height))
    load_each(ini, video.window_x, video.window_y, video.window_width, video.window_height);

  load_each(ini, audio.music_volume, audio.sound_volume, audio.fluidsynth, audio.wild_midi, audio.native_midi,
            audio.soundfont);

  load_button_mapping(input.button_mapping, ini);
  load_each(ini, input.gamepad_swap_analog, input.gamepad_swap_dpad, input.gamepad_swap_abxy, input.speed_modifier_a,
            input.speed_modifier_b);

  load_each(ini, player.settings_autosave, player.settings_in_title, player.settings_in_menu,
            player.startup_lang_select, player.language_in_title, player.startup_logos, player.font1, player.font1_size,
            player.font2, player.font2_size, player.logging, player.screenshot_scale, player.screenshot_timestamp,
            player.automatic_screenshots, player.automatic_screenshots_interval, player.prefer_cext_map_files);
}

std::int32_t GameConfig::load_ini(const lcf::IniDocument& ini) {
  load_each(ini, new_game, engine, engine_path, fake_resolution);

  // The key "Loamkin" sets "Extended" too and decides when both are given.
  const bool patch_given =
      load_each(ini, extended) | extended.load_ini_key(ini, "Loamkin") |
      load_each(ini, destiny, dyn_rpg, maniac, common_this_event, pic_unlock, key_patch, rpg2k3_commands,
                anti_lag_switch, direct_menu, power_mode_2003, encounter_alert_switch, encounter_alert_var,
                mon_sca_max_hp, mon_sca_max_sp, mon_sca_attack, mon_sca_defense, mon_sca_spirit, mon_sca_agility,
                mon_sca_experience, mon_sca_money, mon_sca_item_id, mon_sca_item_drop_rate, mon_sca_level_scaling,
                mon_sca_plus, explus_var_exp_boost, explus_var_actor_in_party, guard_revamp_normal_defense,
                guard_revamp_strong_defense);
  if (patch_given) patch_settings_given = true;

  return parse_engine();
}

std::int32_t GameConfig::parse_engine() {
  engine_flags = engine_flags_for_text(engine.value);
  return engine_flags;
}

std::int32_t engine_flags_for_text(std::string_view text) {
  for (const auto& name : kEngineNames) {
    if (text == name.text) return name.flags;
  }
  return 0;
}

}  // namespace corvalen::runtime
