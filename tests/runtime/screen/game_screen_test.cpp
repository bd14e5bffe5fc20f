/*
 * Steps GameScreen frame by frame to check its tone, flash, shake and weather, then its save
 * record. Tone, flash and shake each have a frame counter that update counts down, and a repeating
 * flash or shake refills its own. Weather runs apart from that: set_weather prepares the particles
 * and update_weather moves them, both taking a GameRng. The golden texts rest on a fixed seed, so
 * a change in the number or order of draws can alter them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "runtime/random/game_rng.hpp"
#include "runtime/screen/game_screen.hpp"
#include "support/base/golden.hpp"

namespace corvalen::runtime {
namespace {

TEST(GameScreenTest, ToneMovesEvenlyToItsTarget) {
  GameScreen screen;
  // The tone starts at 100, so each of the 4 frames adds 100 / 4 = 25. The fifth update finds the
  // counter at 0 and changes nothing.
  screen.tone_target = {200, 200, 200, 200};
  screen.tone_frames = 4;
  std::vector<double> reds;
  for (int frame = 0; frame < 5; ++frame) {
    screen.update();
    reds.push_back(screen.tone[0]);
  }
  EXPECT_EQ(reds, (std::vector<double>{125, 150, 175, 200, 200}));
  EXPECT_EQ(screen.tone_frames, 0);
  // Tone 100 maps to 128, so 200 would give 256 and is capped at 255. Negative values become 0, as
  // the second check shows.
  EXPECT_EQ(screen.tone_color(), (gfx::Tone{255, 255, 255, 255}));
  screen.tone = {100, 50, 0, -10};
  EXPECT_EQ(screen.tone_color(), (gfx::Tone{128, 64, 0, 0}));
}

TEST(GameScreenTest, OneFrameFlashEndsAndARepeatingOneRestarts) {
  GameScreen screen;
  screen.flash(31, 31, 31, 31, 1, false);
  screen.update();
  EXPECT_EQ(screen.flash_level, 0);
  EXPECT_EQ(screen.flash_frames, 0);
  EXPECT_EQ(screen.flash_color(), 0u);

  screen.flash(31, 31, 31, 31, 3, true);
  screen.update();
  // The level falls by a third of 31 per frame. On the third frame it would reach 0, but a
  // repeating flash starts over with its level and counter restored.
  EXPECT_DOUBLE_EQ(screen.flash_level, 31 - 31.0 / 3);
  EXPECT_EQ(screen.flash_frames, 2);
  screen.update();
  screen.update();
  EXPECT_EQ(screen.flash_level, 31);
  EXPECT_EQ(screen.flash_frames, 3);

  screen.stop_flash();
  screen.update();
  EXPECT_EQ(screen.flash_level, 0);
  EXPECT_FALSE(screen.flash_continuous);
}

TEST(GameScreenTest, FlashColorPacksEightTimesTheComponents) {
  GameScreen screen;
  screen.flash(31, 0, 31, 20, 10, false);
  // Red is the lowest byte and the strength the highest, here 20 * 8 = 160. In the next call 40 *
  // 8 = 320 is capped at 255 and -1 counts as 0.
  EXPECT_EQ(screen.flash_color(), 248u | 0u << 8 | 248u << 16 | 160u << 24);
  screen.flash(40, -1, 31, 40, 10, false);
  EXPECT_EQ(screen.flash_color(), 255u | 0u << 8 | 248u << 16 | 255u << 24);
}

TEST(GameScreenTest, ContinuousShakeWrapsItsCounter) {
  GameScreen screen;
  screen.shake_repeating(5, 5);
  screen.shake_frames = 1;
  screen.update();
  // Counting down from 1 would end the shake, but a repeating one gets its counter refilled. The
  // plain shake below replaces the repeating one, so it does stop and its offset goes back to 0.
  EXPECT_EQ(screen.shake_frames, GameScreen::kContinuousShakeFrames);
  EXPECT_TRUE(screen.shake_continuous);

  screen.shake(5, 5, 1);
  screen.shake_x = 7;
  screen.update();
  EXPECT_EQ(screen.shake_frames, 0);
  EXPECT_EQ(screen.shake_x, 0);
}

TEST(GameScreenTest, StrongestCommandShakeMovesAtMostItsStep) {
  GameScreen screen;
  screen.shake(9, 9, 200);
  int largest_offset = 0;
  // The loop runs 199 of the 200 frames; the last one follows it and returns the offset to 0.
  // Requiring the largest offset to equal 19 shows that the bound is reached and not just
  // respected.
  for (int frame = 0; frame < 199; ++frame) {
    const int before = screen.shake_x;
    screen.update();
    EXPECT_LE(std::abs(screen.shake_x - before), 22);
    EXPECT_LE(std::abs(screen.shake_x), 19);
    largest_offset = std::max(largest_offset, std::abs(screen.shake_x));
  }
  EXPECT_EQ(largest_offset, 19);
  screen.update();
  EXPECT_EQ(screen.shake_x, 0);
}

TEST(GameScreenTest, HugeShakeValuesSaturate) {
  GameScreen screen;
  screen.shake(2147483647, 2147483647, 10);
  screen.update();
  screen.update();
  // Multiplying values this large as int would overflow, which C++ leaves undefined. The countdown
  // has to go on as usual: 10 - 2 = 8.
  EXPECT_EQ(screen.shake_frames, 8);
}

TEST(GameScreenTest, RainToFogKeepsTheRainRecords) {
  GameRng rng(7);
  GameScreen screen;
  screen.set_weather(1, 2, rng);
  ASSERT_EQ(screen.particles.size(), 100u);
  const auto rain = screen.particles;
  screen.set_weather(3, 2, rng);
  screen.update_weather(rng);
  ASSERT_EQ(screen.particles.size(), 100u);
  // Fog moves just the first two records, by 1 in x for this update; the other 98 stay as the rain
  // left them.
  EXPECT_EQ(screen.particles[0].x, rain[0].x + 1);
  EXPECT_EQ(screen.particles[1].x, rain[1].x + 1);
  EXPECT_EQ(std::vector(screen.particles.begin() + 2, screen.particles.end()),
            std::vector(rain.begin() + 2, rain.end()));
}

// 200 frames of each weather kind from a seeded generator, pinned as text.
TEST(GameScreenTest, WeatherParticlesAfterTwoHundredFrames) {
  const struct {
    int kind;
    const char* name;
  } kinds[] = {{1, "Rain"}, {2, "Snow"}, {3, "Fog"}, {4, "Sandstorm"}};
  for (const auto& [kind, name] : kinds) {
    // Each kind gets a fresh generator, so its golden text does not depend on the kinds run before
    // it.
    GameRng rng(20261216);
    GameScreen screen;
    screen.set_weather(kind, 0, rng);
    for (int frame = 0; frame < 200; ++frame) screen.update_weather(rng);
    std::string text;
    for (const gfx::WeatherParticle& p : screen.particles)
      text += fmt::format("{} {} {} {} {} {} {} {}\n", p.x, p.y, p.life, p.age, p.vx, p.vy, p.ax, p.ay);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_TRUE(test::matches_golden_file("runtime", fmt::format("Weather{}.txt", name), {bytes, text.size()}))
        << name;
  }
}

TEST(GameScreenTest, SaveRoundTripAndLoadDropsTheRunningExtras) {
  GameRng rng;
  GameScreen screen;
  screen.screen_width = 640;
  screen.tone = {1, 2, 3, 4};
  screen.flash_level = 5;
  screen.tone_target = {6, 7, 8, 9};
  screen.tone_frames = 10;
  screen.flash_color_rgb = {11, 12, 13};
  screen.flash_frames = 14;
  screen.shake_strength = 15;
  screen.shake_speed = 16;
  screen.shake_x = 17;
  screen.shake_y = 18;
  screen.shake_frames = 19;
  screen.pan_x = 20;
  screen.pan_y = 21;
  screen.battle_animation = {22, 23, 24};
  screen.weather_strength = 26;
  screen.set_weather(2, 26, rng);
  screen.flash_continuous = screen.shake_continuous = true;
  screen.battle_animation_active = screen.battle_animation_global = true;
  screen.flash_repeat_level = 27;
  screen.flash_repeat_frames = 28;
  screen.play_movie("intro", 1, 2, 3, 4);

  const lcf::SaveScreen save = screen.to_save();
  EXPECT_NE(save, lcf::SaveScreen{});
  GameScreen loaded;
  loaded.screen_width = 400;
  // Leftover particles give load_save something to clear, since particles are not restored from a
  // save. Neither are the movie and the flash repeat values, which end up empty or 0. The screen
  // width is not taken from the save either: the loading screen keeps its own 400, not 640.
  loaded.particles.resize(3);
  loaded.load_save(save);
  EXPECT_EQ(loaded.to_save(), save);
  EXPECT_TRUE(loaded.particles.empty());
  EXPECT_TRUE(loaded.movie_name.empty());
  EXPECT_EQ(loaded.flash_repeat_level, 0);
  EXPECT_EQ(loaded.flash_repeat_frames, 0);
  EXPECT_EQ(loaded.movie_rect, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(loaded.screen_width, 400);

  // A new screen saves as the default record.
  const GameScreen fresh;
  const lcf::SaveScreen blank = fresh.to_save();
  EXPECT_EQ(blank, lcf::SaveScreen{});
}

}  // namespace
}  // namespace corvalen::runtime
