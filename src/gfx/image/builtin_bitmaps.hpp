// The engine's own pictures decoded, standing in where a game has none.
// Their stored files cannot fail to decode in practice; if one ever did, a
// plain stand-in of the same size keeps the engine running. Each is
// decoded once per process and copied for every call.
#pragma once

#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// The ExFont sheet (156 x 48) with transparency: white glyphs on a
// see-through background. A new bitmap on every call; the stand-in is
// all transparent.
std::shared_ptr<Bitmap> builtin_exfont();

// The System graphic (160 x 80) with transparency and its sampled colours.
// A new bitmap on every call; the stand-in is opaque black, sampling black.
std::shared_ptr<Bitmap> builtin_system_graphic();

}  // namespace corvalen::gfx
