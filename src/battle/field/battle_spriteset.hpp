// The picture of the battle field that both battle scenes draw first: the
// backdrop, the troop members, the party's battler sprites (2003 games),
// the floating damage numbers, the weather and the screen's tone and
// flash. The battle state owns it from set-up to tear-down; the scenes
// update and draw it once a frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/actor_battler_sprite.hpp"
#include "battle/field/battler_positions.hpp"
#include "battle/field/damage_number.hpp"
#include "battle/field/enemy_sprite.hpp"
#include "gfx/backdrop/backdrop.hpp"
#include "gfx/effects/screen_effects.hpp"
#include "gfx/weather/weather_renderer.hpp"

namespace corvalen::battle {

// The backdrop of a background name: that Backdrop picture, or, without a
// name, the terrain's battle background when the terrain exists; nothing
// otherwise. Centred on wider screens.
gfx::Backdrop make_backdrop(std::string_view name, std::int32_t terrain_id, runtime::GameState& game);

class BattleSpriteset {
 public:
  BattleSpriteset(std::string background_name, std::int32_t terrain_id, std::int32_t condition,
                  runtime::GameState& game);

  // One frame: a new backdrop for a new name, its tone, shake and scroll;
  // the sprites' graphics, poses and keys; the damage numbers' ages; the
  // weather and the screen effects taken over.
  void update(std::string_view name, runtime::GameState& game);
  // Black, the backdrop, the battlers back to front, the damage numbers,
  // the weather, the screen effects.
  void draw(runtime::GameState& game, gfx::Bitmap& frame);
  // Actor sprites for the party as it is now (2003 games).
  void sync_actor_sprites(std::int32_t condition, runtime::GameState& game);

  // The sprite sizes the placement rules read; none without a sprite.
  std::optional<SpriteSize> actor_sprite_size(std::int32_t actor_id) const;
  std::optional<SpriteSize> enemy_sprite_size(std::size_t troop_index) const;

  std::string background_name;
  std::int32_t terrain_id = 0;
  gfx::Backdrop backdrop;
  std::vector<EnemySprite> enemies;
  std::vector<ActorBattlerSprite> actors;
  std::vector<DamageNumber> damage_numbers;
  gfx::WeatherRenderer weather;
  gfx::ScreenEffects effects;

 private:
  void update_weather(runtime::GameState& game);
};

// One target's place for a battle animation.
struct TargetPlace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t height = 0;

  friend bool operator==(const TargetPlace&, const TargetPlace&) = default;
};

// The places of the references, in order, skipping hidden battlers; one
// that does not resolve stands at the centring offset with height 0.
// Heights come from the spriteset's sprites (0 without one).
std::vector<TargetPlace> battler_screen_positions(std::span<const BattlerRef> refs, const BattleSpriteset* spriteset,
                                                  runtime::GameState& game);

// Draws a playing animation over each visible target (at its top, middle
// or bottom), or once over the battle area for a whole-screen one.
void draw_battle_animation(AnimationSlot& slot, runtime::GameState& game, const BattleSpriteset* spriteset,
                           gfx::Bitmap& frame);

}  // namespace corvalen::battle
