// The player of one database battle animation. It steps a counter at the
// game's 60 updates a second, shows one animation frame for every two
// updates, draws the frame's cells from the animation sheet through its own
// sprite, and reports what the frame's timings ask for (sounds, flashes,
// shakes) as effects its owner carries out: the battle acts on all of
// them, the map plays only the sounds.
//
// The owner builds it from the database record and the sheet, then sets
// `screen`, `position`, `large_cells`, `end`, `sound_only`, `mirror` and
// `shakes` as the use asks. Database values are untrusted: every product
// of them is computed in 64 bits before it is clamped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/sprite/sprite.hpp"
#include "lcf/database/animation.hpp"

namespace corvalen::gfx {

struct PlaySound {
  std::string name;
  std::int32_t volume = 100;
  std::int32_t tempo = 100;
  std::int32_t balance = 50;

  friend bool operator==(const PlaySound&, const PlaySound&) = default;
};

// A flash colour (0..31 per channel, as the timing holds it) and its
// strength 0..31.
struct FlashEffect {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::int32_t strength = 0;

  friend bool operator==(const FlashEffect&, const FlashEffect&) = default;
};
struct ScreenFlash : FlashEffect {};
struct TargetFlash : FlashEffect {};

// Every shake of an animation is strength 3, speed 5, 32 frames.
struct ShakeEffect {
  std::int32_t strength = 3;
  std::int32_t speed = 5;
  std::int32_t duration = 32;

  friend bool operator==(const ShakeEffect&, const ShakeEffect&) = default;
};
struct ShakeScreen : ShakeEffect {};
struct ShakeTarget : ShakeEffect {};

using BattleAnimationEffect = std::variant<PlaySound, ScreenFlash, TargetFlash, ShakeScreen, ShakeTarget>;

class BattleAnimation {
 public:
  // Copies the frames and timings; the sprite draws from `sheet` (or
  // nothing). `end` is twice the number of frames.
  BattleAnimation(const lcf::Animation& animation, std::shared_ptr<Bitmap> sheet);

  // One update: the effects of the timings of the current frame (on even
  // counters before the end), the flashes still in their window, then the
  // counter steps. `flash_colour` is laid over the cells.
  std::vector<BattleAnimationEffect> update(Pixel flash_colour);

  // Jumps to a counter value (0 restarts) and finds the flash timings that
  // are active there.
  void set_frame(std::int32_t new_counter);

  // Draws the current frame's cells about the anchor (x, y).
  void draw_at(Bitmap& destination, std::int32_t x, std::int32_t y);

  // Places the anchor and draws: a `screen` animation at the destination's
  // centre, otherwise 24, 12 or 0 pixels above (x, y) for the top, middle
  // or bottom position. With `wrap` (a looping map) the frame is drawn at
  // the rectangle's position and again one rectangle size off on every
  // side, nine times in all.
  void draw(Bitmap& destination, std::int32_t x, std::int32_t y, bool wrap, PixelRect wrap_rect);

  bool finished() const { return counter >= end; }

  bool screen_flash_active = false;
  std::size_t screen_flash_timing = 0;
  bool target_flash_active = false;
  std::size_t target_flash_timing = 0;
  std::vector<lcf::AnimationFrame> frames;
  std::vector<lcf::AnimationTiming> timings;
  bool screen = false;
  // On a target: 0 top, 1 middle, 2 bottom.
  std::int32_t position = 2;
  bool large_cells = false;
  Sprite sprite;
  std::int32_t counter = 0;
  std::int32_t end = 0;
  bool sound_only = false;
  bool mirror = false;
  bool shakes = false;

 private:
  void add_flash(std::vector<BattleAnimationEffect>& effects, bool active, std::size_t timing, bool on_screen) const;
};

}  // namespace corvalen::gfx
