/*
 * Creates the floating numbers and works out their height over time. place_damage_number finds the
 * battler's screen point, reports it to the hook and then queues the number on the spriteset,
 * while rise derives the vertical offset from the age alone.
 */
#include "battle/field/damage_number.hpp"

#include <charconv>

#include <fmt/format.h>

#include "battle/field/battle_spriteset.hpp"
#include "battle/model/battle_state.hpp"
#include "battle/model/battler_place.hpp"
#include "battle/rules/battle_action.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "runtime/config.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kDamageNumberHook = 1;
constexpr std::int32_t kRiseFrames = 8;
constexpr std::int32_t kFallEnd = 16;

// The text as a decimal number, saturated to 32 bits; 0 when it is not one.
std::int32_t text_value(const std::string& text) {
  // Parsing to 64 bits first lets "3000000000" saturate to the 32-bit maximum; "12a" or a word
  // gives 0 because the whole text must be consumed.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range) return text.starts_with('-') ? INT32_MIN : INT32_MAX;
  if (error != std::errc() || stop != end || text.empty()) return 0;
  return lcf::saturating_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t DamageNumber::rise() const {
  // The two slopes meet at age 8: -14 at age 7, -16 at 8, -14 at 9, and 0 from 16 on.
  if (age < kRiseFrames) return -2 * age;
  if (age < kFallEnd) return 2 * age - 32;
  return 0;
}

std::string damage_text(std::int64_t amount) {
  // Negating as unsigned keeps the lowest 64-bit value from overflowing.
  const std::uint64_t magnitude = amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  return fmt::format("{}", magnitude);
}

void place_damage_number(BattleState& battle, const HookContext* hooks, const BattlerRef& battler,
                         std::int32_t colour, const std::string& text, std::uint8_t positive,
                         const runtime::GameParts& game) {
  ScreenPoint at = battle_area_offset(game);
  // A battler that does not resolve leaves the number at the area's offset.
  if (const auto resolved = resolve(battler, game)) at = battler_screen_point(*resolved, game, true);
  if (hooks != nullptr && game.game_config.maniac.value > 0)
    hooks->interpreter.run_maniac_battle_hook(
        kDamageNumberHook,
        {battler.is_enemy() ? 1 : 0, hook_index(battler, game), at.x, at.y, text_value(text), positive},
        hooks->bridge, hooks->battle);
  if (battle.spriteset) battle.spriteset->damage_numbers.push_back({text, at.x, at.y, colour, 0, DamageNumber::kLife});
}

}  // namespace corvalen::battle
