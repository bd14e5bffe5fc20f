// Where the map and its characters land on the screen. Every value comes
// from the game state, and so possibly from a save: positions are worked in
// 64 bits and the sort key wraps through unsigned arithmetic, so no input
// overflows; a map size of 0 never divides.
#pragma once

#include <cstdint>

#include "runtime/map/characters/game_character.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

inline constexpr std::int64_t kPixelsPerCell = 16;

// What the renderer knows of the map's placement for one frame.
struct MapView {
  // The display position plus the screen shake, in sixteenths of a pixel.
  std::int64_t origin_x = 0;
  std::int64_t origin_y = 0;
  // Cells.
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool loop_x = false;
  bool loop_y = false;
};

// The map's view this frame: its display position with the screen shake.
MapView current_map_view(const runtime::GameParts& game);

// A character's place on the screen, in pixels: its cell spans screen x
// - 16 to screen x and ends at the drawn y.
struct ScreenPosition {
  std::int64_t x = 0;
  // Before the jump lifts it.
  std::int64_t y = 0;
  std::int64_t drawn_y = 0;
  std::int32_t jump_height = 0;

  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

// With the step in progress and the jump arc; wrapped onto a looping axis.
ScreenPosition screen_position(const runtime::GameCharacter& character, const MapView& view);

// One 64-bit key ordering layer, then row, then column: flying characters
// above the hero's layer above the same level above the layer below.
std::uint64_t character_sort_key(const runtime::GameCharacter& character, const MapView& view,
                                 std::int64_t wrap_x, std::int64_t wrap_y);

// The top byte of character keys by layer.
inline constexpr std::uint64_t kCharacterBelowHero = 0x1e;
inline constexpr std::uint64_t kCharacterSameLevel = 0x28;
inline constexpr std::uint64_t kCharacterAboveHero = 0x3c;
inline constexpr std::uint64_t kCharacterFlying = 0x46;

constexpr std::uint64_t key_band(std::uint64_t top_byte) { return top_byte << 56; }
constexpr std::uint64_t top_byte_of(std::uint64_t key) { return key >> 56; }

// How a map smaller than the screen sits on it, and whether a looping map
// needs copies of its characters one map size away on each side.
struct MapPlacement {
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;
  bool wrap_copies_x = false;
  bool wrap_copies_y = false;

  friend bool operator==(const MapPlacement&, const MapPlacement&) = default;
};

// `centre`: false when the game asks for no centring (Maniac rules without
// a fake resolution).
MapPlacement map_placement(const MapView& view, std::int32_t screen_width, std::int32_t screen_height, bool centre);

}  // namespace corvalen::scenes
