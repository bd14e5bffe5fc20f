/*
 * Converts between WavSound and the bytes of a WAV file with one fixed layout: a 44-byte header,
 * then little-endian 16-bit samples. write_wav emits the fields in sequence, and read_wav looks
 * for them at the same fixed offsets, so the two must change together.
 */
#include "support/audio/wav.hpp"

#include <algorithm>
#include <string_view>

namespace corvalen::test {
namespace {

constexpr std::size_t kHeaderBytes = 44;

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// Callers must make sure that `at + count` lies inside the bytes; read_wav does so by its size
// check.
std::uint32_t get(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

bool tag_at(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<std::uint8_t> write_wav(const WavSound& sound) {
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + data_bytes);
  put_tag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36. One stereo frame has 4
  // data bytes, giving 40 here and a file of 48.
  put(out, 36 + data_bytes, 4);
  put_tag(out, "WAVEfmt ");
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, sound.channels, 2);
  put(out, sound.rate, 4);
  put(out, std::uint64_t{sound.rate} * sound.channels * 2, 4);
  put(out, sound.channels * 2u, 2);
  put(out, 16, 2);
  put_tag(out, "data");
  put(out, data_bytes, 4);
  for (const std::int16_t sample : sound.samples) put(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

std::optional<WavSound> read_wav(std::span<const std::uint8_t> bytes) {
  // The length test must stay first: the checks after it read inside the header without testing
  // bounds. A file with another chunk before "data" gives none.
  if (bytes.size() < kHeaderBytes || !tag_at(bytes, 0, "RIFF") || !tag_at(bytes, 8, "WAVEfmt ") ||
      !tag_at(bytes, 36, "data") || get(bytes, 20, 2) != 1 || get(bytes, 34, 2) != 16) {
    return std::nullopt;
  }
  WavSound sound;
  sound.channels = static_cast<std::uint16_t>(get(bytes, 22, 2));
  sound.rate = get(bytes, 24, 4);
  // A declared length beyond the end is cut to the bytes present, so a truncated file still yields
  // its samples.
  const std::size_t data_bytes = std::min<std::size_t>(get(bytes, 40, 4), bytes.size() - kHeaderBytes);
  // An odd last byte is ignored: 5 data bytes give 2 samples.
  for (std::size_t at = kHeaderBytes; at + 1 < kHeaderBytes + data_bytes; at += 2) {
    sound.samples.push_back(static_cast<std::int16_t>(get(bytes, at, 2)));
  }
  return sound;
}

}  // namespace corvalen::test
