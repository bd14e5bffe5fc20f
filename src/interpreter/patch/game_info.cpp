/*
 * Looks up one number about the running game by its kind. The first switch answers the kinds that
 * need no patch, the second those that need Maniac, and what neither knows gives 0. The values
 * come from the bridge at the time of the call; kind 8 can also change state, as it may take a
 * value out of the key patch's output.
 */
#include "interpreter/patch/game_info.hpp"

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/values/clock_values.hpp"
#include "runtime/patch/key_patch.hpp"

namespace corvalen::interpreter {

namespace {

// A Maniac setting below 10 names no version; it reports this one.
constexpr std::int32_t kDefaultManiacVersion = 200128;

std::int32_t music_position(RuntimeBridge& bridge, bool key_patch_enabled) {
  if (!key_patch_enabled) return bridge.bgm_midi_ticks();
  runtime::KeyPatch& key_patch = bridge.key_patch();
  return key_patch.output_mode ? key_patch.pop_output() : bridge.bgm_midi_ticks();
}

}  // namespace

std::int32_t game_info_value(RuntimeBridge& bridge, std::int32_t kind, bool maniac, bool key_patch_enabled) {
  switch (kind) {
    case 0: return bridge.gold();
    case 1: return bridge.timer_seconds(0);
    case 2: return static_cast<std::int32_t>(bridge.party_member_ids().size());
    case 3: return bridge.save_count();
    case 4: return bridge.battle_count();
    case 5: return bridge.victory_count();
    case 6: return bridge.defeat_count();
    case 7: return bridge.escape_count();
    case 8: return music_position(bridge, key_patch_enabled);
    case 9: return bridge.timer_seconds(1);
    // Leaves the switch instead of returning 0, so that kinds from 10 up reach the Maniac check.
    default: break;
  }
  if (!maniac) return 0;
  switch (kind) {
    case 10: return date_yymmdd(bridge.wall_time());
    case 11: return time_hhmmss(bridge.wall_time());
    case 12: return bridge.frame_count();
    case 13: {
      const auto setting = bridge.maniac_setting();
      // A setting of 9 reports 200128, while 10 or more is reported as it is.
      return setting < 10 ? kDefaultManiacVersion : setting;
    }
    default: return 0;
  }
}

}  // namespace corvalen::interpreter
