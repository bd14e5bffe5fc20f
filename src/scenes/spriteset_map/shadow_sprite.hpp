// The shadow of the flying airship: drawn under the player while aboard,
// darker the higher the airship flies, and not lifted by a jump.
#pragma once

#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/sprite/sprite.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/spriteset_map/map_view.hpp"

namespace corvalen::scenes {

// How dark the shadow is, 0 (on the ground) to 16 (fully risen), from the
// airship's flying flag and its two altitude counters.
std::int32_t shadow_level(const runtime::GameVehicle& airship);

class ShadowSprite {
 public:
  // Hidden until the renderer shows it.
  ShadowSprite(const runtime::GameParts& game, std::int64_t wrap_x, std::int64_t wrap_y);

  // Builds the 16 x 16 shadow from the System graphic in force, so a
  // changed System graphic is picked up.
  void load_graphic(const runtime::GameParts& game);
  void draw(const runtime::GameParts& game, const MapView& view, const MapPlacement& placement, gfx::Bitmap& frame);

  std::uint64_t sort_key = key_band(kCharacterFlying) - 1;
  bool visible = false;
  std::int64_t wrap_x;
  std::int64_t wrap_y;

 private:
  gfx::Sprite sprite_;
};

}  // namespace corvalen::scenes
