/*
 * Converts PCM samples to and from floats by switching on the sample type at run time.
 * decode_block_to_f32 limits the count to whole samples and converts each through sample_to_f32;
 * write_sample picks a channel's value, clamps and scales it, then saturates it into the stored
 * type. Both directions copy bytes through load and store, so buffers need no alignment.
 */
#include "audio/sample_conversion.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace corvalen::audio {
namespace {

template <typename T>
T load(const std::uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) value = std::byteswap(value);
  return value;
}

template <typename T>
void store(T value, std::uint8_t* bytes) {
  if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) value = std::byteswap(value);
  std::memcpy(bytes, &value, sizeof(T));
}

// A float result converted to an integer type, saturating; NaN gives 0.
template <typename T>
T saturate(double value, double low, double high) {
  // NaN would pass through std::clamp unchanged, and casting it to an integer is undefined, so it
  // has to be caught first.
  if (std::isnan(value)) return 0;
  return static_cast<T>(std::clamp(value, low, high));
}

}  // namespace

float sample_to_f32(const std::uint8_t* bytes, SampleFormat type) {
  switch (type) {
    case SampleFormat::S8:
      return static_cast<float>(load<std::int8_t>(bytes)) * (1.0f / 128.0f);
    case SampleFormat::U8:
      return static_cast<float>(load<std::uint8_t>(bytes)) * (1.0f / 128.0f) - 1.0f;
    case SampleFormat::S16:
      return static_cast<float>(load<std::int16_t>(bytes)) * (1.0f / 32768.0f);
    case SampleFormat::U16:
      return static_cast<float>(load<std::uint16_t>(bytes)) * (1.0f / 32768.0f) - 1.0f;
    case SampleFormat::S32:
      // A float holds 24 significant bits, so the product is formed in double and rounded once, at
      // the end.
      return static_cast<float>(static_cast<double>(load<std::int32_t>(bytes)) * 0x1p-31);
    case SampleFormat::U32:
      // The offset is subtracted in double too: 2147483649 gives 2^-31 here, where a float would
      // already have rounded it to the midpoint and given 0.
      return static_cast<float>(static_cast<double>(load<std::uint32_t>(bytes)) * 0x1p-31 - 1.0);
    case SampleFormat::F32:
      return std::bit_cast<float>(load<std::uint32_t>(bytes));
  }
  // Reached only by a value outside the enumerators.
  return 0.0f;
}

void decode_block_to_f32(std::span<const std::uint8_t> bytes, SampleFormat type, std::size_t sample_count,
                         std::vector<float>& samples) {
  const std::size_t size = sample_size(type);
  const std::size_t count = std::min(sample_count, bytes.size() / size);
  for (std::size_t i = 0; i < count; ++i) samples.push_back(sample_to_f32(bytes.data() + i * size, type));
}

void write_sample(std::span<const float> values, std::uint16_t output_channels, SampleFormat type,
                  std::span<std::uint8_t> out) {
  const std::size_t size = sample_size(type);
  for (std::size_t i = 0; i < output_channels; ++i) {
    float v = 0.0f;
    if (values.size() == 1) {
      v = values[0];
    } else if (output_channels == 1 && values.size() >= 2) {
      v = (values[0] + values[1]) * 0.5f;
    } else if (i < values.size()) {
      v = values[i];
    }
    if (type != SampleFormat::F32) v = std::clamp(v, -1.0f, 1.0f);
    std::uint8_t* at = out.data() + i * size;
    switch (type) {
      case SampleFormat::S8:
        // The scale is 127, so -1.0 is stored as -127 and -128 does not occur.
        store(saturate<std::int8_t>(std::round(v * 127.0f), -128, 127), at);
        break;
      case SampleFormat::U8:
        // Silence lands on the midpoint: 0.0 scales to 127.5 and rounds to 128, which
        // sample_to_f32 reads back as exactly 0.
        store(saturate<std::uint8_t>(std::round((v + 1.0f) * 127.5f), 0, 255), at);
        break;
      case SampleFormat::S16:
        // The scale matches the read side, so -1.0 gives -32768 exactly, while 1.0 gives 32768,
        // one past the top, and saturates to 32767.
        store(saturate<std::int16_t>(std::trunc(v * 32768.0f), -32768, 32767), at);
        break;
      case SampleFormat::U16:
        store(saturate<std::uint16_t>(std::trunc((v + 1.0f) * 32768.0f), 0, 65535), at);
        break;
      case SampleFormat::S32:
        // Scaled in double because 2147483647 has no exact float value; it would round up to 2^31.
        store(saturate<std::int32_t>(std::trunc(static_cast<double>(v) * 2147483647.0), -2147483648.0, 2147483647.0),
              at);
        break;
      case SampleFormat::U32:
        store(saturate<std::uint32_t>(std::trunc((static_cast<double>(v) + 1.0) * 2147483647.5), 0, 4294967295.0),
              at);
        break;
      case SampleFormat::F32:
        store(std::bit_cast<std::uint32_t>(v), at);
        break;
    }
  }
}

}  // namespace corvalen::audio
