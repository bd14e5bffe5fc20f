// A troop member on the field: its monster graphic (hue-shifted when its
// enemy asks), placed at its battle position, bobbing when it flies in a
// 2003 game, blinking while it takes damage, fading when it dies or
// escapes, growing and fading when it destroys itself, flashed, toned with
// the screen and mirrored by the flip mode.
#pragma once

#include <cstdint>
#include <string>

#include "battle/model/battler_ref.hpp"
#include "gfx/sprite/sprite.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

struct EnemySprite {
  BattlerRef battler;
  std::int32_t member_index = 0;
  // What the bitmap was loaded from.
  std::string graphic_name;
  std::int32_t hue = 0;
  gfx::Sprite sprite;
  std::uint64_t z = 0;
  // 0: the enemy's own facing; 1: mirrored for party actors; 2: mirrored
  // for troop members.
  std::int32_t flip_mode = 0;
  bool visible = true;
};

// (Re)loads the monster graphic, then places the sprite and sets its key.
// A failed load keeps the old bitmap but the new name and hue, so it is
// not tried again.
void load_enemy_graphic(EnemySprite& sprite, const runtime::GameParts& game);
// Loads again when the member's graphic name or hue changed.
void refresh_enemy_graphic_if_changed(EnemySprite& sprite, const runtime::GameParts& game);
// The sprite's key from the member's battle y and its bitmap's height.
std::uint64_t enemy_draw_key(const EnemySprite& sprite, const runtime::GameParts& game);
// One frame: blink, fades, transparency, tone, place, flash and facing,
// then drawn when visible.
void update_enemy_sprite(EnemySprite& sprite, const runtime::GameParts& game, gfx::Bitmap& frame);

}  // namespace corvalen::battle
