/*
 * Turns positions in the game state into screen positions, sort keys and the placement of the map
 * as a whole. current_map_view gathers the view for a frame; screen_position combines it with a
 * character's cell and unfinished move, and character_sort_key builds on that result, so drawing
 * and ordering agree. map_placement works from the view and the screen size.
 */
#include "scenes/spriteset_map/map_view.hpp"

#include "lcf/arith.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int64_t kSubStepsPerCell = 256;

// One axis of the real position in sub-steps: the cell, then the step or
// jump still to go. `backward` and `forward` say which directions move
// along the axis toward lower and higher values.
template <std::size_t B, std::size_t F>
std::int64_t real_position(const runtime::GameCharacter& c, std::int32_t cell, std::int32_t jump_from,
                           const std::int32_t (&backward)[B], const std::int32_t (&forward)[F]) {
  const std::int64_t rest = c.remaining_step;
  std::int64_t real = std::int64_t{cell} * kSubStepsPerCell;
  // A remaining step of 256 gives the starting cell and 0 the landing cell: from 2 to 5 with 128
  // left, 1280 - 3 * 128 = 896, or 3.5 cells.
  if (c.jumping) return real + (std::int64_t{jump_from} - cell) * rest;
  if (rest <= 0 || c.direction > 7) return real;
  // The cell is where the step ends, so a direction listed in backward places the character short
  // of it on the lower side: cell 5 with 64 left gives 1280 - 64 = 1216.
  for (const auto d : backward)
    if (c.direction == d) return real - rest;
  for (const auto d : forward)
    if (c.direction == d) return real + rest;
  return real;
}

std::int64_t wrap(std::int64_t value, bool loops, std::int32_t cells) {
  if (!loops || cells <= 0) return value;
  const std::int64_t size = kPixelsPerCell * cells;
  // A floored remainder is not negative here: on a 20-cell axis of 320 pixels, -8 becomes 312.
  return lcf::floor_mod(value, size);
}

// The sum as the 32-bit value it is, widened again: unsigned throughout.
std::uint64_t key_field(std::int64_t sum) {
  return static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(sum))});
}

std::uint64_t layer_byte(const runtime::GameCharacter& c) {
  if (c.flying) return kCharacterFlying;
  switch (c.layer) {
    case 0: return kCharacterBelowHero;
    case 1: return kCharacterSameLevel;
    case 2: return kCharacterAboveHero;
    default: return 0;
  }
}

std::int32_t centre_offset(std::int32_t screen, std::int32_t cells, bool loops) {
  const std::int64_t spare = std::int64_t{screen} - kPixelsPerCell * cells;
  if (spare <= 0 || cells <= 0 || loops) return 0;
  return static_cast<std::int32_t>(spare / 2);
}

bool needs_wrap_copies(std::int32_t screen, std::int32_t cells, bool loops) {
  // The 32 pixels are two cells of margin: a 320-pixel screen needs copies for a looping map of 21
  // cells (336) but not of 22 (352).
  return loops && kPixelsPerCell * cells < std::int64_t{screen} + 32;
}

}  // namespace

MapView current_map_view(const runtime::GameParts& game) {
  const runtime::GameMap& map = game.map;
  return {.origin_x = std::int64_t{game.screen.shake_x} * 16 + map.map_info.position_x,
          .origin_y = std::int64_t{game.screen.shake_y} * 16 + map.map_info.position_y,
          .width = map.loaded_map.width,
          .height = map.loaded_map.height,
          .loop_x = map.loops_x(),
          .loop_y = map.loops_y()};
}

ScreenPosition screen_position(const runtime::GameCharacter& c, const MapView& view) {
  static constexpr std::int32_t kLeft[] = {1, 4, 5};
  static constexpr std::int32_t kRight[] = {3, 6, 7};
  static constexpr std::int32_t kUp[] = {2, 5, 6};
  static constexpr std::int32_t kDown[] = {0, 4, 7};
  const std::int64_t real_x = real_position(c, c.position_x, c.begin_jump_x, kLeft, kRight);
  const std::int64_t real_y = real_position(c, c.position_y, c.begin_jump_y, kUp, kDown);
  ScreenPosition at;
  at.x = wrap(real_x / 16 - view.origin_x / 16 + 16, view.loop_x, view.width);
  const std::int64_t y = real_y / 16 - view.origin_y / 16 + 16;
  at.jump_height = c.jumping ? runtime::jump_height(c.remaining_step) : 0;
  at.y = wrap(y, view.loop_y, view.height);
  // The lift comes off before wrapping, so a jump across the top of a looping map shows at the
  // bottom. at.y leaves the lift out, so jumping does not change the row a character sorts by.
  at.drawn_y = wrap(y - at.jump_height, view.loop_y, view.height);
  return at;
}

std::uint64_t character_sort_key(const runtime::GameCharacter& c, const MapView& view, std::int64_t wrap_x,
                                 std::int64_t wrap_y) {
  const ScreenPosition at = screen_position(c, view);
  // The bias keeps slightly negative rows and columns positive: with no wrap shift, y 64 gives
  // 32832 from bit 32 up and x 48 gives 32808 from bit 16 up.
  return key_band(layer_byte(c)) + (key_field(at.y + wrap_y + 32768) << 32) + (key_field(at.x + wrap_x + 32760) << 16);
}

MapPlacement map_placement(const MapView& view, std::int32_t screen_width, std::int32_t screen_height, bool centre) {
  MapPlacement placement;
  if (centre) {
    placement.offset_x = centre_offset(screen_width, view.width, view.loop_x);
    placement.offset_y = centre_offset(screen_height, view.height, view.loop_y);
  }
  placement.wrap_copies_x = needs_wrap_copies(screen_width, view.width, view.loop_x);
  placement.wrap_copies_y = needs_wrap_copies(screen_height, view.height, view.loop_y);
  return placement;
}

}  // namespace corvalen::scenes
