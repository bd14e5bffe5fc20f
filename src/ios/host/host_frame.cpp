/*
 * Copies the game's bitmap into a packed byte buffer for the host and hashes the pixels in the
 * same pass, so a changed picture is noticed without comparing two frames. Only present moves the
 * generation; resize just records dimensions.
 */
#include "ios/host/host_frame.hpp"

#include <algorithm>
#include <span>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/pixel.hpp"

namespace corvalen::ios {
namespace {

// 64-bit FNV-1a over whole pixels.
constexpr std::uint64_t kHashBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t kHashPrime = 0x100000001B3ull;

std::size_t byte_length(std::int32_t width, std::int32_t height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

HostFrame::HostFrame(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), rgba_(byte_length(width, height)) {
  // The vector starts zeroed, so black needs only its alpha bytes set.
  for (std::size_t i = 0; i < rgba_.size(); i += 4) rgba_[i + 3] = 255;
}

void HostFrame::resize(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
}

void HostFrame::present(const gfx::Bitmap& bitmap) {
  const auto width = static_cast<std::int32_t>(bitmap.width());
  const auto height = static_cast<std::int32_t>(bitmap.height());
  const std::size_t length = byte_length(width, height);
  bool resized = false;
  // The byte length is checked too because resize changes the dimensions but not the buffer: the
  // new size may already match while the bytes are still those of the old one.
  if (width != width_ || height != height_ || rgba_.size() != length) {
    width_ = width;
    height_ = height;
    rgba_.resize(length, 255);
    resized = true;
  }
  const std::span<const gfx::Pixel> pixels = bitmap.pixels();
  const std::size_t count = std::min(pixels.size(), rgba_.size() / 4);
  std::uint64_t hash = kHashBasis;
  std::uint8_t* out = rgba_.data();
  for (std::size_t i = 0; i < count; ++i, out += 4) {
    // Alpha is forced before hashing, so pictures that differ only in alpha count as the same.
    const gfx::Pixel pixel = pixels[i] | 0xFF000000u;
    out[0] = static_cast<std::uint8_t>(pixel);
    out[1] = static_cast<std::uint8_t>(pixel >> 8);
    out[2] = static_cast<std::uint8_t>(pixel >> 16);
    out[3] = 255;
    hash = (hash ^ pixel) * kHashPrime;
  }
  // The zero test makes the first presentation count whatever its hash is.
  if (resized || hash != hash_ || generation_.value() == 0) {
    generation_.raise();
    hash_ = hash;
  }
}

}  // namespace corvalen::ios
