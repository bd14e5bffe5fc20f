/*
 * Lets windows with equal keys share finished pieces instead of drawing them again. Each kind of
 * piece has its own list per thread, so no locking is needed, and the build function runs only
 * when the key is not found. The lists are bounded both in entries and in pixels; a dropped piece
 * lives on while a window still holds it.
 */
#include "gfx/window/window_pieces.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace corvalen::gfx {
namespace {

std::uint64_t pixel_count(const std::shared_ptr<Bitmap>& piece) {
  // A frame may lack its side pieces, which then count as 0 pixels.
  return piece ? std::uint64_t{piece->width()} * piece->height() : 0;
}

std::uint64_t pixel_count(const FramePieces& pieces) {
  return pixel_count(pieces.top) + pixel_count(pieces.bottom) + pixel_count(pieces.left) + pixel_count(pieces.right);
}

// The most recently used first.
template <typename Key, typename Piece>
class KeptPieces {
 public:
  Piece find_or_build(const Key& key, const std::function<Piece()>& build) {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    if (found != entries_.end()) {
      // Moves the hit to the front and shifts the ones before it back by one, keeping their order
      // for eviction.
      std::rotate(entries_.begin(), found, found + 1);
      return entries_.front().piece;
    }
    Piece piece = build();
    const std::uint64_t pixels = pixel_count(piece);
    // A piece larger than the whole budget is handed out but not kept, since it would push out
    // everything else and then itself.
    if (pixels > kKeptWindowPiecePixels) return piece;
    entries_.insert(entries_.begin(), Entry{key, piece, pixels});
    kept_pixels_ += pixels;
    while (kept_pixels_ > kKeptWindowPiecePixels || entries_.size() > kKeptWindowPieces) {
      kept_pixels_ -= entries_.back().pixels;
      entries_.pop_back();
    }
    return piece;
  }

 private:
  struct Entry {
    Key key;
    Piece piece;
    std::uint64_t pixels = 0;
  };
  std::vector<Entry> entries_;
  std::uint64_t kept_pixels_ = 0;
};

}  // namespace

std::shared_ptr<Bitmap> shared_background(const SkinPieceKey& key,
                                          const std::function<std::shared_ptr<Bitmap>()>& build) {
  thread_local KeptPieces<SkinPieceKey, std::shared_ptr<Bitmap>> kept;
  return kept.find_or_build(key, build);
}

FramePieces shared_frame(const SkinPieceKey& key, const std::function<FramePieces()>& build) {
  thread_local KeptPieces<SkinPieceKey, FramePieces> kept;
  SkinPieceKey frame_key = key;
  // The frame is built from the sheet and the size alone, so fixing this flag lets stretched and
  // tiled windows share one entry.
  frame_key.stretch = true;
  return kept.find_or_build(frame_key, build);
}

std::shared_ptr<Bitmap> shared_framed_background(const FramedBackgroundKey& key,
                                                 const std::function<std::shared_ptr<Bitmap>()>& build) {
  thread_local KeptPieces<FramedBackgroundKey, std::shared_ptr<Bitmap>> kept;
  return kept.find_or_build(key, build);
}

}  // namespace corvalen::gfx
