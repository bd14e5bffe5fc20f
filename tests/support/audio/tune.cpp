#include "support/audio/tune.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvalen::test {
namespace {

constexpr double kPeak = 12000.0;
constexpr double kEdgeSeconds = 0.02;
constexpr double kRightGain = 0.8;

}  // namespace

WavSound tune(std::uint32_t rate, std::span<const Note> notes) {
  WavSound sound{rate, 2, {}};
  for (const Note& note : notes) {
    const auto frames = static_cast<std::size_t>(std::lround(note.seconds * rate));
    const double edge = kEdgeSeconds * rate;
    for (std::size_t f = 0; f < frames; ++f) {
      // Linear edges, then a gentle decay over the note.
      const double envelope = std::min({1.0, f / edge, (frames - f) / edge}) * (1.0 - 0.5 * f / frames);
      const double phase = 2.0 * std::numbers::pi * note.frequency * f / rate;
      const double value = note.frequency == 0.0 ? 0.0 : kPeak * envelope * (0.8 * std::sin(phase) + 0.2 * std::sin(2 * phase));
      sound.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
      sound.samples.push_back(static_cast<std::int16_t>(std::lround(value * kRightGain)));
    }
  }
  return sound;
}

WavSound dawn_tune() {
  // C major: C5 E5 G5 C6 rising, then a phrase that comes back to its
  // start so the loop joins.
  static constexpr Note kNotes[] = {
      {523.25, 0.5}, {659.25, 0.5}, {783.99, 0.5}, {1046.50, 0.5},
      {880.00, 0.5}, {783.99, 0.5}, {659.25, 0.5}, {698.46, 0.5},
      {587.33, 0.5}, {659.25, 0.5}, {523.25, 0.5}, {392.00, 0.5},
  };
  return tune(44100, kNotes);
}

}  // namespace corvalen::test
