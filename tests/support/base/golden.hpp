// The golden check: a test's output compared with the committed file
// tests/data/<area>/expected/<name>, where <area> is the test suite's
// subsystem and <name> the behaviour the file pins.
//
// Pictures are compared by decoded RGBA pixels, never by PNG bytes; other
// goldens (text, decoded sound samples) are compared whole. On a mismatch
// the failure names the first difference and the number of differences,
// and the actual output is written into the build tree beside the goldens'
// relative path. With CORVALEN_UPDATE_GOLDENS=1 in the environment the
// golden is rewritten instead and the check passes; CI never sets it, and
// every new or changed golden is looked at before it is committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "support/audio/wav.hpp"

namespace corvalen::test {

// Compares 8-bit RGBA pixels (red in the lowest byte) with
// tests/data/<area>/expected/<behaviour>.png.
::testing::AssertionResult matches_golden_image(std::string_view area, std::string_view behaviour,
                                                std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint32_t> pixels);

// Compares the samples, rate and channel count of a sound with the 16-bit
// PCM WAV file tests/data/<area>/expected/<behaviour>.wav.
::testing::AssertionResult matches_golden_sound(std::string_view area, std::string_view behaviour,
                                                const WavSound& sound);

// Compares bytes with tests/data/<area>/expected/<file_name>.
::testing::AssertionResult matches_golden_file(std::string_view area, std::string_view file_name,
                                               std::span<const std::uint8_t> bytes);

}  // namespace corvalen::test
