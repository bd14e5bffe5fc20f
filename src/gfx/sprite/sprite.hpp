// The drawable object of the renderer: a shared bitmap, the part of it to
// draw and how to draw it. Characters, pictures, battlers and battle
// animation cells are sprites.
//
// Flips, tone and flash are not applied while drawing: they are baked into
// a cached copy of `effect_rect` (the effect copy), rebuilt only when its
// key (tone, flash, flips), the rectangle or the bitmap changes, so an
// unchanged sprite costs one blit. A sprite whose `effect_rect` covers a
// whole sheet keeps its copy while `src_rect` moves between the sheet's
// frames. Zoom, rotation and wave are applied at draw time.
//
// Owners write the fields directly between frames; only `set_bitmap` and
// `draw` have behaviour.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/tone.hpp"

namespace corvalen::gfx {

class Sprite {
 public:
  // The part of the bitmap that is drawn.
  PixelRect src_rect;
  // The part of the bitmap of which the effect copy is made; `src_rect` is
  // drawn from the part of it that overlaps.
  PixelRect effect_rect;
  Tone tone;
  std::shared_ptr<Bitmap> bitmap;
  double zoom_x = 1.0;
  double zoom_y = 1.0;
  // Radians; a positive angle turns the image clockwise on screen.
  double angle = 0.0;
  double wave_phase = 0.0;
  // The flipped, toned and flashed copy of `effect_rect`.
  std::shared_ptr<Bitmap> effect_cache;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // The point of the image placed at the position, and the centre of zoom
  // and rotation.
  std::int32_t origin_x = 0;
  std::int32_t origin_y = 0;
  // Added to the position at drawing time.
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;
  // The number of bottom rows drawn with `bush_opacity`.
  std::int32_t bush_depth = 0;
  std::int32_t opacity = 255;
  std::int32_t bush_opacity = 128;
  // Alpha 0: no flash.
  Pixel flash_colour = 0;
  // 0: no wave.
  std::int32_t wave_depth = 0;
  BlitMode blend_mode = BlitMode::Normal;
  bool flip_x = false;
  bool flip_y = false;

  // The key of the effect copy.
  PixelRect cached_rect;
  Tone cached_tone;
  Pixel cached_flash = 0;
  bool cached_flip_x = false;
  bool cached_flip_y = false;
  // Forces the next effect copy to be rebuilt.
  bool effects_dirty = false;
  // The bitmap was replaced since the last draw.
  bool bitmap_changed = true;

  // Stores the bitmap (or none) and sets both rectangles to the whole of it.
  void set_bitmap(std::shared_ptr<Bitmap> new_bitmap);

  // Draws the sprite. Normalises `effect_rect` (a negative corner shortens
  // it; when its corner lies inside the bitmap it is cut to the bitmap) and
  // rebuilds or releases the effect copy as needed.
  void draw(Bitmap& target);

 private:
  bool needs_effects() const;
  bool key_changed() const;
  void normalise_effect_rect();
  void build_effect_copy();
  // The part of the effect copy that shows `src_rect`; empty when none.
  PixelRect effect_copy_source() const;
  // `src_rect` clipped to the bitmap.
  PixelRect plain_source() const;
};

}  // namespace corvalen::gfx
