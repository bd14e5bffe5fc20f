/*
 * Keeps the whole-screen effects as plain values and frame counters that the setters write and two
 * per-frame steps carry forward. update() counts tone, flash and shake down to their end, while
 * update_weather() moves the particles and draws random numbers for them. flash_color() and
 * tone_color() turn the state into drawing values without changing it. Saving and loading walk one
 * shared field list; loading resets first, so values outside that list start afresh.
 */
#include "runtime/screen/game_screen.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "lcf/arith.hpp"
#include "runtime/battler_records/shake_flash.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {

std::size_t weather_particle_count(std::int32_t weather) {
  // Weather has a fixed underlying type, so any 32-bit number may be cast to it; one outside 0 to
  // 4 reaches the default.
  switch (static_cast<Weather>(weather)) {
    case Weather::Rain:
    case Weather::Snow:
      return 100;
    case Weather::Fog:
      return 2;
    case Weather::Sandstorm:
      // The first two records hold frame counters, which leaves 253 grains for update_weather() to
      // move.
      return 255;
    default:
      return 0;
  }
}

void GameScreen::flash(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t level,
                       std::int32_t frames, bool repeating) {
  flash_color_rgb = {red, green, blue};
  flash_level = level;
  flash_repeat_level = level;
  flash_frames = frames;
  // The repeat values stay apart from the running countdown, so update() can start the flash again
  // at its full level and length.
  flash_repeat_frames = repeating ? frames : 0;
  flash_continuous = repeating;
}

// flash_repeat_level may keep its old value: update() reads it only while flash_continuous is set.
void GameScreen::stop_flash() {
  flash_frames = 0;
  flash_level = 0;
  flash_repeat_frames = 0;
  flash_continuous = false;
}

// shake_x is left alone, so a shake started during another goes on from the present offset instead
// of jumping to 0.
void GameScreen::shake(std::int32_t strength, std::int32_t speed, std::int32_t frames) {
  shake_strength = strength;
  shake_speed = speed;
  shake_frames = frames;
  shake_continuous = false;
}

void GameScreen::shake_repeating(std::int32_t strength, std::int32_t speed) {
  shake_strength = strength;
  shake_speed = speed;
  shake_frames = kContinuousShakeFrames;
  shake_continuous = true;
}

void GameScreen::stop_shake() {
  // Must be cleared here, because update() no longer touches the offset once shake_frames is 0.
  // For the same reason shake_continuous may stay set.
  shake_x = 0;
  shake_frames = 0;
}

void GameScreen::set_weather(std::int32_t kind, std::int32_t strength, GameRng& rng) {
  if (kind == weather && strength == weather_strength) return;
  weather = kind;
  weather_strength = strength;
  // The count only grows: going from rain to fog keeps all 100 particles, and going from rain to
  // sandstorm adds 155 to them.
  add_weather_particles(weather_particle_count(kind), rng);
}

void GameScreen::show_battle_animation(std::int32_t id, std::int32_t target, bool global) {
  // The frame goes back to 0, so showing the same animation again starts it over.
  battle_animation = {id, target, 0};
  battle_animation_global = global;
  battle_animation_active = true;
}

void GameScreen::play_movie(std::string name, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  // Stores the request only; no playback starts here.
  movie_name = std::move(name);
  movie_rect = {x, y, width, height};
}

void GameScreen::update() {
  if (tone_frames > 0) {
    const double n = tone_frames;
    // Each step covers 1/n of the way that is left, which makes the change even. From 100 to 200
    // in 4 frames the tone goes 125, 150, 175, 200; at n = 1 the old value drops out and the
    // target is met exactly.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (tone_target[i] + tone[i] * (n - 1)) / n;
    --tone_frames;
  }

  if (flash_level > 0 || flash_continuous) {
    if (flash_level > 0) {
      update_flash(flash_level, flash_frames);
    } else if (flash_frames > 1) {
      // A repeating flash restarted at a level of 0 or below still counts
      // its frames down the same way.
      flash_level -= flash_level / flash_frames;
      // The level's share is taken before the count drops: -6 over 3 frames becomes -4, then -2,
      // and the update after that ends the round.
      --flash_frames;
    } else {
      flash_frames = 0;
    }
    if (flash_frames == 0) {
      flash_level = 0;
      if (flash_continuous) {
        // The restart happens in the same update that ended the round, so with a repeat level
        // above 0 no frame without a flash comes between two rounds.
        flash_frames = flash_repeat_frames;
        flash_level = flash_repeat_level;
      }
    }
  }

  if (shake_frames > 0) {
    // A continuous shake goes from 1 back to the full count and so never reaches 0 by itself. The
    // count drops before the offset is worked out, so the last update of a plain shake sees 0 and
    // puts the screen back in place.
    shake_frames = shake_continuous && shake_frames == 1 ? kContinuousShakeFrames : shake_frames - 1;
    shake_x = shake_frames == 0 ? 0 : shake_offset(shake_x, shake_frames, shake_strength, shake_speed);
  }
}

void GameScreen::add_weather_particles(std::size_t count, GameRng& rng) {
  // GameRng::below() divides by its argument, so a screen size of 0 or less must become 1 first.
  const auto width = static_cast<std::uint32_t>(std::max(screen_width, 1));
  const auto height = static_cast<std::uint32_t>(std::max(screen_height, 1));
  if (particles.size() >= count) return;
  particles.reserve(count);
  while (particles.size() < count) {
    gfx::WeatherParticle& particle = particles.emplace_back();
    // Life, x, y is a fixed order of draws; changing it changes what a seed produces. A life of 0
    // makes the particle start out dead.
    particle.life = static_cast<std::int32_t>(rng.below(40));
    particle.x = static_cast<std::int32_t>(rng.below(width));
    particle.y = static_cast<std::int32_t>(rng.below(height));
  }
}

namespace {

// Moves a particle that lives on and starts a dead one again with
// `start_percent` chance; `respawn` then sets where and how long it lives.
template <typename Move, typename Respawn>
void update_particles(std::vector<gfx::WeatherParticle>& particles, std::size_t first, GameRng& rng,
                      std::uint32_t start_percent, Move move, Respawn respawn) {
  // Records before `first` are neither moved nor restarted, which protects the sandstorm's
  // counters.
  for (std::size_t i = first; i < particles.size(); ++i) {
    gfx::WeatherParticle& particle = particles[i];
    // A particle whose life runs out in `move` gets its first restart draw in the next update.
    // With a chance of 10, the draws 0 to 9 out of 100 restart it.
    if (particle.life > 0) {
      move(particle);
    } else if (rng.below(100) < start_percent) {
      respawn(particle);
    }
  }
}

// Fog and sandstorm keep the frame counters of their drawing in the x of
// the first two records.
void advance_frame_counters(std::vector<gfx::WeatherParticle>& particles) {
  if (particles.size() < 2) return;
  // Counting goes on from whatever x the record already had, random or left by earlier weather,
  // and wraps at the 32-bit limit instead of overflowing.
  particles[0].x = lcf::wrapping_add(particles[0].x, 1);
  particles[1].x = lcf::wrapping_add(particles[1].x, 1);
}

}  // namespace

void GameScreen::update_weather(GameRng& rng) {
  const std::int32_t w = std::max(screen_width, 1);
  const std::int32_t h = std::max(screen_height, 1);
  const std::size_t count = weather_particle_count(weather);
  if (count == 0) return;
  // Needed after load_save(), which restores the weather kind but leaves the particles empty.
  if (particles.size() < count) add_weather_particles(count, rng);
  const auto scatter = [&](gfx::WeatherParticle& particle, std::int32_t life) {
    particle.life = life;
    particle.x = static_cast<std::int32_t>(rng.below(static_cast<std::uint32_t>(w)));
    particle.y = static_cast<std::int32_t>(rng.below(static_cast<std::uint32_t>(h)));
  };

  switch (static_cast<Weather>(weather)) {
    case Weather::Rain:
      // A restarted drop gets 12 moves, so it travels 12 left and 48 down before it dies.
      update_particles(
          particles, 0, rng, 10,
          [](gfx::WeatherParticle& p) {
            --p.life;
            p.x = lcf::wrapping_sub(p.x, 1);
            p.y = lcf::wrapping_add(p.y, 4);
          },
          [&](gfx::WeatherParticle& p) { scatter(p, 12); });
      break;
    case Weather::Snow:
      update_particles(
          particles, 0, rng, 5,
          [&](gfx::WeatherParticle& p) {
            --p.life;
            // The lowest bit of one draw moves the flake 0 or 1 to the left; the next draw, with
            // bit 1 forced on, moves it 2 or 3 down. Each living flake thus takes two draws per
            // update.
            p.x = lcf::wrapping_sub(p.x, static_cast<std::int32_t>(rng.next_u32() & 1));
            p.y = lcf::wrapping_add(p.y, static_cast<std::int32_t>((rng.next_u32() & 1) | 2));
          },
          [&](gfx::WeatherParticle& p) { scatter(p, 30); });
      break;
    case Weather::Fog:
      advance_frame_counters(particles);
      break;
    case Weather::Sandstorm:
      if (particles.size() < 2) break;
      advance_frame_counters(particles);
      // Starts at 2 because records 0 and 1 are the counters just advanced.
      update_particles(
          particles, 2, rng, 10,
          [](gfx::WeatherParticle& p) {
            // The position takes the present speed before acceleration raises it, so a new grain,
            // with speed 0, stays in place for its first move.
            p.x = lcf::saturating_add(p.x, lcf::saturating_cast<std::int32_t>(p.vx));
            p.y = lcf::saturating_add(p.y, lcf::saturating_cast<std::int32_t>(p.vy));
            --p.life;
            p.age = lcf::wrapping_add(p.age, 2);
            p.vx += p.ax;
            p.vy += p.ay;
          },
          [&](gfx::WeatherParticle& p) {
            p.life = 80;
            // The draw is scaled to about 0 to 1, which gives angles from 0.0078 to about 3.1338,
            // just inside a half circle. The sine therefore stays above 0 and grains head
            // downwards.
            const float angle = static_cast<float>(rng.next_u32()) * 0x1p-32f * 3.1259677f + 0.0078125f;
            const auto r = static_cast<std::int32_t>(16 + rng.below(80));
            const float cosine = std::cos(angle);
            const float sine = std::sin(angle);
            // The doubled cosine makes the starting half ring twice as wide as it is high; r runs
            // from 16 to 95. The 64-bit offsets keep the products with the screen size below from
            // overflowing.
            const std::int64_t dx = lcf::saturating_cast<std::int32_t>(2 * cosine * static_cast<float>(r));
            const std::int64_t dy = lcf::saturating_cast<std::int32_t>(static_cast<float>(r) * sine);
            // Offsets are in 320 by 240 units from the top centre. On a 640 by 480 screen, dx 40
            // and dy 60 give x = 320 + 80 = 400 and y = 120.
            p.x = lcf::saturating_cast<std::int32_t>(w / 2 + dx * w / 320);
            p.y = lcf::saturating_cast<std::int32_t>(dy * h / 240);
            // Rises by 2 per move, so it reaches 340 after the 80 moves of a life.
            p.age = 180;
            p.vx = 0;
            p.vy = 0;
            p.ax = 2 * cosine * static_cast<float>(w) / 320;
            p.ay = 2 * sine * static_cast<float>(h) / 240;
          });
      break;
    case Weather::None:
      break;
  }
}

std::uint32_t GameScreen::flash_color() const {
  // Written as a negation so that a level that is not a number also gives 0.
  if (!(flash_level > 0)) return 0;
  const auto channel = [](std::int64_t value) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 255)); };
  // Five-bit values are widened by 8: 31 becomes 248, and 32 or more is held at 255. Red 31 alone
  // at level 31 gives 0xF80000F8. The 64-bit product cannot overflow for any stored colour.
  return channel(std::int64_t{flash_color_rgb[0]} * 8) | channel(std::int64_t{flash_color_rgb[1]} * 8) << 8 |
         channel(std::int64_t{flash_color_rgb[2]} * 8) << 16 |
         channel(lcf::saturating_cast<std::int64_t>(flash_level * 8)) << 24;
}

gfx::Tone GameScreen::tone_color() const {
  const auto channel = [](double percent) {
    return std::clamp(lcf::saturating_cast<std::int32_t>(percent * 128 / 100), 0, 255);
  };
  // The neutral 100 percent becomes 128, and 200 percent becomes 256, which is held at 255.
  return {channel(tone[0]), channel(tone[1]), channel(tone[2]), channel(tone[3])};
}

void GameScreen::reset() {
  // Initial values come from the member declarations, so a new field needs a line here only if it
  // must survive a reset.
  GameScreen fresh;
  fresh.screen_width = screen_width;
  fresh.screen_height = screen_height;
  *this = std::move(fresh);
}

namespace {

// The saved block and its save fields, pair by pair; `copy` moves one value
// either way.
template <typename Screen, typename Save, typename Copy>
void for_each_saved_field(Screen& screen, Save& save, Copy copy) {
  // A field added here is both saved and loaded; one left out returns to its initial value on
  // load. The screen's field is always the first argument of `copy`.
  copy(screen.tone[0], save.tint_current_red);
  copy(screen.tone[1], save.tint_current_green);
  copy(screen.tone[2], save.tint_current_blue);
  copy(screen.tone[3], save.tint_current_sat);
  copy(screen.flash_level, save.flash_current_level);
  copy(screen.tone_target[0], save.tint_finish_red);
  copy(screen.tone_target[1], save.tint_finish_green);
  copy(screen.tone_target[2], save.tint_finish_blue);
  copy(screen.tone_target[3], save.tint_finish_sat);
  copy(screen.tone_frames, save.tint_time_left);
  copy(screen.flash_color_rgb[0], save.flash_red);
  copy(screen.flash_color_rgb[1], save.flash_green);
  copy(screen.flash_color_rgb[2], save.flash_blue);
  copy(screen.flash_frames, save.flash_time_left);
  copy(screen.shake_strength, save.shake_strength);
  copy(screen.shake_speed, save.shake_speed);
  copy(screen.shake_x, save.shake_position);
  copy(screen.shake_y, save.shake_position_y);
  copy(screen.shake_frames, save.shake_time_left);
  copy(screen.pan_x, save.pan_x);
  copy(screen.pan_y, save.pan_y);
  copy(screen.battle_animation[0], save.battleanim_id);
  copy(screen.battle_animation[1], save.battleanim_target);
  copy(screen.battle_animation[2], save.battleanim_frame);
  copy(screen.weather, save.weather);
  copy(screen.weather_strength, save.weather_strength);
  copy(screen.flash_continuous, save.flash_continuous);
  copy(screen.shake_continuous, save.shake_continuous);
  copy(screen.battle_animation_active, save.battleanim_active);
  copy(screen.battle_animation_global, save.battleanim_global);
}

}  // namespace

lcf::SaveScreen GameScreen::to_save() const {
  lcf::SaveScreen save;
  for_each_saved_field(*this, save, [](const auto& from, auto& to) { to = from; });
  return save;
}

void GameScreen::load_save(const lcf::SaveScreen& save) {
  // Must come before the copying, since it would wipe the restored values afterwards.
  reset();
  for_each_saved_field(*this, save, [](auto& to, const auto& from) { to = from; });
}

}  // namespace corvalen::runtime
