// The request of a case-insensitive lookup through a view.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvalen::vfs {

struct FileQuery {
  // When present, its first character separates components besides "/" and
  // "\" (the game's own separator, decoded in the game's encoding).
  std::optional<std::string> separator;
  // The relative path: directories and final name.
  std::string name;
  // Tried in order, dot included (".png"); "" tries the bare name at that
  // place. Empty: only the bare name.
  std::vector<std::string> extensions;
  // The final name is a pattern ("*.rpg", "rgss10??.dll"); game discovery
  // only.
  bool wildcard = false;
};

}  // namespace corvalen::vfs
