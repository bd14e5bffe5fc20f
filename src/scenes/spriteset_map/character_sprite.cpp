/*
 * Keeps one sprite in step with a player, vehicle or event on the map. update looks the character
 * up, works out its visibility and sort key, and loads a tile or charset image only when the
 * character asks for a different one. draw looks the character up again and fills in what can
 * change between loads, such as position, flash, cell and bush line. It relies on the visibility
 * and image that update left, so update comes first.
 */
#include "scenes/spriteset_map/character_sprite.hpp"

#include <algorithm>
#include <limits>

#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "lcf/database/database.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/config.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kTileSize = 16;
// Tile images are asked of the image cache by tile id plus this.
constexpr std::int32_t kTileImageBase = 10000;

std::int32_t clamp_to_screen(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
}

// The 16 x 16 image of a tile of the map's chipset; transparent when the
// chipset is missing.
std::shared_ptr<gfx::Bitmap> tile_image(const runtime::GameParts& game, std::int32_t tile_id) {
  const auto& chipsets = game.database.chipsets;
  // Chipset ids count from 1, so id 1 reads element 0; 0, negative ids and ids past the list fall
  // through to the blank tile.
  const std::int32_t id = game.map.current_chipset;
  if (id >= 1 && static_cast<std::size_t>(id) <= chipsets.size()) {
    const std::string& name = chipsets[static_cast<std::size_t>(id) - 1].chipset_name;
    if (!name.empty()) {
      auto chipset = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::ChipSet, name, true);
      if (chipset && *chipset) {
        // Summed in 64 bits, as a tile id near the 32-bit maximum would overflow here; tile 5 asks
        // for 10005, and ids below -10000 ask for 0.
        const auto tile = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{tile_id} + kTileImageBase, 0, std::numeric_limits<std::int32_t>::max()));
        if (auto image = game.graphics.image_cache.tile_bitmap(name, **chipset, tile)) return image;
      }
    }
  }
  return gfx::Bitmap::create(kTileSize, kTileSize, true);
}

}  // namespace

const runtime::GameCharacter* owner_character(const runtime::GameMap& map, const CharacterOwner& owner) {
  switch (owner.kind) {
    case CharacterOwner::Kind::Player: return &map.player;
    case CharacterOwner::Kind::Vehicle:
      switch (owner.vehicle) {
        case 1: return &map.boat;
        case 2: return &map.ship;
        case 3: return &map.airship;
        default: return nullptr;
      }
    case CharacterOwner::Kind::Event:
      return owner.event_index < map.events.size() ? &map.events[owner.event_index].character : nullptr;
  }
  return nullptr;
}

CharacterSprite::CharacterSprite(CharacterOwner owner, std::int64_t wrap_x, std::int64_t wrap_y)
    : owner_(owner), wrap_x_(wrap_x), wrap_y_(wrap_y) {}

void CharacterSprite::update(const runtime::GameParts& game, const MapView& view) {
  const runtime::GameCharacter* character = owner_character(game.map, owner_);
  if (character == nullptr) {
    visible_ = false;
    return;
  }
  // sprite_id has two meanings: a tile id when the character has no charset name, otherwise the
  // index of a block in that charset.
  const std::int32_t tile_id = character->sprite_name.empty() ? character->sprite_id : 0;
  const bool visible = character_visible(character->active, character->sprite_hidden, character->transparency);
  const std::uint64_t key = character_sort_key(*character, view, wrap_x_, wrap_y_);
  if (refresh_ || tile_id != tile_id_ || character->sprite_name != name_ || character->sprite_id != sprite_index_) {
    tile_id_ = tile_id;
    name_ = character->sprite_name;
    sprite_index_ = character->sprite_id;
    // Cleared whatever the load gives, so a charset that fails to load is not asked for again
    // until the name or sprite id changes.
    refresh_ = false;
    load_graphic(game);
  }
  visible_ = visible;
  sort_key_ = key;
}

void CharacterSprite::load_graphic(const runtime::GameParts& game) {
  if (name_.empty()) {
    sprite_.set_bitmap(tile_image(game, tile_id_));
    sprite_.src_rect = {0, 0, kTileSize, kTileSize};
    sprite_.origin_x = kTileSize / 2;
    sprite_.origin_y = kTileSize;
    return;
  }
  auto charset = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::CharSet, name_, true);
  if (!charset || !*charset) {
    sprite_.set_bitmap(nullptr);
    sprite_.src_rect = {};
    return;
  }
  const bool extended = game.game_config.extended.value ||
                        runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kExtensions);
  const gfx::Bitmap& image = **charset;
  block_ = charset_block(name_, static_cast<std::int32_t>(image.width()), static_cast<std::int32_t>(image.height()),
                         extended, sprite_index_);
  sprite_.set_bitmap(std::move(*charset));
  // Half the width and the full height put the sprite's position at the feet: a 72 x 128 block has
  // 24 x 32 cells, giving an origin of 12, 32.
  sprite_.origin_x = block_.cell_width / 2;
  sprite_.origin_y = block_.cell_height;
}

void CharacterSprite::draw(const runtime::GameParts& game, const MapView& view, const MapPlacement& placement,
                           gfx::Tone tone, gfx::Bitmap& frame) {
  const runtime::GameCharacter* character = owner_character(game.map, owner_);
  if (!visible_ || character == nullptr || !sprite_.bitmap) return;
  sprite_.flash_colour = 0;
  if (character->flash_current_level > 0) {
    const auto channel = [](double value) {
      // NaN counts as 0; the clamp saturates the rest.
      return static_cast<gfx::Pixel>(value > 0 ? std::min(value, 255.0) : 0.0);
    };
    // Red goes in the lowest byte and the flash level in the top one; times 8, a level of 16 gives
    // 128, and 32 or more saturates at 255.
    sprite_.flash_colour = channel(character->flash_red * 8.0) | channel(character->flash_green * 8.0) << 8 |
                           channel(character->flash_blue * 8.0) << 16 |
                           channel(character->flash_current_level * 8.0) << 24;
  }
  const CharacterOpacity opacity = character_opacity(character->transparency);
  sprite_.opacity = opacity.upper;
  sprite_.bush_opacity = opacity.lower;
  const ScreenPosition at = screen_position(*character, view);
  // x marks the right edge of the cell, so 8 less is its middle, where the origin lies: a cell
  // ending at 48 puts the sprite at 40. wrap_x_ then moves a wrap copy to its own place.
  sprite_.x = clamp_to_screen(at.x - 8 + wrap_x_);
  sprite_.y = clamp_to_screen(at.drawn_y + wrap_y_);
  sprite_.offset_x = placement.offset_x;
  sprite_.offset_y = placement.offset_y;
  if (!name_.empty()) sprite_.src_rect = charset_cell(block_, character->facing, character->anim_frame);
  sprite_.tone = tone;
  sprite_.bush_depth = 0;
  const std::int32_t x = character->position_x;
  const std::int32_t y = character->position_y;
  // A position outside the map has no terrain to look up, and the bush depth stays 0. The source
  // rectangle must be settled before this, because its height decides how many rows the bush
  // covers.
  if (x >= 0 && y >= 0 && x < view.width && y < view.height) {
    const std::int32_t terrain = game.map.terrain_id_at(x, y, game.database);
    const auto& terrains = game.database.terrains;
    if (terrain >= 1 && static_cast<std::size_t>(terrain) <= terrains.size())
      sprite_.bush_depth = bush_rows(sprite_.src_rect.height, terrains[static_cast<std::size_t>(terrain) - 1].bush_depth);
  }
  sprite_.draw(frame);
}

}  // namespace corvalen::scenes
