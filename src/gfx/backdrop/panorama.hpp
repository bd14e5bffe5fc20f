// The map's parallax picture, tiled behind the tile layers. The map
// spriteset fills its fields every frame from the map's scroll and
// panorama state and the screen tone, and draws it before the tiles.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/backdrop/backdrop.hpp"
#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/tone.hpp"

namespace corvalen::gfx {

struct Panorama {
  std::shared_ptr<Bitmap> bitmap;
  // The toned copy of `bitmap`, made when the tone changes.
  std::shared_ptr<Bitmap> cache;
  Tone tone;
  // The owner sets it whenever it replaces `bitmap` or changes the tone:
  // true for a tone that is not neutral, false otherwise.
  bool tone_changed = false;
  std::int32_t opacity = 255;
  // Both subtracted from the pattern position, in pixels.
  LayerVector scroll;
  LayerVector shift;
  // Added to the pattern position.
  LayerVector origin;
  // In 1/16 pixel; with `origin` x it gives the column where the map
  // begins on the frame.
  std::int32_t view_x = 0;
  // In tiles of 16 pixels.
  std::int32_t map_width = 0;
  // The map repeats horizontally.
  bool loop_x = false;

  // Screen pixel (X, Y) shows picture pixel ((X + origin x - scroll x -
  // shift x) mod width, (Y + origin y - scroll y - shift y) mod height).
  // On a map that does not loop horizontally only the map's columns keep
  // the picture; the columns beside it are cleared to transparent black.
  // Rebuilds the toned copy when the tone changed to a tone that is not
  // neutral.
  void draw(Bitmap& frame);
};

}  // namespace corvalen::gfx
