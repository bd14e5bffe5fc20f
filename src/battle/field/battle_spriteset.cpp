/*
 * Builds, advances and paints the battle picture. The constructor makes the backdrop, one sprite
 * per troop enemy and the actor sprites; update then moves them on by a frame and copies tone,
 * shake and flash from the game's screen. draw paints from back to front: backdrop, enemies and
 * actors sorted together by key, damage numbers, weather, and last the screen effects over
 * everything. An enemy's index in the sprite list is its index in the troop, and the size lookups
 * depend on that. Battle animations are drawn by a separate function, which uses those sizes to
 * place itself on its targets.
 */
#include "battle/field/battle_spriteset.hpp"

#include <algorithm>

#include "battle/field/draw_key.hpp"
#include "battle/model/battler_place.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "gfx/bitmap/fill_pixels.hpp"
#include "gfx/image/image_folder.hpp"
#include "gfx/text/text_draw.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::battle {
namespace {

// Shift counts past this would overflow; the editor's speeds stay far
// below it.
constexpr std::int64_t kLargestScrollShift = 29;
constexpr std::int32_t kCellSize = 96;
constexpr std::int32_t kLargeCellSize = 128;

// Raised to 1 before the cast, since a negative size would turn into a huge unsigned one.
std::uint32_t at_least_one(std::int32_t value) { return static_cast<std::uint32_t>(std::max(value, 1)); }

// One frame's scroll of speed s, in 1/64 pixels: 2 << s forward, 2 << -s
// back. Positions wrap round.
std::int32_t scrolled(std::int32_t position, std::int32_t speed) {
  if (speed == 0) return position;
  // Negated in 64 bits because the lowest 32-bit speed has no positive counterpart. Speed 3 moves
  // 2 << 3 = 16 units, a quarter pixel a frame, and -3 the same distance back.
  const std::int64_t shift = std::min<std::int64_t>(speed > 0 ? speed : -std::int64_t{speed}, kLargestScrollShift);
  const std::uint32_t step = std::uint32_t{2} << shift;
  // Added as unsigned numbers, where wrapping round is well defined; signed overflow would not be.
  // 0u - step is the step backwards.
  const std::uint32_t moved = static_cast<std::uint32_t>(position) + (speed > 0 ? step : 0u - step);
  return static_cast<std::int32_t>(moved);
}

void scroll(gfx::LayerVector& position, const gfx::LayerVector& speed) {
  position.x = scrolled(position.x, speed.x);
  position.y = scrolled(position.y, speed.y);
}

enum class Drawn : std::uint8_t { Enemy = 0, Actor = 1 };

// Sorting moves these small entries and not the sprites. index counts in the enemy or the actor
// list, depending on kind.
struct DrawEntry {
  std::uint64_t key;
  Drawn kind;
  std::size_t index;
};

}  // namespace

gfx::Backdrop make_backdrop(std::string_view name, std::int32_t terrain_id, runtime::GameState& game) {
  gfx::Backdrop backdrop;
  // The terrain is looked at only when no name is given. A named picture that can't be loaded
  // leaves the first layer unset and doesn't fall back to the terrain.
  if (!name.empty()) {
    auto picture = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::Backdrop, name, false);
    if (picture) backdrop.layer1 = *picture;
  } else if (const lcf::Terrain* terrain = runtime::find_record(game.database.terrains, terrain_id)) {
    backdrop = gfx::Backdrop::load_for_terrain(*terrain, game.graphics.image_cache, game.file_system);
  }
  const ScreenPoint centre = battle_area_offset(game);
  backdrop.centre_offset = {centre.x, centre.y};
  return backdrop;
}

// The backdrop is built from the members background_name and terrain_id, not the parameters, as
// name has been moved from. Members are initialised in the order the class declares them, so those
// two must stay declared before backdrop.
BattleSpriteset::BattleSpriteset(std::string name, std::int32_t terrain, std::int32_t condition,
                                 runtime::GameState& game)
    : background_name(std::move(name)),
      terrain_id(terrain),
      backdrop(make_backdrop(background_name, terrain_id, game)),
      weather(at_least_one(game.screen_width), at_least_one(game.screen_height)) {
  const std::int32_t flip =
      fixed_facing(game.database.battlecommands.cext_fixed_enemy_facing_direction, condition, game);
  // Hidden enemies get a sprite as well; leaving one out would shift the later indexes away from
  // the troop's.
  for (std::size_t index = 0; index < game.troop.enemies.size(); ++index) {
    EnemySprite sprite;
    sprite.battler = BattlerRef::enemy(index);
    sprite.member_index = static_cast<std::int32_t>(index);
    // Holds only until the first update, which works out the real draw key.
    sprite.z = kBattleSpriteLayer;
    sprite.flip_mode = flip;
    load_enemy_graphic(sprite, game);
    enemies.push_back(std::move(sprite));
  }
  sync_actor_sprites(condition, game);
}

void BattleSpriteset::sync_actor_sprites(std::int32_t condition, runtime::GameState& game) {
  if (!is_rpg2003(game)) return;
  const auto& party = game.party.party;
  // Those who left go first, then newcomers are appended, and sprites that stay keep their running
  // pose. The list can thus differ from party order: 1, 2, 3 becoming 1, 4, 3 leaves sprites 1, 3,
  // 4.
  std::erase_if(actors, [&](const ActorBattlerSprite& sprite) {
    return std::ranges::find(party, sprite.actor_id()) == party.end();
  });
  for (const std::int16_t id : party) {
    if (std::ranges::none_of(actors, [&](const ActorBattlerSprite& sprite) { return sprite.actor_id() == id; }))
      actors.emplace_back(id, condition, game);
  }
}

std::optional<SpriteSize> BattleSpriteset::actor_sprite_size(std::int32_t actor_id) const {
  const bool shown = std::ranges::any_of(actors, [&](const ActorBattlerSprite& sprite) { return sprite.actor_id() == actor_id; });
  // The size is one sheet cell, whatever pose or animation is playing; an actor without a sprite
  // has none.
  return shown ? std::optional(SpriteSize{ActorBattlerSprite::kCell, ActorBattlerSprite::kCell}) : std::nullopt;
}

std::optional<SpriteSize> BattleSpriteset::enemy_sprite_size(std::size_t troop_index) const {
  if (troop_index >= enemies.size()) return std::nullopt;
  const auto& bitmap = enemies[troop_index].sprite.bitmap;
  // An enemy without a bitmap has a size of its own, the default one, while an index past the list
  // has none at all.
  if (!bitmap) return SpriteSize{};
  return SpriteSize{static_cast<std::int32_t>(bitmap->width()), static_cast<std::int32_t>(bitmap->height())};
}

void BattleSpriteset::update(std::string_view name, runtime::GameState& game) {
  // Rebuilt only when the name changes, since a new backdrop also starts with fresh scroll
  // positions.
  if (name != background_name) {
    background_name = name;
    backdrop = make_backdrop(background_name, terrain_id, game);
  }
  backdrop.tone = game.screen.tone_color();
  backdrop.origin = {game.screen.shake_x, game.screen.shake_y};
  scroll(backdrop.scroll1, backdrop.speed1);
  scroll(backdrop.scroll2, backdrop.speed2);

  for (EnemySprite& sprite : enemies) {
    refresh_enemy_graphic_if_changed(sprite, game);
    sprite.z = enemy_draw_key(sprite, game);
  }
  for (ActorBattlerSprite& sprite : actors) sprite.update(game);

  // Ages go up before the check, so a number with a life of 30 is removed by the update that
  // brings its age to 30.
  for (DamageNumber& number : damage_numbers) ++number.age;
  std::erase_if(damage_numbers, [](const DamageNumber& number) { return number.age >= number.life; });

  update_weather(game);
  effects.tone = game.screen.tone_color();
  effects.flash = game.screen.flash_color();
}

void BattleSpriteset::update_weather(runtime::GameState& game) {
  // Kinds outside 1 to 4 count as 0.
  const std::int32_t kind = game.screen.weather >= 1 && game.screen.weather <= 4 ? game.screen.weather : 0;
  if (kind != weather.kind || game.screen.weather_strength != weather.strength) {
    weather.kind = kind;
    weather.strength = game.screen.weather_strength;
    weather.tone_dirty = true;
  }
  if (effects.tone != weather.tone) {
    weather.tone = game.screen.tone_color();
    weather.tone_dirty = true;
  }
  weather.shake = {game.screen.shake_x, game.screen.shake_y};
}

void BattleSpriteset::draw(runtime::GameState& game, gfx::Bitmap& frame) {
  // Opaque black first, so nothing of the previous frame shows where the backdrop leaves pixels
  // uncovered.
  gfx::fill_pixels(frame.pixels(), gfx::rgba(0, 0, 0, 255));
  backdrop.draw(frame);

  std::vector<DrawEntry> order;
  order.reserve(enemies.size() + actors.size());
  for (std::size_t i = 0; i < enemies.size(); ++i) order.push_back({enemies[i].z, Drawn::Enemy, i});
  for (std::size_t i = 0; i < actors.size(); ++i) order.push_back({actors[i].z, Drawn::Actor, i});
  // Stable, so equal keys keep the order of insertion: enemies before actors, which puts the actor
  // on top in a tie.
  std::ranges::stable_sort(order, {}, &DrawEntry::key);
  for (const DrawEntry& entry : order) {
    if (entry.kind == Drawn::Enemy)
      update_enemy_sprite(enemies[entry.index], game, frame);
    else
      actors[entry.index].draw(game, frame);
  }

  // The system graphic is fetched only when there are numbers to draw with it.
  if (!damage_numbers.empty()) {
    const auto system = scenes::load_system_graphic(game, false);
    for (const DamageNumber& number : damage_numbers) {
      const gfx::TextStyle style{*scenes::main_font(game), *game.graphics.exfont, *system, number.colour};
      gfx::draw_text(frame, number.x, number.y + number.rise(), style, number.text);
    }
  }
  gfx::draw_weather(weather, frame, game.screen.particles);
  // Has to come last: tone and flash then cover the sprites, numbers and weather alike.
  gfx::apply_screen_effects(effects, frame);
}

std::vector<TargetPlace> battler_screen_positions(std::span<const BattlerRef> refs, const BattleSpriteset* spriteset,
                                                  runtime::GameState& game) {
  std::vector<TargetPlace> places;
  for (const BattlerRef& ref : refs) {
    const auto battler = resolve(ref, game);
    // A battler that can't be found still gives a place, at the battle area's offset plus the
    // shake, while a hidden one gives none. The result can be shorter than refs, so the two must
    // not be matched by index.
    if (!battler) {
      const ScreenPoint centre = battle_area_offset(game);
      places.push_back({centre.x + game.screen.shake_x, centre.y + game.screen.shake_y, 0});
      continue;
    }
    if (battler->is_hidden()) continue;
    const ScreenPoint at = battler_screen_point(*battler, game, true);
    std::optional<SpriteSize> size;
    if (spriteset != nullptr)
      size = ref.is_enemy() ? spriteset->enemy_sprite_size(ref.troop_index) : spriteset->actor_sprite_size(ref.actor_id);
    // Height 0 stands for an unknown size; draw_battle_animation puts its own value in its place.
    places.push_back({at.x, at.y, size ? size->height : 0});
  }
  return places;
}

void draw_battle_animation(AnimationSlot& slot, runtime::GameState& game, const BattleSpriteset* spriteset,
                           gfx::Bitmap& frame) {
  gfx::BattleAnimation& animation = slot.animation;
  if (animation.finished()) return;
  const ScreenPoint centre = battle_area_offset(game);
  // A whole-screen animation is drawn once, however many targets the slot has.
  if (animation.screen) {
    animation.draw_at(frame, centre.x + 160, centre.y + 80);
    return;
  }
  const std::int32_t cell = animation.large_cells ? kLargeCellSize : kCellSize;
  for (const TargetPlace& place : battler_screen_positions(slot.targets, spriteset, game)) {
    // With no sprite height, half a cell stands in: 48 for normal cells, 64 for large ones.
    const std::int32_t h = place.height > 0 ? place.height : cell / 2;
    // Position 0 moves up by half the height, 2 down by half, and others stay on the target's
    // point. For a height of 48 that is -24, 24 and 0.
    const std::int32_t v = animation.position == 0 ? -h / 2 : animation.position == 2 ? h / 2 : 0;
    animation.draw_at(frame, place.x, place.y + v);
  }
}

}  // namespace corvalen::battle
