// The RGBA image every part of the renderer draws into and from: the
// screen, decoded pictures, glyph sheets, window contents and effect
// copies. A bitmap carries an alpha summary (`AlphaClass`, per bitmap and
// optionally per 16 x 16 cell) that selects the fast paths of its blits.
//
// Drawing into a bitmap never updates its own `transparent` flag or class;
// only creation and `analyze` set them. A bitmap created opaque therefore
// stays `Opaque` even after a `Copy` draw puts lower alpha into it, and
// blits from it copy those pixels whole, alpha included.
//
// Bitmaps are shared between holders (the image cache, sprites, windows,
// tilemaps) through std::shared_ptr; a holder that must draw into one that
// others may hold takes its private copy first with `make_private`.
//
// A bitmap's change stamp tells holders that keep something made from it
// (a window its composed image) whether it still holds: see `ChangeStamp`.
//
// Drawing never fails: whatever lies outside the source or the destination
// is clipped away, and an empty result draws nothing. Coordinates come from
// game data and may lie anywhere in the i32 range; clipping is computed in
// 64 bits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gfx/bitmap/alpha_class.hpp"
#include "gfx/bitmap/blend.hpp"
#include "gfx/bitmap/opacity.hpp"
#include "gfx/bitmap/pixel.hpp"
#include "gfx/bitmap/rect.hpp"
#include "gfx/bitmap/uniform_rows.hpp"

namespace corvalen::gfx {

// Option bits of `Bitmap::analyze`; other bits select nothing.
inline constexpr std::uint32_t kAnalyzeSampledColours = 0x2;
inline constexpr std::uint32_t kAnalyzeTileClasses = 0x4;
inline constexpr std::uint32_t kAnalyzeAlpha = 0x10000;

// The side of the cells that tile classes describe.
inline constexpr std::uint32_t kTileSize = 16;

// Differs from the stamp of every other bitmap (copies and move targets
// included) and from the bitmap's own earlier stamps once anything may
// have changed its pixels or classes: every non-const access counts as a
// change, so a span taken from `pixels` or `row` serves the write at hand
// and is not kept for later ones.
struct ChangeStamp {
  std::uint64_t id = 0;
  std::uint64_t version = 0;
  friend bool operator==(const ChangeStamp&, const ChangeStamp&) = default;
};

class Bitmap {
 public:
  // An empty 0 x 0 bitmap: draws nothing and receives nothing.
  Bitmap() = default;

  // A width x height bitmap. A transparent one has every pixel 0x00000000,
  // `transparent` set and class `Mixed`; an opaque one every pixel
  // 0xff000000 and class `Opaque`. Sizes come from game data: a request
  // above the decoded-image cap gives an empty bitmap and allocates nothing.
  static std::shared_ptr<Bitmap> create(std::uint32_t width, std::uint32_t height, bool transparent);

  // Every pixel the colour; `transparent` set and class `Mixed` whatever the
  // colour. The same size cap.
  static std::shared_ptr<Bitmap> create_filled(std::uint32_t width, std::uint32_t height, Pixel colour);

  // Takes decoded pixels (width x height of them, row-major) without
  // copying them, with the class a decoder presets: `Mixed` when
  // `transparent`, else `Opaque`. Pixels of another count, or sizes above
  // the cap, give an empty bitmap.
  static std::shared_ptr<Bitmap> from_pixels(std::uint32_t width, std::uint32_t height, std::vector<Pixel> pixels,
                                             bool transparent);

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  // Row-major, row y starting at index y * width.
  std::span<const Pixel> pixels() const { return pixels_; }
  std::span<Pixel> pixels() {
    ++version_;
    return pixels_;
  }
  // Row y (0 <= y < height).
  std::span<const Pixel> row(std::uint32_t y) const;
  std::span<Pixel> row(std::uint32_t y);
  // The pixel at (x, y); 0 outside the bitmap.
  Pixel pixel(std::int64_t x, std::int64_t y) const;
  // Ignored outside the bitmap.
  void set_pixel(std::int64_t x, std::int64_t y, Pixel colour);

  ChangeStamp change_stamp() const { return {identity_.value(), version_}; }

  // The bitmap may hold pixels with alpha below 255.
  bool transparent() const { return transparent_; }
  AlphaClass alpha_class() const { return alpha_class_; }

  // One class per whole 16 x 16 cell, row-major; empty unless analysed with
  // the tile option. Cells cut by the right or bottom edge have none.
  std::span<const AlphaClass> tile_classes() const { return tile_classes_; }
  std::int32_t tiles_across() const { return tiles_across_; }
  std::int32_t tiles_down() const { return tiles_down_; }
  // The class of one cell; `Mixed` outside the grid.
  AlphaClass tile_class(std::int32_t column, std::int32_t row) const;

  // The pixels at (0, 32) and (16, 32) as taken by the sampling option; 0
  // when not sampled or when the bitmap is too small for that pixel.
  const std::array<Pixel, 2>& sampled_colours() const { return sampled_colours_; }

  // Computes what the option bits ask for from the pixels. The rows of
  // `uniform` must each hold its colour in every pixel (rows past the
  // bottom are ignored); they are classified by that colour alone.
  void analyze(std::uint32_t options, UniformRows uniform = {});

  // Draws the source rectangle of `source` with its top-left corner at
  // (x, y). The opacity's split counts rows from the top of the unclipped
  // source rectangle.
  void blit(std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect, Opacity opacity,
            BlitMode mode);

  // A `Normal` blit that repeats what runs over the right or bottom edge at
  // the opposite edge.
  void blit_wrapping(std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect, bool wrap_x,
                     bool wrap_y, Opacity opacity);

  // Composes a solid colour over the rectangle.
  void fill_blend(PixelRect rect, Pixel colour);

  // Composes a solid colour over the rectangle through the alpha of a mask
  // whose pixel (mask_x, mask_y) lies under the rectangle's corner.
  void fill_masked(PixelRect rect, const Bitmap& mask, std::int32_t mask_x, std::int32_t mask_y, Pixel colour);

  // Composes a pattern bitmap over the rectangle through the alpha of a
  // mask; the mask pixel (mask_x, mask_y) and the source pixel
  // (source_x, source_y) lie under the rectangle's corner.
  void blit_masked(PixelRect rect, const Bitmap& mask, std::int32_t mask_x, std::int32_t mask_y,
                   const Bitmap& source, std::int32_t source_x, std::int32_t source_y);

 private:
  Bitmap(std::uint32_t width, std::uint32_t height, Pixel colour, bool transparent, AlphaClass alpha_class);

  // A number no other bitmap has had: a copy or a move target takes a new
  // one, and so does the moved-from bitmap, whose pixels leave.
  class Identity {
   public:
    Identity() : value_(next()) {}
    Identity(const Identity&) : value_(next()) {}
    Identity(Identity&& other) noexcept : value_(next()) { other.value_ = next(); }
    Identity& operator=(const Identity&) {
      value_ = next();
      return *this;
    }
    Identity& operator=(Identity&& other) noexcept {
      value_ = next();
      other.value_ = next();
      return *this;
    }
    std::uint64_t value() const { return value_; }

   private:
    static std::uint64_t next() noexcept;
    std::uint64_t value_;
  };

  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::vector<Pixel> pixels_;
  std::vector<AlphaClass> tile_classes_;
  std::int32_t tiles_across_ = 0;
  std::int32_t tiles_down_ = 0;
  std::array<Pixel, 2> sampled_colours_{};
  bool transparent_ = true;
  AlphaClass alpha_class_ = AlphaClass::Mixed;
  Identity identity_;
  std::uint64_t version_ = 0;
};

// Copy before write: gives the holder a bitmap no one else holds, copying
// the shared one (pixels, tile classes, sampled colours and every flag)
// when another holder may see it. An empty holder gets an empty bitmap.
Bitmap& make_private(std::shared_ptr<Bitmap>& holder);

}  // namespace corvalen::gfx
