// Tracker modules: the loaded song keeps within its budgets of cells and
// sample bytes, then the player renders an eighth of a second looping and
// at most half a second without looping, every sample in -1..1. Rendering runs at
// the lowest rate the player takes, in floats, so that the range is seen.
// Mixing, not the rows' effects, is what costs: a module that sets a fast
// speed and tempo (a tick of 78 frames) still plays fifty rows in that
// half second.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/decoders/tracker/loader.hpp"
#include "audio/decoders/tracker/player.hpp"
#include "lcf/limits.hpp"
#include "sampled_decoder_checks.hpp"

namespace {

using namespace corvalen;

constexpr std::uint32_t kRate = 8000;
constexpr std::size_t kLoopingFrames = kRate / 8;
constexpr std::size_t kPlainFrames = kRate / 2;

// Renders `frames` frames at most; gives the frames delivered.
std::size_t render(audio::TrackerDecoder& decoder, std::size_t frames) {
  std::vector<std::uint8_t> block(1000 * 2 * sizeof(float));
  std::size_t done = 0;
  while (done < frames && !decoder.is_finished()) {
    const std::int32_t n = decoder.decode(block);
    fuzz::require(n >= 0 && n % 8 == 0 && n <= static_cast<std::int32_t>(block.size()));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); i += sizeof(float)) {
      float value;
      std::memcpy(&value, block.data() + i, sizeof value);
      fuzz::require(value >= -1.0f && value <= 1.0f);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n) / 8;
  }
  return done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto song = audio::load_tracker_module(bytes);
  if (!song) return 0;
  std::uint64_t cells = 0;
  for (const auto& pattern : song->patterns) {
    fuzz::require(pattern.cells.empty() || pattern.cells.size() == pattern.rows * pattern.channels);
    cells += pattern.cells.size();
  }
  fuzz::require(cells <= limits::kTrackerCells);
  std::uint64_t sample_bytes = 0;
  for (const auto& sample : song->samples) sample_bytes += sample.data.size() * sizeof(float);
  fuzz::require(sample_bytes <= limits::kTrackerSampleBytes);
  fuzz::require(song->channel_count >= 1 && song->channel_count <= 64);

  audio::TrackerDecoder decoder;
  fuzz::require(decoder.set_format({kRate, 2, audio::SampleFormat::F32}));
  fuzz::require(decoder.open(audio::Bytes(bytes.begin(), bytes.end())).has_value());
  decoder.set_looping(true);
  fuzz::require(render(decoder, kLoopingFrames) == kLoopingFrames || song->orders.empty() || song->patterns.empty());
  decoder.set_looping(false);
  fuzz::require(decoder.rewind());
  render(decoder, kPlainFrames);
  return 0;
}
