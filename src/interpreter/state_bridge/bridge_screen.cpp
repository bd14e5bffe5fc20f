// Bridge operations: message face and options, system music, sounds,
// graphic and transitions, the audio, access flags, counters, the Maniac
// game options and the teleport and escape targets.
#include <algorithm>
#include <array>

#include "audio/service/audio_service.hpp"
#include "interpreter/bridge/transition_kinds.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/state/maniac_game_options.hpp"
#include "runtime/values/game_targets.hpp"

namespace corvalen::interpreter {

namespace {

// The three counts are exclusive upper bounds: music kinds run from 0 to 6, sound kinds from 0 to
// 11, transition kinds from 0 to 5.
constexpr std::uint32_t kSystemBgmKinds = 7;
constexpr std::uint32_t kSystemSeKinds = 12;
constexpr std::uint32_t kTransitionKinds = 6;
// Stored in place of a transition equal to the database's.
constexpr std::uint8_t kDefaultTransition = 255;
// Anything stored above this, the 255 marker included, is read as a wish for the database's
// transition.
constexpr std::int32_t kHighestStoredTransition = 127;

// Kind 0 to 5: map erase, map show, battle start erase and show, battle end
// erase and show.
std::uint8_t& stored_transition(lcf::SaveSystem& system, std::uint32_t kind) {
  // Pointers rather than values, so that one lookup serves both reading and writing the saved
  // byte. The kind is not checked here; callers must have ruled out 6 and above.
  const std::array<std::uint8_t*, kTransitionKinds> bytes = {
      &system.transition_out,       &system.transition_in,      &system.battle_start_fadeout,
      &system.battle_start_fadein, &system.battle_end_fadeout, &system.battle_end_fadein};
  return *bytes[kind];
}

std::int32_t default_transition(const lcf::System& system, std::uint32_t kind) {
  // The order must match the table in stored_transition, since one kind indexes both. A swapped
  // entry would compare a saved transition with the default of another event. The kind is
  // unchecked here too.
  const std::array<std::int32_t, kTransitionKinds> values = {
      system.transition_out,       system.transition_in,      system.battle_start_fadeout,
      system.battle_start_fadein, system.battle_end_fadeout, system.battle_end_fadein};
  return values[kind];
}

// The saved system sound when it names one, else the database's.
void play_system_sound(const runtime::GameParts& state, const lcf::Sound& saved, const lcf::Sound& database) {
  // One whole record is chosen, so the settings of the saved sound and the database's are not
  // mixed.
  runtime::play_sound(saved.name.empty() ? database : saved, false, state.sound_context());
}

}  // namespace

// --- Message face and options --------------------------------------------

void GameStateBridge::clear_face_graphic() {
  // Name and index are reset; the side and the flip keep their last values until set_face_graphic
  // writes them.
  state_.system.face_name.clear();
  state_.system.face_id = 0;
}

void GameStateBridge::set_message_options(bool transparent, std::int32_t position, bool fixed_position,
                                          bool continue_events) {
  state_.system.message_transparent = transparent ? 1 : 0;
  state_.system.message_position = position;
  // The saved field has the opposite sense: a fixed position stores 0, a window that may move out
  // of the way stores 1.
  state_.system.message_prevent_overlap = fixed_position ? 0 : 1;
  state_.system.message_continue_events = continue_events ? 1 : 0;
}

void GameStateBridge::set_face_graphic(std::string name, std::int32_t index, bool right, bool flipped) {
  state_.system.face_name = std::move(name);
  state_.system.face_id = index;
  state_.system.face_right = right;
  state_.system.face_flip = flipped;
}

// Gives back the name and index alone, without the side and the flip.
GraphicRef GameStateBridge::face_graphic() { return {state_.system.face_name, state_.system.face_id}; }

// --- System music, sounds, graphic and transitions -----------------------

void GameStateBridge::set_system_bgm(std::uint32_t kind, lcf::Music music) {
  // An unknown kind changes nothing. Below the bound the cast to a signed number keeps the value.
  if (kind >= kSystemBgmKinds) return;
  runtime::set_system_bgm(state_.system, static_cast<std::int32_t>(kind), music, state_.database.system, state_.log);
}

void GameStateBridge::set_system_se(std::uint32_t kind, lcf::Sound sound) {
  // Same rule as for the music, with its own bound: kind 11 is the last one accepted.
  if (kind >= kSystemSeKinds) return;
  runtime::set_system_se(state_.system, static_cast<std::int32_t>(kind), sound, state_.database.system, state_.log);
}

void GameStateBridge::set_system_graphic(std::string name, std::uint32_t stretch_option, std::int32_t font_option) {
  state_.system.graphics_name = std::move(name);
  // Only the value 1 switches the option on; 0, 2 and anything else store 0. The font option below
  // works the same way.
  state_.system.message_stretch = stretch_option == 1 ? 1 : 0;
  state_.system.font_id = font_option == 1 ? 1 : 0;
}

void GameStateBridge::set_screen_transition(std::uint32_t kind, std::int32_t transition) {
  // Has to come first, because both lookups index their tables without a check.
  if (kind >= kTransitionKinds) return;
  // With a database value of 3, a request for 3 stores 255 and a request for 5 stores 5. The
  // marker means the slot follows the database instead of holding a copy of its number.
  stored_transition(state_.system, kind) = transition == default_transition(state_.database.system, kind)
                                               ? kDefaultTransition
                                               : static_cast<std::uint8_t>(transition);
}

std::int32_t GameStateBridge::screen_transition(std::uint32_t kind) {
  // An unknown kind reads as 0, without passing through transition_kind.
  if (kind >= kTransitionKinds) return 0;
  // The byte is widened to a signed number, so the marker arrives here as 255 and not as -1.
  const std::int32_t stored = stored_transition(state_.system, kind);
  // A stored 12 is used as it is. A stored 255 falls back to the database, where a negative value
  // is raised to 0: a database value of -1 gives 0.
  const std::int32_t value = stored <= kHighestStoredTransition
                                 ? stored
                                 : std::max(default_transition(state_.database.system, kind), 0);
  // The even kinds erase the screen.
  return transition_kind(kind % 2 == 0, value);
}

// --- Audio ---------------------------------------------------------------

void GameStateBridge::play_bgm(lcf::Music music) { runtime::play_bgm(state_.system, music, state_.sound_context()); }

void GameStateBridge::fade_out_bgm(std::int32_t milliseconds) {
  runtime::fade_out_bgm(state_.system, milliseconds, false, *state_.audio);
}

// Copies the music into a single slot, so memorizing again replaces what was kept before. Music
// started later changes current_music and leaves the slot alone.
void GameStateBridge::memorize_bgm() { state_.system.stored_music = state_.system.current_music; }

// Plays from the slot that memorize_bgm fills.
void GameStateBridge::play_memorized_bgm() { runtime::play_memorized_bgm(state_.system, state_.sound_context()); }

bool GameStateBridge::bgm_played_once() {
  // WAV music never reports that it has played through.
  return state_.audio->bgm_played_once() && state_.audio->bgm_type_name() != "wav";
}

lcf::Music GameStateBridge::current_bgm() { return state_.system.current_music; }

std::int32_t GameStateBridge::bgm_midi_ticks() { return state_.audio->bgm_ticks(); }

void GameStateBridge::play_sound(lcf::Sound sound) { runtime::play_sound(sound, false, state_.sound_context()); }

void GameStateBridge::play_enemy_defeated_se() {
  // The saved sound comes first and the database's second; play_system_sound treats them
  // differently, so the order matters.
  play_system_sound(state_, state_.system.enemy_death_se, state_.database.system.enemy_death_se);
}

void GameStateBridge::play_escape_se() {
  play_system_sound(state_, state_.system.escape_se, state_.database.system.escape_se);
}

// --- Access flags, counters and battle mode ------------------------------

void GameStateBridge::set_teleport_allowed(bool allowed) { state_.system.teleport_allowed = allowed; }
void GameStateBridge::set_escape_allowed(bool allowed) { state_.system.escape_allowed = allowed; }
void GameStateBridge::set_save_allowed(bool allowed) { state_.system.save_allowed = allowed; }
void GameStateBridge::set_menu_allowed(bool allowed) { state_.system.menu_allowed = allowed; }

std::int32_t GameStateBridge::atb_mode() {
  const std::int32_t mode = state_.system.atb_mode;
  // Any stored value other than 0 and 1 is reported as 0, so callers have two cases to handle. The
  // saved field itself is not corrected.
  return mode == 0 || mode == 1 ? mode : 0;
}

std::int32_t GameStateBridge::toggle_atb_mode() {
  // 0 becomes 1 and every other value becomes 0, so after a toggle the field holds one of the two
  // known modes.
  state_.system.atb_mode = state_.system.atb_mode == 0 ? 1 : 0;
  return state_.system.atb_mode;
}

std::int32_t GameStateBridge::save_count() { return state_.system.save_count; }

std::int32_t GameStateBridge::frame_count() { return state_.system.frame_count; }

bool GameStateBridge::was_just_loaded() {
  // A count of 0 means there is no load to compare with.
  if (state_.loaded_frame_count == 0) return false;
  // True for exactly one frame: loaded at 500, it holds at 501 and no longer at 502. The sum is
  // made in 64 bits, so adding 1 to the largest 32-bit count does not overflow.
  return static_cast<std::int64_t>(state_.system.frame_count) == std::int64_t{state_.loaded_frame_count} + 1;
}

// --- Maniac game options -------------------------------------------------

void GameStateBridge::set_fps_option_flag(bool flag) { state_.maniac_game_options.fps_flag = flag; }
void GameStateBridge::set_game_option_1_flag(bool flag) { state_.maniac_game_options.option1 = flag; }
void GameStateBridge::set_game_option_4_flag(bool flag) { state_.maniac_game_options.option4 = flag; }
void GameStateBridge::set_game_option_5_value(std::int32_t value) { state_.maniac_game_options.option5 = value; }

void GameStateBridge::set_game_option_7_values(std::int32_t first, std::int32_t second) {
  // Both values are replaced together; there is no call here that changes just one of them.
  state_.maniac_game_options.option7_first = first;
  state_.maniac_game_options.option7_second = second;
}

// --- Teleport and escape targets -----------------------------------------

void GameStateBridge::upsert_keyed_entry(std::int32_t map_id, std::int32_t x, std::int32_t y, bool switch_on,
                                         std::int32_t switch_id) {
  // The keyed entries are the teleport targets, and the map id is the key. That is why
  // remove_keyed_entry needs nothing else.
  state_.targets.set_teleport_target(map_id, x, y, switch_on, switch_id);
}

void GameStateBridge::remove_keyed_entry(std::int32_t map_id) { state_.targets.remove_teleport_target(map_id); }

void GameStateBridge::set_five_values(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int32_t switch_on,
                                      std::int32_t switch_id) {
  // The five values describe the escape target, which has no key. The switch flag arrives as a
  // number and any nonzero value counts as on, so 2 and -1 both give true.
  state_.targets.set_escape_target(map_id, x, y, switch_on != 0, switch_id);
}

}  // namespace corvalen::interpreter
