/*
 * Checks both directions between stored samples and floats. Reading is tested one sample at a time
 * and then in blocks, writing first by value and then by how channels are mapped. Expected results
 * are compared exactly, so a change of scale, rounding or clamping in one format fails its row.
 */
#include "audio/resample/sample_conversion.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace corvalen::audio {
namespace {

struct ReadCase {
  SampleFormat type;
  std::vector<std::uint8_t> bytes;
  float expected;
};

TEST(SampleToF32, ReadsEveryTypeByItsRule) {
  // Bytes are listed low byte first. Signed types divide by half their range, unsigned ones
  // subtract the midpoint first: U8 0xC0 is (192 - 128) / 128 = 0.5. F32 is taken as it stands, so
  // 1.5 stays above full scale.
  const ReadCase cases[] = {
      {SampleFormat::S8, {0x80}, -1.0f},
      {SampleFormat::S8, {0x40}, 0.5f},
      {SampleFormat::U8, {0x00}, -1.0f},
      {SampleFormat::U8, {0xC0}, 0.5f},
      {SampleFormat::S16, {0x00, 0x80}, -1.0f},
      {SampleFormat::S16, {0xFF, 0x7F}, 32767.0f / 32768.0f},
      {SampleFormat::U16, {0x00, 0xC0}, 0.5f},
      {SampleFormat::S32, {0x00, 0x00, 0x00, 0x80}, -1.0f},
      {SampleFormat::S32, {0xFF, 0xFF, 0xFF, 0x7F}, static_cast<float>(2147483647.0 / 2147483648.0)},
      {SampleFormat::U32, {0x00, 0x00, 0x00, 0xC0}, 0.5f},
      {SampleFormat::F32, {0x00, 0x00, 0xC0, 0x3F}, 1.5f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sample_to_f32(c.bytes.data(), c.type), c.expected) << static_cast<int>(c.type);
  }
}

TEST(DecodeBlockToF32, AppendsWholeSamplesOnly) {
  std::vector<float> samples = {9.0f};
  const std::uint8_t bytes[] = {0x00, 0x40, 0x00, 0xC0, 0x12};
  // Five bytes hold two S16 samples, 0x4000 and 0xC000, and a lone byte that is dropped. The limit
  // of 10 is not reached. New values go behind the 9.0 already there; with a limit of 1 the second
  // call adds one more, making four.
  decode_block_to_f32(bytes, SampleFormat::S16, 10, samples);
  EXPECT_EQ(samples, (std::vector<float>{9.0f, 0.5f, -0.5f}));
  decode_block_to_f32(bytes, SampleFormat::S16, 1, samples);
  EXPECT_EQ(samples.size(), 4u);
}

struct WriteCase {
  SampleFormat type;
  float value;
  std::int64_t expected;  // the stored integer, or the float's bits for F32
};

// Rebuilds the integer from its bytes, low byte first. The 64-bit result keeps U32 values positive
// while the signed types keep their sign. F32 takes the default branch too and comes back as its
// raw bits.
std::int64_t stored(const std::vector<std::uint8_t>& bytes, SampleFormat type) {
  std::int64_t value = 0;
  switch (type) {
    case SampleFormat::S8: return static_cast<std::int8_t>(bytes[0]);
    case SampleFormat::U8: return bytes[0];
    case SampleFormat::S16: return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
    case SampleFormat::U16: return bytes[0] | bytes[1] << 8;
    default: {
      std::uint32_t raw = 0;
      for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
      value = type == SampleFormat::S32 ? static_cast<std::int32_t>(raw) : static_cast<std::int64_t>(raw);
    }
  }
  return value;
}

TEST(WriteSample, StoresEveryTypeWithClampingRoundingAndSaturation) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // S16 cuts off the fraction: 0.99999 * 32768 is 32767.67 and is stored as 32767. The 8-bit types
  // round instead, S8 with a scale of 127, so -1.0 gives -127 and not -128. Values outside -1 to 1
  // are limited for the integer types.
  const WriteCase cases[] = {
      {SampleFormat::S16, 1.0f, 32767},
      {SampleFormat::S16, -1.0f, -32768},
      {SampleFormat::S16, 0.99999f, 32767},  // truncated
      {SampleFormat::S16, -0.00002f, 0},
      {SampleFormat::S16, 7.0f, 32767},
      {SampleFormat::S16, nan, 0},  // NaN is silence
      {SampleFormat::S8, 0.5f, 64},  // 63.5 rounds away from zero
      {SampleFormat::S8, -0.5f, -64},
      {SampleFormat::S8, -1.0f, -127},
      {SampleFormat::U8, -1.0f, 0},
      {SampleFormat::U8, 0.0f, 128},  // 127.5 rounds up
      {SampleFormat::U8, 1.0f, 255},
      {SampleFormat::U16, 0.0f, 32768},
      {SampleFormat::U16, 1.0f, 65535},
      {SampleFormat::S32, 1.0f, 2147483647},
      {SampleFormat::S32, -1.0f, -2147483647},
      {SampleFormat::U32, 1.0f, 4294967295},
      {SampleFormat::U32, -1.0f, 0},
      {SampleFormat::U32, nan, 2147483647},  // NaN is silence
      {SampleFormat::F32, 1.25f, 0x3FA00000},  // not clamped
  };
  for (const auto& c : cases) {
    // The 0xAA filling makes a byte that write_sample() leaves untouched show up as a wrong value.
    std::vector<std::uint8_t> out(sample_size(c.type), 0xAA);
    write_sample({&c.value, 1}, 1, c.type, out);
    EXPECT_EQ(stored(out, c.type), c.expected) << static_cast<int>(c.type) << " " << c.value;
  }
}

TEST(WriteSample, MapsChannels) {
  struct Case {
    std::vector<float> values;
    std::uint16_t channels;
    std::vector<float> expected;
  };
  // Folding to mono takes the mean of the first two values, (0.5 - 0.25) / 2 = 0.125, and the
  // third has no part in it.
  const Case cases[] = {
      {{0.5f}, 3, {0.5f, 0.5f, 0.5f}},  // mono goes everywhere
      {{0.5f, -0.25f, 0.75f}, 1, {0.125f}},  // folds the first two
      {{0.5f, -0.25f}, 3, {0.5f, -0.25f, 0.0f}},  // missing channels are silent
      {{0.5f, -0.25f, 0.75f}, 2, {0.5f, -0.25f}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> out(c.channels * 4);
    // F32 output needs no integer rounding, and these values are exact in binary, so the mapping
    // can be compared with plain equality.
    write_sample(c.values, c.channels, SampleFormat::F32, out);
    std::vector<float> got(c.channels);
    std::memcpy(got.data(), out.data(), out.size());
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace corvalen::audio
