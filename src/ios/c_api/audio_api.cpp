/*
 * Passes the host's audio pull on to SharedAudio::render, answering 0 without a handle.
 */
#include "ios/c_api/audio_api.hpp"

extern "C" std::int32_t qmcorvalen_render_audio(corvalen::ios::SharedAudio* shared, std::int16_t* out,
                                                std::int32_t frames) {
  if (shared == nullptr) return 0;
  return shared->render(out, frames);
}
