// The soft knee that every 16-bit output of the audio goes through, the
// mixer's and the synthesisers': magnitudes up to 0.8 pass unchanged, those
// from 0.8 up to a ceiling are pressed linearly onto 0.8..1.0, and the
// result is clamped to [-1, 1]. Loud passages keep their shape instead of
// being cut flat. Header-only, so that the SoundFont engine, which links
// none of our libraries, calls the same knee.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

namespace corvalen::lcf {

// The knee's constants, by bit pattern: the rounding of each is part of the
// output (0.19999999 is not the float nearest 0.2).
inline constexpr float kKneeStart = std::bit_cast<float>(0x3F4CCCCDu);  // 0.8
inline constexpr float kKneeRange = std::bit_cast<float>(0x3E4CCCCCu);  // 0.19999999
inline constexpr float kKneeMinWidth = std::bit_cast<float>(0x38D1B717u);  // 0.0001

// The span of magnitudes, 0.8 up to `ceiling`, that the knee maps onto
// 0.8..1.0.
constexpr float knee_width(float ceiling) { return std::max(ceiling - kKneeStart, kKneeMinWidth); }

// Magnitudes above 0.8 pressed into 0.8..1.0 over `width`, then clamped.
inline float soft_knee(float sample, float width) {
  float magnitude = std::fabs(sample);
  if (magnitude > kKneeStart) magnitude = (magnitude - kKneeStart) * kKneeRange / width + kKneeStart;
  return std::clamp(sample < 0.0f ? -magnitude : magnitude, -1.0f, 1.0f);
}

// A synthesiser's sample on its way to 16 bits. Each synthesiser keeps its
// own headroom below full scale; what a dense song still piles up above
// 0.8 of full scale is pressed by the knee, up to 4 times full scale,
// before anything is cut flat.
inline constexpr float kSynthKneeCeiling = 4.0f;

inline float synth_knee(float sample) {
  static constexpr float kWidth = knee_width(kSynthKneeCeiling);
  return soft_knee(sample, kWidth);
}

}  // namespace corvalen::lcf
