// Reading the data files of one game folder and telling the outcome of each.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "vfs/fs/view.hpp"

namespace corvalen::corpus {

struct FileOutcome {
  enum class Kind { Passed, Lossy, Failed };
  // The file's name inside the game folder.
  std::string name;
  Kind kind = Kind::Passed;
  // Why it failed, or what was lost.
  std::string message{};
};

struct GameOutcome {
  // Empty means UTF-8.
  std::string encoding;
  std::size_t maps_read = 0;
  std::size_t saves_read = 0;
  // Binary saves that, written again, are the file's bytes, and those
  // that differ.
  std::size_t saves_exact = 0;
  std::size_t saves_differing = 0;
  // Texts of the binary database, map tree and maps whose decoding holds
  // U+FFFD or private-use characters: a sign of the wrong encoding.
  std::size_t doubtful_texts = 0;
  // Every data file in the folder's listing order, the database first.
  std::vector<FileOutcome> files;
  // Bytes parsed and the time the readers took, file access left out.
  std::size_t bytes_read = 0;
  std::chrono::nanoseconds read_time{};
};

// A folder holding a database, in either form.
bool is_game_folder(const vfs::FileSystemView& folder);

// Reads every database, map tree, map and save file of the game, with the
// encoding choose_game_encoding gives. Saves are written again for the
// game's edition: the one its "RPG_RT.exe" names, else its database's, and
// each save read is then taken through a game state of the game (one more
// outcome per save, see state_check.hpp).
GameOutcome check_game(const vfs::FileSystemView& game);

}  // namespace corvalen::corpus
