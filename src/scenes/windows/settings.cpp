/*
 * Builds the rows of a settings page, changes the setting under the cursor, and lists the keys
 * bound to a button. A fixed table gives each row a key, and that key is what leads to the live
 * value, both for display and for a change. The option window keeps only text copies of the
 * values, so every change ends in `rebuild`, which reads them again and redraws. The key window
 * works the same way from the input configuration, while the About window is drawn once when made.
 */
#include "scenes/windows/settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

#include "audio/service/audio_service.hpp"
#include "gfx/context/graphics_context.hpp"
#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

using runtime::BoolParam;
using runtime::RangeParam;
using runtime::UserConfig;

constexpr std::int32_t kSettingRowHeight = 16;
constexpr std::int32_t kStep = 10;
constexpr std::int32_t kFpsLimitCeiling = 240;
constexpr std::int32_t kVolumeCeiling = 100;

struct RowText {
  SettingsPage page;
  std::string_view key;
  std::string_view label;
  std::string_view help;
};

// Rows appear on their page in this order. A key must also be known to `row_value` and to
// `change`, directly or through the two lookups below; otherwise its value stays blank and a
// change does nothing to it.
constexpr std::array<RowText, 10> kRows{{
    {SettingsPage::Ui, "show_fps", "Show FPS", "Display frames-per-second overlay"},
    {SettingsPage::Video, "fullscreen", "Fullscreen", "Toggle fullscreen display mode"},
    {SettingsPage::Video, "vsync", "V-Sync", "Synchronize frame presentation with display refresh"},
    {SettingsPage::Video, "fps_limit", "FPS Limit", "Maximum rendered frames per second (0 = unlimited)"},
    {SettingsPage::Video, "stretch", "Stretch", "Stretch image to fill window"},
    {SettingsPage::Video, "pause_focus", "Pause on Focus Lost", "Pause game when window loses focus"},
    {SettingsPage::Audio, "music_volume", "Music Volume", "Adjust BGM volume (0-100%)"},
    {SettingsPage::Audio, "sound_volume", "Sound Volume", "Adjust SE volume (0-100%)"},
    {SettingsPage::Engine, "settings_autosave", "Autosave Settings", "Automatically save configuration changes"},
    {SettingsPage::Engine, "prefer_nmu", "Prefer .nmu Maps", "Prefer Corvalen XML map files over binary .lmu"},
}};

// The on/off setting a row key names (const or not, as the configuration).
template <typename Config>
auto* flag_setting(Config& config, std::string_view key) {
  using Param = std::conditional_t<std::is_const_v<Config>, const BoolParam, BoolParam>;
  // A typed null, because every return must deduce the same pointer type; a bare `nullptr` would
  // not compile here.
  Param* none = nullptr;
  if (key == "fullscreen") return &config.video.fullscreen;
  if (key == "vsync") return &config.video.vsync;
  if (key == "stretch") return &config.video.stretch;
  if (key == "pause_focus") return &config.video.pause_when_focus_lost;
  if (key == "settings_autosave") return &config.player.settings_autosave;
  if (key == "prefer_nmu") return &config.player.prefer_cext_map_files;
  return none;
}

// The stepped number a row key names, with the ceiling of its steps.
template <typename Config>
auto* number_setting(Config& config, std::string_view key) {
  using Param = std::conditional_t<std::is_const_v<Config>, const RangeParam, RangeParam>;
  Param* none = nullptr;
  if (key == "fps_limit") return &config.video.fps_limit;
  if (key == "music_volume") return &config.audio.music_volume;
  if (key == "sound_volume") return &config.audio.sound_volume;
  return none;
}

std::string on_off(bool on) { return on ? "ON" : "OFF"; }

std::string row_value(const runtime::GameParts& game, std::string_view key) {
  const UserConfig& config = game.user_config;
  // The overlay flag lives in the graphics context and not in the configuration, so neither lookup
  // finds it.
  if (key == "show_fps") return on_off(game.graphics.fps_overlay.visible);
  if (const BoolParam* flag = flag_setting(config, key)) return on_off(flag->value);
  // Handled before the general number case, which would add a percent sign to the frame limit.
  if (key == "fps_limit") return fmt::format("{}", config.video.fps_limit.value);
  if (const RangeParam* number = number_setting(config, key)) return fmt::format("{}%", number->value);
  return {};
}

// Steps a number by ten within 0..ceiling; the setting itself still
// refuses a value outside its own range. True when the value was stored.
bool step_number(RangeParam& param, std::int32_t delta, std::int32_t ceiling) {
  if (param.locked) return false;
  // The sum is made in 64 bits and then held within the ceiling: 95 stepped up gives 105 and is
  // stored as 100, while 5 stepped down gives -5 and becomes 0.
  const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{param.value} + std::int64_t{kStep} * delta, 0, ceiling);
  return param.set(static_cast<std::int32_t>(next));
}

// A stored volume is heard at once, as the host's volume commands are.
void apply_volume(const runtime::GameParts& game, std::string_view key, std::int32_t volume) {
  // Without an audio service the volume is still stored in the configuration; it is just not
  // applied here.
  if (!game.audio) return;
  if (key == "music_volume") game.audio->set_music_volume(volume);
  if (key == "sound_volume") game.audio->set_sound_volume(volume);
}

void size_rows(ListEntries& window, const runtime::GameParts& game, std::int32_t rows, std::string_view what) {
  window.item_count = rows;
  window.size_contents(game, false, what);
}

}  // namespace

// The result is a snapshot: the strings are copies, and later changes to a setting do not show in
// it.
std::vector<SettingsRow> settings_rows(const runtime::GameParts& game, SettingsPage page) {
  std::vector<SettingsRow> rows;
  for (const RowText& row : kRows) {
    if (row.page != page) continue;
    rows.push_back({std::string(row.key), std::string(row.label), std::string(row.help), row_value(game, row.key), true});
  }
  return rows;
}

SettingsOptionWindow SettingsOptionWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                                std::int32_t height) {
  SettingsOptionWindow w;
  // Assigns only the base part, so the fields this window adds keep their defaults.
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.line_height = kSettingRowHeight;
  // Replaces the inherited default of 1. Until a page is set there are no rows, and with a count
  // of 0 the cursor input is skipped.
  w.item_count = 0;
  return w;
}

void SettingsOptionWindow::set_page(const runtime::GameParts& game, SettingsPage new_page) {
  page = new_page;
  index = 0;
  rebuild(game);
  // A page without table rows, such as `None`, gets no cursor, which also makes `change` and
  // `current_help` do nothing. The cursor rectangle is placed last, once the index is settled.
  if (rows.empty()) index = -1;
  update_cursor_rect();
}

// Points into `rows`, so the pointer must not be kept across `set_page` or `change`, which replace
// them. It is null when the cursor is on no row.
const std::string* SettingsOptionWindow::current_help() const {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(index)].help;
}

void SettingsOptionWindow::change(const runtime::GameParts& game, std::int32_t delta) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
  // A reference into `rows`, valid only until `rebuild` at the end replaces them; nothing may use
  // it after that.
  const SettingsRow& row = rows[static_cast<std::size_t>(index)];
  if (!row.enabled) {
    play_system_se(game, kBuzzerSe);
    return;
  }
  play_system_se(game, kDecisionSe);
  // A reference to the game's own configuration, so the edits below reach it directly and not a
  // copy.
  UserConfig& config = game.user_config;
  if (row.key == "show_fps") {
    game.graphics.fps_overlay.visible = !game.graphics.fps_overlay.visible;
  } else if (BoolParam* flag = flag_setting(config, row.key)) {
    (void)flag->set(!flag->value);
  } else if (RangeParam* number = number_setting(config, row.key)) {
    // The frame limit can be stepped up to 240, a volume to 100.
    const std::int32_t ceiling = row.key == "fps_limit" ? kFpsLimitCeiling : kVolumeCeiling;
    // Runs only when the value was stored, and passes the stored value on. The frame limit comes
    // through here too, but matches neither volume key and so leaves the audio alone.
    if (step_number(*number, delta, ceiling)) apply_volume(game, row.key, number->value);
  }
  rebuild(game);
}

// Replaces the rows and leaves `index` alone, which keeps the cursor in place after a change.
void SettingsOptionWindow::rebuild(const runtime::GameParts& game) {
  rows = settings_rows(game, page);
  size_rows(*this, game, static_cast<std::int32_t>(rows.size()), "settings");
  // The right edge for the values, which are drawn right-aligned there while the labels start at
  // 0.
  const std::int32_t right = width - 16;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::int32_t y = kSettingRowHeight * static_cast<std::int32_t>(i) + 2;
    draw_text(game, 0, y, rows[i].enabled ? 0 : 3, rows[i].label);
    draw_text(game, right, y, 1, rows[i].value, 2);
  }
}

KeyBindingWindow KeyBindingWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height) {
  KeyBindingWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.line_height = kSettingRowHeight;
  // The add and reset rows exist even when no key is bound.
  w.item_count = 2;
  return w;
}

void KeyBindingWindow::refresh(const runtime::GameParts& game) {
  const runtime::ButtonMapping& mapping = game.input.config.button_mapping;
  // The binary search needs the mapping sorted by button. All pairs of one button are then
  // adjacent, so the loop below stops at the first other button.
  const auto first = std::ranges::lower_bound(mapping, button, {}, &runtime::ButtonKey::button);
  keys.clear();
  for (auto pair = first; pair != mapping.end() && pair->button == button; ++pair) keys.push_back(pair->key);
  // Two more rows for add and reset, in step with `reset_row`: with 2 keys, rows 0 and 1 are keys,
  // 2 is add and 3 is reset.
  size_rows(*this, game, static_cast<std::int32_t>(keys.size()) + 2, "key binding");
  std::int32_t y = 2;
  for (const runtime::RawKey key : keys) {
    draw_text(game, 0, y, 0, runtime::raw_key_name(key));
    y += kSettingRowHeight;
  }
  // After the loop `y` is just below the last key, or on the first row when there is none.
  draw_text(game, 0, y, 2, waiting ? "Press a key..." : "+ Add Key Binding");
  draw_text(game, 0, y + kSettingRowHeight, 1, fmt::format("Reset {} to Default", runtime::input_button_name(button)));
  // Without a cursor the window could never reach its reset row.
  if (index < 0) {
    index = 0;
    update_cursor_rect();
  }
}

AboutWindow AboutWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) {
  AboutWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  w.draw_text(game, 4, 2, 1, "Corvalen");
  w.draw_text(game, 4, 2 + kSettingRowHeight, 0, "RPG Maker 2000/2003 Interpreter");
  return w;
}

}  // namespace corvalen::scenes
