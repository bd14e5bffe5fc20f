/*
 * Finds a system sound by index and plays it. The same lookup runs on the saved system record and
 * then, if that sound has no file name, on the database's, so both must offer the same field
 * names.
 */
#include "scenes/windows/system_sound.hpp"

#include <array>

#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/sound/sound_front.hpp"

namespace corvalen::scenes {
namespace {

template <typename SystemRecord>
const lcf::Sound* system_sound(const SystemRecord& record, std::int32_t index) {
  // The position in this array is the public index, so its order must match the constants in the
  // header.
  const std::array<const lcf::Sound*, 12> sounds = {
      &record.cursor_se,       &record.decision_se,      &record.cancel_se,        &record.buzzer_se,
      &record.battle_se,       &record.escape_se,        &record.enemy_attack_se,  &record.enemy_damaged_se,
      &record.actor_damaged_se, &record.dodge_se,        &record.enemy_death_se,   &record.item_se};
  if (index < 0 || index >= static_cast<std::int32_t>(sounds.size())) return nullptr;
  return sounds[static_cast<std::size_t>(index)];
}

}  // namespace

void play_system_se(const runtime::GameParts& game, std::int32_t index) {
  const lcf::Sound* sound = system_sound(game.system, index);
  if (sound == nullptr) return;
  // The index already passed the range check, so this second lookup cannot return null.
  if (sound->name.empty()) sound = system_sound(game.database.system, index);
  runtime::play_sound(*sound, false, game.sound_context());
}

}  // namespace corvalen::scenes
