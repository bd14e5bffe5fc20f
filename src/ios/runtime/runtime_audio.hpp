// The audio part of a runtime that the host's audio thread shares: the
// mixer under its own mutex and the flags the thread reads without a lock.
// (A stand-in until the shared audio state of the audio render lands; it
// holds only what the runtime itself needs.)
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "audio/mixer/mixer.hpp"

namespace corvalen::ios {

struct RuntimeAudio {
  explicit RuntimeAudio(audio::AudioSettings settings) : mixer(std::move(settings)) {}

  // Output rate max(rate, 0); above 0 the mixer renders stereo at
  // max(rate, 8000). Callers hold `mixer_mutex`.
  void set_output_rate(std::int32_t rate);

  std::mutex mixer_mutex;
  audio::Mixer mixer;
  std::atomic<bool> muted{false};
  std::atomic<bool> paused{false};
  std::atomic<std::int32_t> output_rate{0};
};

}  // namespace corvalen::ios
