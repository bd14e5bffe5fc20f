// The renderer of the map view. It follows the running game state and
// draws, back to front: panorama, tile layers, characters, the tiles that
// cover characters, the airship shadow, the characters above, weather,
// screen flash, the map battle animation, the timers and the frame
// overlay, with pictures slotted between these layers by their band. The
// only game state it writes is the screen's battle-animation flag (when
// the animation ends) and, through the picture sprites, a picture's cell
// size and pending origin.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/backdrop/panorama.hpp"
#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/screen_effects.hpp"
#include "gfx/tilemap/tilemap.hpp"
#include "gfx/weather/weather_renderer.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/spriteset_map/character_sprite.hpp"
#include "scenes/spriteset_map/map_battle_animation.hpp"
#include "scenes/spriteset_map/map_view.hpp"
#include "scenes/spriteset_map/picture_sprite.hpp"
#include "scenes/spriteset_map/shadow_sprite.hpp"
#include "scenes/spriteset_map/timer_sprite.hpp"

namespace corvalen::scenes {

class SpritesetMap {
 public:
  // The renderer of the current map, already refreshed for it.
  explicit SpritesetMap(const runtime::GameParts& game);

  // Rebuilds everything that depends on the loaded map: after a new map,
  // a teleport or a loaded game.
  void refresh_tilemaps(const runtime::GameParts& game);
  // Once per frame, after the world update.
  void update(const runtime::GameParts& game);
  // `message_top`: the message window's top y, or the screen height minus
  // 80 without one; only the timers use it.
  void draw(const runtime::GameParts& game, std::int32_t message_top, gfx::Bitmap& frame);

  // The map scene reloads the shadows on resume, for a changed System graphic.
  std::vector<ShadowSprite>& shadow_sprites() { return shadows_; }
  const MapPlacement& placement() const { return placement_; }

 private:
  void load_chipset(const runtime::GameParts& game);
  void load_panorama(const runtime::GameParts& game);
  void hand_over_passability(const runtime::GameParts& game);
  void add_character_sprites(CharacterOwner owner);
  void add_arrived_vehicles(const runtime::GameParts& game);
  void sync_pictures(const runtime::GameParts& game);
  void draw_pictures(const runtime::GameParts& game, std::uint8_t first, std::uint8_t last, gfx::Bitmap& frame);
  void draw_characters(const runtime::GameParts& game, const MapView& view, bool above, gfx::Bitmap& frame);

  gfx::Tilemap lower_{0};
  gfx::Tilemap upper_{1};
  std::string chipset_name_;
  std::string panorama_name_;
  std::vector<std::uint8_t> lower_substitution_;
  std::vector<std::uint8_t> upper_substitution_;
  std::vector<CharacterSprite> characters_;
  std::vector<ShadowSprite> shadows_;
  std::vector<PictureSprite> pictures_;
  gfx::Panorama panorama_;
  gfx::WeatherRenderer weather_;
  std::array<TimerSprite, 2> timers_;
  std::shared_ptr<gfx::Bitmap> overlay_;
  gfx::ScreenEffects effects_;
  MapBattleAnimation animation_;
  MapPlacement placement_;
  gfx::Tone tone_;
  // Boat, ship, airship: their sprites exist.
  std::array<bool, 3> vehicle_sprites_{};
};

}  // namespace corvalen::scenes
