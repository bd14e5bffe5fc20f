/*
 * Checks how one tick call turns elapsed time and host input into game steps and a presented
 * frame. Elapsed time is gathered in an accumulator, whole steps of 1/60 second are taken from it,
 * and the frame is presented for the host to copy. Input calls between ticks only set latches,
 * which the next step reads, so a press shorter than a step is not lost. A recording scene notes
 * the raw keys of each update and can make the game quit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/context/fps_overlay.hpp"
#include "gfx/context/graphics_context.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::ios::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class TickTest : public RuntimeTest {
 protected:
  void SetUp() override {
    handle = create(make_config("g", "s"));
    scene = &attach_player(*handle);
  }
  HostRuntime& runtime() { return runtime_of(*handle); }
  // Sets the speed in the game's own configuration, then switches on the mode that uses it; it
  // therefore needs an attached player.
  void set_speed(std::int32_t speed) {
    runtime::GameParts(runtime().player()->game()).user_config.input.speed_modifier_a.set(speed);
    runtime().display().set_fast_forward_mode(1);
  }

  HandlePtr handle;
  // Points at the scene made by attach_player, so it must be taken anew whenever SetUp replaces
  // the handle.
  RecordingScene* scene = nullptr;
};

TEST_F(TickTest, StepCounts) {
  struct Case {
    std::int32_t speed;  // 0: no fast-forward
    double elapsed;
    std::int32_t calls;
    std::uint64_t steps;
    double accumulator;  // after the last call; negative: not checked
  };
  // Seventeen calls of 0.001 make 0.017, just past 1/60 (0.01667), hence one step. A long call is
  // capped: one second at normal speed gives 2 steps and keeps 2/60, and 0.25 seconds at speed 10
  // gives 11 steps and keeps 11/60. Zero, negative, infinite and NaN times run one step per call
  // and leave nothing over.
  const std::vector<Case> cases = {
      {0, 1.0 / 60, 5, 5, -1},
      {0, 0.001, 17, 1, -1},
      {0, 1.0, 1, 2, 2.0 / 60},
      {10, 1.0 / 60, 1, 10, -1},
      {10, 0.25, 1, 11, 11.0 / 60},
      {0, 0.0, 3, 3, 0.0},
      {0, -1.0, 2, 2, 0.0},
      {0, kInf, 2, 2, 0.0},
      {0, std::nan(""), 2, 2, 0.0},
  };
  for (const Case& c : cases) {
    // Each case needs step counts and an accumulator that start at zero.
    SetUp();
    if (c.speed > 0) set_speed(c.speed);
    for (std::int32_t call = 0; call < c.calls; ++call) EXPECT_EQ(qmcorvalen_tick(handle.get(), c.elapsed), 1);
    EXPECT_EQ(runtime().counters().steps(), c.steps) << c.elapsed << " x" << c.speed;
    if (c.accumulator >= 0) {
      EXPECT_NEAR(runtime().step_accumulators().step, c.accumulator, 1e-12) << c.elapsed;
    }
  }
}

// The frame-rate box and the fast-forward box are half-transparent black:
// blended twice, the background under them would come out darker than one
// blend of the box over it.
TEST_F(TickTest, TheFrameRateOverlayIsBlendedOnce) {
  constexpr gfx::Pixel kBackground = 0xFFC8C8C8u;
  const auto once = gfx::Bitmap::create_filled(1, 1, kBackground);
  const auto box = gfx::Bitmap::create_filled(1, 1, 0x80000000u);
  // The expected shade comes from the same blit the game uses, so its rounding need not be
  // repeated here.
  once->blit(0, 0, *box, {0, 0, 1, 1}, gfx::kFullOpacity, gfx::BlitMode::Blend);
  const auto expected = static_cast<std::uint8_t>(once->pixels()[0]);
  // If one blend did not darken the background, the comparisons below could not tell box from
  // background.
  ASSERT_LT(expected, 0xC8);

  for (const std::int32_t mode : {1, 2}) {
    SetUp();
    scene->color = kBackground;
    ASSERT_EQ(qmcorvalen_command(handle.get(), 5, mode), 0);
    ASSERT_EQ(qmcorvalen_command(handle.get(), 7, 1), 0);
    ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
    const HostFrame& frame = runtime().frame();
    const auto red_at = [&](std::int32_t x, std::int32_t y) {
      // Rows follow one another at four bytes a pixel, red first. At width 320 the pixel (1, 2)
      // starts at byte (2 * 320 + 1) * 4 = 2564.
      return frame.rgba()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width()) + static_cast<std::size_t>(x)) * 4];
    };
    // The frame-rate box starts at (1, 2); the speed box ends 1 pixel from
    // the right edge. Their first columns hold no glyph.
    const gfx::FpsOverlay& overlay = runtime::GameParts(runtime().player()->game()).graphics.fps_overlay;
    ASSERT_TRUE(overlay.speed_bitmap);
    const auto speed_x = frame.width() - static_cast<std::int32_t>(overlay.speed_bitmap->width()) - 1;
    EXPECT_EQ(red_at(1, 2), expected) << "mode " << mode;
    EXPECT_EQ(red_at(speed_x, 2), expected) << "mode " << mode;
    // One column left of the box the background must be untouched, which also pins the box's left
    // edge.
    EXPECT_EQ(red_at(0, 2), 0xC8) << "mode " << mode;
  }
}

TEST_F(TickTest, PausedTicksAdvanceNothing) {
  // Less than one step, so the time stays in the accumulator and the pause has something to
  // preserve.
  ASSERT_EQ(qmcorvalen_tick(handle.get(), 0.01), 1);
  qmcorvalen_set_paused(handle.get(), 1);
  // A paused tick still reports a running game; its half second is thrown away, not saved up for
  // later.
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 0.5), 1);
  EXPECT_EQ(runtime().counters().steps(), 0u);
  EXPECT_EQ(runtime().step_accumulators().step, 0.01);
  EXPECT_EQ(runtime().frame().generation(), 0u);
  RuntimeStatus status{};
  qmcorvalen_get_status(handle.get(), &status);
  EXPECT_EQ(status.paused, 1);
  EXPECT_TRUE(runtime().audio().paused());

  // A key pressed during the pause must survive the resume in the latches, while the game's own
  // key state is wiped. Otherwise a key let go during the pause could stay down in the game.
  qmcorvalen_set_key(handle.get(), 20, 1);
  runtime::GameParts(runtime().player()->game()).input.held[4] = 9;
  qmcorvalen_set_paused(handle.get(), 0);
  EXPECT_EQ(runtime().step_accumulators().step, 0.0);
  EXPECT_EQ(runtime::GameParts(runtime().player()->game()).input.held[4], 0);
  EXPECT_EQ(runtime::GameParts(runtime().player()->game()).input.host_raw[20], 0);
  EXPECT_TRUE(runtime().latches().key_held[20]);
  EXPECT_FALSE(runtime().audio().paused());
}

TEST_F(TickTest, AGameQuittingMidCallEndsTheTick) {
  set_speed(10);
  scene->quit_on = 2;
  // At speed 10 this call would run 11 steps, but the quit on the second update ends it after 2.
  // The frame is still presented once, and later ticks run nothing.
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 0.25), 0);
  EXPECT_EQ(runtime().counters().steps(), 2u);
  EXPECT_EQ(runtime().frame().generation(), 1u);
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 0.25), 0);
  EXPECT_EQ(runtime().counters().steps(), 2u);
  RuntimeStatus status{};
  qmcorvalen_get_status(handle.get(), &status);
  EXPECT_EQ(status.running, 0);
}

// The generation tells a host whether there is a new frame to copy, so presenting the same picture
// twice must not raise it.
TEST_F(TickTest, PresentationCountsChangedFrames) {
  HostRuntime& rt = runtime();
  gfx::Bitmap& bitmap = runtime::GameParts(rt.player()->game()).graphics.frame;
  rt.present_frame();
  EXPECT_EQ(rt.frame().generation(), 1u);
  rt.present_frame();
  EXPECT_EQ(rt.frame().generation(), 1u);
  // Pixel 5 covers bytes 20 to 23. Red sits in the lowest byte of the value, so byte 20 is red and
  // byte 23 is alpha.
  bitmap.pixels()[5] = 0xFF0000FFu;
  rt.present_frame();
  EXPECT_EQ(rt.frame().generation(), 2u);
  EXPECT_EQ(rt.frame().rgba()[20], 0xFF);
  EXPECT_EQ(rt.frame().rgba()[23], 0xFF);
  // A size change counts though the pixels, and so the hash, are the same.
  rt.frame().resize(100, 240);
  rt.present_frame();
  EXPECT_EQ(rt.frame().generation(), 3u);
  EXPECT_EQ(rt.frame().width(), static_cast<std::int32_t>(bitmap.width()));

  qmcorvalen_tick(handle.get(), 1.0 / 60);
  std::vector<std::uint8_t> bytes(320 * 240 * 4);
  ASSERT_EQ(qmcorvalen_copy_frame(handle.get(), bytes.data(), bytes.size(), nullptr, nullptr), 1);
  EXPECT_EQ(bytes[0], 0x40);
  EXPECT_EQ(bytes[1], 0x30);
  EXPECT_EQ(bytes[2], 0x20);
  EXPECT_EQ(bytes[3], 0xFF);
}

TEST_F(RuntimeTest, ResolutionBeforeStart) {
  HandlePtr handle = create(make_config("g", "s"));
  HostRuntime& rt = runtime_of(*handle);
  // One below and one above the limits on a side; a refusal must leave the old size in place.
  EXPECT_EQ(rt.apply_resolution(15, 240), -1);
  EXPECT_EQ(rt.apply_resolution(416, 4097), -1);
  EXPECT_EQ(rt.frame().width(), 320);
  EXPECT_EQ(rt.apply_resolution(416, 240), 0);
  EXPECT_EQ(rt.frame().width(), 416);
  EXPECT_EQ(rt.settings().game_resolution, 1);
  EXPECT_EQ(rt.extras().resolution_width, 416u);
  EXPECT_EQ(rt.apply_resolution(500, 300), 0);
  // 416 by 240 has a number of its own in the settings. Any other accepted size falls back to 0
  // and "original".
  EXPECT_EQ(rt.settings().game_resolution, 0);
  EXPECT_EQ(rt.start_arguments()[7], "original");
}

// The raw key `key` as the scene saw it on each update.
std::vector<int> key_seen(const RecordingScene& scene, runtime::RawKey key) {
  std::vector<int> out;
  for (const auto& raw : scene.seen) out.push_back(raw[static_cast<std::size_t>(key)]);
  return out;
}

// Presses and releases are all sent before the first tick, so nothing is held when a step runs.
// Each press must still show up in the first step and be gone in the second.
TEST_F(TickTest, ShortPressesAreSeenByExactlyOneStep) {
  using runtime::RawKey;
  const auto step = [&] { qmcorvalen_tick(handle.get(), 1.0 / 60); };
  qmcorvalen_set_key(handle.get(), static_cast<std::int32_t>(RawKey::Z), 1);
  qmcorvalen_set_key(handle.get(), static_cast<std::int32_t>(RawKey::Z), 0);
  qmcorvalen_set_button(handle.get(), 4, 1);  // DECISION
  qmcorvalen_set_button(handle.get(), 4, 0);
  qmcorvalen_pointer(handle.get(), 1, 3, 4, 0xFF);
  qmcorvalen_pointer(handle.get(), 2, 3, 4, 0);
  qmcorvalen_touch(handle.get(), 0, 1, 1, 0);
  qmcorvalen_touch(handle.get(), 2, 1, 1, 0);
  // Opposite wheel movements are kept apart. Were they summed to 2, the downward scroll would be
  // lost.
  qmcorvalen_wheel(handle.get(), 3);
  qmcorvalen_wheel(handle.get(), -1);
  // These three numbers must not disturb any of the keys checked below.
  qmcorvalen_set_key(handle.get(), 181, 1);
  qmcorvalen_set_key(handle.get(), -1, 1);
  qmcorvalen_set_button(handle.get(), 43, 1);
  // Of the mask 0xFF only the lowest three bits are kept.
  EXPECT_EQ(runtime().latches().pointer_pulse, 7u);
  step();
  step();
  for (RawKey key : {RawKey::Z, RawKey::RETURN, RawKey::MOUSE_LEFT, RawKey::MOUSE_MIDDLE, RawKey::ONE_FINGER,
                     RawKey::MOUSE_SCROLLUP, RawKey::MOUSE_SCROLLDOWN}) {
    EXPECT_EQ(key_seen(*scene, key), (std::vector<int>{1, 0})) << static_cast<int>(key);
  }
  // Button 4 reaches the game as RETURN alone, not as SPACE.
  EXPECT_EQ(key_seen(*scene, RawKey::SPACE), (std::vector<int>{0, 0}));
}

TEST_F(TickTest, HeldKeysStayAndCancelledClicksAreNotSeen) {
  using runtime::RawKey;
  qmcorvalen_set_key(handle.get(), static_cast<std::int32_t>(RawKey::Z), 1);
  qmcorvalen_pointer(handle.get(), 1, 0, 0, 1);
  // Unlike the release by event 2 above, event 3 takes the click back, so even the first step sees
  // none.
  qmcorvalen_pointer(handle.get(), 3, 0, 0, 0);
  qmcorvalen_touch(handle.get(), 0, 0, 0, 5);
  // Five fingers count as three, the highest number there is a raw key for in this test.
  EXPECT_EQ(runtime().latches().fingers_held, 3);
  for (int i = 0; i < 3; ++i) qmcorvalen_tick(handle.get(), 1.0 / 60);
  EXPECT_EQ(key_seen(*scene, RawKey::Z), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(key_seen(*scene, RawKey::MOUSE_LEFT), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(key_seen(*scene, RawKey::THREE_FINGERS), (std::vector<int>{1, 1, 1}));
  qmcorvalen_clear_input(handle.get());
  qmcorvalen_tick(handle.get(), 1.0 / 60);
  EXPECT_EQ(key_seen(*scene, RawKey::Z).back(), 0);
  EXPECT_EQ(key_seen(*scene, RawKey::THREE_FINGERS).back(), 0);
}

}  // namespace
}  // namespace corvalen::ios::test
