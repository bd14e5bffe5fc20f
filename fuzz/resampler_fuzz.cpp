// The resampler over any source format (rate 0..400000, channels 0..10,
// every sample type), any target, pitch and block size, on arbitrary PCM.
// Every answer is a whole number of target frames within the buffer; a
// source with more channels than the cap is refused at opening; and when
// the output the source can make fits the budget, the stream ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/decoder/memory_pcm_decoder.hpp"
#include "audio/resample/resampler.hpp"
#include "lcf/limits.hpp"

namespace {

namespace audio = corvalen::audio;
namespace limits = corvalen::limits;

constexpr std::size_t kHeaderBytes = 4 + 1 + 1 + 4 + 1 + 1 + 4 + 1 + 2;
constexpr std::uint32_t kMaxRate = 400000;
constexpr std::uint32_t kMaxChannels = 10;
constexpr std::size_t kMaxBlockBytes = 4096;
// Output frames a run may make before it has to have ended, and the blocks
// it reads at most: a few blocks past the source's end find what the end
// gets wrong, and a run of thousands of blocks only repeats the middle.
constexpr double kFrameBudget = 12500;
constexpr int kMaxBlocks = 256;

void require(bool condition) {
  if (!condition) std::abort();
}

struct Reader {
  const std::uint8_t* data;
  std::uint64_t take(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(*data++) << (8 * i);
    return value;
  }
};

audio::AudioFormat take_format(Reader& in) {
  const auto rate = static_cast<std::uint32_t>(in.take(4) % (kMaxRate + 1));
  const auto channels = static_cast<std::uint16_t>(in.take(1) % (kMaxChannels + 1));
  const auto type = static_cast<audio::SampleFormat>(in.take(1) % audio::kSampleFormatCount);
  return {rate, channels, type};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  Reader in{data};
  const audio::AudioFormat source = take_format(in);
  const audio::AudioFormat wanted = take_format(in);
  const auto pitch = static_cast<std::int32_t>(in.take(4));
  const bool cubic = (in.take(1) & 1) != 0;
  const std::size_t block_bytes = in.take(2) % (kMaxBlockBytes + 1);

  auto sound = std::make_shared<audio::CachedSound>();
  sound->format = source;
  sound->pcm.assign(data + kHeaderBytes, data + size);
  const std::size_t source_frame =
      std::max<std::size_t>(source.channels, 1) * audio::sample_size(source.sample_type);
  const std::size_t source_frames = sound->pcm.size() / source_frame;

  audio::Resampler resampler(std::make_unique<audio::MemoryPcmDecoder>(sound), cubic);
  const auto opened = resampler.open({});
  require(opened.has_value() == (source.channels <= limits::kResamplerMaxChannels));
  if (!opened) return 0;
  resampler.set_pitch(pitch);
  resampler.set_format(wanted);
  const audio::AudioFormat target = resampler.format();
  const std::size_t frame_size = std::max<std::size_t>(target.channels, 1) * audio::sample_size(target.sample_type);

  // Source frames per output frame at the slowest: the pitch is at least 1
  // percent, and the cap bounds the fastest.
  const double percent = std::max(resampler.pitch(), 1) / 100.0;
  const double step = std::min(std::max<std::uint32_t>(source.rate, 1) * percent /
                                   std::max<std::uint32_t>(target.rate, 1),
                               limits::kResamplerMaxStep);
  const bool must_end = (static_cast<double>(source_frames) + 4) / step < kFrameBudget;

  std::vector<std::uint8_t> out(block_bytes);
  double produced = 0;
  bool ended = false;
  for (int block = 0; block < kMaxBlocks && !ended; ++block) {
    const std::int32_t n = resampler.decode(out);
    require(n >= 0);
    require(static_cast<std::size_t>(n) <= out.size());
    require(static_cast<std::size_t>(n) % frame_size == 0);
    produced += static_cast<double>(n) / static_cast<double>(frame_size);
    ended = n == 0 || resampler.is_finished();
    require(produced <= kFrameBudget * 64);
  }
  if (must_end && block_bytes >= frame_size * 64) require(ended);
  return 0;
}
