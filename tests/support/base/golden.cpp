/*
 * Compares a test's output with a committed golden and turns the outcome into a GoogleTest result.
 * Each public check takes or encodes the output as bytes, then either rewrites the golden through
 * update or reads it back and asks a describe_ function for the difference, where an empty string
 * means a match. A failed comparison goes through mismatch, which saves the actual output at the
 * golden's relative path under golden_actual_dir. The environment is read anew in each check, so
 * no state is kept between calls.
 */
#include "support/base/golden.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/base/file_bytes.hpp"
#include "support/base/test_paths.hpp"
#include "support/image/png.hpp"

namespace corvalen::test {
namespace {

// Only the exact text "1" switches rewriting on; an unset variable, "0", "true" or an empty value
// leaves the checks comparing.
bool updating_goldens() {
  const char* value = std::getenv("CORVALEN_UPDATE_GOLDENS");
  return value != nullptr && std::string_view(value) == "1";
}

std::filesystem::path relative_golden(std::string_view area, std::string_view file_name) {
  return std::filesystem::path(area) / "expected" / file_name;
}

std::filesystem::path golden_path(std::string_view area, std::string_view file_name) {
  return test_data_dir() / relative_golden(area, file_name);
}

std::filesystem::path actual_path(std::string_view area, std::string_view file_name) {
  return golden_actual_dir() / relative_golden(area, file_name);
}

// Writes the actual output into the build tree and turns the difference
// into a failure that says where to find it.
::testing::AssertionResult mismatch(std::string_view area, std::string_view file_name,
                                    std::span<const std::uint8_t> actual, const std::string& difference) {
  // The write comes first because the message reports its outcome; a failed write adds its error
  // to the text and does not hide the difference.
  const auto path = actual_path(area, file_name);
  const auto written = write_whole_file(path, actual);
  return ::testing::AssertionFailure()
         << "golden " << golden_path(area, file_name).string() << ": " << difference << "; actual "
         << (written ? "written to " + path.string() : "not written: " + written.error())
         << " (CORVALEN_UPDATE_GOLDENS=1 rewrites the golden)";
}

::testing::AssertionResult update(std::string_view area, std::string_view file_name,
                                  std::span<const std::uint8_t> bytes) {
  const auto path = golden_path(area, file_name);
  if (const auto written = write_whole_file(path, bytes); !written) {
    return ::testing::AssertionFailure() << "cannot rewrite golden: " << written.error();
  }
  std::fprintf(stderr, "golden rewritten: %s\n", path.string().c_str());
  return ::testing::AssertionSuccess();
}

// Walks both pictures by the index of pixels, so the caller must first have made sure that the
// sizes agree. The index of the first difference becomes column and row by the width: index 6 in a
// picture 4 wide is (2, 1).
std::string describe_pixel_difference(const RgbaImage& expected, std::span<const std::uint32_t> pixels) {
  std::size_t first = pixels.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == expected.pixels[i]) continue;
    if (count++ == 0) first = i;
  }
  if (count == 0) return {};
  return fmt::format("{} pixels differ, the first at ({}, {}): expected 0x{:08x}, got 0x{:08x}", count,
                     first % expected.width, first / expected.width, expected.pixels[first], pixels[first]);
}

// Counts differing bytes over the common length only; a longer tail shows up through the two
// sizes. Expected "abc" against "axcd" gives 1 differing byte, sizes 3 and 4, the first at offset
// 1.
std::string describe_byte_difference(std::span<const std::uint8_t> expected, std::span<const std::uint8_t> bytes) {
  const std::size_t common = std::min(expected.size(), bytes.size());
  std::size_t first = common;
  std::size_t count = 0;
  for (std::size_t i = 0; i < common; ++i) {
    if (expected[i] == bytes[i]) continue;
    if (count++ == 0) first = i;
  }
  if (count == 0 && expected.size() == bytes.size()) return {};
  // With no difference in the common part, first still equals common and would index past the end
  // of the shorter input, so this case has to return before the bytes are printed.
  if (count == 0) return fmt::format("sizes differ: expected {} bytes, got {}", expected.size(), bytes.size());
  return fmt::format("{} bytes differ (sizes {} and {}), the first at offset {}: expected 0x{:02x}, got 0x{:02x}",
                     count, expected.size(), bytes.size(), first, expected[first], bytes[first]);
}

// Checks rate and channels first, then the common samples, then the lengths, and reports the first
// of these that fails. Samples 5, 7 against 5, 7, 9 agree for two entries and end as a difference
// in length.
std::string describe_sound_difference(const WavSound& expected, const WavSound& sound) {
  if (expected.rate != sound.rate || expected.channels != sound.channels) {
    return fmt::format("format differs: expected {} Hz x {}, got {} Hz x {}", expected.rate, expected.channels,
                       sound.rate, sound.channels);
  }
  const std::size_t common = std::min(expected.samples.size(), sound.samples.size());
  std::size_t at = 0;
  while (at < common && expected.samples[at] == sound.samples[at]) ++at;
  if (at < common) {
    return fmt::format("first difference at sample {}: expected {}, got {}", at, expected.samples[at],
                       sound.samples[at]);
  }
  if (expected.samples.size() != sound.samples.size()) {
    return fmt::format("lengths differ: expected {} samples, got {}", expected.samples.size(), sound.samples.size());
  }
  return {};
}

}  // namespace

::testing::AssertionResult matches_golden_sound(std::string_view area, std::string_view behaviour,
                                                const WavSound& sound) {
  const std::string file_name = std::string(behaviour) + ".wav";
  const auto encoded = write_wav(sound);
  if (updating_goldens()) return update(area, file_name, encoded);
  const auto bytes = read_whole_file(golden_path(area, file_name));
  if (!bytes) return mismatch(area, file_name, encoded, "unreadable (" + bytes.error() + ")");
  const auto expected = read_wav(*bytes);
  if (!expected) return mismatch(area, file_name, encoded, "not a 16-bit PCM WAV file");
  const std::string difference = describe_sound_difference(*expected, sound);
  if (!difference.empty()) return mismatch(area, file_name, encoded, difference);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult matches_golden_image(std::string_view area, std::string_view behaviour,
                                                std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint32_t> pixels) {
  // Widening before the product matters: with a 64-bit size_t, 65536 x 65536 stays 4294967296,
  // where 32-bit arithmetic would wrap to 0. A wrong count is refused ahead of the update branch,
  // so it cannot become a golden.
  if (pixels.size() != std::size_t{width} * height) {
    return ::testing::AssertionFailure() << "picture of " << width << " x " << height << " holds " << pixels.size()
                                         << " pixels";
  }
  const std::string file_name = std::string(behaviour) + ".png";
  const auto encoded = encode_png(rgba_png(width, height, pixels));
  if (!encoded) return ::testing::AssertionFailure() << "cannot encode the picture: " << encoded.error();
  if (updating_goldens()) return update(area, file_name, *encoded);

  const auto expected = read_png_rgba(golden_path(area, file_name));
  if (!expected) return mismatch(area, file_name, *encoded, "unreadable (" + expected.error() + ")");
  // Equal pixel counts are not enough: 2 x 8 and 4 x 4 both hold 16. Width and height must both
  // match before describe_pixel_difference indexes the two arrays together.
  if (expected->width != width || expected->height != height) {
    return mismatch(area, file_name, *encoded,
                    fmt::format("size differs: expected {} x {}, got {} x {}", expected->width, expected->height,
                                width, height));
  }
  const std::string difference = describe_pixel_difference(*expected, pixels);
  if (!difference.empty()) return mismatch(area, file_name, *encoded, difference);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult matches_golden_file(std::string_view area, std::string_view file_name,
                                               std::span<const std::uint8_t> bytes) {
  // The name is used as given, with no extension added, and the bytes need no encoding step.
  if (updating_goldens()) return update(area, file_name, bytes);
  const auto expected = read_whole_file(golden_path(area, file_name));
  if (!expected) return mismatch(area, file_name, bytes, "unreadable (" + expected.error() + ")");
  const std::string difference = describe_byte_difference(*expected, bytes);
  if (!difference.empty()) return mismatch(area, file_name, bytes, difference);
  return ::testing::AssertionSuccess();
}

}  // namespace corvalen::test
