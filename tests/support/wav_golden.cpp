/*
 * Converts sounds to and from WAV bytes and checks a test's sound against a stored golden. Writer
 * and reader share one fixed layout, a 44-byte header followed by little-endian samples, so a
 * change to an offset in one needs the same change in the other. The check decodes the golden and
 * compares format and samples; on a mismatch it saves the actual sound before reporting, and in
 * update mode it overwrites the golden and compares nothing.
 */
#include "support/wav_golden.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include <gtest/gtest.h>

#include "support/golden_vectors.hpp"

namespace corvalen::test {
namespace {

constexpr std::size_t kHeaderBytes = 44;

// Appends the low `bytes` bytes of the value, lowest first, whatever the host's byte order: 0x1234
// in 2 bytes becomes 34 12.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// The inverse of put for up to 4 bytes. It checks no bounds, so the caller must know that at +
// count fits.
std::uint32_t get(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

bool tag_at(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::vector<std::uint8_t> write_wav(const WavSound& sound) {
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::vector<std::uint8_t> out;
  put_tag(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 samples make 8 data bytes, a size of 44 and
  // a file of 52.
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
  // The length test must come first, as the tag and field reads after it are unchecked.
  if (bytes.size() < kHeaderBytes || !tag_at(bytes, 0, "RIFF") || !tag_at(bytes, 8, "WAVEfmt ") ||
      !tag_at(bytes, 36, "data") || get(bytes, 20, 2) != 1 || get(bytes, 34, 2) != 16) {
    return std::nullopt;
  }
  WavSound sound;
  sound.channels = static_cast<std::uint16_t>(get(bytes, 22, 2));
  sound.rate = get(bytes, 24, 4);
  // A recorded size beyond the end of the file is cut to the bytes present.
  const std::size_t data_bytes = std::min<std::size_t>(get(bytes, 40, 4), bytes.size() - kHeaderBytes);
  // An odd last byte is dropped: 5 data bytes give 2 samples.
  for (std::size_t at = kHeaderBytes; at + 1 < kHeaderBytes + data_bytes; at += 2) {
    sound.samples.push_back(static_cast<std::int16_t>(get(bytes, at, 2)));
  }
  return sound;
}

void expect_matches_golden_wav(const std::string& area, const std::string& name, const WavSound& actual) {
  const std::filesystem::path golden = test_data_dir() / area / "expected" / name;
  const char* update = std::getenv("CORVALEN_UPDATE_GOLDENS");
  if (update != nullptr && std::string_view(update) == "1") {
    write_file(golden, write_wav(actual));
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  // A golden that can't be opened gives no bytes, which read_wav refuses, so it ends in the "no
  // readable golden" failure.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto expected = read_wav(bytes);
  if (expected == actual) return;
  const std::filesystem::path written = std::filesystem::current_path() / "golden-actual" / area / name;
  write_file(written, write_wav(actual));
  if (!expected) {
    ADD_FAILURE() << "no readable golden " << golden << "; actual written to " << written;
    return;
  }
  EXPECT_EQ(expected->rate, actual.rate) << name;
  EXPECT_EQ(expected->channels, actual.channels) << name;
  EXPECT_EQ(expected->samples.size(), actual.samples.size()) << name;
  const std::size_t common = std::min(expected->samples.size(), actual.samples.size());
  for (std::size_t i = 0; i < common; ++i) {
    // The index counts interleaved samples, not frames: in stereo, 5 is the second channel of
    // frame 2.
    if (expected->samples[i] != actual.samples[i]) {
      ADD_FAILURE() << name << ": first difference at sample " << i << ": expected " << expected->samples[i]
                    << ", got " << actual.samples[i] << "; actual written to " << written;
      return;
    }
  }
  // Reached when the common samples agree, so the length or the format differs.
  ADD_FAILURE() << name << " differs from its golden; actual written to " << written;
}

}  // namespace corvalen::test
