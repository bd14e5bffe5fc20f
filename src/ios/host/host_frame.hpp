// The frame the host fetches: the game's last presented frame as RGBA
// bytes (red first, alpha always 255, rows without gaps), with a hash of
// its pixels and a generation that rises whenever the picture or its size
// changes, so the host can skip unchanged frames.
#pragma once

#include <cstdint>
#include <vector>

#include "ios/host/host_counters.hpp"

namespace corvalen::gfx {
class Bitmap;
}

namespace corvalen::ios {

class HostFrame {
 public:
  // Opaque black of the given size.
  HostFrame(std::int32_t width, std::int32_t height);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  std::uint64_t generation() const { return generation_.value(); }

  // Copies `bitmap`, taking its size. The generation rises when the size
  // or the hash changed, and at the first presentation.
  void present(const gfx::Bitmap& bitmap);
  // A new size before any game runs; the bytes follow at the next
  // presentation, which then counts as a change.
  void resize(std::int32_t width, std::int32_t height);

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t hash_ = 0;
  SaturatingCount generation_;
};

}  // namespace corvalen::ios
