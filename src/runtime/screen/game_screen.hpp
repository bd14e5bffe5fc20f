// The whole-screen effects of the map and the battle: tone, flash, shake,
// weather with its particles, a battle animation shown on the map and a
// requested movie. Event commands set them through the setters below; the
// map and the battle advance them once a frame and the renderers read the
// tone, flash colour, shake offset and particles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/effects/tone.hpp"
#include "gfx/weather/weather_particle.hpp"
#include "lcf/save/save_screen.hpp"

namespace corvalen::runtime {

class GameRng;

enum class Weather : std::int32_t { None = 0, Rain = 1, Snow = 2, Fog = 3, Sandstorm = 4 };

// The particle count a weather kind keeps; 0 for none and unknown kinds.
std::size_t weather_particle_count(std::int32_t weather);

struct GameScreen {
  // A shake of this many frames runs until it is stopped.
  static constexpr std::int32_t kContinuousShakeFrames = 65535;

  std::string movie_name{};
  std::vector<gfx::WeatherParticle> particles{};
  // From here to battle_animation_global: the saved block. Percent tones,
  // 100 neutral.
  std::array<double, 4> tone{100, 100, 100, 100};
  double flash_level = 0;
  std::array<std::int32_t, 4> tone_target{100, 100, 100, 100};
  std::int32_t tone_frames = 0;
  // 0 to 31 each.
  std::array<std::int32_t, 3> flash_color_rgb{};
  std::int32_t flash_frames = 0;
  std::int32_t shake_strength = 0;
  std::int32_t shake_speed = 0;
  std::int32_t shake_x = 0;
  // Nothing sets it; it only travels with the save.
  std::int32_t shake_y = 0;
  std::int32_t shake_frames = 0;
  // Only carried between the save and the map scroll.
  std::int32_t pan_x = 0;
  std::int32_t pan_y = 0;
  // Id, target and frame.
  std::array<std::int32_t, 3> battle_animation{};
  std::int32_t weather = 0;
  std::int32_t weather_strength = 0;
  bool flash_continuous = false;
  bool shake_continuous = false;
  bool battle_animation_active = false;
  bool battle_animation_global = false;
  // End of the saved block.
  std::int32_t flash_repeat_level = 0;
  std::int32_t flash_repeat_frames = 0;
  // x, y, width, height.
  std::array<std::int32_t, 4> movie_rect{};
  std::int32_t screen_width = 320;
  std::int32_t screen_height = 240;

  // The event commands' settings.
  void flash(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t level, std::int32_t frames,
             bool repeating);
  void stop_flash();
  void shake(std::int32_t strength, std::int32_t speed, std::int32_t frames);
  void shake_repeating(std::int32_t strength, std::int32_t speed);
  void stop_shake();
  // Nothing when both equal the current ones; else stores them and grows
  // the particles to the new kind's count.
  void set_weather(std::int32_t kind, std::int32_t strength, GameRng& rng);
  void show_battle_animation(std::int32_t id, std::int32_t target, bool global);
  void play_movie(std::string name, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

  // One frame of tone, flash and shake.
  void update();
  // One frame of weather.
  void update_weather(GameRng& rng);
  // Grows the particles to `count` (never shrinks them); each new one
  // starts at a random life, x and y.
  void add_weather_particles(std::size_t count, GameRng& rng);

  // RGBA, red in the lowest byte; 0 while no flash shows.
  std::uint32_t flash_color() const;
  gfx::Tone tone_color() const;

  // A new screen, keeping the screen size.
  void reset();

  lcf::SaveScreen to_save() const;
  // Restores the saved block; particles, movie and flash repeat values are
  // dropped and the screen size stays.
  void load_save(const lcf::SaveScreen& save);
};

}  // namespace corvalen::runtime
