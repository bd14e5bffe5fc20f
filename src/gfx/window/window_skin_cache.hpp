// The images of a window's skin that depend only on what they are drawn
// from and the window's size: the background, the frame's four edges,
// and the background with the frame over it. Windows that ask for the same
// share one image, so a screen that opens builds only what no window
// before it needed, and a screen opened again builds nothing. Bitmaps are
// named by their change stamps, so that a changed or another System
// graphic never meets images of the old one.
//
// The images are only read once built. The most recently used are kept,
// up to a bounded number of pixels and images of each kind, per thread:
// windows are drawn on the thread that runs their game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

struct FrameEdges {
  std::shared_ptr<Bitmap> top;
  std::shared_ptr<Bitmap> bottom;
  std::shared_ptr<Bitmap> left;
  std::shared_ptr<Bitmap> right;
};

// What a background or a frame is made from.
struct SkinImageKey {
  ChangeStamp sheet;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The background's mode; the frame has none.
  bool stretch = true;
  friend bool operator==(const SkinImageKey&, const SkinImageKey&) = default;
};

// What a framed background is made from: the background, the frame (its
// edges are made together, so its top names them) and the size.
struct FramedBackgroundKey {
  ChangeStamp background;
  ChangeStamp frame;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const FramedBackgroundKey&, const FramedBackgroundKey&) = default;
};

// The kept image for the key, else the one `build` makes, then kept.
std::shared_ptr<Bitmap> shared_background(const SkinImageKey& key,
                                          const std::function<std::shared_ptr<Bitmap>()>& build);
FrameEdges shared_frame(const SkinImageKey& key, const std::function<FrameEdges()>& build);
std::shared_ptr<Bitmap> shared_framed_background(const FramedBackgroundKey& key,
                                                 const std::function<std::shared_ptr<Bitmap>()>& build);

// What is kept of each kind at most: pixels (an image larger than that is
// not kept) and images.
inline constexpr std::uint64_t kKeptWindowImagePixels = std::uint64_t{1} << 20;
inline constexpr std::size_t kKeptWindowImages = 32;

}  // namespace corvalen::gfx
