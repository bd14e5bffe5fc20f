// The audio thread's entry of the C-style runtime interface.
#pragma once

#include <cstdint>

#include "ios/audio/shared_audio.hpp"

extern "C" {

// Fills out with frames x 2 interleaved 16-bit stereo samples from the
// shared audio part of a runtime handle and returns frames; NULL pointers
// or frames <= 0: 0, nothing written. Never blocks; call it from one audio
// thread, and never after qmcorvalen_destroy was called on the handle.
std::int32_t qmcorvalen_render_audio(corvalen::ios::SharedAudio* shared, std::int16_t* out, std::int32_t frames);
}
