// The audio thread's pull. It runs on the host's real-time thread, so it
// blocks on nothing, allocates nothing and touches no file: the mix goes
// through a fixed stack block, and every obstacle becomes silence.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <span>

#include "ios/audio/shared_audio.hpp"

namespace corvalen::ios {
namespace {

constexpr std::size_t kBlockFrames = audio::Mixer::kBlockFrames;
// The mixer's mutex is held only for constant-time work (a decoder swapped
// in or out, a value read), so a pull that finds it held tries again for
// this long before it gives silence: a fiftieth of a 512-frame block.
constexpr std::chrono::microseconds kBusyRetry{200};

// The mixer's mutex, tried until it is free or kBusyRetry has passed; an
// empty guard when it stays held or this thread holds it already.
PoisonableMutex::Guard try_briefly(PoisonableMutex& mutex) {
  const auto until = std::chrono::steady_clock::now() + kBusyRetry;
  for (;;) {
    auto guard = mutex.try_lock();
    if (guard || mutex.held_by_this_thread() || std::chrono::steady_clock::now() >= until) return guard;
  }
}

// trunc(clamp(x * 32767, -32768, 32767)).
std::int16_t to_sample(float x) {
  const float scaled = x * 32767.0f;
  if (std::isnan(scaled)) return 0;
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

std::int32_t SharedAudio::render(std::int16_t* out, std::int32_t frames) noexcept {
  if (out == nullptr || frames <= 0) return 0;
  State& state = *state_;
  const std::span<std::int16_t> samples(out, static_cast<std::size_t>(frames) * 2);
  const RenderScope in_flight(state.renders_in_flight);
  const auto silence = [&] {
    std::ranges::fill(samples, std::int16_t{0});
    state.rendered_frames.fetch_add(static_cast<std::uint64_t>(frames));
    return frames;
  };
  // closing is read after the count is raised: close_and_wait either sees
  // this render or this render sees it closing.
  if (state.closing.load() || state.output_rate.load() == 0 || state.paused.load()) return silence();
  const bool muted = state.muted.load();
  std::uint64_t audible = 0;
  {
    const auto guard = try_briefly(state.mixer_mutex);
    if (!guard || state.mixer_mutex.poisoned()) return silence();
    std::array<float, kBlockFrames * 2> scratch{};
    for (std::size_t done = 0; done < samples.size();) {
      const std::size_t count = std::min(scratch.size(), samples.size() - done);
      const std::span<float> block(scratch.data(), count);
      state.mixer.render(block);
      if (!muted) {
        for (std::size_t i = 0; i < count; i += 2) {
          const std::int16_t left = to_sample(block[i]);
          const std::int16_t right = to_sample(block[i + 1]);
          samples[done + i] = left;
          samples[done + i + 1] = right;
          if (left != 0 || right != 0) ++audible;
        }
      }
      done += count;
    }
  }
  // Muted: the music moved on, the host hears nothing.
  if (muted) return silence();
  if (audible != 0) state.audible_frames.fetch_add(audible);
  state.rendered_frames.fetch_add(static_cast<std::uint64_t>(frames));
  return frames;
}

}  // namespace corvalen::ios
