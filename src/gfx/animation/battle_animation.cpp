/*
 * Turns one counter into effects and drawn cells: update gathers what is due at the current
 * counter and then steps it, while drawing only reads it. Timings count frames from 1 and the
 * counter starts at 0, so a timing of frame 3 fires at counter 4. A flash outlasts its frame, so
 * update and set_frame only remember the timing's index, and add_flash works out the strength from
 * the counter on each update.
 */
#include "gfx/animation/battle_animation.hpp"

#include <algorithm>

#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kCellsPerRow = 5;

// Flash scopes and shake scopes of a timing.
constexpr std::int32_t kScopeTarget = 1;
constexpr std::int32_t kScopeScreen = 2;

// A flash shows for the eleven updates from two before its frame's first
// update.
constexpr std::int64_t kFlashFirst = -2;
constexpr std::int64_t kFlashLast = 8;

std::int32_t clamp_to(std::int64_t value, std::int64_t low, std::int64_t high) {
  return static_cast<std::int32_t>(std::clamp(value, low, high));
}

std::int32_t tone_channel(std::int32_t percent) { return clamp_to(std::int64_t{percent} * 128 / 100, 0, 255); }

std::int32_t sum(std::int64_t a, std::int64_t b) { return lcf::saturating_cast<std::int32_t>(a + b); }

}  // namespace

BattleAnimation::BattleAnimation(const lcf::Animation& animation, std::shared_ptr<Bitmap> sheet)
    : frames(animation.frames),
      timings(animation.timings),
      end(lcf::saturating_cast<std::int32_t>(std::int64_t{2} * static_cast<std::int64_t>(animation.frames.size()))) {
  sprite.set_bitmap(std::move(sheet));
}

std::vector<BattleAnimationEffect> BattleAnimation::update(Pixel flash_colour) {
  std::vector<BattleAnimationEffect> effects;
  if (counter % 2 == 0 && counter < end) {
    const std::int32_t frame = std::max(counter >> 1, 0) + 1;
    for (std::size_t i = 0; i < timings.size(); ++i) {
      const lcf::AnimationTiming& timing = timings[i];
      if (timing.frame != frame) continue;
      if (!timing.se.name.empty()) {
        effects.emplace_back(PlaySound{timing.se.name, timing.se.volume, timing.se.tempo, timing.se.balance});
      }
      // The sound is already queued here, so a sound-only player still reports it but starts no
      // flash or shake.
      if (sound_only) continue;
      if (timing.flash_scope == kScopeTarget) {
        // A later timing of the same scope overwrites this index and so cuts an earlier flash
        // short. The flag stays set until set_frame; it is the window test in add_flash that ends
        // the flash.
        target_flash_active = true;
        target_flash_timing = i;
      } else if (timing.flash_scope == kScopeScreen) {
        screen_flash_active = true;
        screen_flash_timing = i;
      }
      if (shakes && timing.screen_shake == kScopeTarget) effects.emplace_back(ShakeTarget{});
      else if (shakes && timing.screen_shake != 0) effects.emplace_back(ShakeScreen{});
    }
  }
  // Runs past the end as well, so a flash of the last frames fades out as long as update is
  // called. It must precede the counter's step, or a flash would skip its first strength.
  add_flash(effects, screen_flash_active, screen_flash_timing, true);
  add_flash(effects, target_flash_active, target_flash_timing, false);
  sprite.flash_colour = flash_colour;
  counter = lcf::saturating_add(counter, 1);
  return effects;
}

void BattleAnimation::add_flash(std::vector<BattleAnimationEffect>& effects, bool active, std::size_t timing,
                                bool on_screen) const {
  if (!active || timing >= timings.size()) return;
  const lcf::AnimationTiming& t = timings[timing];
  const std::int64_t e = std::int64_t{counter} - std::int64_t{2} * t.frame;
  if (e < kFlashFirst || e > kFlashLast) return;
  // The factor is 7 at e = -2, the update on which the timing fires, then falls by one every two
  // updates to 2 at e = 7 and 8. A power of 31 gives 36, held at 31, then 31, 25, 20, 15 and 10.
  const std::int64_t factor = 7 - ((e + 3) >> 1);
  const FlashEffect flash{t.flash_red, t.flash_green, t.flash_blue, clamp_to(factor * t.flash_power / 6, 0, 31)};
  if (on_screen) effects.emplace_back(ScreenFlash{flash});
  else effects.emplace_back(TargetFlash{flash});
}

void BattleAnimation::set_frame(std::int32_t new_counter) {
  screen_flash_active = false;
  target_flash_active = false;
  if (!sound_only) {
    const std::int64_t last_frame = new_counter / 2 + 1;
    // The loop stops at the first timing of a later frame, so it relies on the timings being in
    // frame order. The last match of each scope wins, even one whose flash is over, which
    // add_flash then drops.
    for (std::size_t i = 0; i < timings.size() && timings[i].frame <= last_frame; ++i) {
      if (timings[i].flash_scope == kScopeScreen) {
        screen_flash_active = true;
        screen_flash_timing = i;
      } else if (timings[i].flash_scope == kScopeTarget) {
        target_flash_active = true;
        target_flash_timing = i;
      }
    }
  }
  counter = new_counter;
}

void BattleAnimation::draw_at(Bitmap& destination, std::int32_t x, std::int32_t y) {
  if (counter >= end || sound_only) return;
  const auto index = static_cast<std::size_t>(std::max(counter / 2, 0));
  // The owner may set `end` beyond the frames, so the index needs its own check.
  if (index >= frames.size()) return;
  const std::int64_t size = large_cells ? 128 : 96;
  for (const lcf::AnimationCellData& cell : frames[index].cells) {
    if (cell.valid == 0) continue;
    // Negating the offset here and flipping the cell below together reflect the whole frame about
    // the anchor.
    sprite.x = sum(x, mirror ? -std::int64_t{cell.x} : std::int64_t{cell.x});
    sprite.y = sum(y, cell.y);
    // Ids run left to right, then down: with 96-pixel cells, id 7 is column 2 of row 1, at (192,
    // 96).
    sprite.src_rect = {lcf::saturating_cast<std::int32_t>(cell.cell_id % kCellsPerRow * size),
                       lcf::saturating_cast<std::int32_t>(cell.cell_id / kCellsPerRow * size),
                       static_cast<std::int32_t>(size), static_cast<std::int32_t>(size)};
    sprite.origin_x = sprite.origin_y = static_cast<std::int32_t>(size / 2);
    sprite.tone = {tone_channel(cell.tone_red), tone_channel(cell.tone_green), tone_channel(cell.tone_blue),
                   tone_channel(cell.tone_gray)};
    // Opacities outside 0..255 draw as 0 or 255 whatever their value.
    sprite.opacity = clamp_to((100 - std::int64_t{cell.transparency}) * 255 / 100, 0, 255);
    sprite.bush_opacity = (sprite.opacity + 1) / 2;
    sprite.zoom_x = sprite.zoom_y = cell.zoom / 100.0;
    sprite.flip_x = mirror;
    sprite.draw(destination);
  }
}

void BattleAnimation::draw(Bitmap& destination, std::int32_t x, std::int32_t y, bool wrap, PixelRect wrap_rect) {
  if (sound_only) return;
  if (!wrap) {
    if (screen) {
      draw_at(destination, static_cast<std::int32_t>(destination.width() / 2),
              static_cast<std::int32_t>(destination.height() / 2));
    } else {
      draw_at(destination, x, sum(y, std::int64_t{12} * position - 24));
    }
    return;
  }
  // The anchor is the rectangle's position here; x, y, `screen` and `position` are not used.
  for (const std::int64_t j : {-1, 0, 1}) {
    const std::int32_t row_y = sum(wrap_rect.y, j * wrap_rect.height);
    for (const std::int64_t i : {-1, 0, 1}) draw_at(destination, sum(wrap_rect.x, i * wrap_rect.width), row_y);
  }
}

}  // namespace corvalen::gfx
