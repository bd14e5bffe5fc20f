// corvalen-make-test-games FOLDER
//
// Writes the binary test games (support/game/test_games.hpp) under FOLDER,
// normally tests/data/games, replacing the files it makes.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/game/test_games.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: corvalen-make-test-games FOLDER\n";
    return 2;
  }
  for (const auto& file : corvalen::test::generated_test_game_files()) {
    const std::filesystem::path path = std::filesystem::path(argv[1]) / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      std::cerr << "cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
