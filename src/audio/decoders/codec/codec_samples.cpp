/*
 * Reduces decoded library samples of differing widths and signedness to signed 16 bits, one at a
 * time or a packet at a time. The sample type is known only at run time, so one switch per call
 * turns it into a compile-time tag, and the loop over a packet then runs a conversion with no
 * branch on the type inside. Both entry points go through the same conversion, so a sample gives
 * the same value either way.
 */
#include "audio/decoders/codec/codec_samples.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace corvalen::audio {
namespace {

using T = CodecSampleType;

// Copies through memcpy because a sample may lie at an address not aligned for its type.
template <typename V>
V load(const std::byte* at) {
  V value;
  std::memcpy(&value, at, sizeof(V));
  return value;
}

std::int16_t from_float(double x) {
  if (std::isnan(x)) return 0;
  // The clamp comes before the scaling so that infinities also land in range. An input of 1.0
  // scales to 32768, one above the 16-bit maximum, which the min below turns into 32767; -1.0
  // gives exactly -32768.
  const double scaled = std::clamp(x, -1.0, 1.0) * 32768.0;
  return static_cast<std::int16_t>(std::min(static_cast<std::int32_t>(scaled), 32767));
}

template <T type>
std::int16_t convert(const std::byte* at) {
  if constexpr (type == T::U8) return static_cast<std::int16_t>((load<std::uint8_t>(at) - 128) * 256);
  if constexpr (type == T::U16) return static_cast<std::int16_t>(load<std::uint16_t>(at) - 32768);
  if constexpr (type == T::U24) {
    // The value sits in a 32-bit word, so a stray high byte is capped first: 16777215 / 256 -
    // 32768 is 32767, while anything larger would wrap in the narrowing cast.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(std::min(load<std::uint32_t>(at), 16777215u) / 256) -
                                     32768);
  }
  if constexpr (type == T::U32) return static_cast<std::int16_t>(static_cast<std::int32_t>(load<std::uint32_t>(at) / 65536) - 32768);
  if constexpr (type == T::S8) return static_cast<std::int16_t>(load<std::int8_t>(at) * 256);
  if constexpr (type == T::S16) return load<std::int16_t>(at);
  if constexpr (type == T::S24) return static_cast<std::int16_t>(std::clamp(load<std::int32_t>(at), -8388608, 8388607) >> 8);
  if constexpr (type == T::S32) return static_cast<std::int16_t>(load<std::int32_t>(at) >> 16);
  if constexpr (type == T::F32) return from_float(load<float>(at));
  if constexpr (type == T::F64) return from_float(load<double>(at));
}

template <typename Fn>
decltype(auto) with_codec_type(CodecSampleType type, Fn&& fn) {
  switch (type) {
    case T::U8: return fn(std::integral_constant<T, T::U8>{});
    case T::U16: return fn(std::integral_constant<T, T::U16>{});
    case T::U24: return fn(std::integral_constant<T, T::U24>{});
    case T::U32: return fn(std::integral_constant<T, T::U32>{});
    case T::S8: return fn(std::integral_constant<T, T::S8>{});
    case T::S16: return fn(std::integral_constant<T, T::S16>{});
    case T::S24: return fn(std::integral_constant<T, T::S24>{});
    case T::S32: return fn(std::integral_constant<T, T::S32>{});
    case T::F32: return fn(std::integral_constant<T, T::F32>{});
    // Leaves the switch for the shared return below, which gives the function a result on every
    // path.
    case T::F64: break;
  }
  return fn(std::integral_constant<T, T::F64>{});
}

}  // namespace

std::size_t codec_sample_size(CodecSampleType type) {
  switch (type) {
    case T::U8:
    case T::S8: return 1;
    case T::U16:
    case T::S16: return 2;
    case T::F64: return 8;
    // The 24-bit types take 4 bytes here, as convert loads them from 32-bit words.
    default: return 4;
  }
}

std::int16_t codec_sample_to_i16(CodecSampleType type, const std::byte* at) {
  return with_codec_type(type, [at](auto tag) { return convert<decltype(tag)::value>(at); });
}

void append_codec_samples(const CodecSamples& samples, std::vector<std::int16_t>& out) {
  const std::size_t size = codec_sample_size(samples.type);
  const std::size_t channels = samples.channels;
  const std::size_t count = std::min(samples.frames * channels, samples.bytes.size() / size);
  // The channel test guards the division below. Planes are located by the announced frame count,
  // so a short planar packet is dropped whole, while a short interleaved one keeps its complete
  // frames: 10 stereo S16 frames announced with 30 bytes hold 15 samples and give 7 frames.
  if (channels == 0 || count < channels || (samples.planar && count < samples.frames * channels)) return;
  const std::size_t frames = count / channels;
  const std::byte* data = samples.bytes.data();
  // One resize and plain stores: a packet holds thousands of samples, and
  // growing the vector sample by sample was most of the decoding time.
  const std::size_t start = out.size();
  out.resize(start + frames * channels);
  std::int16_t* to = out.data() + start;
  with_codec_type(samples.type, [&](auto tag) {
    constexpr T type = decltype(tag)::value;
    if (samples.planar) {
      for (std::size_t channel = 0; channel < channels; ++channel) {
        const std::byte* from = data + channel * samples.frames * size;
        for (std::size_t frame = 0; frame < frames; ++frame) {
          to[frame * channels + channel] = convert<type>(from + frame * size);
        }
      }
    } else if constexpr (type == T::S16) {
      // Interleaved S16 already has the output layout, so the block is copied unconverted.
      std::memcpy(to, data, frames * channels * sizeof(std::int16_t));
    } else {
      for (std::size_t i = 0; i < frames * channels; ++i) to[i] = convert<type>(data + i * size);
    }
  });
}

}  // namespace corvalen::audio
