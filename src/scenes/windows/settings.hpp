// The right-hand windows of the settings screen: the rows of one settings
// page with their current values, the raw keys bound to one button, and
// the About lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/windows/list_entries.hpp"

namespace corvalen::scenes {

enum class SettingsPage : std::uint8_t { None = 0, Ui = 1, Video = 2, Audio = 3, Engine = 4 };

struct SettingsRow {
  // The row's identity: the setting it changes.
  std::string key;
  std::string label;
  std::string help;
  std::string value;
  bool enabled = true;
};

// The rows of `page` with the values the game holds now.
std::vector<SettingsRow> settings_rows(const runtime::GameParts& game, SettingsPage page);

struct SettingsOptionWindow : ListEntries {
  SettingsPage page = SettingsPage::None;
  std::vector<SettingsRow> rows;

  static SettingsOptionWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height);
  // Shows the page with the cursor on its first row.
  void set_page(const runtime::GameParts& game, SettingsPage new_page);
  // Steps the setting under the cursor (+1 or -1; flags flip either way)
  // and redraws the page with the cursor kept.
  void change(const runtime::GameParts& game, std::int32_t delta);
  // The help of the row under the cursor, empty when there is none.
  const std::string* current_help() const;

 private:
  void rebuild(const runtime::GameParts& game);
};

struct KeyBindingWindow : ListEntries {
  runtime::InputButton button = runtime::InputButton::DECISION;
  std::vector<runtime::RawKey> keys;
  // Nothing waits for a key to bind yet; the row text follows it.
  bool waiting = false;

  static KeyBindingWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height);
  // Lists the keys bound to `button`, then the add and reset rows; the
  // cursor goes to the first row when it had none.
  void refresh(const runtime::GameParts& game);
  // The row that gives the button its default keys again.
  std::int32_t reset_row() const { return static_cast<std::int32_t>(keys.size()) + 1; }
};

struct AboutWindow : Window {
  static AboutWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
};

}  // namespace corvalen::scenes
