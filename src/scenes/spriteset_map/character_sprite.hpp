// One character of the map view (the player, a vehicle or an event), kept
// in step with its character every frame: its charset cell or tile image,
// visibility, opacity, flash, bush line and sort key. Wrap copies on a
// small looping map are sprites of their own, one map size away.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/tone.hpp"
#include "gfx/sprite/sprite.hpp"
#include "runtime/map/characters/game_character.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/spriteset_map/character_cells.hpp"
#include "scenes/spriteset_map/map_view.hpp"

namespace corvalen::runtime {
class GameMap;
}  // namespace corvalen::runtime

namespace corvalen::scenes {

struct CharacterOwner {
  enum class Kind : std::uint8_t { Player, Vehicle, Event };
  Kind kind = Kind::Player;
  // 1 boat, 2 ship, 3 airship.
  std::int32_t vehicle = 0;
  // Position in the map's event list.
  std::size_t event_index = 0;
};

// None for a vehicle number outside 1..3 or an event index past the list.
const runtime::GameCharacter* owner_character(const runtime::GameMap& map, const CharacterOwner& owner);

class CharacterSprite {
 public:
  CharacterSprite(CharacterOwner owner, std::int64_t wrap_x, std::int64_t wrap_y);

  // Follows the character; reloads the image only when its name, sprite id
  // or tile changed, or after mark_for_refresh.
  void update(const runtime::GameParts& game, const MapView& view);
  void draw(const runtime::GameParts& game, const MapView& view, const MapPlacement& placement, gfx::Tone tone,
            gfx::Bitmap& frame);

  // After a chipset change: tile characters take the new tiles.
  void mark_for_refresh() {
    if (name_.empty()) refresh_ = true;
  }
  std::uint64_t sort_key() const { return sort_key_; }
  bool visible() const { return visible_; }

 private:
  void load_graphic(const runtime::GameParts& game);

  CharacterOwner owner_;
  std::int64_t wrap_x_;
  std::int64_t wrap_y_;
  gfx::Sprite sprite_;
  std::string name_;
  CharsetBlock block_;
  std::uint64_t sort_key_ = key_band(kCharacterSameLevel);
  std::int32_t tile_id_ = -1;
  std::int32_t sprite_index_ = 0;
  bool visible_ = true;
  bool refresh_ = true;
};

}  // namespace corvalen::scenes
