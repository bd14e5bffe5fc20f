// Busy maps generated from a seed and a seeded input script, for the
// headless walk and the map benchmarks: open ground with scattered walls,
// events of the asked move types, and the trace of what moved each frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/map/map.hpp"

namespace corvalen::test {

struct MapWorld;

// Upper tile 10001 is a wall on every side.
inline constexpr std::int16_t kWallTile = 10001;

// map_database() with the wall tile.
lcf::Database walk_database();

// A `width` x `height` map: about one cell in twelve a wall, the rest open;
// `event_count` events on free cells, the move types taken in turn from
// `move_types`, each with a random speed, frequency, layer and trigger
// (touch and action, never autorun) and, for move type 6, a repeating
// route of steps, turns and waits. The centre cell (width / 2,
// height / 2) stays free for the player.
lcf::Map generated_map(std::int32_t width, std::int32_t height, std::int32_t event_count,
                       std::span<const std::int32_t> move_types, std::uint32_t seed);

// One frame of input: the 4-way direction (keypad numbers, 0 none) and
// whether DECISION is triggered.
struct WalkInput {
  std::int32_t dir4 = 0;
  bool decision = false;
};

// Runs of one direction (or none) lasting 4 to 40 frames, now and then a
// DECISION press.
std::vector<WalkInput> walk_script(std::int32_t frames, std::uint32_t seed);

// Puts one frame's input in place and runs the characters' frame; the
// events it started then run at once (their pages hold no commands that
// matter here), so they go on moving as after a real run.
void play_input_frame(MapWorld& world, const WalkInput& input);

// One trace line: the player's cell and direction, the display position,
// and every event's cell and direction.
std::string trace_line(const MapWorld& world);

}  // namespace corvalen::test
