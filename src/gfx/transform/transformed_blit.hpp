// The geometric variants of the blit: mirrored, tiled (repeating),
// stretched, wave-distorted and rotated drawing, and the dispatcher that a
// sprite draws through. They compose pixels with the arithmetic of
// `compose` and split their opacity into upper and lower rows; they differ
// in how a destination pixel finds its source pixel and in which row the
// split counts.
//
// Only the plain blit has the whole-row and alpha-test fast paths. These
// resolve `Normal` first (`resolve_transformed_mode`) and then work pixel
// by pixel; a row whose opacity is at or below 0 is skipped, except in
// `Copy`, which writes it with alpha 0. A mapped position outside the
// source bitmap draws nothing for that pixel. Nothing is drawn when every
// row is invisible or the source rectangle is empty.
//
// Positions, sizes and ranges are computed in 64 bits and every
// floating-point step converts back with saturation (NaN as 0), so game
// data cannot overflow them.
#pragma once

#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// The mode these blits draw `Normal` in: `Blend` when any row can be below
// full opacity; otherwise `Copy` for a source that is `Opaque` or not
// transparent, else `Blend`. Other modes stay.
BlitMode resolve_transformed_mode(BlitMode mode, Opacity opacity, const Bitmap& source);

// The source rectangle placed at (x, y), mirrored horizontally and/or
// vertically. The split counts the rows of the image as placed, so with a
// vertical flip the rows from the bottom of the source get `top`. Without
// either flip this is `Bitmap::blit` with its fast paths.
void blit_flipped(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect,
                  bool flip_x, bool flip_y, Opacity opacity, BlitMode mode);

// Fills the destination rectangle with copies of the source rectangle
// (clipped to the source), anchored at the unclipped destination
// rectangle's corner and moved by the pattern offset: destination pixel
// (X, Y) takes pattern pixel ((X - rx + pattern_x) mod w, (Y - ry +
// pattern_y) mod h), mod giving 0..w - 1 also for negative values. The
// split counts pattern rows.
void blit_tiled(Bitmap& destination, std::int32_t pattern_x, std::int32_t pattern_y, PixelRect source_rect,
                const Bitmap& source, PixelRect destination_rect, Opacity opacity, BlitMode mode);

// Stretches the source rectangle onto the destination rectangle, each
// destination pixel sampling the source pixel under its centre. The split
// counts source rows.
void blit_scaled(Bitmap& destination, PixelRect destination_rect, const Bitmap& source, PixelRect source_rect,
                 Opacity opacity, BlitMode mode);

// The source rectangle zoomed to floor(width * zoom_x) x floor(height *
// zoom_y) at (x, y), each row shifted horizontally by
// truncate(depth * 2 * zoom_x * sin((j - j0) * 2π / (zoom_y * 32) + phase)),
// j0 being the first row drawn on the destination. The split counts source
// rows.
void blit_waved(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect,
                std::int32_t wave_depth, double zoom_x, double zoom_y, double wave_phase, Opacity opacity,
                BlitMode mode);

// The source rectangle zoomed and turned by `angle` radians (clockwise on
// screen) about its point (origin_x, origin_y), which lands on (x, y).
// `Normal` draws as `Blend`; rows at or below opacity 0 are skipped in
// every mode. The split counts source rows.
void blit_rotated(Bitmap& destination, std::int32_t x, std::int32_t y, std::int32_t origin_x, std::int32_t origin_y,
                  const Bitmap& source, double angle, double zoom_x, double zoom_y, PixelRect source_rect,
                  Opacity opacity, BlitMode mode);

// How a sprite draws: the source rectangle with its point (origin_x,
// origin_y) at (x, y), through the cheapest of the blits above. A wave wins
// over a rotation; an untransformed draw is `Bitmap::blit` and keeps its
// fast paths.
void draw_transformed(Bitmap& destination, std::int32_t x, std::int32_t y, std::int32_t origin_x,
                      std::int32_t origin_y, const Bitmap& source, double zoom_x, double zoom_y, double angle,
                      double wave_phase, PixelRect source_rect, Opacity opacity, std::int32_t wave_depth,
                      BlitMode mode);

}  // namespace corvalen::gfx
