// The display moves in 1/16 pixel; the panorama offsets are in 1/32 pixel,
// so a looping panorama moves at half the speed of the map. Every value
// here can come from a save, so the arithmetic runs in 64 bits and
// saturates where it is stored back.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "lcf/arith.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/view/panorama_wrap.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::runtime {

namespace {

struct PanoramaAxis {
  bool loops = false;
  bool auto_scroll = false;
  std::int32_t speed = 0;
};

struct Panorama {
  PanoramaAxis x;
  PanoramaAxis y;
};

// The panorama an event set, else the map's own, else none.
std::optional<Panorama> current_panorama(const GameMap& map) {
  const lcf::SaveMapInfo& info = map.map_info;
  if (!info.parallax_name.empty()) {
    return Panorama{{info.parallax_horz, info.parallax_horz_auto, info.parallax_horz_speed},
                    {info.parallax_vert, info.parallax_vert_auto, info.parallax_vert_speed}};
  }
  const lcf::Map& own = map.loaded_map;
  if (own.parallax_flag && !own.parallax_name.empty()) {
    return Panorama{{own.parallax_loop_x, own.parallax_auto_loop_x, own.parallax_sx},
                    {own.parallax_loop_y, own.parallax_auto_loop_y, own.parallax_sy}};
  }
  return std::nullopt;
}

// Moves one display axis by `delta`: on a looping axis the position wraps
// (keeping its sign), otherwise it stays within the map. Returns the
// change a non-looping axis actually made, else `delta`.
std::int32_t scroll_axis(std::int32_t& display, std::int32_t delta, bool loops, std::int32_t cells,
                         std::int32_t screen_16) {
  const std::int64_t moved = std::int64_t{display} + delta;
  const std::int64_t size = std::int64_t{cells} * 256;
  if (loops && cells > 0) {
    display = lcf::saturating_cast<std::int32_t>(moved % size);
    return delta;
  }
  const std::int64_t kept = std::max<std::int64_t>(std::min(moved, size - screen_16), 0);
  const std::int32_t before = display;
  display = lcf::saturating_cast<std::int32_t>(kept);
  return lcf::saturating_cast<std::int32_t>(std::int64_t{display} - before);
}

// The screen's scroll pair moves against the display, wrapped into the
// screen's width or height.
void scroll_screen_axis(std::int32_t& value, std::int32_t delta, std::int32_t screen_px) {
  const std::int64_t span = std::max<std::int64_t>(1, std::int64_t{screen_px} * 16);
  std::int64_t moved = (std::int64_t{value} + span - delta) % span;
  if (moved < 0) moved += span;
  value = static_cast<std::int32_t>(moved);
}

// ⌈value / 16⌉ for any sign.
std::int64_t cells_covering(std::int64_t pixels) { return pixels >= 0 ? (pixels + 15) / 16 : pixels / 16; }

// The offset of a panorama that follows the display of a map that does not
// loop: spread over the map's scroll range, or 0 when the panorama or the
// map fits on the screen. `raw` keeps a display beyond the scroll range
// (from a save) unwrapped.
std::int32_t follow_offset(std::int32_t display, std::int32_t cells, std::int32_t panorama_px,
                           std::int32_t screen_px, bool small_map, bool raw) {
  const std::int64_t map_px = std::int64_t{cells} * 16;
  const std::int64_t shown = small_map && map_px < screen_px ? map_px : std::int64_t{screen_px};
  const std::int64_t visible = cells_covering(shown);
  if (visible >= cells || shown >= panorama_px) return 0;
  const std::int64_t span = (cells - visible) * 16;
  const std::int64_t scale = std::min(panorama_px - shown, span);
  const std::int64_t v = lcf::saturating_mul(lcf::saturating_mul(scale, std::int64_t{display}), std::int64_t{2}) / span;
  return raw ? lcf::saturating_cast<std::int32_t>(v) : wrap_panorama_offset(v, 0, panorama_px);
}

// s × 2^|speed|, saturated to the 32-bit range.
std::int64_t auto_scroll_step(std::int32_t speed) {
  const std::int64_t magnitude = std::llabs(std::int64_t{speed});
  const std::int64_t step = magnitude >= 31 ? std::numeric_limits<std::int32_t>::max() : std::int64_t{1} << magnitude;
  return speed < 0 ? -step : step;
}

}  // namespace

void GameMap::scroll_by(std::int32_t dx, std::int32_t dy, GameScreen& screen, GamePictures& pictures, bool small_map,
                        std::int32_t screen_width, std::int32_t screen_height, std::int32_t engine_flags) {
  dx = scroll_axis(map_info.position_x, dx, loops_x(), loaded_map.width, screen_width_16);
  dy = scroll_axis(map_info.position_y, dy, loops_y(), loaded_map.height, screen_height_16);
  if (dx == 0 && dy == 0) return;
  scroll_screen_axis(screen.pan_x, dx, screen.screen_width);
  scroll_screen_axis(screen.pan_y, dy, screen.screen_height);
  const double picture_dx = dx / 16.0;
  const double picture_dy = dy / 16.0;
  for (GamePicture& picture : pictures.list) {
    if (!picture.fixed_to_map || picture.map_layer <= 0) continue;
    picture.start_x -= picture_dx;
    picture.current_x -= picture_dx;
    picture.finish_x -= picture_dx;
    picture.start_y -= picture_dy;
    picture.current_y -= picture_dy;
    picture.finish_y -= picture_dy;
  }
  pan_panorama_x(dx, small_map, screen_width, engine_flags);
  pan_panorama_y(dy, small_map, screen_height);
}

void GameMap::pan_panorama_x(std::int32_t dx, bool small_map, std::int32_t screen_width,
                             std::int32_t engine_flags) {
  const std::optional<Panorama> panorama = current_panorama(*this);
  if (dx == 0 || !panorama) return;
  if (!panorama->x.loops) {
    if (!loops_x()) update_panorama_x(small_map, screen_width, engine_flags);
  } else if (panorama_width != 0) {
    panorama_offset_x = wrap_panorama_offset(panorama_offset_x, dx, panorama_width);
  }
}

void GameMap::pan_panorama_y(std::int32_t dy, bool small_map, std::int32_t screen_height) {
  const std::optional<Panorama> panorama = current_panorama(*this);
  if (dy == 0 || !panorama) return;
  if (!panorama->y.loops) {
    if (!loops_y()) update_panorama_y(small_map, screen_height);
  } else if (panorama_height != 0) {
    panorama_offset_y = wrap_panorama_offset(panorama_offset_y, dy, panorama_height);
  }
}

void GameMap::update_panorama_x(bool small_map, std::int32_t screen_width, std::int32_t engine_flags) {
  const std::optional<Panorama> panorama = current_panorama(*this);
  if (!panorama || panorama->x.loops || loops_x()) return;
  const bool raw = !has_engine_flags(engine_flags, engine_flags::kRpg2000);
  panorama_offset_x =
      follow_offset(map_info.position_x, loaded_map.width, panorama_width, screen_width, small_map, raw);
}

void GameMap::update_panorama_y(bool small_map, std::int32_t screen_height) {
  const std::optional<Panorama> panorama = current_panorama(*this);
  if (!panorama || panorama->y.loops || loops_y()) return;
  panorama_offset_y =
      follow_offset(map_info.position_y, loaded_map.height, panorama_height, screen_height, small_map, false);
}

void GameMap::set_parallax_size(std::int32_t width, std::int32_t height, bool small_map, std::int32_t screen_width,
                                std::int32_t screen_height, std::int32_t engine_flags) {
  panorama_width = width;
  panorama_height = height;
  const bool reset = panorama_reset_pending;
  if (reset) {
    if (width != 0) panorama_offset_x = wrap_panorama_offset(map_info.position_x, 0, width);
    if (height != 0) panorama_offset_y = wrap_panorama_offset(map_info.position_y, 0, height);
  }
  if (panorama_follows_x) update_panorama_x(small_map, screen_width, engine_flags);
  if (panorama_follows_y) update_panorama_y(small_map, screen_height);
  if (!reset && has_engine_flags(engine_flags, engine_flags::kRpg2000)) {
    if (width != 0) panorama_offset_x = wrap_panorama_offset(panorama_offset_x, 0, width);
    if (height != 0) panorama_offset_y = wrap_panorama_offset(panorama_offset_y, 0, height);
  }
  panorama_reset_pending = false;
}

void GameMap::update_panorama_scroll() {
  const std::optional<Panorama> panorama = current_panorama(*this);
  if (!panorama) return;
  const auto scroll = [](std::int32_t& offset, const PanoramaAxis& axis, std::int32_t size) {
    if (axis.speed != 0 && axis.auto_scroll && axis.loops && size != 0) {
      offset = wrap_panorama_offset(offset, auto_scroll_step(axis.speed), size);
    }
  };
  scroll(panorama_offset_x, panorama->x, panorama_width);
  scroll(panorama_offset_y, panorama->y, panorama_height);
}

}  // namespace corvalen::runtime
