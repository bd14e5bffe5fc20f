/*
 * Generates test sounds and stores them as WAV or AIFF bytes, and builds FLAC headers without
 * audio. The generators return 16-bit interleaved samples; the file builders convert these to the
 * wanted depth and wrap them in chunks. append_chunk is the shared step that also corrects the
 * outer size, so chunks can be added to a finished file. Every integer goes through put_le or
 * put_be, according to the byte order of the format.
 */
#include "support/audio/sampled_files.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace corvalen::test {
namespace {

// Bytes past the eighth are zero.
void put_le(ByteVector& out, std::uint64_t value, int bytes) {
  // Shifting a 64-bit value by 64 or more is undefined, hence the test; it also lets callers write
  // long runs of zeros in one call.
  for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
}

void put_be(ByteVector& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
}

void put_text(ByteVector& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

ByteVector riff(std::uint16_t format_tag, const WavSound& sound, std::uint16_t bits, const ByteVector& data,
                std::optional<SmplLoop> loop) {
  // Bytes per frame, with each sample rounded up to whole bytes: 12-bit stereo takes 4.
  const std::uint16_t block = static_cast<std::uint16_t>(sound.channels * ((bits + 7) / 8));
  ByteVector out;
  put_text(out, "RIFF");
  put_le(out, 0, 4);
  put_text(out, "WAVEfmt ");
  put_le(out, 16, 4);
  put_le(out, format_tag, 2);
  put_le(out, sound.channels, 2);
  put_le(out, sound.rate, 4);
  put_le(out, std::uint64_t{sound.rate} * block, 4);
  put_le(out, block, 2);
  put_le(out, bits, 2);
  put_text(out, "data");
  put_le(out, data.size(), 4);
  out.insert(out.end(), data.begin(), data.end());
  // Chunks start at even offsets. The pad byte is left out of the data chunk's own size but
  // counted in the RIFF size below.
  if (data.size() % 2 != 0) out.push_back(0);
  const std::uint64_t size = out.size() - 8;
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  // Comes after the size is filled in, because append_chunk computes it anew with the added chunk.
  if (loop) append_chunk(out, "smpl", smpl_chunk_body(*loop), false);
  return out;
}

}  // namespace

WavSound melody(std::uint32_t rate, std::uint16_t channels, double seconds) {
  static constexpr double kScale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25};
  WavSound sound{rate, channels, {}};
  const auto frames = static_cast<std::uint64_t>(seconds * rate);
  sound.samples.reserve(frames * channels);
  std::vector<double> phase(channels, 0.0);
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    const std::uint64_t note = frame * 10 / rate;
    // Steps of 5 through 8 notes visit each one once, as 0 5 2 7 4 1 6 3, and note / 8 starts the
    // next round one note higher, so that rounds differ.
    const double base = kScale[(note * 5 + note / 8) % 8];
    for (std::uint16_t c = 0; c < channels; ++c) {
      // Adding up the phase keeps the wave continuous where the pitch changes; computing it from
      // the time would make it jump there.
      phase[c] += 2.0 * std::numbers::pi * base * std::pow(1.5, c) / rate;
      sound.samples.push_back(static_cast<std::int16_t>(std::lround(16000.0 * std::sin(phase[c]))));
    }
  }
  return sound;
}

WavSound chime(std::uint32_t rate, double seconds, double from_hz, double to_hz) {
  WavSound sound{rate, 1, {}};
  const auto frames = static_cast<std::uint64_t>(seconds * rate);
  double phase = 0.0;
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    const double progress = static_cast<double>(frame) / static_cast<double>(frames);
    // The pitch moves, so the phase is summed frame by frame. With no frames the loop is skipped
    // and nothing is divided by zero.
    phase += 2.0 * std::numbers::pi * (from_hz + (to_hz - from_hz) * progress) / rate;
    sound.samples.push_back(static_cast<std::int16_t>(std::lround(20000.0 * (1.0 - progress) * std::sin(phase))));
  }
  return sound;
}

std::int16_t stored_at_depth(std::int16_t sample, std::uint16_t bits) {
  // The shift rounds towards minus infinity: 0x1234 becomes 0x1200 and -1 becomes -256. At 12 bits
  // the mask clears four bits, giving 0x1230.
  if (bits <= 8) return static_cast<std::int16_t>((sample >> 8) * 256);
  if (bits < 16) return static_cast<std::int16_t>(sample & ~((1 << (16 - bits)) - 1));
  return sample;
}

ByteVector wav_file(const WavSound& sound, std::uint16_t bits, std::optional<SmplLoop> loop) {
  const int width = (bits + 7) / 8;
  ByteVector data;
  for (const std::int16_t sample : sound.samples) {
    // Clears the bits below the depth first, so the unused low bits of a 12-bit sample's two bytes
    // are zero. At 24 bits 0x1234 is then stored as 00 34 12.
    const std::int16_t kept = stored_at_depth(sample, bits);
    if (width == 1) {
      // 8-bit WAV samples are unsigned with silence at 128.
      data.push_back(static_cast<std::uint8_t>((kept >> 8) + 128));
    } else {
      // Left-justified: the 16-bit value in the top bytes of the container.
      put_le(data, static_cast<std::uint64_t>(static_cast<std::uint16_t>(kept)) << (8 * (width - 2)), width);
    }
  }
  // Format tag 1 is integer PCM; the float file uses tag 3.
  return riff(1, sound, bits, data, loop);
}

ByteVector float_wav_file(const WavSound& sound, std::optional<SmplLoop> loop) {
  ByteVector data;
  for (const std::int16_t sample : sound.samples) put_le(data, std::bit_cast<std::uint32_t>(sample / 32768.0f), 4);
  return riff(3, sound, 32, data, loop);
}

// The body is 60 bytes: 36 of header and 24 for the single loop.
ByteVector smpl_chunk_body(SmplLoop loop) {
  ByteVector body;
  put_le(body, 0, 28);  // manufacturer .. SMPTE offset
  put_le(body, 1, 4);   // one loop
  put_le(body, 0, 4);   // sampler data
  put_le(body, 0, 8);   // cue id, type
  put_le(body, loop.start, 4);
  put_le(body, loop.end, 4);
  put_le(body, 0, 8);  // fraction, play count
  return body;
}

// The file must already begin with its outer id and size field, since bytes 4 to 7 are
// overwritten. `body` must not point into `file`, which may move as it grows.
void append_chunk(ByteVector& file, std::string_view id, std::span<const std::uint8_t> body, bool big_endian) {
  put_text(file, id);
  if (big_endian) {
    put_be(file, body.size(), 4);
  } else {
    put_le(file, body.size(), 4);
  }
  file.insert(file.end(), body.begin(), body.end());
  // The pad byte is not part of the size written for the chunk, but the outer size includes it.
  if (body.size() % 2 != 0) file.push_back(0);
  const std::uint64_t size = file.size() - 8;
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(size >> (8 * (big_endian ? 3 - i : i)));
}

std::vector<std::uint8_t> extended_rate(std::uint32_t rate) {
  std::vector<std::uint8_t> out;
  if (rate == 0) return std::vector<std::uint8_t>(10, 0);
  // The highest set bit gives the exponent, and the mantissa is shifted until that bit is at the
  // top, because this format stores the leading one. For 44100 it is bit 15: exponent 16398 (40
  // 0E), mantissa AC 44 and six zeros. Zero has no such bit and is returned earlier as ten zero
  // bytes.
  const int top = std::bit_width(rate) - 1;
  put_be(out, static_cast<std::uint64_t>(16383 + top), 2);
  put_be(out, std::uint64_t{rate} << (63 - top), 8);
  return out;
}

ByteVector aiff_file(const WavSound& sound, const AiffOptions& options) {
  const bool aifc = options.form == "AIFC";
  // "sowt" is the little-endian variant and counts only in an AIFC file; the chunk headers stay
  // big-endian.
  const bool little = aifc && options.compression == "sowt";
  const int width = (options.bits + 7) / 8;
  ByteVector out;
  put_text(out, "FORM");
  put_be(out, 0, 4);
  put_text(out, options.form);

  ByteVector comm;
  put_be(comm, sound.channels, 2);
  // AIFF counts frames here, not single samples, so the channel count must not be zero.
  put_be(comm, sound.samples.size() / sound.channels, 4);
  put_be(comm, options.bits, 2);
  const auto rate = options.rate_bytes.value_or(extended_rate(sound.rate));
  comm.insert(comm.end(), rate.begin(), rate.end());
  if (aifc) {
    put_text(comm, options.compression);
    comm.push_back(0);  // an empty name, padded
    comm.push_back(0);
  }
  append_chunk(out, "COMM", comm, true);

  if (!options.markers.empty()) {
    ByteVector mark;
    put_be(mark, options.markers.size(), 2);
    for (const auto& marker : options.markers) {
      put_be(mark, marker.id, 2);
      put_be(mark, marker.position, 4);
      // The name is stored behind a length byte, and the two together are padded to an even size:
      // "beg" takes 4 bytes as it is, "loop" takes 5 and a pad.
      mark.push_back(static_cast<std::uint8_t>(marker.name.size()));
      put_text(mark, marker.name);
      if ((marker.name.size() + 1) % 2 != 0) mark.push_back(0);
    }
    append_chunk(out, "MARK", mark, true);
  }
  if (options.sustain) {
    ByteVector inst(8, 0);
    put_be(inst, 1, 2);  // forward looping
    // The loop refers to markers by id, not by position, so both ids should be among
    // options.markers for the loop to have a place.
    put_be(inst, options.sustain->first, 2);
    put_be(inst, options.sustain->second, 2);
    put_be(inst, 0, 6);  // no release loop
    append_chunk(out, "INST", inst, true);
  }

  ByteVector ssnd;
  put_be(ssnd, 0, 8);  // offset, block size
  for (const std::int16_t sample : sound.samples) {
    const auto value = static_cast<std::uint64_t>(static_cast<std::uint16_t>(sample));
    ByteVector stored;
    if (width == 1) {
      // 8-bit AIFF samples are signed, so the top byte is stored without the offset of 128 that
      // WAV needs.
      stored.push_back(static_cast<std::uint8_t>(value >> 8));
    } else {
      // Left-justified in the container: at 24 bits 0x1234 becomes 12 34 00, which "sowt" then
      // reverses to 00 34 12.
      put_be(stored, value << (8 * (width - 2)), width);
    }
    if (little) std::ranges::reverse(stored);
    ssnd.insert(ssnd.end(), stored.begin(), stored.end());
  }
  append_chunk(out, "SSND", ssnd, true);
  return out;
}

ByteVector flac_metadata(std::span<const FlacBlock> blocks) {
  ByteVector out;
  put_text(out, "fLaC");
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // The top bit of the type byte marks the last block, which tells a reader where the metadata
    // ends. An empty list leaves only "fLaC".
    out.push_back(static_cast<std::uint8_t>(blocks[i].type | (i + 1 == blocks.size() ? 0x80 : 0)));
    put_be(out, blocks[i].body.size(), 3);
    out.insert(out.end(), blocks[i].body.begin(), blocks[i].body.end());
  }
  return out;
}

// The body is 34 bytes. The rate must fit in 20 bits and the channels lie between 1 and 8, as
// neither is masked when packed; the total is cut to 36 bits. The stored depth of 15 stands for 16
// bits.
ByteVector flac_streaminfo(std::uint32_t rate, std::uint16_t channels, std::uint64_t total) {
  ByteVector body;
  put_be(body, 4096, 2);  // block sizes
  put_be(body, 4096, 2);
  put_be(body, 0, 6);  // frame sizes
  // 20 bits rate, 3 bits channels - 1, 5 bits depth - 1, 36 bits total.
  const std::uint64_t packed = std::uint64_t{rate} << 44 | std::uint64_t{channels - 1u} << 41 | std::uint64_t{15} << 36 |
                               (total & 0xFFFFFFFFFull);
  put_be(body, packed, 8);
  put_be(body, 0, 16);  // MD5
  return body;
}

}  // namespace corvalen::test
