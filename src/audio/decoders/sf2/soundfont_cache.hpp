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

// The decoded samples a streaming font keeps resident, at most. A song
// pins every sample it plays, so this must hold a whole song's: over a
// General MIDI SF3 font of 205 MiB decoded, songs as games write them pin
// 6..25 MiB, a tour of every program 39 MiB, and dense songs of 30
// programs over the whole keyboard up to 106 MiB. Above that a phone's
// memory matters more than the rare song it would still cut short.
inline constexpr std::uint64_t kSoundFontSampleBudget = 128ull << 20;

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
