// What the engine accepts of a map read from a file. Map files are
// untrusted: their size drives display, scroll and tile arithmetic, and
// their event list becomes one run-time event each.
#pragma once

#include <string_view>

#include "lcf/map/map.hpp"

namespace corvalen::runtime {

class GameLog;

// False for a map whose width, height or width x height passes
// limits::kMaxMapCells: it counts as unreadable. Otherwise true, with the
// events past limits::kMaxMapEvents dropped. Each refusal or cut is one
// warning naming `file_name`.
bool admit_map_file(lcf::Map& map, std::string_view file_name, GameLog& log);

}  // namespace corvalen::runtime
