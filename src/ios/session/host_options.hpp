// The host's options JSON of session creation, read leniently: a text that
// is empty, not JSON or not an object gives every default, and a value of
// another type than a key accepts counts as absent. Nothing here fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvalen::ios {

struct HostOptions {
  // Texts, trimmed; absent when missing or empty.
  std::optional<std::string> encoding;
  std::optional<std::string> language;
  std::optional<std::string> font_path;  // "translation_font_path", else "font_path"
  std::optional<std::string> custom_font_path;
  std::optional<std::string> custom_font_policy;
  std::optional<std::string> fonts_dir;  // "translation_fonts_dir"
  std::optional<std::string> engine_version;
  std::optional<std::string> rtp_path;

  bool test_play = false;
  std::int32_t startup_logos = 1;
  std::int32_t fast_forward_speed = 3;
  std::int32_t show_fps = 0;
  // Both given (0 or more) or the resolution is not given.
  std::optional<std::pair<std::int32_t, std::int32_t>> resolution;
  bool patch_support = true;
  bool fake_resolution = false;
  std::int32_t music_volume = 100;
  std::int32_t sound_volume = 100;
  bool new_game = false;
  bool no_rtp = false;
  // "text_layout_tracking", else "in_game_text_selection"; absent: untouched.
  std::optional<bool> text_layout_tracking;

  // The start keys handed on unchanged: (key, compact JSON of the value).
  std::vector<std::pair<std::string, std::string>> launch_values;
};

HostOptions parse_host_options(std::string_view text);

// The engine hint of the "engine_version" option: "2003" for "2003" or
// "2k3", "2000" for "2000" or "2k" (any case); none otherwise.
std::optional<std::string_view> engine_hint_of(const std::optional<std::string>& engine_version);

// The resolution choice: 2 for 560 by 240, 1 for 416 by 240, else 0.
std::int32_t resolution_choice(const HostOptions& options);

// The launch extras JSON session creation sends: the record's scaling
// mode, the options' display, test-play and fast-forward settings, the
// encoding, the package folder found, an unusual resolution and the start
// keys.
std::string launch_extras_json(const HostOptions& options, std::int32_t scaling_mode,
                               const std::optional<std::string>& rtp_folder);

}  // namespace corvalen::ios
