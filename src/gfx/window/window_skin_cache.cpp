/*
 * Keeps finished window images in per-thread lists, one for each kind, so that callers with equal
 * keys share one bitmap. Each shared function hands its key and builder to its own list, which
 * answers from a kept entry or runs the builder and puts the result in front. Entries leave from
 * the back, the longest unused first, once the pixel or image bound is passed.
 */
#include "gfx/window/window_skin_cache.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace corvalen::gfx {
namespace {

std::uint64_t pixel_count(const std::shared_ptr<Bitmap>& image) {
  return image ? std::uint64_t{image->width()} * image->height() : 0;
}

std::uint64_t pixel_count(const FrameEdges& edges) {
  return pixel_count(edges.top) + pixel_count(edges.bottom) + pixel_count(edges.left) + pixel_count(edges.right);
}

// The most recently used first.
template <typename Key, typename Image>
class KeptImages {
 public:
  Image find_or_build(const Key& key, const std::function<Image()>& build) {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    if (found != entries_.end()) {
      // Moves the hit to the front and shifts the entries before it back by one, which keeps the
      // order of use.
      std::rotate(entries_.begin(), found, found + 1);
      return entries_.front().image;
    }
    Image image = build();
    const std::uint64_t pixels = pixel_count(image);
    // Inserted, an image over the bound would push out every other entry and then itself.
    if (pixels > kKeptWindowImagePixels) return image;
    entries_.insert(entries_.begin(), Entry{key, image, pixels});
    kept_pixels_ += pixels;
    while (kept_pixels_ > kKeptWindowImagePixels || entries_.size() > kKeptWindowImages) {
      kept_pixels_ -= entries_.back().pixels;
      entries_.pop_back();
    }
    return image;
  }

 private:
  struct Entry {
    Key key;
    Image image;
    std::uint64_t pixels = 0;
  };
  std::vector<Entry> entries_;
  std::uint64_t kept_pixels_ = 0;
};

}  // namespace

std::shared_ptr<Bitmap> shared_background(const SkinImageKey& key,
                                          const std::function<std::shared_ptr<Bitmap>()>& build) {
  thread_local KeptImages<SkinImageKey, std::shared_ptr<Bitmap>> kept;
  return kept.find_or_build(key, build);
}

FrameEdges shared_frame(const SkinImageKey& key, const std::function<FrameEdges()>& build) {
  thread_local KeptImages<SkinImageKey, FrameEdges> kept;
  SkinImageKey frame_key = key;
  // The mode does not affect a frame, so stretched and tiled windows must meet in one entry.
  frame_key.stretch = true;
  return kept.find_or_build(frame_key, build);
}

std::shared_ptr<Bitmap> shared_framed_background(const FramedBackgroundKey& key,
                                                 const std::function<std::shared_ptr<Bitmap>()>& build) {
  thread_local KeptImages<FramedBackgroundKey, std::shared_ptr<Bitmap>> kept;
  return kept.find_or_build(key, build);
}

}  // namespace corvalen::gfx
