/*
 * Exercises the volume, pan and fade state behind a decoder's gains. The setters recompute the
 * left and right gain at once, whereas a fade with a positive duration only stores its target and
 * remaining time, which later update calls use up. A fresh state has volume 100 and a centred pan,
 * so several cases start from there without setting either.
 */
#include "audio/decoder/decoder_state.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace corvalen::audio {
namespace {

// The far channel at a pan extreme: five steps of 0.5012.
const float kFarGain = 100.0f * std::pow(0.5012f, 5.0f);

TEST(DecoderState, VolumeAndPanSetTheGains) {
  struct Case {
    const char* what;
    std::int32_t volume;
    std::int32_t pan;
    Gains expected;
  };
  const Case cases[] = {
      {"volume 0 is exact silence", 0, 50, {0.0f, 0.0f}},
      {"full volume at the centre is unity", 100, 50, {100.0f, 100.0f}},
      {"a volume above 100 counts as 100", 150, 50, {100.0f, 100.0f}},
      {"a negative volume counts as 0", -5, 50, {0.0f, 0.0f}},
      {"pan 100 attenuates the left", 100, 100, {kFarGain, 100.0f}},
      {"pan 0 attenuates the right", 100, 0, {100.0f, kFarGain}},
      {"a pan above 100 counts as 100", 100, 180, {kFarGain, 100.0f}},
      {"a negative pan counts as 0", 100, -20, {100.0f, kFarGain}},
  };
  for (const Case& c : cases) {
    DecoderState state;
    // Pan goes first so that the later volume call has to keep it: with pan 100, setting the
    // volume must still leave the left side attenuated.
    state.set_pan(c.pan);
    state.set_volume(c.volume);
    EXPECT_FLOAT_EQ(state.gain_left, c.expected.left) << c.what;
    EXPECT_FLOAT_EQ(state.gain_right, c.expected.right) << c.what;
  }
  DecoderState state;
  state.set_pan(60);
  // Each ten pan units away from 50 cost the far side one factor of 0.5012, so 60 gives 100 *
  // 0.5012 = 50.12, while five steps at the extreme leave about 3.16.
  EXPECT_FLOAT_EQ(state.gain_left, 50.12f) << "ten steps right halve the left";
  EXPECT_EQ(state.pan, 60);
}

TEST(DecoderState, GainLaw) {
  EXPECT_EQ(volume_gain(100.0f), 100.0f);
  // The curve is far from linear: half the volume gives about 13.34, not 50. It still stands near
  // 1.85 at volume 1 and then drops to exactly 0 at volume 0.
  EXPECT_NEAR(volume_gain(50.0f), 13.34f, 0.01f);
  EXPECT_NEAR(volume_gain(10.0f), 2.66f, 0.01f);
  EXPECT_NEAR(volume_gain(1.0f), 1.85f, 0.01f);
  EXPECT_EQ(volume_gain(0.0f), 0.0f);
  EXPECT_EQ(volume_gain(-1.0f), 0.0f);
}

TEST(DecoderState, FadeRunsInSteps) {
  DecoderState state;
  state.set_fade(0, 1000);
  EXPECT_EQ(state.volume, 100.0f) << "a fade starts at the next update";
  // The duration is given in milliseconds but kept in microseconds, the unit update takes. Each
  // update of 250000 is thus a quarter of the fade and lowers the volume by 25.
  EXPECT_EQ(state.fade_remaining, 1000000);
  for (const float expected : {75.0f, 50.0f, 25.0f}) {
    state.update(250000);
    EXPECT_FLOAT_EQ(state.volume, expected);
    EXPECT_FLOAT_EQ(state.gain_left, volume_gain(expected));
    EXPECT_FLOAT_EQ(state.gain_right, volume_gain(expected));
  }
  state.update(250000);
  EXPECT_EQ(state.volume, 0.0f) << "the last step lands exactly on the target";
  EXPECT_EQ(state.gains(), (Gains{0.0f, 0.0f}));
  EXPECT_EQ(state.fade_remaining, 0);
}

TEST(DecoderState, FadeEdges) {
  // Without a positive duration there is no time to spread the change over, so nothing is left for
  // update to do.
  for (const std::int32_t ms : {0, -3}) {
    DecoderState state;
    state.set_fade(80, ms);
    EXPECT_EQ(state.volume, 80.0f) << ms << " ms applies the target at once";
    EXPECT_EQ(state.fade_remaining, 0);
    EXPECT_FLOAT_EQ(state.gain_left, volume_gain(80.0f));
  }

  DecoderState panned;
  panned.set_fade(0, 1000);
  panned.set_pan(100);
  EXPECT_EQ(panned.fade_remaining, 1000000) << "a pan change lets the fade run on";
  panned.update(500000);
  EXPECT_FLOAT_EQ(panned.volume, 50.0f);
  // Halfway through, the near side follows the faded volume alone, while the left carries the pan
  // attenuation on top of it.
  EXPECT_FLOAT_EQ(panned.gain_right, volume_gain(50.0f));
  EXPECT_LT(panned.gain_left, panned.gain_right);

  DecoderState cut;
  cut.set_fade(0, 1000);
  cut.set_volume(60);
  EXPECT_EQ(cut.fade_remaining, 0) << "a volume change ends the fade";
  // Were the fade still running, this update would pull the volume from 60 towards 0.
  cut.update(250000);
  EXPECT_EQ(cut.volume, 60.0f);

  DecoderState idle;
  idle.set_fade(200, 1000);
  EXPECT_EQ(idle.fade_target, 100) << "the target is clamped";
  idle.update(0);
  idle.update(-10);
  EXPECT_EQ(idle.volume, 100.0f) << "no time passed, nothing moves";
  // Two seconds overshoot the one-second fade, and the remaining time must stop at 0, not go
  // negative.
  idle.update(2000000);
  EXPECT_EQ(idle.volume, 100.0f);
  EXPECT_EQ(idle.fade_remaining, 0);
}

TEST(DecoderState, LoopCountSaturates) {
  DecoderState state;
  // One below the 32-bit maximum: the first call reaches it, and the second must stay there
  // because signed overflow is undefined.
  state.loop_count = 2147483646;
  state.count_loop();
  state.count_loop();
  EXPECT_EQ(state.loop_count, 2147483647);
}

}  // namespace
}  // namespace corvalen::audio
