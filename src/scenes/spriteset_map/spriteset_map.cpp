/*
 * Keeps layers and sprites in step with the game state and composes them into a frame.
 * refresh_tilemaps rebuilds what belongs to the loaded map and sets placement_, which the wrap
 * copies, tile layers, characters, shadows and battle animation share. update then copies scroll,
 * tone, weather and flash into the members that draw reads, and reloads a chipset or panorama
 * whose name has changed. Pictures are matched to the game state in draw itself, not in update.
 */
#include "scenes/spriteset_map/spriteset_map.hpp"

#include <algorithm>
#include <utility>

#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/config.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/screen/game_screen.hpp"
#include "scenes/spriteset_map/picture_keys.hpp"

namespace corvalen::scenes {
namespace {

// At least 1, since a negative size cast to unsigned would become huge: -1 would turn into
// 4294967295.
std::uint32_t positive_side(std::int32_t size) { return static_cast<std::uint32_t>(std::max(size, 1)); }

// Ids count from 1, so id 3 is chipsets[2]. An id outside the list gives null, which chipset_name
// turns into an empty name.
const lcf::Chipset* current_chipset(const runtime::GameParts& game) {
  const std::int32_t id = game.map.current_chipset;
  const auto& chipsets = game.database.chipsets;
  if (id < 1 || static_cast<std::size_t>(id) > chipsets.size()) return nullptr;
  return &chipsets[static_cast<std::size_t>(id - 1)];
}

std::string chipset_name(const runtime::GameParts& game) {
  const lcf::Chipset* chipset = current_chipset(game);
  return chipset != nullptr ? chipset->chipset_name : std::string{};
}

// The event's override, else the map's own panorama when it uses one.
std::string panorama_name(const runtime::GameParts& game) {
  const auto& map = game.map;
  if (!map.map_info.parallax_name.empty()) return map.map_info.parallax_name;
  return map.loaded_map.parallax_flag ? map.loaded_map.parallax_name : std::string{};
}

// A map too small for the screen sits in its middle unless the Maniac
// rules without a fake resolution ask for no centring.
bool centres_map(const runtime::GameParts& game) {
  return !(game.game_config.maniac.value > 0 && !game.game_config.fake_resolution.value);
}

// Calls `add` with the pixel offset of each copy a looping map needs: the base place first, then
// one map width or height to either side. That makes one copy, three when one axis wraps and five
// when both do; there are no diagonal copies.
void add_wrap_copies(const MapPlacement& placement, const MapView& view, auto&& add) {
  add(0, 0);
  const std::int64_t width = kPixelsPerCell * view.width;
  const std::int64_t height = kPixelsPerCell * view.height;
  if (placement.wrap_copies_x && width > 0) {
    add(width, 0);
    add(-width, 0);
  }
  if (placement.wrap_copies_y && height > 0) {
    add(0, height);
    add(0, -height);
  }
}

// Values beyond 32 bits stop at the nearest limit instead of wrapping round to the other sign.
std::int32_t to_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// The weather renderer gets its size here from the screen; refresh_tilemaps does not set it again.
SpritesetMap::SpritesetMap(const runtime::GameParts& game)
    : weather_(positive_side(game.screen.screen_width), positive_side(game.screen.screen_height)),
      timers_{TimerSprite(game, 0), TimerSprite(game, 1)} {
  refresh_tilemaps(game);
}

// The tables go in before the cells are rebuilt, so that the rebuild works from the new ones. The
// animation settings go to the lower layer alone.
void SpritesetMap::hand_over_passability(const runtime::GameParts& game) {
  lower_.passability = game.map.lower_passability;
  upper_.passability = game.map.upper_passability;
  lower_.rebuild_cells();
  upper_.rebuild_cells();
  lower_.anim_speed = game.map.chipset_animation_fast ? 12 : 24;
  lower_.anim_type = game.map.chipset_animation_type;
}

// The order matters: layer sizes come first, then placement_, then the characters and shadows,
// because add_character_sprites reads both lower_'s size and placement_ to place its wrap copies.
void SpritesetMap::refresh_tilemaps(const runtime::GameParts& game) {
  const MapView view = current_map_view(game);
  for (gfx::Tilemap* tilemap : {&lower_, &upper_}) {
    tilemap->width = view.width;
    tilemap->height = view.height;
    tilemap->loop_x = view.loop_x;
    tilemap->loop_y = view.loop_y;
  }
  lower_.set_map_data(game.map.loaded_map.lower_layer);
  upper_.set_map_data(game.map.loaded_map.upper_layer);
  hand_over_passability(game);
  load_chipset(game);
  panorama_name_.clear();
  load_panorama(game);

  const std::int32_t screen_width = game.screen.screen_width;
  const std::int32_t screen_height = game.screen.screen_height;
  placement_ = map_placement(view, screen_width, screen_height, centres_map(game));
  for (gfx::Tilemap* tilemap : {&lower_, &upper_}) {
    tilemap->centre_x = placement_.offset_x;
    tilemap->centre_y = placement_.offset_y;
  }
  // Reset first, so that a centred map's rectangle does not carry over to a map without an offset.
  // A centred map gets a rectangle at its offset that takes the smaller of screen and map on each
  // axis.
  effects_.view = {};
  if (placement_.offset_x != 0 || placement_.offset_y != 0) {
    effects_.view = {placement_.offset_x, placement_.offset_y,
                     to_i32(std::min<std::int64_t>(screen_width, kPixelsPerCell * view.width)),
                     to_i32(std::min<std::int64_t>(screen_height, kPixelsPerCell * view.height))};
  }

  // Event sprites refer to their events by index, so they are rebuilt together with the event
  // list.
  characters_.clear();
  for (std::size_t i = 0; i < game.map.events.size(); ++i)
    add_character_sprites({.kind = CharacterOwner::Kind::Event, .event_index = i});
  add_character_sprites({.kind = CharacterOwner::Kind::Player});
  // Cleared along with characters_; otherwise add_arrived_vehicles would take the removed vehicle
  // sprites for existing ones and skip them.
  vehicle_sprites_ = {};
  add_arrived_vehicles(game);

  shadows_.clear();
  // One shadow for each wrap copy, so a looping map shows it across the seam as well.
  add_wrap_copies(placement_, view, [&](std::int64_t x, std::int64_t y) { shadows_.emplace_back(game, x, y); });

  const auto& system = game.database.system;
  if (!system.show_frame) {
    overlay_.reset();
  } else if (!system.frame_name.empty()) {
    auto loaded = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::Frame, system.frame_name, true);
    if (loaded) overlay_ = std::move(*loaded);
  }
}

void SpritesetMap::load_chipset(const runtime::GameParts& game) {
  // The name is stored even if the load fails, so update sees no difference next frame and does
  // not retry the file each time.
  chipset_name_ = chipset_name(game);
  std::shared_ptr<gfx::Bitmap> chipset;
  if (!chipset_name_.empty()) {
    auto loaded = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::ChipSet, chipset_name_, true);
    if (loaded) chipset = std::move(*loaded);
  }
  // Both layers share one bitmap. With an empty name or a failed load they both receive null,
  // which drops the previous chipset.
  lower_.set_chipset(chipset);
  upper_.set_chipset(std::move(chipset));
  // The tables belong to the chipset, so the cells are rebuilt after a change of chipset too.
  hand_over_passability(game);
  for (CharacterSprite& sprite : characters_) sprite.mark_for_refresh();
}

void SpritesetMap::load_panorama(const runtime::GameParts& game) {
  std::string name = panorama_name(game);
  if (name == panorama_name_ && panorama_.bitmap) return;
  panorama_name_ = std::move(name);
  panorama_.bitmap.reset();
  panorama_.cache.reset();
  if (!panorama_name_.empty()) {
    auto loaded = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::Panorama, panorama_name_, false);
    if (loaded) panorama_.bitmap = std::move(*loaded);
  }
  // The toned copy went with the cache, so a new image has to be toned again unless the tone is
  // neutral.
  panorama_.tone_changed = !panorama_.tone.neutral();
  const auto width = panorama_.bitmap ? static_cast<std::int32_t>(panorama_.bitmap->width()) : 0;
  const auto height = panorama_.bitmap ? static_cast<std::int32_t>(panorama_.bitmap->height()) : 0;
  // The map learns the panorama's size, 0 x 0 when there is no image.
  game.map.set_parallax_size(width, height, game.game_config.fake_resolution.value, game.screen.screen_width,
                             game.screen.screen_height, game.engine_flags);
}

void SpritesetMap::add_character_sprites(CharacterOwner owner) {
  // The wrap offsets depend on the map's size alone, so the size stored in lower_ is enough and no
  // full view is needed.
  const MapView view{.width = lower_.width, .height = lower_.height};
  add_wrap_copies(placement_, view,
                  [&](std::int64_t x, std::int64_t y) { characters_.emplace_back(owner, x, y); });
}

void SpritesetMap::add_arrived_vehicles(const runtime::GameParts& game) {
  const runtime::GameVehicle* vehicles[] = {&game.map.boat, &game.map.ship, &game.map.airship};
  for (std::size_t i = 0; i < vehicle_sprites_.size(); ++i) {
    // A vehicle gets its sprites once, when it is first found on the player's map. They stay in
    // characters_ until the next refresh_tilemaps, even if the vehicle leaves.
    if (vehicle_sprites_[i] || vehicles[i]->map_id != game.map.player.map_id) continue;
    // Vehicles are numbered from 1: boat 1, ship 2, airship 3.
    add_character_sprites({.kind = CharacterOwner::Kind::Vehicle, .vehicle = static_cast<std::int32_t>(i + 1)});
    vehicle_sprites_[i] = true;
  }
}

void SpritesetMap::update(const runtime::GameParts& game) {
  // Comparing names each frame picks up a change made by an event without the event having to
  // notify the renderer.
  if (chipset_name(game) != chipset_name_) load_chipset(game);
  if (panorama_name(game) != panorama_name_) load_panorama(game);

  const auto follow_substitution = [](const std::vector<std::uint8_t>& table, std::vector<std::uint8_t>& cache,
                                      gfx::Tilemap& tilemap) {
    // The cached copy limits the costly cell rebuild to frames in which the table has really
    // changed.
    if (table.empty() || table == cache) return;
    cache = table;
    tilemap.substitution = table;
    tilemap.rebuild_cells();
  };
  follow_substitution(game.map.map_info.lower_tiles, lower_substitution_, lower_);
  follow_substitution(game.map.map_info.upper_tiles, upper_substitution_, upper_);

  const MapView view = current_map_view(game);
  for (gfx::Tilemap* tilemap : {&lower_, &upper_}) {
    // The view's origin is in sixteenths of a pixel: 800 gives a scroll of 50.
    tilemap->scroll_x = to_i32(view.origin_x / 16);
    tilemap->scroll_y = to_i32(view.origin_y / 16);
  }

  tone_ = game.screen.tone_color();
  lower_.set_tone(tone_);
  upper_.set_tone(tone_);
  // The flag is touched just when the tone differs, so an unchanged tone does not cause the
  // panorama to be toned again.
  if (tone_ != panorama_.tone) {
    panorama_.tone = tone_;
    panorama_.tone_changed = !tone_.neutral();
  }
  // The offsets are in 1/32 pixel and point the other way: 64 gives a scroll of -2. Division drops
  // the fraction, so 63 gives -1.
  panorama_.scroll = {-(game.map.panorama_offset_x / 32), -(game.map.panorama_offset_y / 32)};
  panorama_.shift = {game.screen.shake_x, game.screen.shake_y};
  // Unlike the tile scroll, this stays in sixteenths of a pixel.
  panorama_.view_x = to_i32(view.origin_x);
  panorama_.map_width = view.width;
  panorama_.loop_x = view.loop_x;

  // Before the loop below, so a vehicle that arrives this frame has its sprites updated in the
  // same frame.
  add_arrived_vehicles(game);
  for (CharacterSprite& sprite : characters_) sprite.update(game, view);

  // 3 is the airship, the same number its character sprites are given.
  const bool aboard_airship = game.map.player.vehicle == 3;
  for (ShadowSprite& shadow : shadows_) {
    shadow.visible = aboard_airship;
    if (!aboard_airship) continue;
    const std::uint64_t key = character_sort_key(game.map.airship, view, shadow.wrap_x, shadow.wrap_y);
    // One below the airship's key for the same wrap copy. Zero is kept, because subtracting 1 from
    // an unsigned 0 would give the largest key.
    shadow.sort_key = key == 0 ? 0 : key - 1;
  }

  const std::int32_t weather = game.screen.weather;
  // Kinds 1 to 4 pass through; any other value means no weather.
  weather_.kind = weather >= 1 && weather <= 4 ? weather : 0;
  weather_.strength = game.screen.weather_strength;
  if (tone_ != weather_.tone) {
    weather_.tone = tone_;
    weather_.tone_dirty = true;
  }
  weather_.shake = {game.screen.shake_x, game.screen.shake_y};

  effects_.flash = game.screen.flash_color();
  animation_.update(game);
}

void SpritesetMap::sync_pictures(const runtime::GameParts& game) {
  const std::vector<std::int32_t> in_use = map_pictures_in_use(game.pictures);
  // The binary search relies on in_use being in ascending order. Sprites still in use are kept,
  // and with them their cached images.
  std::erase_if(pictures_, [&](const PictureSprite& sprite) { return !std::ranges::binary_search(in_use, sprite.id()); });
  for (const std::int32_t id : in_use) {
    if (std::ranges::none_of(pictures_, [id](const PictureSprite& sprite) { return sprite.id() == id; }))
      pictures_.emplace_back(id);
  }
  // Keys are refreshed before the sort, which would otherwise order the pictures by last frame's
  // state. The sort is stable, so pictures with equal keys do not swap places between frames.
  for (PictureSprite& sprite : pictures_) sprite.refresh_sort_key(game);
  std::ranges::stable_sort(pictures_, {}, &PictureSprite::sort_key);
}

void SpritesetMap::draw_pictures(const runtime::GameParts& game, std::uint8_t first, std::uint8_t last,
                                 gfx::Bitmap& frame) {
  const PictureBand band{first, last};
  for (PictureSprite& sprite : pictures_)
    if (band.holds(sprite.sort_key())) sprite.draw(game, frame);
}

void SpritesetMap::draw_characters(const runtime::GameParts& game, const MapView& view, bool above, gfx::Bitmap& frame) {
  for (CharacterSprite& sprite : characters_) {
    // The test splits the characters in two at band 0x32, so the two calls in draw show each
    // sprite once, either before or after the tiles that cover characters.
    if ((sprite.sort_key() >= key_band(0x32)) == above) sprite.draw(game, view, placement_, tone_, frame);
  }
}

void SpritesetMap::draw(const runtime::GameParts& game, std::int32_t message_top, gfx::Bitmap& frame) {
  // Opaque black first: around a map smaller than the screen no tile covers the frame, and old
  // pixels would show through.
  std::ranges::fill(frame.pixels(), gfx::rgba(0, 0, 0, 255));
  sync_pictures(game);
  const MapView view = current_map_view(game);
  // A negative count is raised to 0 before the cast, which would otherwise make it a huge number.
  const auto counter = static_cast<std::uint32_t>(std::max(game.system.frame_count, 0));

  panorama_.draw(frame);
  // The ranges passed to draw_pictures run on from one another, from 0x00 to 0xfe, with no gap or
  // overlap. When changing one, change its neighbour too, or pictures will vanish or be drawn
  // twice.
  draw_pictures(game, 0x00, 0x13, frame);
  lower_.draw_layer(frame, gfx::kLowerBelow, counter);
  upper_.draw_layer(frame, gfx::kUpperBelow, counter);
  draw_pictures(game, 0x14, 0x1d, frame);
  // Needed before the first of the two character passes, since both walk the list in order.
  std::ranges::stable_sort(characters_, {}, &CharacterSprite::sort_key);
  draw_characters(game, view, false, frame);
  draw_pictures(game, 0x1e, 0x31, frame);
  lower_.draw_layer(frame, gfx::kLowerAbove, counter);
  upper_.draw_layer(frame, gfx::kUpperAbove, counter);
  draw_pictures(game, 0x32, 0x3b, frame);
  for (ShadowSprite& shadow : shadows_) shadow.draw(game, view, placement_, frame);
  draw_characters(game, view, true, frame);
  draw_pictures(game, 0x3c, 0x4f, frame);
  gfx::draw_weather(weather_, frame, game.screen.particles);
  // The effects work on the frame as drawn so far. Pictures up to band 0x4f therefore lie under
  // weather and flash, while those from 0x50 on, the battle animation and the timers are left
  // untouched.
  gfx::apply_screen_effects(effects_, frame);
  draw_pictures(game, 0x50, 0x6d, frame);
  animation_.draw(game, placement_, frame);
  draw_pictures(game, 0x6e, 0x8b, frame);
  for (const TimerSprite& timer : timers_) timer.draw(game, message_top, frame);
  draw_pictures(game, 0x8c, 0xfe, frame);
  // Drawn last, so the frame overlay covers even the topmost pictures.
  if (overlay_) {
    frame.blit(0, 0, *overlay_, {0, 0, static_cast<std::int32_t>(overlay_->width()),
                                 static_cast<std::int32_t>(overlay_->height())},
               {}, gfx::BlitMode::Blend);
  }
}

}  // namespace corvalen::scenes
