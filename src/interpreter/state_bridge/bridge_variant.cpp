// Bridge operations: engine variant, settings, services, logging and random
// numbers.
#include <algorithm>

#include "gfx/context/graphics_context.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/log_sink.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/config.hpp"
#include "runtime/random/game_rng.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::interpreter {

namespace {

namespace flags = runtime::engine_flags;

// This value adds no bit to kRpg2000. What makes the test a legacy one is the wider mask in
// is_rpg2k_legacy, so passing this constant to has_engine_flags would only repeat is_rpg2k.
constexpr std::int32_t kRpg2000Legacy = flags::kRpg2000;
constexpr std::int32_t kRpg2000English = flags::kRpg2000 | flags::kEnglishRelease;
constexpr std::int32_t kRpg2003Updated = flags::kRpg2003 | flags::kUpdatedRelease;
constexpr std::int32_t kRpg2003English = kRpg2003Updated | flags::kEnglishRelease;

// Whether exactly `bits` of `mask` are set in the flags word.
bool flags_match(std::int32_t word, std::int32_t mask, std::int32_t bits) { return (word & mask) == bits; }

}  // namespace

// --- Engine variant and patch settings -------------------------------------

bool GameStateBridge::is_rpg2k() { return runtime::has_engine_flags(state_.engine_flags, flags::kRpg2000); }

// The mask holds kUpdatedRelease but the expected bits do not, so that bit has to be clear:
// kRpg2000 alone passes, and kRpg2000 with kUpdatedRelease fails.
bool GameStateBridge::is_rpg2k_legacy() {
  return flags_match(state_.engine_flags, flags::kRpg2000 | flags::kUpdatedRelease, kRpg2000Legacy);
}

bool GameStateBridge::is_rpg2k_english() { return runtime::has_engine_flags(state_.engine_flags, kRpg2000English); }
bool GameStateBridge::is_rpg2k3() { return runtime::has_engine_flags(state_.engine_flags, flags::kRpg2003); }

// Here kRpg2003Updated serves as the mask and not as the wanted value: both bits are looked at,
// and only kRpg2003 may be set.
bool GameStateBridge::is_rpg2k3_legacy() {
  return flags_match(state_.engine_flags, kRpg2003Updated, flags::kRpg2003);
}

bool GameStateBridge::is_rpg2k3_english() { return runtime::has_engine_flags(state_.engine_flags, kRpg2003English); }
bool GameStateBridge::is_english() { return runtime::has_engine_flags(state_.engine_flags, flags::kEnglishRelease); }

bool GameStateBridge::is_major_updated() {
  return runtime::has_engine_flags(state_.engine_flags, flags::kUpdatedRelease);
}

bool GameStateBridge::has_rpg2k3_commands() {
  return runtime::uses_2003_rules(state_.engine_flags, state_.game_config.rpg2k3_commands.value);
}

// One of three sources is enough: the engine flags, a maniac setting above zero, or the
// rpg2k3_commands option. That option also goes into has_rpg2k3_commands, so changing it can move
// both answers.
bool GameStateBridge::has_rpg2k3e_commands() {
  return runtime::has_engine_flags(state_.engine_flags, kRpg2003English) || is_maniac_enabled() ||
         state_.game_config.rpg2k3_commands.value;
}

bool GameStateBridge::is_cext_enabled() {
  return runtime::has_engine_flags(state_.engine_flags, flags::kExtensions) || state_.game_config.extended.value;
}

// The 2000 engine and the database's choice of its battle system each veto the feature first. Only
// then does the row setting count, and it is stored as a disable flag, hence the negation.
bool GameStateBridge::is_formation_enabled() {
  if (is_rpg2k() || state_.database.system.cext_use_rpg2k_battle_system) return false;
  return !state_.database.battlecommands.cext_disable_row_feature;
}

// Zero and negative settings both count as off, while maniac_setting returns the number as it
// stands: -1 there goes with false here.
bool GameStateBridge::is_maniac_enabled() { return state_.game_config.maniac.value > 0; }
std::int32_t GameStateBridge::maniac_setting() { return state_.game_config.maniac.value; }
bool GameStateBridge::dynrpg_setting() { return state_.game_config.dyn_rpg.value; }
bool GameStateBridge::destiny_setting() { return state_.game_config.destiny.value; }
bool GameStateBridge::key_patch_setting() { return state_.game_config.key_patch.value; }
bool GameStateBridge::common_this_setting() { return state_.game_config.common_this_event.value; }
bool GameStateBridge::pic_unlock_setting() { return state_.game_config.pic_unlock.value; }
std::int32_t GameStateBridge::direct_menu_variable() { return state_.game_config.direct_menu.value; }

// --- Options, display and host services ------------------------------------

bool GameStateBridge::test_play_flag() { return state_.test_play; }
void GameStateBridge::set_test_play_flag(bool flag) { state_.test_play = flag; }
std::string GameStateBridge::encoding_name() { return state_.encoding; }
std::int32_t GameStateBridge::screen_width() { return state_.screen_width; }
std::int32_t GameStateBridge::screen_height() { return state_.screen_height; }
bool GameStateBridge::is_fullscreen() { return state_.user_config.video.fullscreen.value; }

// The parameters' own set refuses locked, disabled and out-of-bounds values.
void GameStateBridge::toggle_fullscreen() {
  // Since the set may be refused, read is_fullscreen afterwards instead of assuming that the mode
  // has flipped.
  state_.user_config.video.fullscreen.set(!state_.user_config.video.fullscreen.value);
}

void GameStateBridge::set_pause_when_focus_lost(bool flag) { state_.user_config.video.pause_when_focus_lost.set(flag); }
void GameStateBridge::set_fps_limit(std::int32_t limit) { state_.user_config.video.fps_limit.set(limit); }
void GameStateBridge::set_game_speed(std::int32_t) {}
bool GameStateBridge::has_language_menu() { return !state_.file_system.translation.languages.empty(); }
const lcf::Database& GameStateBridge::database() { return state_.database; }
// The same object that database() exposes read-only. Edits reach the bridge's own rules too, as
// is_formation_enabled reads its database settings afresh on each call.
lcf::Database& GameStateBridge::database_mut() { return state_.database; }
const vfs::GameFileSystem& GameStateBridge::filesystem() { return state_.file_system; }
runtime::GlobalSave& GameStateBridge::global_save() { return state_.global_save; }
gfx::Bitmap GameStateBridge::screen_snapshot() { return state_.graphics.frame; }

// --- Random numbers and logging --------------------------------------------

std::int32_t GameStateBridge::random_range(std::int32_t min, std::int32_t max) {
  auto& rng = state_.rng;
  // A forced value is pulled into the range without a draw: for 1 to 6, a forced 9 gives 6 and a
  // forced -2 gives 1. The result stays defined even when min is above max, which std::clamp does
  // not promise.
  if (rng.forced) return rng.forced_value < min ? min : std::min(rng.forced_value, max);
  return rng.range(min, max);
}

std::int32_t GameStateBridge::random_variance(std::int32_t value, std::int32_t variance) {
  auto& rng = state_.rng;
  const bool updated = runtime::has_engine_flags(state_.engine_flags, flags::kUpdatedRelease);
  // The release difference enters both paths: here as the last argument, below as the early return
  // for values of zero or less. Check both when changing either.
  if (!rng.forced) return rng.apply_variance(value, variance, !updated);
  if (variance <= 0 || (updated && value <= 0)) return value;
  // At least 1, which keeps the bounds of the clamp below in order. Value 3 with variance 1 gives
  // 3 / 10 = 0 and so a spread of 1; value -50 with variance 4 gives -20 and also ends at 1.
  const std::int32_t spread = std::max(lcf::wrapping_mul(value, variance) / 10, 1);
  const std::int32_t drawn = std::clamp(rng.forced_value, 0, spread);
  // Shifts the draw down by half the spread so that results lie around value. For value 100 and
  // variance 4 the spread is 40: a forced 7 gives 100 - 20 + 7 = 87, and a forced 40 or more gives
  // 120. Wrapping arithmetic keeps extreme values from overflowing a signed integer.
  return lcf::wrapping_add(lcf::wrapping_sub(value, spread / 2), drawn);
}

// The four log calls differ only in the level they pass on; nothing is filtered by level here.
void GameStateBridge::log_debug(std::string_view text) { state_.log.log(lcf::LogLevel::Debug, text); }
void GameStateBridge::log_info(std::string_view text) { state_.log.log(lcf::LogLevel::Info, text); }
void GameStateBridge::log_warn(std::string_view text) { state_.log.log(lcf::LogLevel::Warning, text); }
void GameStateBridge::log_error(std::string_view text) { state_.log.log(lcf::LogLevel::Error, text); }

}  // namespace corvalen::interpreter
