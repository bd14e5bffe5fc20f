// The SoundFont engine's whole surface: open a SoundFont 2 or 3 file once,
// make one synthesiser per player on it, feed MIDI and render interleaved
// stereo signed 16-bit frames. Handles are opaque and reference counted;
// results are integer codes; nothing throws.
//
// Fonts whose samples are Ogg Vorbis streams (SF3) play through a streaming
// sample store that decodes a sample when a note first needs it and keeps
// the decoded bytes within a budget; other fonts play straight from a
// read-only mapping of the file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvalen::soundfont_engine {

struct SfeFont;
struct SfeSynth;

// The result codes written through the `error` out-parameters.
enum SfeError : std::int32_t {
  kSfeOk = 0,
  kSfeMissing = 1,  // the file cannot be opened
  kSfeUnusable = 2,  // not a usable SoundFont, or too large
  kSfeNoMemory = 3,
  kSfeReadError = 4,  // status, mapping or page size unavailable
  kSfeBadArgument = 5,
};

inline constexpr std::int32_t kSfeModePlain = 2;
inline constexpr std::int32_t kSfeModeStreaming = 3;
// A budget of 0 asks for this many bytes of decoded samples.
inline constexpr std::uint64_t kSfeDefaultBudget = 33554432;

// Eleven 8-byte words. Plain-mode fonts report only the first four fields
// and the sample memory; the rest are 0.
struct SfeFontStats {
  std::int32_t mode;
  std::int32_t preset_count;
  std::uint64_t file_size;
  std::uint64_t mapped_bytes;
  std::uint64_t sample_memory;  // decoded bytes resident (streaming)
  std::uint64_t budget;
  std::uint64_t peak;
  std::uint64_t decoded_total;  // all samples once decoded
  std::uint32_t sample_count;
  std::uint32_t resident_count;
  std::uint64_t loads;
  std::uint64_t evictions;
  std::uint64_t refusals;
};
static_assert(sizeof(SfeFontStats) == 88);

// A font with reference count 1, or null with the error.
SfeFont* sfe_open_font(const char* path, std::uint64_t budget, std::int32_t* error) noexcept;
void sfe_retain_font(SfeFont* font) noexcept;
// The last release frees the font; every synthesiser holds a reference.
void sfe_release_font(SfeFont* font) noexcept;
// 0, or 5 for a null pointer.
std::int32_t sfe_get_font_stats(const SfeFont* font, SfeFontStats* stats) noexcept;
// Drops every resident sample no synthesiser pins (streaming fonts).
void sfe_purge_font(SfeFont* font) noexcept;

// `sample_rate` 8000..192000, `gain_db` the global gain.
SfeSynth* sfe_create_synth(SfeFont* font, std::int32_t sample_rate, std::int32_t* error, float gain_db) noexcept;
void sfe_destroy_synth(SfeSynth* synth) noexcept;
// All voices silenced, pins dropped, the 16 channels back to their defaults.
void sfe_reset_synth(SfeSynth* synth) noexcept;
// The samples this synthesiser loaded become evictable; voices keep playing.
void sfe_unpin_samples(SfeSynth* synth) noexcept;
// One MIDI message: 1 acted on, 0 understood and ignored, -1 malformed.
std::int32_t sfe_send_midi_bytes(SfeSynth* synth, const std::uint8_t* bytes, std::size_t length) noexcept;
// status | data1 << 8 | data2 << 16.
std::int32_t sfe_send_short_message(SfeSynth* synth, std::uint32_t packed) noexcept;
// Loads the samples the packed messages will need; answers the failed loads.
std::uint32_t sfe_prefetch(SfeSynth* synth, const std::uint32_t* events, std::size_t count) noexcept;
// Lists the samples the packed messages will need, in the order the song
// first needs them, for sfe_load_ahead, without loading any (streaming
// fonts). From then on a note whose sample is not resident does not decode
// it on the rendering thread: it sounds without that sample, which is
// loaded ahead of the list's rest. Called before the synthesiser renders.
void sfe_prefetch_later(SfeSynth* synth, const std::uint32_t* events, std::size_t count) noexcept;
// Loads listed and missed samples of the font's synthesisers for about
// `budget_ns` (at least one sample when any waits and the budget is not
// zero), decoding outside the store's lock, so the synthesisers may render
// meanwhile on other threads. Answers how many still wait; 0 for plain
// fonts.
std::size_t sfe_load_ahead(SfeFont* font, std::int64_t budget_ns) noexcept;
// `frames` stereo frames stored (`mix` 0) or added with saturation. The
// samples keep headroom and pass the soft knee shared with the mixer, so a
// dense song is pressed, not cut flat.
void sfe_render_s16(SfeSynth* synth, std::int16_t* buffer, std::int32_t frames, std::int32_t mix) noexcept;

}  // namespace corvalen::soundfont_engine
