// The small game with Maniac on and real folders for its game files and
// its saves, in a temporary directory.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/core_game.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::interpreter::testing {

struct FilesGame : CoreGame {
  FilesGame() {
    dir.make_dir("game");
    dir.make_dir("save");
    auto& files = state().file_system;
    files.game_view = files.root_view.open_archive_view("file://" + (dir / "game"));
    files.configured_save_view = files.root_view.open_archive_view("file://" + (dir / "save"));
    maniac(true);
  }
  // Writes a file as the player would between runs: the file views forget
  // the folders they listed.
  void put(std::string_view path, std::string_view content) {
    dir.write(path, content);
    auto& files = state().file_system;
    files.game_view->tree()->invalidate("");
    files.configured_save_view->tree()->invalidate("");
  }
  test::TempDir dir;
};

}  // namespace corvalen::interpreter::testing
