/*
 * Turns a battler's stored position, counter and flash into what is drawn on the screen. The
 * screen point adds up battle position, shakes and centring, and takes the bob from the frame
 * counter when the caller asks for it. The functions only read the game, so they can be called at
 * any time in a frame.
 */
#include "battle/model/battler_place.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lcf/arith.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kAreaWidth = 320;
constexpr std::int32_t kAreaHeight = 240;

}  // namespace

ScreenPoint battle_area_offset(const runtime::GameParts& game) {
  // A screen 426 wide gives 53; one narrower than the area gives a negative offset.
  return {(game.screen_width - kAreaWidth) / 2, (game.screen_height - kAreaHeight) / 2};
}

std::int32_t bob_offset(std::int32_t frame_counter) {
  // One full swing takes 256 counts and reaches 4 pixels: count 32 gives 2.83, rounded to 3, and
  // count 64 gives the peak of 4.
  return static_cast<std::int32_t>(std::nearbyint(4.0 * std::sin(frame_counter * 2.0 * std::numbers::pi / 256.0)));
}

std::int32_t flying_bob(const runtime::Battler& battler, const runtime::GameParts& game) {
  const runtime::GameEnemy* enemy = battler.as_enemy();
  if (enemy == nullptr || (game.engine_flags & lcf::engine_flags::kRpg2003) == 0) return 0;
  const lcf::Enemy* record = enemy->record(game.database);
  return record != nullptr && record->levitate ? bob_offset(enemy->battler.frame_counter) : 0;
}

ScreenPoint battler_screen_point(const runtime::Battler& battler, const runtime::GameParts& game, bool with_bob) {
  const runtime::BattlerData& data = battler.battler_data();
  const ScreenPoint centre = battle_area_offset(game);
  // Summed in 64 bits, so large positions set by events saturate at the end instead of overflowing
  // midway.
  const std::int64_t x = std::int64_t{data.battle_x} + data.shake_offset + game.screen.shake_x + centre.x;
  const std::int64_t y =
      std::int64_t{data.battle_y} + game.screen.shake_y + centre.y + (with_bob ? flying_bob(battler, game) : 0);
  return {lcf::saturating_cast<std::int32_t>(x), lcf::saturating_cast<std::int32_t>(y)};
}

std::uint32_t battler_flash_colour(const runtime::BattlerData& data) {
  if (data.flash_intensity <= 0) return 0;
  const auto channel = [](double value) {
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(lcf::saturating_cast<std::int32_t>(value), 0, 255));
  };
  // Red sits in the lowest byte and alpha in the highest. Full red at full intensity gives 248 in
  // both, or 0xF80000F8.
  return channel(8.0 * data.flash_red) | channel(8.0 * data.flash_green) << 8 | channel(8.0 * data.flash_blue) << 16 |
         channel(8.0 * data.flash_intensity) << 24;
}

std::int32_t hook_index(const BattlerRef& ref, const runtime::GameParts& game) {
  if (ref.is_enemy()) return lcf::saturating_cast<std::int32_t>(ref.troop_index);
  const auto& party = game.party.party;
  const auto found = std::ranges::find(party, ref.actor_id);
  return found == party.end() ? -1 : static_cast<std::int32_t>(found - party.begin());
}

}  // namespace corvalen::battle
