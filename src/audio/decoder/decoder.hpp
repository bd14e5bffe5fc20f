// Every source of sound (a music file, a cached sound effect, a rate
// converter in front of another source) is a Decoder: it delivers PCM bytes
// in its own format and carries its own volume, pan, fade, pitch and loop
// state. The operations keep this order in every implementation.
//
// Most implementations derive from DecoderBase (decoder_base.hpp), which
// gives the operations every decoder answers alike; the reads shared by all
// implementations are the free functions at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/decoder/audio_error.hpp"
#include "audio/decoder/audio_format.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::audio {

// Left and right gain in percent (100 = unity).
struct Gains {
  float left = 100.0f;
  float right = 100.0f;

  friend bool operator==(const Gains&, const Gains&) = default;
};

class Decoder {
 public:
  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  virtual ~Decoder() = default;

  // The whole file; replaces any stream opened before.
  virtual AudioResult<void> open(Bytes data) = 0;
  // Reads the stream to its end, then opens the bytes.
  virtual AudioResult<void> open_reader(vfs::ReadStream& reader) = 0;
  // Bytes written in the decoder's format; negative on failure, with the
  // text in error_text().
  virtual std::int32_t fill(std::span<std::uint8_t> out) = 0;
  // The looping read: fills through loop restarts, zeroes what it leaves.
  virtual std::int32_t decode(std::span<std::uint8_t> out) = 0;
  // The rest of the stream; only for decoders that do not loop.
  virtual Bytes decode_all() = 0;
  // Back to the loop start or the start.
  virtual bool rewind() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual Gains gains() const = 0;
  virtual void set_volume(std::int32_t volume) = 0;
  virtual void set_fade(std::int32_t target_volume, std::int32_t ms) = 0;
  // Offset in the unit of tell(); answers whether the position changed.
  virtual bool seek(std::int64_t offset, vfs::SeekFrom origin) = 0;
  virtual std::int64_t tell() const = 0;
  virtual bool is_finished() const = 0;
  // Advances a running fade.
  virtual void update(std::int64_t elapsed_us) = 0;
  // Moves a MIDI sequencer on without rendering.
  virtual void advance_midi_clock(std::int64_t elapsed_us) = 0;
  // What fill() and decode() deliver.
  virtual AudioFormat format() const = 0;
  // Answers whether the decoder now delivers the wanted format.
  virtual bool set_format(AudioFormat wanted) = 0;
  // Pitch or tempo in percent.
  virtual std::int32_t pitch() const = 0;
  // Answers whether the decoder applies the pitch itself.
  virtual bool set_pitch(std::int32_t percent) = 0;
  virtual bool is_looping() const = 0;
  virtual void set_looping(bool looping) = 0;
  virtual std::int32_t loop_count() const = 0;
  virtual void increment_loop_count() = 0;
  virtual std::int32_t pan() const = 0;
  virtual void set_pan(std::int32_t pan) = 0;
  // Position in the decoder's tick unit (MIDI ticks for MIDI).
  virtual std::int32_t ticks() const = 0;
  virtual bool is_usable() const = 0;
  // Both texts are borrowed from the decoder.
  virtual std::string_view error_text() const = 0;
  virtual std::string_view type_name() const = 0;
  // The synthesiser a MIDI decoder plays through ("fmmidi", "sf2", "sf3"
  // or "fluidsynth"), also through wrappers; empty for other sources.
  virtual std::string_view synth_name() const { return {}; }
};

// The looping read over the decoder's own fill, is_finished, is_looping,
// increment_loop_count and rewind: at most ten passes fill one buffer, each
// restart counts a loop, and a restart that yields nothing ends the read.
// A failed fill zeroes the whole buffer and passes its negative answer on.
std::int32_t looping_read(Decoder& decoder, std::span<std::uint8_t> out);

// Everything decode() delivers until the end, in blocks of 8192 bytes, or
// its first `max_bytes` bytes.
Bytes read_all(Decoder& decoder, std::size_t max_bytes = SIZE_MAX);

// Reads the stream to its end (at most limits::kWholeFileBytes) and opens
// the bytes; a read failure is Decode("read error: {}").
AudioResult<void> open_from_reader(Decoder& decoder, vfs::ReadStream& reader);

}  // namespace corvalen::audio
