// The folders of the game browser, one a row: a game by its name, any
// other folder as "[name]".
#pragma once

#include <string>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/list_entries.hpp"

namespace corvalen::scenes {

struct GameEntry {
  std::string name;
  // The folder, relative to the browser's root.
  std::string path;
  bool is_game = false;

  friend bool operator==(const GameEntry&, const GameEntry&) = default;
};

struct GameListWindow : ListEntries {
  std::vector<GameEntry> entries;
  // The folder listed, relative to the browser's root.
  std::string directory;

  static GameListWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height);
  // Lists the entries with the cursor on the first.
  void set_entries(const runtime::GameParts& game, std::string folder, std::vector<GameEntry> new_entries);
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
