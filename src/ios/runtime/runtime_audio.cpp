/*
 * Stores the output rate and sets the mixer to stereo at 8000 or more.
 */
#include "ios/runtime/runtime_audio.hpp"

#include <algorithm>

namespace corvalen::ios {

void RuntimeAudio::set_output_rate(std::int32_t rate) {
  output_rate.store(std::max(rate, 0));
  // A rate of 0 or less leaves the mixer's format unchanged.
  if (rate <= 0) return;
  mixer.output.rate = static_cast<std::uint32_t>(std::max(rate, 8000));
  mixer.output.channels = 2;
}

}  // namespace corvalen::ios
