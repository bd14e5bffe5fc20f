// Conversion between stored PCM samples and floats in [-1, 1]. Reading is
// the one rule the mixer and the resampler share; writing is what the
// resampler delivers in its target format.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "audio/decoder/audio_format.hpp"

namespace corvalen::audio {

// One stored sample (little-endian, sample_size(T) bytes) as a float:
// S8/U8 by 1/128, S16/U16 by 1/32768, S32/U32 by 2^-31 in double
// precision, F32 as stored. The unsigned types are offset by -1.
template <SampleFormat T>
float read_sample(const std::uint8_t* bytes);

// Calls fn with std::integral_constant<SampleFormat, type>, so a loop over
// a block picks its conversion once rather than per sample.
template <typename Fn>
decltype(auto) with_sample_format(SampleFormat type, Fn&& fn);

// read_sample for a type known only at run time.
float sample_to_f32(const std::uint8_t* bytes, SampleFormat type);

// Appends min(sample_count, bytes.size() / sample_size(type)) converted
// samples to `samples`. Appending stays within the vector's capacity when
// the caller reserved it, so the audio thread does not allocate.
void decode_block_to_f32(std::span<const std::uint8_t> bytes, SampleFormat type, std::size_t sample_count,
                         std::vector<float>& samples);

// Writes one frame of `output_channels` samples of `type` at the start of
// `out` (which holds at least that frame) from `values`: one value goes to
// every channel, a mono output folds the first two values, further output
// channels take the values in order and are silent past them. Every type
// but F32 is clamped to [-1, 1] first (NaN reads as 0); integers are
// rounded (8-bit) or truncated (wider) by the type's scale.
void write_sample(std::span<const float> values, std::uint16_t output_channels, SampleFormat type,
                  std::span<std::uint8_t> out);

// write_sample for a type known when compiling, for loops that dispatch
// once per block (with_sample_format).
template <SampleFormat T>
void write_frame(std::span<const float> values, std::size_t output_channels, std::uint8_t* out);

namespace detail {

template <typename T>
T load_le(const std::uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) value = std::byteswap(value);
  return value;
}

template <typename T>
void store_le(T value, std::uint8_t* bytes) {
  if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) value = std::byteswap(value);
  std::memcpy(bytes, &value, sizeof(T));
}

// Clamped to [-1, 1], NaN read as 0.
inline float unit(float v) {
  if (v > 1.0f) return 1.0f;
  if (v >= -1.0f) return v;
  return v < -1.0f ? -1.0f : 0.0f;
}

// Every product below is already within its type's range after unit(),
// except the top of S16 and U16 (32768 and 65536).
template <SampleFormat T>
[[gnu::always_inline]] inline void store_sample(float value, std::uint8_t* at) {
  if constexpr (T == SampleFormat::F32) {
    store_le(std::bit_cast<std::uint32_t>(value), at);
  } else {
    const float v = unit(value);
    if constexpr (T == SampleFormat::S8) store_le(static_cast<std::int8_t>(std::round(v * 127.0f)), at);
    if constexpr (T == SampleFormat::U8) store_le(static_cast<std::uint8_t>(std::round((v + 1.0f) * 127.5f)), at);
    if constexpr (T == SampleFormat::S16) {
      store_le(static_cast<std::int16_t>(std::min(static_cast<std::int32_t>(v * 32768.0f), 32767)), at);
    }
    if constexpr (T == SampleFormat::U16) {
      store_le(static_cast<std::uint16_t>(std::min(static_cast<std::int32_t>((v + 1.0f) * 32768.0f), 65535)), at);
    }
    if constexpr (T == SampleFormat::S32) {
      store_le(static_cast<std::int32_t>(static_cast<double>(v) * 2147483647.0), at);
    }
    if constexpr (T == SampleFormat::U32) {
      store_le(static_cast<std::uint32_t>((static_cast<double>(v) + 1.0) * 2147483647.5), at);
    }
  }
}

}  // namespace detail

template <SampleFormat T>
float read_sample(const std::uint8_t* bytes) {
  using detail::load_le;
  if constexpr (T == SampleFormat::S8) return static_cast<float>(load_le<std::int8_t>(bytes)) * (1.0f / 128.0f);
  if constexpr (T == SampleFormat::U8) return static_cast<float>(load_le<std::uint8_t>(bytes)) * (1.0f / 128.0f) - 1.0f;
  if constexpr (T == SampleFormat::S16) return static_cast<float>(load_le<std::int16_t>(bytes)) * (1.0f / 32768.0f);
  if constexpr (T == SampleFormat::U16) {
    return static_cast<float>(load_le<std::uint16_t>(bytes)) * (1.0f / 32768.0f) - 1.0f;
  }
  if constexpr (T == SampleFormat::S32) {
    return static_cast<float>(static_cast<double>(load_le<std::int32_t>(bytes)) * 0x1p-31);
  }
  if constexpr (T == SampleFormat::U32) {
    return static_cast<float>(static_cast<double>(load_le<std::uint32_t>(bytes)) * 0x1p-31 - 1.0);
  }
  if constexpr (T == SampleFormat::F32) return std::bit_cast<float>(load_le<std::uint32_t>(bytes));
}

template <SampleFormat T>
[[gnu::always_inline]] inline void write_frame(std::span<const float> values, std::size_t output_channels,
                                               std::uint8_t* out) {
  using detail::store_sample;
  constexpr std::size_t size = sample_size(T);
  if (values.size() == 1) {
    for (std::size_t i = 0; i < output_channels; ++i) store_sample<T>(values[0], out + i * size);
    return;
  }
  if (output_channels == 1 && values.size() >= 2) {
    store_sample<T>((values[0] + values[1]) * 0.5f, out);
    return;
  }
  const std::size_t given = std::min(values.size(), output_channels);
  for (std::size_t i = 0; i < given; ++i) store_sample<T>(values[i], out + i * size);
  for (std::size_t i = given; i < output_channels; ++i) store_sample<T>(0.0f, out + i * size);
}

template <typename Fn>
decltype(auto) with_sample_format(SampleFormat type, Fn&& fn) {
  using F = SampleFormat;
  switch (type) {
    case F::S8: return fn(std::integral_constant<F, F::S8>{});
    case F::U8: return fn(std::integral_constant<F, F::U8>{});
    case F::S16: return fn(std::integral_constant<F, F::S16>{});
    case F::U16: return fn(std::integral_constant<F, F::U16>{});
    case F::S32: return fn(std::integral_constant<F, F::S32>{});
    case F::U32: return fn(std::integral_constant<F, F::U32>{});
    case F::F32: break;
  }
  return fn(std::integral_constant<F, F::F32>{});
}

}  // namespace corvalen::audio
