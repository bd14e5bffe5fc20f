/*
 * Draws one numbered picture from the game state. draw checks that the picture exists and has a
 * layer in the current scene, refreshes the sort key, lets update_bitmap reuse or replace the
 * image, and then translates the picture's cell, position, zoom, rotation, opacity and tone into
 * sprite settings. The image and the sheet frame are cached between draws. Drawing also writes
 * back to the game state: the cell size, and the outcome of a pending origin.
 */
#include "scenes/spriteset_map/picture_sprite.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "gfx/bitmap/blend.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/config.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/pictures/picture_sheets.hpp"
#include "runtime/screen/game_screen.hpp"
#include "scenes/spriteset_map/picture_keys.hpp"
#include "scenes/spriteset_map/picture_window.hpp"

namespace corvalen::scenes {
namespace {

// Saturating at the 32-bit limits; not-a-number gives 0.
std::int32_t to_int(double value) {
  // Clamping lets not-a-number through, and converting that to an integer is undefined, so it is
  // dealt with first.
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                              static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// A cell side below 2 counts as 1.
std::int32_t at_least_one(std::int32_t side) { return side < 2 ? 1 : side; }

std::int32_t to_byte(double value) { return std::clamp(to_int(value), 0, 255); }

gfx::BlitMode blend_mode(std::int32_t code) {
  switch (code) {
    case 1: return gfx::BlitMode::Multiply;
    case 2: return gfx::BlitMode::Add;
    case 3: return gfx::BlitMode::Overlay;
    case 4: return gfx::BlitMode::Difference;
    default: return gfx::BlitMode::Normal;
  }
}

// Screen space without a fake resolution, else the map centred on the
// wider screen (fixed pictures) or the 320 x 240 area centred on it.
std::pair<std::int64_t, std::int64_t> placement_shift(const runtime::GameParts& game, bool fixed_to_map) {
  if (!game.game_config.fake_resolution.value) return {0, 0};
  if (fixed_to_map) {
    // A 400-pixel screen and a 20-cell map leave 80 spare pixels, so the shift is 40; a map as
    // large as the screen or larger gives 0.
    const std::int64_t dx = game.screen_width - std::int64_t{16} * game.map.loaded_map.width;
    const std::int64_t dy = game.screen_height - std::int64_t{16} * game.map.loaded_map.height;
    return {dx > 0 ? dx / 2 : 0, dy > 0 ? dy / 2 : 0};
  }
  return {(game.screen_width - 320) / 2, (game.screen_height - 240) / 2};
}

}  // namespace

// Until the first refresh the picture sorts by id in the default band.
PictureSprite::PictureSprite(std::int32_t id)
    : id_(id), sort_key_(static_cast<std::uint64_t>(std::int64_t{id}) + (kDefaultPictureBand << 56)) {}

void PictureSprite::refresh_sort_key(const runtime::GameParts& game) {
  sort_key_ = picture_sort_key(game.pictures, id_, game.engine_flags, game.in_battle);
}

bool PictureSprite::update_bitmap(const runtime::GameParts& game, const runtime::GamePicture& picture) {
  if (picture.cext_type == 0) {
    // The bitmap test makes a failed load run again on the next draw, even with the name
    // unchanged.
    if (cached_name_ == picture.name && cached_transparent_ == picture.use_transparent_color && sprite_.bitmap)
      return true;
    cached_name_ = picture.name;
    cached_transparent_ = picture.use_transparent_color;
    // Forgets the frame last shown, so that draw sets a sheet's source rectangle again for the new
    // image.
    frame_shown_ = -1;
    auto image = game.graphics.image_cache.load_picture(game.file_system, picture.name,
                                                picture.use_transparent_color);
    sprite_.set_bitmap(image ? *image : nullptr);
    return sprite_.bitmap != nullptr;
  }
  if (picture.cext_type == 1) {
    if (const runtime::GameWindow* window = game.windows.find(id_)) {
      // A window past the image cap is refused, and logged, once per
      // description: it stays cached without a bitmap.
      const bool cached = cached_window_ == *window;
      if (!cached || (!sprite_.bitmap && !window_refused_)) {
        cached_window_ = *window;
        sprite_.set_bitmap(render_picture_window(game, *window));
        window_refused_ = sprite_.bitmap == nullptr;
      }
    }
  }
  return sprite_.bitmap != nullptr;
}

void PictureSprite::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  if (id_ <= 0 || static_cast<std::size_t>(id_) > game.pictures.list.size()) return;
  // Changes go to the stored picture, while the copy keeps the values this draw began with;
  // anything changed on the way has to be read from stored.
  runtime::GamePicture& stored = game.pictures.list[static_cast<std::size_t>(id_) - 1];
  const runtime::GamePicture picture = stored;
  if (picture.name.empty() && picture.cext_type == 0) return;
  if (game.in_battle ? picture.battle_layer <= 0 : picture.map_layer <= 0) return;
  refresh_sort_key(game);
  if (!update_bitmap(game, picture)) return;

  const gfx::Bitmap& image = *sprite_.bitmap;
  const auto image_width = static_cast<std::int32_t>(image.width());
  const auto image_height = static_cast<std::int32_t>(image.height());
  const bool sheets = runtime::uses_picture_sheets(game);
  const std::int32_t cols = picture.spritesheet_cols;
  const std::int32_t rows = picture.spritesheet_rows;
  std::int32_t cell_width = image_width;
  std::int32_t cell_height = image_height;
  // A sheet of one cell is treated as a plain image. A 96 x 64 image with 4 columns and 2 rows has
  // cells of 24 x 32.
  if (sheets && rows > 0 && cols > 0 && std::int64_t{rows} * cols > 1) {
    cell_width = at_least_one(image_width / cols);
    cell_height = at_least_one(image_height / rows);
    if (picture.spritesheet_frame != frame_shown_) {
      frame_shown_ = picture.spritesheet_frame;
      const std::int64_t frame_index = picture.spritesheet_frame;
      // Frames count along the rows and wrap past the last: with 4 columns and 2 rows, frame 5 is
      // column 1, row 1, and frame 9 is column 1, row 0.
      sprite_.src_rect = {static_cast<std::int32_t>(frame_index % cols * cell_width),
                          static_cast<std::int32_t>(frame_index / cols % rows * cell_height), cell_width, cell_height};
    }
  } else {
    cell_width = at_least_one(cell_width);
    cell_height = at_least_one(cell_height);
  }

  std::int64_t x = to_int(picture.current_x);
  std::int64_t y = to_int(picture.current_y);
  if (stored.image_width != cell_width || stored.image_height != cell_height || stored.origin != 0) {
    stored.image_width = cell_width;
    stored.image_height = cell_height;
    if (stored.origin != 0) {
      // The cell size is stored before the pending origin is applied, and the position is then
      // read from the stored picture because the copy predates the call.
      stored.apply_pending_origin();
      x = to_int(stored.current_x);
      y = to_int(stored.current_y);
    }
  }
  if (picture.flags[static_cast<std::size_t>(lcf::SavePictureFlag::affected_by_shake)]) {
    x -= game.screen.shake_x;
    y -= game.screen.shake_y;
  }
  const auto [shift_x, shift_y] = placement_shift(game, picture.fixed_to_map);
  const auto clamp32 = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  };
  sprite_.x = clamp32(x + shift_x);
  sprite_.y = clamp32(y + shift_y);

  sprite_.zoom_x = picture.current_magnify / 100.0;
  sprite_.zoom_y = game.game_config.maniac.value > 0 ? picture.maniac_current_magnify_height / 100.0 : sprite_.zoom_x;
  // Written as a negation so that not-a-number is rejected along with zero and negative zoom.
  if (!(sprite_.zoom_x > 0) || !(sprite_.zoom_y > 0)) return;
  // The picture's position is the centre of its cell; an odd height of 33 gives origin 16.
  sprite_.origin_x = sprite_.src_rect.width / 2;
  sprite_.origin_y = sprite_.src_rect.height / 2;

  constexpr double kTurn = 2 * std::numbers::pi;
  sprite_.wave_depth = 0;
  sprite_.wave_phase = 0;
  if (picture.effect_mode == 2) {
    sprite_.angle = 0;
    sprite_.wave_phase = picture.current_waver * kTurn / 256;
    sprite_.wave_depth = to_int(2 * picture.current_effect_power);
  } else if (picture.effect_mode == 3) {
    sprite_.angle = picture.current_rotation * kTurn / 360;
  } else {
    // Here a full turn is 256 units, so 64 is a quarter turn; effect mode 3 counts 360 to the
    // turn.
    sprite_.angle = picture.current_rotation * kTurn / 256;
  }

  const bool split_rule = runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2003) &&
                          !runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kUpdatedRelease |
                                                                            runtime::engine_flags::kEnglishRelease) &&
                          game.game_config.power_mode_2003.value == 0;
  const double top = picture.current_top_trans;
  // Without the split rule the bottom takes the top's transparency, so both opacities match and
  // the bush depth below comes out as 0.
  const double bottom = split_rule ? picture.current_bot_trans : top;
  // Transparency is a percentage: 0 gives 255, 40 gives 153 and 100 gives 0.
  sprite_.opacity = to_int((100 - top) * 255 / 100);
  sprite_.bush_opacity = to_int((100 - bottom) * 255 / 100);
  // The sprite draws its bottom rows (below the origin) with the lower opacity.
  sprite_.bush_depth = std::abs(top - bottom) > 2.220446049250313e-16 ? sprite_.src_rect.height - sprite_.origin_y : 0;

  // Scaled so that 100 becomes the neutral 128; 200 gives 256 and is held at 255.
  gfx::Tone tone{to_byte(picture.current_red * 128 / 100), to_byte(picture.current_green * 128 / 100),
                 to_byte(picture.current_blue * 128 / 100), to_byte(picture.current_sat * 128 / 100)};
  if (picture.flags[static_cast<std::size_t>(lcf::SavePictureFlag::affected_by_tint)]) {
    const gfx::Tone screen = game.screen.tone_color();
    // Both tones are centred on 128, so one 128 is taken off: 150 with a screen value of 100 gives
    // 122, and two neutral tones stay neutral.
    tone = {std::clamp(tone.red + screen.red - 128, 0, 255), std::clamp(tone.green + screen.green - 128, 0, 255),
            std::clamp(tone.blue + screen.blue - 128, 0, 255), std::clamp(tone.gray + screen.gray - 128, 0, 255)};
  }
  sprite_.tone = tone;
  sprite_.flash_colour =
      picture.flags[static_cast<std::size_t>(lcf::SavePictureFlag::affected_by_flash)] ? game.screen.flash_color() : 0;
  // The value 1 flips along x and 2 along y; 3 does both.
  sprite_.flip_x = (picture.cext_flip & 1) != 0;
  sprite_.flip_y = (picture.cext_flip & 2) != 0;
  sprite_.blend_mode = blend_mode(picture.cext_blend_mode);
  sprite_.draw(frame);
}

}  // namespace corvalen::scenes
