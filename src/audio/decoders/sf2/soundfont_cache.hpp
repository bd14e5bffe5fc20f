// The process-wide cache of the last font opened through the SoundFont
// engine, so changing the music does not read the font again. It holds one
// reference on its font; every handle it gives out carries one more that
// the receiver releases. Its lock comes after the mixer's and before a
// font's sample store, and is never held while a font is opened.
#pragma once

#include <string>

#include "audio/decoder/audio_error.hpp"
#include "soundfont_engine/api.hpp"

namespace corvalen::audio {

class SoundFontCache {
 public:
  // The font at `path`, from the cache or opened and cached; Decode
  // "soundfont open failed ({path}): {engine text}".
  static AudioResult<soundfont_engine::SfeFont*> open(const std::string& path);
};

// Drops every sample of the cached font that no synthesiser pins.
void purge_soundfont_cache();

// True for a font played through the streaming store (SF3), false for any
// other usable font; the error of SoundFontCache::open.
AudioResult<bool> probe_soundfont(const std::string& path);

// The text of an engine error code.
std::string soundfont_engine_error_text(std::int32_t code);

}  // namespace corvalen::audio
