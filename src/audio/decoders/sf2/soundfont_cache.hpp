// The process-wide cache of the last font opened through the SoundFont
// engine, so changing the music does not read the font again. It holds one
// reference on its font; every handle it gives out carries one more that
// the receiver releases. Its lock comes after the mixer's and before a
// font's sample store, and is never held while a font is opened.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/decoder/audio_error.hpp"
#include "soundfont_engine/api.hpp"

namespace corvalen::audio {

// The decoded samples a streaming font keeps resident, at most: enough for
// the samples a dense General MIDI song pins (about 40 MiB measured over a
// General MIDI SF3 font), with room to spare, and still small beside a
// phone's memory.
inline constexpr std::uint64_t kSoundFontSampleBudget = 96ull << 20;

class SoundFontCache {
 public:
  // The font at `path`, from the cache or opened and cached; Decode
  // "soundfont open failed ({path}): {engine text}".
  static AudioResult<soundfont_engine::SfeFont*> open(const std::string& path);
};

// Drops every sample of the cached font that no synthesiser pins.
void purge_soundfont_cache();

// What a host spends decoding a streaming font's samples once a game frame
// (a song's start is decoded when it opens, see Sf2EngineSynth).
inline constexpr std::chrono::milliseconds kSoundFontLoadingPerFrame{6};

// Where the cached font's streaming store stands after a turn of loading.
struct SoundFontLoading {
  std::size_t waiting = 0;  // samples still to load for its synthesisers
  soundfont_engine::SfeFontStats stats{};  // zero without a cached font
};

// Decodes for about `budget` what the cached font's synthesisers will need
// next, without the mixer's lock: the host does it once a game frame.
SoundFontLoading load_soundfont_samples(std::chrono::nanoseconds budget);

// True for a font played through the streaming store (SF3), false for any
// other usable font; the error of SoundFontCache::open.
AudioResult<bool> probe_soundfont(const std::string& path);

// The text of an engine error code.
std::string soundfont_engine_error_text(std::int32_t code);

}  // namespace corvalen::audio
