/*
 * Creates bitmaps within the decoded-image cap, reads and writes their pixels, and splits shared
 * ones before a write. The factories test the cap first and answer a refused request with an empty
 * bitmap instead of null. Mutable access raises `version_`, which together with the identity
 * number forms the change stamp.
 */
#include "gfx/bitmap/bitmap.hpp"

#include <atomic>
#include <utility>

#include "gfx/bitmap/fill_pixels.hpp"
#include "lcf/limits.hpp"

namespace corvalen::gfx {
namespace {

bool within_size_cap(std::uint32_t width, std::uint32_t height) {
  // Widened first: in 32 bits 65536 x 65536 would wrap to 0 and pass the cap.
  const std::uint64_t count = std::uint64_t{width} * height;
  return count <= limits::kDecodedImageBytes / sizeof(Pixel);
}

}  // namespace

std::uint64_t Bitmap::Identity::next() noexcept {
  // Sessions on other threads make bitmaps too.
  static std::atomic<std::uint64_t> counter{0};
  // Relaxed order is enough, since only uniqueness matters. The first number is 1, so a default
  // `ChangeStamp` with id 0 matches no bitmap.
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

Bitmap::Bitmap(std::uint32_t width, std::uint32_t height, Pixel colour, bool transparent, AlphaClass alpha_class)
    : width_(width),
      height_(height),
      pixels_(filled_pixels(std::size_t{width} * height, colour)),
      transparent_(transparent),
      alpha_class_(alpha_class) {}

std::shared_ptr<Bitmap> Bitmap::create(std::uint32_t width, std::uint32_t height, bool transparent) {
  if (!within_size_cap(width, height)) return std::make_shared<Bitmap>();
  // Plain `new`, because `make_shared` cannot reach the private constructor.
  if (transparent) return std::shared_ptr<Bitmap>(new Bitmap(width, height, 0x00000000, true, AlphaClass::Mixed));
  return std::shared_ptr<Bitmap>(new Bitmap(width, height, 0xff000000, false, AlphaClass::Opaque));
}

std::shared_ptr<Bitmap> Bitmap::create_filled(std::uint32_t width, std::uint32_t height, Pixel colour) {
  if (!within_size_cap(width, height)) return std::make_shared<Bitmap>();
  return std::shared_ptr<Bitmap>(new Bitmap(width, height, colour, true, AlphaClass::Mixed));
}

std::shared_ptr<Bitmap> Bitmap::from_pixels(std::uint32_t width, std::uint32_t height, std::vector<Pixel> pixels,
                                            bool transparent) {
  if (!within_size_cap(width, height) || pixels.size() != std::size_t{width} * height) return std::make_shared<Bitmap>();
  // Starts empty and moves the pixels in; the private constructor would first fill a buffer only
  // to discard it.
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width_ = width;
  bitmap->height_ = height;
  bitmap->pixels_ = std::move(pixels);
  bitmap->transparent_ = transparent;
  bitmap->alpha_class_ = transparent ? AlphaClass::Mixed : AlphaClass::Opaque;
  return bitmap;
}

std::span<const Pixel> Bitmap::row(std::uint32_t y) const {
  return std::span<const Pixel>(pixels_).subspan(std::size_t{y} * width_, width_);
}

std::span<Pixel> Bitmap::row(std::uint32_t y) {
  // Counted as the span is handed out, since writes through it go unseen here.
  ++version_;
  return std::span<Pixel>(pixels_).subspan(std::size_t{y} * width_, width_);
}

Pixel Bitmap::pixel(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
}

void Bitmap::set_pixel(std::int64_t x, std::int64_t y, Pixel colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // After the bounds test, so an ignored write leaves the stamp unchanged.
  ++version_;
  pixels_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)] = colour;
}

AlphaClass Bitmap::tile_class(std::int32_t column, std::int32_t row) const {
  // Without tile analysis both counts are 0, so every cell gets `Mixed`.
  if (column < 0 || row < 0 || column >= tiles_across_ || row >= tiles_down_) return AlphaClass::Mixed;
  return tile_classes_[static_cast<std::size_t>(row) * static_cast<std::size_t>(tiles_across_) +
                       static_cast<std::size_t>(column)];
}

Bitmap& make_private(std::shared_ptr<Bitmap>& holder) {
  if (!holder) {
    holder = std::make_shared<Bitmap>();
  } else if (holder.use_count() > 1) {
    // The copy draws a new identity, so stamps taken from the shared bitmap no longer match this
    // holder's.
    holder = std::make_shared<Bitmap>(*holder);
  }
  return *holder;
}

}  // namespace corvalen::gfx
