// The records the host exchanges with a runtime: the create record it fills
// and the status record the runtime fills, both laid out for C callers, and
// the launch extras a runtime keeps for its next start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace corvalen::ios {

extern "C" {

// Filled by the host for qmcorvalen_create; the host owns it and its texts.
struct RuntimeConfig {
  const char* game_root;
  const char* save_root;
  const char* cache_root;
  const char* rtp_path;
  const char* encoding;
  const char* language;
  std::int32_t output_sample_rate;
  std::int32_t game_resolution;  // 1 widescreen, 2 ultrawide, else original
  std::int32_t startup_logos;    // 0 none, 2 all, else custom
  std::int32_t fps_display;
  std::int32_t fps_limit;
  std::int32_t music_volume;
  std::int32_t sound_volume;
  std::int32_t fast_forward_speed;
  std::int32_t test_play;
  std::int32_t new_game;
  std::int32_t no_rtp;
  std::int32_t patch_support;
  std::int32_t fake_resolution;
  std::uint32_t padding;
  std::uint64_t seed;
};

struct RuntimeStatus {
  std::int32_t width;
  std::int32_t height;
  std::int32_t running;
  std::int32_t paused;
  std::int32_t fast_forward_mode;
  std::int32_t in_battle;
  std::int32_t scene_type;
  std::int32_t map_id;
  std::int32_t map_x;
  std::int32_t map_y;
  std::int32_t frame_rate;
  std::int32_t engine_flags;
  std::uint64_t map_frames;
  std::uint64_t steps;
  std::uint64_t frame_generation;
  std::uint64_t save_generation;
  std::uint64_t screenshot_generation;
  std::uint64_t warnings;
  std::uint64_t errors;
};

}  // extern "C"

static_assert(sizeof(RuntimeConfig) == 112);
static_assert(offsetof(RuntimeConfig, output_sample_rate) == 48);
static_assert(offsetof(RuntimeConfig, fake_resolution) == 96);
static_assert(offsetof(RuntimeConfig, seed) == 104);
static_assert(sizeof(RuntimeStatus) == 104);
static_assert(offsetof(RuntimeStatus, map_frames) == 48);
static_assert(offsetof(RuntimeStatus, errors) == 96);

// The create record after conversion: texts owned, numbers clamped where
// the runtime keeps them clamped; the others stay as given for the start.
// The frame limit, frame-rate display and fast-forward speed only seed the
// runtime's DisplayOptions, which keeps them from then on.
struct RuntimeSettings {
  std::string game_root;
  std::string save_root;
  std::optional<std::string> cache_root;
  std::optional<std::string> rtp_path;
  std::optional<std::string> encoding;
  std::optional<std::string> language;
  std::int32_t output_sample_rate = 0;
  std::int32_t game_resolution = 0;
  std::int32_t startup_logos = 0;
  std::int32_t fps_display = 0;
  std::int32_t fps_limit = 0;
  std::int32_t music_volume = 100;
  std::int32_t sound_volume = 100;
  std::int32_t fast_forward_speed = 3;
  bool test_play = false;
  bool new_game = false;
  bool no_rtp = false;
  bool patch_support = true;
  bool fake_resolution = false;
  std::uint64_t seed = 0;
};

// The run options of a start, each unset until the host gives it.
struct RuntimeLaunchExtras {
  std::optional<std::int32_t> start_map_id;
  std::optional<std::int32_t> party_x;
  std::optional<std::int32_t> party_y;
  std::optional<std::int32_t> load_game_id;
  std::optional<std::int32_t> load_save_slot;
  std::optional<std::int32_t> battle_test_troop_id;
  std::optional<std::int32_t> battle_test_formation;
  std::optional<std::int32_t> battle_test_condition;
  std::optional<std::int32_t> battle_test_terrain_id;
  std::optional<std::uint32_t> resolution_width;
  std::optional<std::uint32_t> resolution_height;
  std::optional<std::int32_t> fast_forward_speed;
  std::optional<std::int32_t> scaling_mode;
  std::optional<std::int32_t> show_fps;
  std::optional<bool> test_play;
  std::optional<std::string> rtp_path;
  std::optional<std::string> encoding;
  std::optional<std::string> engine_version;

  bool operator==(const RuntimeLaunchExtras&) const = default;
};

// A text lent by the host: NULL stays absent; invalid UTF-8 becomes U+FFFD.
std::optional<std::string> host_text(const char* text);

// Converts the record; the two roots must already be present.
RuntimeSettings convert_config(const RuntimeConfig& config);

}  // namespace corvalen::ios
