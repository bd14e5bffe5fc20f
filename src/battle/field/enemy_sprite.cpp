/*
 * Loads a troop member's monster graphic and draws it each frame from the member's state.
 * load_enemy_graphic records the name and hue, which refresh_enemy_graphic_if_changed compares
 * with the database record to decide on a reload. update_enemy_sprite derives opacity, zoom and
 * visibility from the member's countdowns without changing them. The sprite holds only an index,
 * so the member is looked up anew on each call.
 */
#include "battle/field/enemy_sprite.hpp"

#include <algorithm>

#include "battle/field/draw_key.hpp"
#include "battle/model/battler_place.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/effects/hue_shift.hpp"
#include "gfx/image/image_folder.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battle/game_troop.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::battle {
namespace {

// Transparent enemies show at this opacity out of 255.
constexpr std::int32_t kTransparentOpacity = 160;

// The pointer leads into the troop's vector and must not be kept across a change to it. A negative
// or too large index gives null.
const runtime::GameEnemy* member_of(const EnemySprite& sprite, const runtime::GameParts& game) {
  const auto index = static_cast<std::size_t>(sprite.member_index);
  return sprite.member_index >= 0 && index < game.troop.enemies.size() ? &game.troop.enemies[index] : nullptr;
}

const lcf::Enemy* record_of(const EnemySprite& sprite, const runtime::GameParts& game) {
  const runtime::GameEnemy* member = member_of(sprite, game);
  return member != nullptr ? member->record(game.database) : nullptr;
}

void place(EnemySprite& sprite, const runtime::GameParts& game) {
  if (const auto battler = resolve(sprite.battler, game)) {
    const ScreenPoint point = battler_screen_point(*battler, game, true);
    sprite.sprite.x = point.x;
    sprite.sprite.y = point.y;
  }
}

}  // namespace

void load_enemy_graphic(EnemySprite& sprite, const runtime::GameParts& game) {
  const lcf::Enemy* enemy = record_of(sprite, game);
  sprite.graphic_name = enemy != nullptr ? enemy->battler_name : std::string();
  sprite.hue = enemy != nullptr ? enemy->battler_hue : 0;
  if (sprite.graphic_name.empty()) {
    sprite.sprite.set_bitmap(nullptr);
    sprite.sprite.origin_x = sprite.sprite.origin_y = 0;
  } else if (auto loaded = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::Monster,
                                                          sprite.graphic_name, true);
             loaded && *loaded) {
    std::shared_ptr<gfx::Bitmap> bitmap = *loaded;
    if (sprite.hue != 0) {
      // The shift goes into a new bitmap so that the one from the image cache keeps its own
      // colours for other users.
      auto shifted = gfx::Bitmap::create(bitmap->width(), bitmap->height(), true);
      gfx::blit_hue_shifted(*shifted, 0, 0, *bitmap,
                            {0, 0, static_cast<std::int32_t>(bitmap->width()), static_cast<std::int32_t>(bitmap->height())},
                            sprite.hue);
      bitmap = std::move(shifted);
    }
    sprite.sprite.set_bitmap(bitmap);
    // With the origin at half the size, the sprite's x and y mark the centre of the graphic.
    sprite.sprite.origin_x = static_cast<std::int32_t>(bitmap->width() / 2);
    sprite.sprite.origin_y = static_cast<std::int32_t>(bitmap->height() / 2);
  }
  place(sprite, game);
  // The key depends on the bitmap's height, so it has to be computed after the bitmap is set.
  sprite.z = enemy_draw_key(sprite, game);
}

void refresh_enemy_graphic_if_changed(EnemySprite& sprite, const runtime::GameParts& game) {
  const lcf::Enemy* enemy = record_of(sprite, game);
  const std::string_view name = enemy != nullptr ? std::string_view(enemy->battler_name) : std::string_view();
  const std::int32_t hue = enemy != nullptr ? enemy->battler_hue : 0;
  if (name != sprite.graphic_name || hue != sprite.hue) load_enemy_graphic(sprite, game);
}

std::uint64_t enemy_draw_key(const EnemySprite& sprite, const runtime::GameParts& game) {
  const runtime::GameEnemy* member = member_of(sprite, game);
  std::int64_t base = 0;
  if (member != nullptr) {
    // Depth is the bottom edge of the graphic: battle_y 100 with a 64 pixel high bitmap gives 132,
    // so a tall enemy can cover a short one at the same y.
    base = member->battler.battle_y;
    if (sprite.sprite.bitmap) base += sprite.sprite.bitmap->height() / 2;
  }
  return battle_draw_key(base, BattlerTag::Enemy, sprite.member_index);
}

void update_enemy_sprite(EnemySprite& sprite, const runtime::GameParts& game, gfx::Bitmap& frame) {
  const runtime::GameEnemy* member = member_of(sprite, game);
  if (member == nullptr) return;
  const auto battler = resolve(sprite.battler, game);
  const bool absent = member->battler.hidden || member->hp <= 0 || member->is_defeated();
  const std::int32_t blink = member->countdowns[runtime::GameEnemy::kDamageBlink];
  const std::int32_t death = member->countdowns[runtime::GameEnemy::kDeathFade];
  const std::int32_t burst = member->countdowns[runtime::GameEnemy::kBurstFade];
  // The blink hides the sprite while the countdown's last digit is 5 to 9 and shows it at 0 to 4.
  // A dead or hidden member is still drawn while a fade runs.
  if (blink % 10 > 4 || (absent && death == 0 && burst == 0)) return;

  std::int32_t opacity = 255;
  double zoom = 1.0;
  if (death > 0) {
    // Full opacity holds down to 37 frames left (7 x 37 = 259, capped); 36 gives 252. A death fade
    // takes precedence over a burst.
    opacity = std::min(7 * death, 255);
  } else if (burst > 0) {
    opacity = std::min(12 * burst, 255);
    // With 20 frames left the zoom is 1.0 at opacity 240; with 10 left it is 1.5 at 120.
    zoom = (20 - burst) / 20.0 + 1;
  }
  const lcf::Enemy* enemy = member->record(game.database);
  // Scales the fade instead of replacing it, so a transparent enemy fades from 160 downwards.
  if (enemy != nullptr && enemy->transparent) opacity = opacity * kTransparentOpacity / 255;

  gfx::Sprite& drawn = sprite.sprite;
  drawn.opacity = opacity;
  drawn.zoom_x = drawn.zoom_y = zoom;
  drawn.tone = game.screen.tone_color();
  place(sprite, game);
  drawn.flash_colour = battler_flash_colour(member->battler);
  switch (sprite.flip_mode) {
    case 0: drawn.flip_x = member->battler.mirrored; break;
    case 1: drawn.flip_x = sprite.battler.is_actor(); break;
    default: drawn.flip_x = sprite.battler.is_enemy(); break;
  }
  if (sprite.visible && battler) drawn.draw(frame);
}

}  // namespace corvalen::battle
