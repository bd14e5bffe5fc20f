/*
 * Copies the host's create record into settings that own their texts, so they no longer depend on
 * the host's pointers. Texts pass through one lossy UTF-8 conversion, and several numbers are
 * limited or turned into flags on the way.
 */
#include "ios/host/runtime_records.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "lcf/text/unicode.hpp"

namespace corvalen::ios {

std::optional<std::string> host_text(const char* text) {
  if (text == nullptr) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  return lcf::decode_utf8_lossy(std::span(bytes, std::strlen(text)));
}

namespace {

// An empty text counts as not given, the same as NULL.
std::optional<std::string> optional_text(const char* text) {
  auto converted = host_text(text);
  if (converted && converted->empty()) return std::nullopt;
  return converted;
}

// Zero and below select the default of 3; 1 is raised to 2, and 25 is cut to 10.
std::int32_t fast_forward_speed(std::int32_t value) {
  if (value <= 0) return 3;
  if (value == 1) return 2;
  return std::min(value, 10);
}

}  // namespace

// A NULL root becomes an empty path here without any error, which is why the caller must check
// both roots first.
RuntimeSettings convert_config(const RuntimeConfig& config) {
  return RuntimeSettings{
      .game_root = host_text(config.game_root).value_or(""),
      .save_root = host_text(config.save_root).value_or(""),
      .cache_root = optional_text(config.cache_root),
      .rtp_path = optional_text(config.rtp_path),
      .encoding = optional_text(config.encoding),
      .language = optional_text(config.language),
      .output_sample_rate = std::max(config.output_sample_rate, 0),
      .game_resolution = config.game_resolution,
      .startup_logos = config.startup_logos,
      .fps_display = config.fps_display,
      .fps_limit = config.fps_limit,
      .music_volume = std::clamp(config.music_volume, 0, 100),
      .sound_volume = std::clamp(config.sound_volume, 0, 100),
      .fast_forward_speed = fast_forward_speed(config.fast_forward_speed),
      .test_play = config.test_play != 0,
      .new_game = config.new_game != 0,
      .no_rtp = config.no_rtp != 0,
      .patch_support = config.patch_support != 0,
      .fake_resolution = config.fake_resolution != 0,
      .seed = config.seed,
  };
}

}  // namespace corvalen::ios
