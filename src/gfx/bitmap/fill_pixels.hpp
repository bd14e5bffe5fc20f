// Setting a whole run of pixels to one colour, as screens are cleared
// every frame (the battle field's black, the menus' background colour).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "gfx/bitmap/pixel.hpp"

namespace corvalen::gfx {

// Every pixel of the run becomes the colour. The filled start of the run
// is copied over twice its length at a time: a few block copies rather
// than a store and a loop test per pixel, which is what costs in builds
// that instrument every comparison (the fuzzers), and no slower otherwise.
void fill_pixels(std::span<Pixel> pixels, Pixel colour);

// `count` pixels of the colour, appended a block at a time from a filled
// block for the same reason (a new bitmap's pixels are made this way).
std::vector<Pixel> filled_pixels(std::size_t count, Pixel colour);

}  // namespace corvalen::gfx
