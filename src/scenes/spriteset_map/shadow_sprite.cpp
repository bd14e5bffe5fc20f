/*
 * Draws the airship's shadow from two sources: its darkness comes from the airship's altitude
 * counters, its place from the player's screen position. The constructor builds the bitmap through
 * load_graphic, which can be called again later; draw works out opacity and position afresh on
 * each call while the shadow is visible.
 */
#include "scenes/spriteset_map/shadow_sprite.hpp"

#include <algorithm>

#include "gfx/bitmap/blend.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kSize = 16;
constexpr gfx::Opacity kShadowPartOpacity{66, 66, 0};

}  // namespace

std::int32_t shadow_level(const runtime::GameVehicle& airship) {
  if (!airship.flying) return 0;
  // A remaining ascent of 256 gives 0, 64 gives 12 and 8 gives 15; a remaining descent of 64 gives
  // 4. With neither counter running, a flying airship has level 16.
  if (airship.remaining_ascent > 0) return static_cast<std::int32_t>((256 - std::int64_t{airship.remaining_ascent}) / 16);
  if (airship.remaining_descent > 0) return airship.remaining_descent / 16;
  return 16;
}

ShadowSprite::ShadowSprite(const runtime::GameParts& game, std::int64_t wrap_x, std::int64_t wrap_y)
    : wrap_x(wrap_x), wrap_y(wrap_y) {
  // The origin is the middle of the bottom edge.
  sprite_.origin_x = kSize / 2;
  sprite_.origin_y = kSize;
  load_graphic(game);
}

void ShadowSprite::load_graphic(const runtime::GameParts& game) {
  auto shadow = gfx::Bitmap::create(kSize, kSize, true);
  // The System graphic named in the save state takes precedence over the database's.
  const std::string& name =
      game.system.graphics_name.empty() ? game.database.system.system_name : game.system.graphics_name;
  if (!name.empty()) {
    if (auto system = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::System, name, true);
        system && *system) {
      shadow->blit(0, 0, **system, {128, 32, kSize, kSize}, kShadowPartOpacity, gfx::BlitMode::Normal);
      // The second cell is blended over the first at the same spot, so the two add up to one
      // shadow.
      shadow->blit(0, 0, **system, {144, 32, kSize, kSize}, kShadowPartOpacity, gfx::BlitMode::Normal);
    }
  }
  sprite_.set_bitmap(std::move(shadow));
}

void ShadowSprite::draw(const runtime::GameParts& game, const MapView& view, const MapPlacement& placement,
                        gfx::Bitmap& frame) {
  if (!visible) return;
  // Counters from a save may leave 0..16: the opacity stays a byte.
  const auto opacity = std::clamp(static_cast<std::int32_t>(shadow_level(game.map.airship) * 0.0625 * 255), 0, 255);
  sprite_.opacity = opacity;
  // Half the opacity, rounded up: level 8 gives 127 and then 64.
  sprite_.bush_opacity = (opacity + 1) / 2;
  const ScreenPosition at = screen_position(game.map.player, view);
  const auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
  };
  sprite_.x = clamp(at.x - 8 + wrap_x);
  // Adding the jump height cancels the lift contained in drawn_y, which keeps the shadow on the
  // ground.
  sprite_.y = clamp(at.drawn_y + at.jump_height + wrap_y);
  sprite_.offset_x = placement.offset_x;
  sprite_.offset_y = placement.offset_y;
  sprite_.draw(frame);
}

}  // namespace corvalen::scenes
