// The file extensions an asset lookup tries, in order, for each kind of
// asset the game data names without extension.
#pragma once

#include <string>
#include <vector>

namespace corvalen::vfs {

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
