// The per-battle block that actors and enemies both carry: attribute
// shifts, battle position, shake and flash, the four battle modifiers, the
// counters the battle keeps and its flags.
#pragma once

#include <cstdint>
#include <vector>

namespace corvalen::runtime {

struct BattlerData {
  // Index attribute id - 1; missing entries count as 0.
  std::vector<std::int8_t> attribute_shifts;
  std::int32_t battle_x = 0;
  std::int32_t battle_y = 0;
  std::int32_t shake_offset = 0;
  std::int32_t shake_time = 0;
  std::int32_t shake_strength = 0;
  std::int32_t shake_speed = 0;
  double flash_intensity = 0;
  std::int32_t flash_red = 0;
  std::int32_t flash_green = 0;
  std::int32_t flash_blue = 0;
  std::int32_t flash_time = 0;
  // Cleared together with the modifiers when the battler dies.
  std::int32_t battle_value = 0;
  std::int32_t attack_modifier = 0;
  std::int32_t defense_modifier = 0;
  std::int32_t spirit_modifier = 0;
  std::int32_t agility_modifier = 0;
  // Values the battle keeps; the third is the effect frame counter.
  std::int32_t battle_counter_a = 0;
  std::int32_t battle_counter_b = -1;
  std::int32_t frame_counter = 0;
  std::int32_t battle_counter_d = -1;
  std::int32_t battle_counter_e = 1;
  bool charging = false;
  bool defending = false;
  bool hidden = false;
  // Faces the other way on the 2003 battle field: the battle's start sets
  // it by its special condition. Never saved; every battle starts and ends
  // with it cleared.
  bool mirrored = false;

  friend bool operator==(const BattlerData&, const BattlerData&) = default;
};

// What the battle keeps in the counters of the block: the actions taken,
// the last command, the combo command and its count.
inline constexpr std::int32_t BattlerData::*kBattleTurns = &BattlerData::battle_counter_a;
inline constexpr std::int32_t BattlerData::*kLastCommand = &BattlerData::battle_counter_b;
inline constexpr std::int32_t BattlerData::*kComboCommand = &BattlerData::battle_counter_d;
inline constexpr std::int32_t BattlerData::*kComboCount = &BattlerData::battle_counter_e;

// One frame of a battler's shake, flash and effect frame counter.
void update_battler_effects(BattlerData& data);

}  // namespace corvalen::runtime
