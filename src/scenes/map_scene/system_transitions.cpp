/*
 * Turns one of the game's transition settings into the screen transition kind to play. The save's
 * override and the database's value are read for the setting, one index is picked from them, and
 * that index selects an entry in the erase or the show table. The functions keep no state, so a
 * changed override takes effect at the next call.
 */
#include "scenes/map_scene/system_transitions.hpp"

#include <algorithm>
#include <array>

#include "lcf/database/system.hpp"
#include "lcf/save/save_system.hpp"

namespace corvalen::scenes {
namespace {

// The two tables are read with the same index and must stay in step: index 6 gives kind 10 for an
// erase and 9 for a show. Index 20 gives 37 in both.
constexpr std::array<std::uint8_t, kLastTransitionIndex + 1> kEraseKinds = {
    1, 2, 3, 4, 6, 8, 10, 12, 14, 19, 20, 21, 22, 24, 26, 28, 29, 32, 34, 36, 37};
constexpr std::array<std::uint8_t, kLastTransitionIndex + 1> kShowKinds = {
    0, 2, 3, 4, 5, 7, 9, 11, 13, 15, 16, 17, 18, 23, 25, 27, 30, 31, 33, 35, 37};

// The save keeps each override as a signed byte: -1 (255) is none.
std::int32_t saved_override(const lcf::SaveSystem& saved, SystemTransition setting) {
  std::uint8_t value = 0;
  switch (setting) {
    case SystemTransition::TeleportErase: value = saved.transition_out; break;
    case SystemTransition::TeleportShow: value = saved.transition_in; break;
    case SystemTransition::BattleStartErase: value = saved.battle_start_fadeout; break;
    case SystemTransition::BattleStartShow: value = saved.battle_start_fadein; break;
    case SystemTransition::BattleEndErase: value = saved.battle_end_fadeout; break;
    case SystemTransition::BattleEndShow: value = saved.battle_end_fadein; break;
  }
  // The cast restores the sign: 255 becomes -1, while 3 stays 3. Without it, no override would
  // look like a very large index.
  return static_cast<std::int8_t>(value);
}

std::int32_t database_value(const lcf::System& database, SystemTransition setting) {
  switch (setting) {
    case SystemTransition::TeleportErase: return database.transition_out;
    case SystemTransition::TeleportShow: return database.transition_in;
    case SystemTransition::BattleStartErase: return database.battle_start_fadeout;
    case SystemTransition::BattleStartShow: return database.battle_start_fadein;
    case SystemTransition::BattleEndErase: return database.battle_end_fadeout;
    case SystemTransition::BattleEndShow: return database.battle_end_fadein;
  }
  return 0;
}

// Keeps the lookup inside the tables for indices that come straight from a caller: -3 reads entry
// 0 and 25 reads entry 20.
std::size_t table_index(std::int32_t index) {
  return static_cast<std::size_t>(std::clamp(index, 0, kLastTransitionIndex));
}

}  // namespace

std::int32_t system_transition_index(const lcf::System& database, const lcf::SaveSystem& saved,
                                     SystemTransition setting) {
  const std::int32_t override_index = saved_override(saved, setting);
  const std::int32_t from_database = database_value(database, setting);
  // An override of 0 is a real choice and beats a database value of 5; an override of -1 lets the
  // 5 through.
  const std::int32_t index = override_index >= 0 ? override_index : from_database > 0 ? from_database : 0;
  return std::min(index, kLastTransitionIndex);
}

std::uint8_t erase_transition_kind(std::int32_t index) { return kEraseKinds[table_index(index)]; }

std::uint8_t show_transition_kind(std::int32_t index) { return kShowKinds[table_index(index)]; }

std::uint8_t system_transition_kind(const lcf::System& database, const lcf::SaveSystem& saved,
                                    SystemTransition setting) {
  const std::int32_t index = system_transition_index(database, saved, setting);
  // Relies on the enum's numbering, where erase settings are even and show settings odd. A new
  // setting must keep that pattern.
  const bool erase = static_cast<std::uint8_t>(setting) % 2 == 0;
  return erase ? erase_transition_kind(index) : show_transition_kind(index);
}

}  // namespace corvalen::scenes
