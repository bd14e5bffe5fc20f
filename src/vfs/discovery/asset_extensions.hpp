// The game's asset folders, and the file extensions an asset lookup tries,
// in order, for each kind of asset the game data names without extension.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::vfs {

// Every folder a game or a run-time package keeps assets in, in lower case.
inline constexpr std::array<std::string_view, 19> kAssetFolderKeys{
    "backdrop", "battle", "battle2", "battlecharset", "battleweapon", "charset", "chipset",
    "faceset",  "frame",  "gameover", "monster",     "movie",        "music",   "panorama",
    "picture",  "sound",  "system",  "system2",     "title"};

inline const std::vector<std::string>& picture_extensions() {
  static const std::vector<std::string> list{".bmp", ".png", ".xyz"};
  return list;
}

inline const std::vector<std::string>& sound_extensions() {
  static const std::vector<std::string> list{".opus", ".oga", ".ogg", ".wav", ".mp3", ".mod",
                                             ".xm",   ".s3m", ".it",  ".wma"};
  return list;
}

inline const std::vector<std::string>& music_extensions() {
  static const std::vector<std::string> list{".opus", ".oga", ".ogg", ".wav", ".mid", ".midi",
                                             ".mp3",  ".mod", ".xm",  ".s3m", ".it",  ".wma"};
  return list;
}

}  // namespace corvalen::vfs
