/*
 * Turns a command number from the host into one call through a table of functions that share a
 * signature. The setting handlers write to the runtime's settings, audio or display first and then
 * pass the value to the player if there is one, so the same command works before and after the
 * start. The action handlers need a player and refuse without one, apart from the screenshot and
 * the cache refresh. A refused or failed save or load also leaves its text in the runtime's error,
 * while the other refusals give only -1.
 */
#include "ios/host/commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

#include "audio/decoders/sf2/soundfont_cache.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/state/game_parts.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::ios {
namespace {

constexpr std::int32_t kMaxVolume = 100;
constexpr std::int32_t kMinSlot = 1;
constexpr std::int32_t kMaxSlot = 9999;

// Returns -1 itself, so a handler can record the error and stop in one statement.
std::int32_t fail(HostRuntime& runtime, std::string text) {
  runtime.set_error(std::move(text));
  return -1;
}

// One volume (music or sound): the stored copy, the mixer and the game's
// setting.
std::int32_t set_volume(HostRuntime& runtime, std::int32_t value, std::int32_t RuntimeSettings::*stored,
                        void (SharedAudio::*set_mixer)(std::int32_t),
                        void (player::Player::*set_setting)(std::int32_t)) {
  // Clamped once, before the three copies are written, so they agree: 130 becomes 100 and -5
  // becomes 0.
  const std::int32_t volume = std::clamp(value, 0, kMaxVolume);
  runtime.settings().*stored = volume;
  (runtime.audio().*set_mixer)(volume);
  // Without a player only the stored copy and the mixer change.
  if (player::Player* player = runtime.player()) (player->*set_setting)(volume);
  return 0;
}

// Each command takes the runtime and the host's value and answers 0 or -1.

std::int32_t set_music_volume(HostRuntime& runtime, std::int32_t value) {
  return set_volume(runtime, value, &RuntimeSettings::music_volume, &SharedAudio::set_music_volume,
                    &player::Player::set_music_volume);
}

std::int32_t set_sound_volume(HostRuntime& runtime, std::int32_t value) {
  return set_volume(runtime, value, &RuntimeSettings::sound_volume, &SharedAudio::set_sound_volume,
                    &player::Player::set_sound_volume);
}

std::int32_t set_muted(HostRuntime& runtime, std::int32_t value) {
  // The flip reads the current flag from the shared audio, which holds the only copy used here.
  // For example -1 on a muted runtime unmutes it, 0 unmutes and 5 mutes.
  runtime.audio().set_muted(value < 0 ? !runtime.audio().muted() : value != 0);
  return 0;
}

std::int32_t set_frame_limit(HostRuntime& runtime, std::int32_t value) {
  runtime.display().set_frame_limit(value);
  // Read back because the setter clamps: 500 is kept as 240, 7 as 15 and -3 as 0. Passing the raw
  // value on would let the player and the display options disagree.
  const std::int32_t limit = runtime.display().frame_limit();
  if (player::Player* player = runtime.player()) player->set_frame_limit(limit);
  return 0;
}

std::int32_t set_fps_display(HostRuntime& runtime, std::int32_t value) {
  runtime.display().set_fps_display(value);
  // The setter has already clamped the mode to 0..2, so narrowing it to a byte loses nothing.
  const auto mode = static_cast<std::uint8_t>(runtime.display().fps_display());
  if (player::Player* player = runtime.player()) player->set_fps_display(mode);
  return 0;
}

std::int32_t set_fast_forward_speed(HostRuntime& runtime, std::int32_t value) {
  runtime.display().set_fast_forward_speed(value);
  // Read back after clamping, as with the frame limit: 50 reaches the player as 10.
  const std::int32_t speed = runtime.display().fast_forward_speed();
  if (player::Player* player = runtime.player()) player->set_fast_forward_speed(speed);
  return 0;
}

std::int32_t set_fast_forward_mode(HostRuntime& runtime, std::int32_t value) {
  runtime.display().set_fast_forward_mode(value);
  if (player::Player* player = runtime.player()) {
    // Both the mode and the factor are read after the new mode is stored. Read earlier, they would
    // describe the mode being left.
    player->set_fast_forward(runtime.display().fast_forward_mode(), static_cast<float>(runtime.fast_forward_factor()));
  }
  return 0;
}

std::int32_t open_settings(HostRuntime& runtime, std::int32_t) {
  player::Player* player = runtime.player();
  if (!player) return -1;
  player::SceneStack& scenes = player->scenes();
  // Asking again while the settings are open counts as success, and no second settings screen is
  // stacked on the first.
  if (scenes.top() != nullptr && scenes.top()->scene_type() == runtime::SceneType::Settings) return 0;
  scenes.apply(player->game(), runtime::scene_actions::Push{runtime::scene_requests::Settings{}});
  return 0;
}

std::int32_t return_to_title(HostRuntime& runtime, std::int32_t) {
  if (!runtime.player()) return -1;
  runtime.player()->request_return_to_title();
  return 0;
}

bool valid_slot(std::int32_t slot) { return slot >= kMinSlot && slot <= kMaxSlot; }

std::int32_t save_slot(HostRuntime& runtime, std::int32_t slot) {
  // The slot is checked before the player, so a bad number is reported as such even when nothing
  // has been started.
  if (!valid_slot(slot)) return fail(runtime, fmt::format("Invalid save slot: {}", slot));
  player::Player* player = runtime.player();
  if (!player) return fail(runtime, "Runtime not started");
  if (auto saved = player->save_game(slot); !saved) {
    return fail(runtime, fmt::format("Save slot {} failed: {}", slot, saved.error().format_message()));
  }
  // Reached only after a successful save. The snapshot reports a stored number of save files and
  // does not look at the disk, so the recount is requested here, where that number may have
  // changed.
  runtime.counters().count_save(runtime::GameParts(player->game()).system.save_count);
  runtime.recount_save_files();
  return 0;
}

std::int32_t load_slot(HostRuntime& runtime, std::int32_t slot) {
  if (!valid_slot(slot)) return fail(runtime, fmt::format("Invalid load slot: {}", slot));
  // Made from the number alone, so the host cannot name another file.
  const std::string file_name = vfs::save_slot_file_name(slot, false);
  if (!runtime.player()) return fail(runtime, "Runtime not started");
  if (auto loaded = runtime.player()->load_game(file_name); !loaded) {
    return fail(runtime,
                fmt::format("Load slot {} ({}) failed: {}", slot, file_name, loaded.error().format_message()));
  }
  runtime.recount_save_files();
  // Done only after a successful load, so a refused load does not present a frame.
  runtime.present_frame();
  return 0;
}

std::int32_t take_screenshot(HostRuntime& runtime, std::int32_t) {
  // The frame comes before the count, so a host that notices the raised count finds the frame
  // already presented.
  runtime.present_frame();
  runtime.counters().count_screenshot();
  return 0;
}

std::int32_t refresh_caches(HostRuntime& runtime, std::int32_t) {
  if (player::Player* player = runtime.player()) player->clear_caches();
  // The audio caches belong to the host side and are emptied with or without a player.
  runtime.audio().with_mixer([](audio::Mixer& mixer) { mixer.cache.clear(); });
  audio::purge_soundfont_cache();
  return 0;
}

std::int32_t set_test_play(HostRuntime& runtime, std::int32_t value) {
  runtime.settings().test_play = value != 0;
  if (player::Player* player = runtime.player()) player->set_test_play(value != 0);
  return 0;
}

using Command = std::int32_t (*)(HostRuntime&, std::int32_t);

// Indexed by code - 1.
constexpr std::array<Command, 14> kCommands = {
    set_music_volume, set_sound_volume, set_muted, set_frame_limit, set_fps_display,
    set_fast_forward_speed, set_fast_forward_mode, open_settings, return_to_title, save_slot,
    load_slot, take_screenshot, refresh_caches, set_test_play,
};

}  // namespace

std::int32_t run_command(HostRuntime& runtime, std::int32_t code, std::int32_t value) {
  // The range check must precede the table access: code 1 reads index 0 and code 14 index 13. A
  // new command goes at the end of the table, since inserting one earlier would renumber those
  // after it.
  if (code < 1 || code > static_cast<std::int32_t>(kCommands.size())) return -1;
  return kCommands[static_cast<std::size_t>(code - 1)](runtime, value);
}

}  // namespace corvalen::ios
