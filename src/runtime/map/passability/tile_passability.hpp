// The bits of a chipset passability byte and the upper-layer byte of a
// cell: what the step test, the vehicles and the action button read of the
// tiles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvalen::runtime {

class GameMap;

namespace passage {
// The sides of a tile a character may cross.
inline constexpr std::uint8_t kDown = 0x01;
inline constexpr std::uint8_t kLeft = 0x02;
inline constexpr std::uint8_t kRight = 0x04;
inline constexpr std::uint8_t kUp = 0x08;
inline constexpr std::uint8_t kSides = 0x0F;
// An upper tile drawn above characters: the lower layer decides.
inline constexpr std::uint8_t kStar = 0x10;
// An autotile kind whose top and bottom edge pieces can be walked on.
inline constexpr std::uint8_t kWall = 0x20;
// The action button reaches across the tile.
inline constexpr std::uint8_t kCounter = 0x40;
}  // namespace passage

// The sides a step by (dx, dy) crosses (only the signs count): the side of
// the cell it leaves and the side of the cell it enters.
std::uint8_t exit_mask(std::int64_t dx, std::int64_t dy);
std::uint8_t entry_mask(std::int64_t dx, std::int64_t dy);

// Row-major index of a cell inside the map, as the tile layers store it.
std::size_t cell_index(const GameMap& map, std::int32_t x, std::int32_t y);

// The passability byte of the cell's upper tile, through the upper
// substitution table; 0 when the substituted index is past the table. The
// cell must lie inside the map.
std::uint8_t upper_passage(const GameMap& map, std::int32_t x, std::int32_t y);

}  // namespace corvalen::runtime
