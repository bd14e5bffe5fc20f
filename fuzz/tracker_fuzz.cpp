// Tracker modules: the loaded song keeps within its budgets of cells and
// sample bytes, then the player renders at most a quarter of a second
// without looping and, when the song ended sooner, again looping to an
// eighth of a second past that end, every sample in -1..1. Rendering runs
// at the lowest rate the player takes, in floats, so that the range is
// seen. Mixing, not the rows' effects, is what costs: a module that sets a
// fast speed and tempo (a tick of 78 frames) still plays twenty-five rows
// in that quarter second.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/decoders/tracker/loader.hpp"
#include "audio/decoders/tracker/player.hpp"
#include "lcf/limits.hpp"
#include "sampled_decoder_checks.hpp"

namespace {

using namespace corvalen;

constexpr std::uint32_t kRate = 8000;
constexpr std::size_t kLoopingFrames = kRate / 8;
constexpr std::size_t kPlainFrames = kRate / 4;

// Renders `frames` frames at most; gives the frames delivered.
std::size_t render(audio::TrackerDecoder& decoder, std::size_t frames) {
  std::vector<float> block(1000 * 2);
  std::size_t done = 0;
  while (done < frames && !decoder.is_finished()) {
    const std::span<float> wanted = std::span(block).first(std::min(block.size(), (frames - done) * 2));
    const std::int32_t n = decoder.decode({reinterpret_cast<std::uint8_t*>(wanted.data()), wanted.size_bytes()});
    fuzz::require(n >= 0 && n % 8 == 0 && n <= static_cast<std::int32_t>(wanted.size_bytes()));
    const std::size_t values = static_cast<std::size_t>(n) / sizeof(float);
    for (const float value : wanted.first(values)) fuzz::require(value >= -1.0f && value <= 1.0f);
    if (n == 0) break;
    done += values / 2;
  }
  return done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The decoder's own load is the only one: loading costs as much as
  // rendering the frames below.
  audio::TrackerDecoder decoder;
  fuzz::require(decoder.set_format({kRate, 2, audio::SampleFormat::F32}));
  if (!decoder.open(audio::Bytes(data, data + size))) return 0;
  const audio::TrackerSong& song = *decoder.song();
  std::uint64_t cells = 0;
  for (const auto& pattern : song.patterns) {
    fuzz::require(pattern.cells.empty() || pattern.cells.size() == pattern.rows * pattern.channels);
    cells += pattern.cells.size();
  }
  fuzz::require(cells <= limits::kTrackerCells);
  std::uint64_t sample_bytes = 0;
  for (const auto& sample : song.samples) sample_bytes += sample.data.size() * sizeof(float);
  fuzz::require(sample_bytes <= limits::kTrackerSampleBytes);
  fuzz::require(song.channel_count >= 1 && song.channel_count <= 64);

  // Looping differs from playing once only for a song that ends: only
  // such a song is played again, looping, past its end.
  const std::size_t played = render(decoder, kPlainFrames);
  fuzz::require(played == kPlainFrames || decoder.is_finished());
  if (!decoder.is_finished()) return 0;
  fuzz::require(decoder.rewind());
  decoder.set_looping(true);
  fuzz::require(render(decoder, played + kLoopingFrames) == played + kLoopingFrames || song.orders.empty() ||
                song.patterns.empty());
  return 0;
}
