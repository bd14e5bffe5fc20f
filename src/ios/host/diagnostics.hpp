// The summary of a runtime that host-facing reports are built from, and
// the redaction that keeps the device's folder paths out of what they hand
// out. Everything here runs with the runtime mutex held by the caller.
//
// HostRuntime::diagnostic_snapshot is defined in diagnostics.cpp. It takes
// the log ring's mutex and the mixer's, one at a time and never nested;
// a poisoned one gives empty texts and zero counts for what it guards. It
// touches no file: a host may ask for it on every frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::ios {

class HostRuntime;
struct RuntimeSettings;

// Owned values, built fresh by every call. Without a started game, the
// values that need one are empty, 0 or false ("unknown" for the engine
// kind).
struct DiagnosticSnapshot {
  std::string engine = "corvalen";
  // "corvalen" for a project in the engine family's XML form, else "2003",
  // "2000" or "unknown" by the game's engine flags.
  std::string engine_kind = "unknown";
  std::string encoding;
  // The top scene's name (scene_name); "Null" for an empty scene stack.
  std::string scene_name;
  // The game's current music, or the host audio's when the game's is
  // empty or "(OFF)".
  std::string music_name;
  std::string music_type;
  // The MIDI synthesiser the host audio's music plays through ("fmmidi",
  // "sf2", "sf3", "fluidsynth"; empty for other music) and the file name
  // of its SoundFont (empty for FM).
  std::string music_synth;
  std::string music_soundfont;
  std::vector<std::string> active_patches;
  // The runtime's last error, else the log ring's.
  std::string last_error;
  std::string visible_text_source;
  std::string visible_text;
  std::uint64_t active_sound_effects = 0;
  std::uint64_t game_frames = 0;
  // The runtime's count (HostCounters::save_files).
  std::uint64_t save_files = 0;
  std::uint64_t audio_frames = 0;
  std::uint64_t visible_text_serial = 0;
  std::uint64_t warnings = 0;
  std::uint64_t errors = 0;
  std::int32_t map_id = 0;
  std::int32_t player_x = 0;
  std::int32_t player_y = 0;
  std::int32_t party_size = 0;
  std::int32_t save_count = 0;
  std::int32_t frame_width = 0;
  std::int32_t frame_height = 0;
  std::int32_t fps_limit = 0;
  std::int32_t fast_forward_speed = 0;
  std::int32_t scaling_mode = 0;
  std::int32_t fps_display = 0;
  bool fast_forward_active = false;
  bool rtp_mounted = false;
  bool message_active = false;
};

// The name of a scene type byte ("Null", "Title", "Map", ... "Import");
// "Unknown" for a byte that names no scene.
std::string_view scene_name(std::uint8_t scene_type);

// Cuts redacted texts at most to this many bytes.
inline constexpr std::size_t kRedactedTextBytes = 512;

// `text` with every occurrence of the configured folders replaced, in this
// order: the game root by "<game>", the save root by "<save>", the cache
// folder by "<cache>" and the run-time package folder by "<rtp>"; each
// folder first as configured, then as the file-system layer spells it
// (normalize_path), and empty ones skipped. Then cut to at most
// kRedactedTextBytes, never inside a character.
std::string redact_paths(const RuntimeSettings& settings, std::string_view text);
std::string redact_paths(const HostRuntime& runtime, std::string_view text);

}  // namespace corvalen::ios
