// The battle backdrop: one picture, or the two scrolling frame layers of a
// terrain, tiled over the frame and toned as a whole. The battle owns it,
// fills the frame with opaque black and draws it first; the owner moves
// the scroll positions and places it.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/tone.hpp"

namespace corvalen::lcf {
struct Terrain;
}
namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::gfx {

class ImageCache;

// An (x, y) pair of the background layers.
struct LayerVector {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend constexpr bool operator==(const LayerVector&, const LayerVector&) = default;
};

struct Backdrop {
  Tone tone;
  // A single picture uses only `layer1`.
  std::shared_ptr<Bitmap> layer1;
  std::shared_ptr<Bitmap> layer2;
  // Scroll speeds from the terrain: 0 where a layer does not scroll.
  LayerVector speed1;
  LayerVector speed2;
  // Current scroll positions, in 1/64 pixel.
  LayerVector scroll1;
  LayerVector scroll2;
  // Where the drawn area starts on the frame.
  LayerVector origin;
  // Added to the origin in each direction in which the reference layer
  // (`layer1`, else `layer2`) is smaller than the frame.
  LayerVector centre_offset;

  // The backdrop of a terrain's battle background: its Backdrop picture
  // (type 0) or its frames A and B. A layer whose name is empty or whose
  // load fails stays absent; no error is reported.
  static Backdrop load_for_terrain(const lcf::Terrain& terrain, ImageCache& cache, const vfs::GameFileSystem& files);

  // Tiles the layers into the drawn area (at most 320 x 240 in a direction
  // in which the reference layer is smaller than the frame), then tones
  // the whole frame.
  void draw(Bitmap& frame) const;
};

}  // namespace corvalen::gfx
