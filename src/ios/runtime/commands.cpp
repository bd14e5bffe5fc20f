/*
 * Turns a command number and a value into a change of the runtime. Settings such as the volumes
 * are clamped, stored in the runtime and, when there is a player, also written into the running
 * game, so the same command works before and after the start. Commands that act on the game itself
 * return -1 without a player. Failed saves and loads also store an error text, while opening the
 * settings or the title fails with the number alone.
 */
#include "ios/runtime/commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "lcf/arith.hpp"
#include "scenes/save_slots/save_slots.hpp"

namespace corvalen::ios {
namespace {

using runtime::InputButton;

constexpr std::int32_t kMaxVolume = 100;
constexpr std::int32_t kMinFrameLimit = 15;
constexpr std::int32_t kMaxFrameLimit = 240;
constexpr std::int32_t kMinSpeed = 2;
constexpr std::int32_t kMaxSpeed = 10;
constexpr std::int32_t kMinSlot = 1;
constexpr std::int32_t kMaxSlot = 9999;

// Stays at the largest value instead of wrapping to 0, so a generation never goes backwards.
std::uint64_t raised(std::uint64_t counter) { return lcf::saturating_add<std::uint64_t>(counter, 1); }

// Null until there is a player, so callers have to test the result before using it.
runtime::GameState* game_of(HostRuntime& runtime) { return runtime.player ? &runtime.player->game() : nullptr; }

// The clamped volume goes to the stored settings, the audio and, if present, the game's
// configuration; a new code path must update them together. A value of 150 becomes 100 and -5
// becomes 0.
void set_music_volume(HostRuntime& runtime, std::int32_t value) {
  const std::int32_t volume = std::clamp(value, 0, kMaxVolume);
  runtime.settings.music_volume = volume;
  runtime.audio.set_music_volume(volume);
  if (runtime::GameState* game = game_of(runtime)) game->user_config.audio.music_volume.set(volume);
}

void set_sound_volume(HostRuntime& runtime, std::int32_t value) {
  const std::int32_t volume = std::clamp(value, 0, kMaxVolume);
  runtime.settings.sound_volume = volume;
  runtime.audio.set_sound_volume(volume);
  if (runtime::GameState* game = game_of(runtime)) game->user_config.audio.sound_volume.set(volume);
}

void set_frame_limit(HostRuntime& runtime, std::int32_t value) {
  // The test for 0 or less comes before the clamp, which would otherwise raise "no limit" to 15.
  // So -3 gives 0, 5 gives 15 and 500 gives 240.
  const std::int32_t limit = value <= 0 ? 0 : std::clamp(value, kMinFrameLimit, kMaxFrameLimit);
  runtime.frame_limit = limit;
  runtime.settings.fps_limit = limit;
  if (!runtime.player) return;
  runtime.player->game().user_config.video.fps_limit.set(limit);
  runtime.player->ui().set_fps_limit(limit);
}

void set_fps_display(HostRuntime& runtime, std::int32_t value) {
  // Clamping to 0..2 first is what makes the narrowing casts below lossless.
  const std::int32_t mode = std::clamp(value, 0, 2);
  runtime.fps_display = mode;
  runtime.settings.fps_display = mode;
  if (!runtime.player) return;
  runtime::GameState& game = runtime.player->game();
  game.user_config.video.fps.set(static_cast<std::uint8_t>(mode));
  runtime.player->ui().set_fps_mode(static_cast<std::uint8_t>(mode));
  game.graphics.fps_overlay.visible = mode > 0;
}

void set_fast_forward_speed(HostRuntime& runtime, std::int32_t value) {
  const std::int32_t speed = std::clamp(value, kMinSpeed, kMaxSpeed);
  runtime.fast_forward_speed = speed;
  runtime.settings.fast_forward_speed = speed;
  if (runtime::GameState* game = game_of(runtime)) game->user_config.input.speed_modifier_a.set(speed);
}

void set_fast_forward_mode(HostRuntime& runtime, std::int32_t value) {
  // Stored before the test for a game, so the choice is kept even when none is running.
  runtime.fast_forward_mode = std::clamp(value, 0, 2);
  runtime::GameState* game = game_of(runtime);
  if (game == nullptr) return;
  // Both keys are set on each call, so going from mode 1 to 2 releases A as it presses B, and mode
  // 0 releases both. The clock's factor is asked for only after the new mode is stored.
  game->input.set_button_key(InputButton::FAST_FORWARD_A, runtime.fast_forward_mode == 1);
  game->input.set_button_key(InputButton::FAST_FORWARD_B, runtime.fast_forward_mode == 2);
  game->clock.speed = static_cast<float>(runtime.fast_forward_factor());
}

std::int32_t open_settings(HostRuntime& runtime) {
  if (!runtime.player) return -1;
  player::SceneStack& scenes = runtime.player->scenes();
  // Repeating the command succeeds without stacking a second settings scene. Only the top scene is
  // looked at.
  if (scenes.top() != nullptr && scenes.top()->scene_type() == runtime::SceneType::Settings) return 0;
  scenes.apply(runtime.player->game(), runtime::scene_actions::Push{runtime::scene_requests::Settings{}});
  return 0;
}

// Only files a request with the player; 0 means it was accepted, not that the title is already
// showing.
std::int32_t return_to_title(HostRuntime& runtime) {
  if (!runtime.player) return -1;
  runtime.player->request_return_to_title();
  return 0;
}

// Returns -1 so that a caller can store the text and leave in one statement.
std::int32_t fail(HostRuntime& runtime, std::string text) {
  runtime.set_error(std::move(text));
  return -1;
}

bool valid_slot(std::int32_t slot) { return slot >= kMinSlot && slot <= kMaxSlot; }

std::int32_t save_slot(HostRuntime& runtime, std::int32_t slot) {
  // The slot is checked before the player, so a bad number before the start reports the slot and
  // not the missing runtime.
  if (!valid_slot(slot)) return fail(runtime, fmt::format("Invalid save slot: {}", slot));
  if (!runtime.player) return fail(runtime, "Runtime not started");
  if (auto saved = runtime.player->save_game(slot); !saved) {
    return fail(runtime, fmt::format("Save slot {} failed: {}", slot, saved.error().format_message()));
  }
  // Reached only after a successful save; a failed one leaves the generation and the remembered
  // save count as they were.
  runtime.save_generation = raised(runtime.save_generation);
  runtime.last_save_count = runtime.player->game().system.save_count;
  return 0;
}

std::int32_t load_slot(HostRuntime& runtime, std::int32_t slot) {
  if (!valid_slot(slot)) return fail(runtime, fmt::format("Invalid load slot: {}", slot));
  // Made from the number alone, so the host cannot name another file.
  const std::string file_name = scenes::save_slot_file_name(slot, false);
  if (!runtime.player) return fail(runtime, "Runtime not started");
  if (auto loaded = runtime.player->load_game(file_name); !loaded) {
    return fail(runtime,
                fmt::format("Load slot {} ({}) failed: {}", slot, file_name, loaded.error().format_message()));
  }
  // Presents right after the load instead of leaving that to a later tick.
  runtime.present_frame();
  return 0;
}

void take_screenshot(HostRuntime& runtime) {
  // The frame is presented before the generation goes up, so whoever sees the new number finds the
  // frame already presented.
  runtime.present_frame();
  runtime.screenshot_generation = raised(runtime.screenshot_generation);
}

// Images belong to the game and are skipped without one; the sound cache is cleared either way,
// through the mixer access that the audio object provides.
void refresh_caches(HostRuntime& runtime) {
  if (runtime::GameState* game = game_of(runtime)) game->graphics.image_cache.clear();
  runtime.audio.with_mixer([](audio::Mixer& mixer) { mixer.cache.clear(); });
}

void set_test_play(HostRuntime& runtime, bool on) {
  runtime.settings.test_play = on;
  if (runtime::GameState* game = game_of(runtime)) game->test_play = on;
}

}  // namespace

std::int32_t run_command(HostRuntime& runtime, std::int32_t code, std::int32_t value) {
  // The enum has a fixed underlying type, so casting an unknown code is well defined; it matches
  // no case and ends at the -1 below. Leaving out a default lets the compiler warn about a command
  // without a case. Settings return 0 even when their value was clamped.
  switch (static_cast<HostCommand>(code)) {
    case HostCommand::MusicVolume:
      set_music_volume(runtime, value);
      return 0;
    case HostCommand::SoundVolume:
      set_sound_volume(runtime, value);
      return 0;
    case HostCommand::Mute:
      runtime.audio.set_muted(value < 0 ? !runtime.audio.muted() : value != 0);
      return 0;
    case HostCommand::FrameLimit:
      set_frame_limit(runtime, value);
      return 0;
    case HostCommand::FpsDisplay:
      set_fps_display(runtime, value);
      return 0;
    case HostCommand::FastForwardSpeed:
      set_fast_forward_speed(runtime, value);
      return 0;
    case HostCommand::FastForwardMode:
      set_fast_forward_mode(runtime, value);
      return 0;
    case HostCommand::OpenSettings:
      return open_settings(runtime);
    case HostCommand::ReturnToTitle:
      return return_to_title(runtime);
    case HostCommand::SaveSlot:
      return save_slot(runtime, value);
    case HostCommand::LoadSlot:
      return load_slot(runtime, value);
    case HostCommand::Screenshot:
      take_screenshot(runtime);
      return 0;
    case HostCommand::RefreshCaches:
      refresh_caches(runtime);
      return 0;
    case HostCommand::TestPlay:
      set_test_play(runtime, value != 0);
      return 0;
  }
  return -1;
}

}  // namespace corvalen::ios
