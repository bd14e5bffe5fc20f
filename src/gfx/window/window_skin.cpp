/*
 * Draws a window in layers: background, frame, cursor, contents, then the arrows. An open, fully
 * opaque window goes through a kept image that is redrawn only when its key changes; other windows
 * are drawn layer by layer into the destination. Backgrounds and frames come from shared caches
 * and are refreshed on demand through dirty flags. Every rebuild raises a counter in `builds`, and
 * the images made from those pieces compare the counters to learn that they are out of date, so a
 * rebuild that skipped its counter would leave old pixels on screen.
 */
#include "gfx/window/window_skin.hpp"

#include <algorithm>
#include <cstring>
#include <numbers>
#include <span>

#include "gfx/transform/nine_slice.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "gfx/window/window_skin_cache.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

using lcf::saturating_add;
using lcf::saturating_sub;

constexpr PixelRect kBackground{0, 0, 32, 32};
constexpr PixelRect kUpArrow{40, 8, 16, 8};
constexpr PixelRect kDownArrow{40, 16, 16, 8};
// The x of the two cursor pictures on the sheet, in the order of `cursor_frames`.
constexpr std::int32_t kCursorPhaseX[2] = {64, 96};

// One horizontal frame piece: a 16-pixel edge tiled between two corners.
struct HorizontalPiece {
  PixelRect edge;
  PixelRect left_corner;
  PixelRect right_corner;
};
constexpr HorizontalPiece kTop{{40, 0, 16, 8}, {32, 0, 8, 8}, {56, 0, 8, 8}};
constexpr HorizontalPiece kBottom{{40, 24, 16, 8}, {32, 24, 8, 8}, {56, 24, 8, 8}};
constexpr PixelRect kLeftEdge{32, 8, 8, 16};
constexpr PixelRect kRightEdge{56, 8, 8, 16};

std::shared_ptr<Bitmap> horizontal_piece(const Bitmap& sheet, std::int32_t width, const HorizontalPiece& piece) {
  auto bitmap = Bitmap::create(static_cast<std::uint32_t>(width), 8, true);
  // At width 100 the edge fills columns 8 to 91 between the corners. At 16 or less there is no
  // room for it, and below 16 the right corner, drawn last, overlaps the left.
  if (width > 16) blit_tiled(*bitmap, 8, 0, piece.edge, sheet, {8, 0, width - 16, 8}, kFullOpacity, BlitMode::Normal);
  bitmap->blit(0, 0, sheet, piece.left_corner, kFullOpacity, BlitMode::Normal);
  bitmap->blit(width - 8, 0, sheet, piece.right_corner, kFullOpacity, BlitMode::Normal);
  return bitmap;
}

// The height must be above 16, because the top and bottom pieces take 8 rows each; a window 17
// high gets a side piece of one row.
std::shared_ptr<Bitmap> vertical_piece(const Bitmap& sheet, std::int32_t height, PixelRect edge) {
  auto bitmap = Bitmap::create(8, static_cast<std::uint32_t>(height - 16), true);
  blit_tiled(*bitmap, 0, 8, edge, sheet, {0, 0, 8, height - 16}, kFullOpacity, BlitMode::Normal);
  return bitmap;
}

// What the window's background and frame are made from now.
SkinImageKey image_key(const WindowSkin& w) {
  // Needs a system graphic. Negative sizes become 0 here, so the builders that work from the key
  // never see one.
  return {w.system_graphic->change_stamp(), std::max(w.width, 0), std::max(w.height, 0), w.stretch};
}

FrameEdges build_frame(const Bitmap& sheet, std::int32_t width, std::int32_t height) {
  FrameEdges edges{horizontal_piece(sheet, width, kTop), horizontal_piece(sheet, width, kBottom), nullptr, nullptr};
  // Lower windows keep null sides, which the drawing helpers skip.
  if (height > 16) {
    edges.left = vertical_piece(sheet, height, kLeftEdge);
    edges.right = vertical_piece(sheet, height, kRightEdge);
  }
  return edges;
}

void rebuild_frame(WindowSkin& w) {
  // Without a system graphic these stay empty, so the window lets go of any older frame pieces.
  FrameEdges edges;
  if (w.system_graphic) {
    const SkinImageKey key = image_key(w);
    edges = shared_frame(key, [&] { return build_frame(*w.system_graphic, key.width, key.height); });
  }
  w.frame_top = std::move(edges.top);
  w.frame_bottom = std::move(edges.bottom);
  w.frame_left = std::move(edges.left);
  w.frame_right = std::move(edges.right);
  w.skin_dirty = false;
  // Raised even when the shared cache returned the same pieces, since the counter tells of a
  // rebuild, not of a difference in pixels.
  ++w.builds.frame;
}

// Draws rows [first, first + count) of a piece at (x, y).
void draw_rows(Bitmap& destination, const std::shared_ptr<Bitmap>& piece, std::int32_t x, std::int32_t y,
               std::int32_t first, std::int32_t count, Opacity opacity) {
  if (!piece) return;
  destination.blit(x, y, *piece, {0, first, static_cast<std::int32_t>(piece->width()), count}, opacity,
                   BlitMode::Normal);
}

void draw_whole(Bitmap& destination, const std::shared_ptr<Bitmap>& piece, std::int32_t x, std::int32_t y,
                Opacity opacity) {
  if (piece) draw_rows(destination, piece, x, y, 0, static_cast<std::int32_t>(piece->height()), opacity);
}

void refresh_background(WindowSkin& w) {
  if (w.background_dirty || !w.background_cache) rebuild_window_background(w);
}

void refresh_frame(WindowSkin& w) {
  if (w.skin_dirty || !w.frame_top) rebuild_frame(w);
}

// The window's top-left corner in the destination is (x, y).
void draw_background(WindowSkin& w, Bitmap& destination, std::int32_t x, std::int32_t y, std::int32_t half,
                     std::int32_t d) {
  // A product below 255 would divide down to an opacity of 0: 15 * 16 = 240 gives 0, while 15 * 17
  // = 255 gives 1.
  if (w.width < 5 || w.height < 5 || std::int64_t{w.opacity} * w.back_opacity < 255) return;
  refresh_background(w);
  if (!w.background_cache) return;
  const auto a = static_cast<std::int32_t>(std::int64_t{w.opacity} * w.back_opacity / 255);
  const Opacity opacity{a, a, 0};
  if (w.open_frames > 0) {
    // While the window opens, only the rows within d of its middle show, each at its final place.
    // With height 100 and d = 20, rows 30 to 69 are drawn 30 below the top.
    draw_rows(destination, w.background_cache, x, saturating_add(y, saturating_sub(half, d)), saturating_sub(half, d),
              lcf::saturating_mul(2, d), opacity);
  } else {
    draw_whole(destination, w.background_cache, x, y, opacity);
  }
}

void draw_frame(WindowSkin& w, Bitmap& destination, std::int32_t x, std::int32_t y, std::int32_t half,
                std::int32_t d) {
  if (w.opacity <= 0) return;
  refresh_frame(w);
  const Opacity opacity{w.opacity, w.opacity, 0};
  const std::int32_t right = saturating_sub(saturating_add(x, w.width), 8);
  if (w.open_frames <= 0) {
    draw_whole(destination, w.frame_top, x, y, opacity);
    draw_whole(destination, w.frame_bottom, x, saturating_sub(saturating_add(y, w.height), 8), opacity);
    draw_whole(destination, w.frame_left, x, saturating_add(y, 8), opacity);
    draw_whole(destination, w.frame_right, right, saturating_add(y, 8), opacity);
  } else if (d > 8) {
    // The top and bottom pieces travel with the opening while the side rows stay where the open
    // window has them. With half = 50 and d = 20, the top piece sits at y + 30, side rows 30 to 53
    // start at y + 38, and the bottom piece sits at y + 62.
    const std::int32_t first = saturating_sub(half, d);
    const std::int32_t top = saturating_add(y, first);
    const std::int32_t rows = saturating_sub(lcf::saturating_mul(2, d), 16);
    draw_rows(destination, w.frame_left, x, saturating_add(top, 8), first, rows, opacity);
    draw_rows(destination, w.frame_right, right, saturating_add(top, 8), first, rows, opacity);
    draw_whole(destination, w.frame_top, x, top, opacity);
    draw_whole(destination, w.frame_bottom, x, saturating_add(y, saturating_sub(saturating_add(half, d), 8)), opacity);
  } else {
    // Too narrow for whole pieces and sides: the first d rows of the top meet the last d rows of
    // the bottom at the middle. With d = 5 these are rows 0 to 4 and rows 3 to 7.
    draw_rows(destination, w.frame_top, x, saturating_add(y, saturating_sub(half, d)), 0, d, opacity);
    draw_rows(destination, w.frame_bottom, x, saturating_add(y, half), 8 - d, d, opacity);
  }
}

// The cursor phase shown now, rebuilt when dirty; null when no cursor shows.
const Bitmap* shown_cursor(WindowSkin& w) {
  const PixelRect c = w.cursor_rect;
  if (w.width < 16 || w.height < 17 || c.width <= 4 || c.height <= 4 || w.open_frames != 0) return nullptr;
  // May raise `builds.cursor`, so whoever records the counters must call this first.
  if (w.cursor_dirty || !w.cursor_frames[0]) rebuild_cursor_frames(w);
  return w.cursor_frames[w.cursor_count <= 10 ? 0 : 1].get();
}

void draw_cursor(WindowSkin& w, Bitmap& destination, std::int32_t x, std::int32_t y) {
  const Bitmap* phase = shown_cursor(w);
  if (!phase) return;
  const PixelRect c = w.cursor_rect;
  // Added in 64 bits, so large paddings and cursor positions cannot overflow before the result is
  // saturated.
  const std::int64_t left = std::int64_t{w.padding_x} + c.x;
  const std::int64_t top = std::int64_t{w.padding_y} + c.y;
  const PixelRect source{
      lcf::saturating_cast<std::int32_t>(std::max<std::int64_t>(0, -left)),
      lcf::saturating_cast<std::int32_t>(std::max<std::int64_t>(0, -top)),
      lcf::saturating_cast<std::int32_t>(std::min<std::int64_t>(c.width, std::int64_t{w.width} - c.x + w.padding_x)),
      lcf::saturating_cast<std::int32_t>(std::min<std::int64_t>(c.height, std::int64_t{w.height} - c.y + w.padding_y)),
  };
  destination.blit(lcf::saturating_cast<std::int32_t>(x + left), lcf::saturating_cast<std::int32_t>(y + top), *phase,
                   source, kFullOpacity, BlitMode::Normal);
}

void draw_contents(const WindowSkin& w, Bitmap& destination, std::int32_t at_x, std::int32_t at_y) {
  if (!w.contents || w.contents_opacity <= 0 || w.open_frames != 0) return;
  const std::int64_t cw = std::int64_t{w.width} - 2 * std::int64_t{w.padding_x};
  const std::int64_t ch = std::int64_t{w.height} - 2 * std::int64_t{w.padding_y};
  // Nothing is left to draw when the padding uses up the window, or when a negative scroll pushes
  // the contents past the inner area.
  if (cw <= 0 || ch <= 0 || cw <= -std::int64_t{w.ox} || ch <= -std::int64_t{w.oy}) return;
  // A positive scroll moves the start of the source; a negative one moves the target instead and
  // shortens the source by as much. With width 100, padding 16 and ox = -10, the inner width is
  // 68, so 58 columns are drawn from 26 pixels right of the window's edge, still ending at the
  // padding.
  const PixelRect source{std::max(w.ox, 0), std::max(w.oy, 0),
                         lcf::saturating_cast<std::int32_t>(std::min(cw, cw + w.ox)),
                         lcf::saturating_cast<std::int32_t>(std::min(ch, ch + w.oy))};
  const std::int64_t x = std::int64_t{at_x} + w.padding_x + std::max<std::int64_t>(-std::int64_t{w.ox}, 0);
  const std::int64_t y = std::int64_t{at_y} + w.padding_y + std::max<std::int64_t>(-std::int64_t{w.oy}, 0);
  destination.blit(lcf::saturating_cast<std::int32_t>(x), lcf::saturating_cast<std::int32_t>(y), *w.contents, source,
                   {w.contents_opacity, w.contents_opacity, 0}, BlitMode::Normal);
}

// Needs a system graphic, which the caller checks.
void draw_arrows(const WindowSkin& w, Bitmap& destination) {
  const Bitmap& sheet = *w.system_graphic;
  // The pause sign always follows this blink and hides while the window opens or closes; the
  // arrows do so only when `arrows_blink` is set.
  const bool shown = w.arrow_count < 20 && w.open_frames <= 0;
  const bool arrows = !w.arrows_blink || shown;
  // Centres a 16-pixel picture: x = 10 and width = 100 give 52.
  const std::int32_t centre_x = saturating_sub(saturating_add(w.x, w.width / 2), 8);
  const std::int32_t middle_y = saturating_sub(saturating_add(w.y, w.height / 2), 8);
  // The pause sign and the down arrow are the same picture in one place.
  if ((w.pause && shown) || (w.down_arrow && arrows)) {
    destination.blit(centre_x, saturating_sub(saturating_add(w.y, w.height), 8), sheet, kDownArrow, kFullOpacity,
                     BlitMode::Normal);
  }
  if (w.up_arrow && arrows) destination.blit(centre_x, w.y, sheet, kUpArrow, kFullOpacity, BlitMode::Normal);
  // Turned a quarter counter-clockwise about the region's top-right
  // corner, which lands on the 8 x 16 box's top-left.
  constexpr double kQuarterTurn = -std::numbers::pi / 2;
  // The quarter turn makes the down arrow point right and the up arrow point left, so two pictures
  // serve four directions.
  if (w.right_arrow && arrows) {
    blit_rotated(destination, saturating_sub(saturating_add(w.x, w.width), 8), middle_y, 16, 0, sheet, kQuarterTurn,
                 1, 1, kDownArrow, kFullOpacity, BlitMode::Blend);
  }
  if (w.left_arrow && arrows) {
    blit_rotated(destination, w.x, middle_y, 16, 0, sheet, kQuarterTurn, 1, 1, kUpArrow, kFullOpacity,
                 BlitMode::Blend);
  }
}

// Everything below the arrows with the window's corner at (x, y).
void draw_layers(WindowSkin& w, Bitmap& destination, std::int32_t x, std::int32_t y) {
  const std::int32_t half = w.height / 2;
  // Half the height of the visible strip; it matters only while `open_frames` is above 0.
  const std::int32_t d = lcf::saturating_cast<std::int32_t>(w.openness);
  if (w.system_graphic) {
    draw_background(w, destination, x, y, half, d);
    draw_frame(w, destination, x, y, half, d);
    draw_cursor(w, destination, x, y);
  }
  // Contents do not come from the system graphic, so they are drawn without one too.
  draw_contents(w, destination, x, y);
}

// The first two layers of an open, opaque window at its size, remade when
// the pieces they come from were rebuilt.
const Bitmap& framed_background(WindowSkin& w) {
  const auto width = static_cast<std::uint32_t>(w.width);
  const auto height = static_cast<std::uint32_t>(w.height);
  // The cursor counter is left out because the cursor is not part of this image; a cursor change
  // must not force it to be made again.
  const bool current = w.framed_background && w.framed_background->width() == width &&
                       w.framed_background->height() == height &&
                       w.framed_background_builds.background == w.builds.background &&
                       w.framed_background_builds.frame == w.builds.frame;
  if (!current) {
    // The background must exist by now, which `composed_image` has checked. Stamps of the pieces,
    // not of the window, form the key, so windows of one size built from the same pieces share the
    // result.
    const FramedBackgroundKey key{w.background_cache->change_stamp(),
                                  w.frame_top ? w.frame_top->change_stamp() : ChangeStamp{}, w.width, w.height};
    w.framed_background = shared_framed_background(key, [&] {
      auto image = Bitmap::create(width, height, false);
      draw_background(w, *image, 0, 0, w.height / 2, 0);
      draw_frame(w, *image, 0, 0, w.height / 2, 0);
      return image;
    });
    w.framed_background_builds = w.builds;
  }
  return *w.framed_background;
}

// The kept image, redrawn when its key changed, or null when the window
// lets something under it show: only a fully opaque, open window whose
// background covers it replaces every pixel beneath, so that what it draws
// depends on nothing there. The pieces are rebuilt first so that the key
// names the ones the image is drawn from.
const Bitmap* composed_image(WindowSkin& w) {
  // The lower size limit matches `draw_background`, which draws nothing below 5 pixels; such a
  // window would not cover what lies under it.
  if (!w.system_graphic || w.opacity != 255 || w.back_opacity != 255 || w.open_frames != 0 || w.width < 5 ||
      w.height < 5) {
    return nullptr;
  }
  refresh_background(w);
  const auto width = static_cast<std::uint32_t>(w.width);
  const auto height = static_cast<std::uint32_t>(w.height);
  if (!w.background_cache || w.background_cache->width() != width || w.background_cache->height() != height) {
    return nullptr;
  }
  refresh_frame(w);
  // Braced initialisers run in written order, so `shown_cursor` rebuilds a dirty cursor before
  // `builds` is copied; swapping the two would store an old counter and cause a needless redraw.
  // The cursor pointer changes with the blink phase. The window's x and y are absent because the
  // image is drawn from its own corner, so moving a window redraws nothing.
  const WindowSkin::ComposedKey key{
      .width = w.width,
      .height = w.height,
      .padding_x = w.padding_x,
      .padding_y = w.padding_y,
      .ox = w.ox,
      .oy = w.oy,
      .contents_opacity = w.contents_opacity,
      .cursor_rect = w.cursor_rect,
      .cursor = shown_cursor(w),
      .builds = w.builds,
      .contents = w.contents ? w.contents->change_stamp() : ChangeStamp{},
  };
  if (!w.composed || key != w.composed_key) {
    // The framed background replaces every pixel of a kept image of its
    // size; a new image starts as its copy. A copied window shares the
    // image until one of them redraws it. One block copy: a copy loop
    // tests every pixel in builds that instrument comparisons.
    if (!w.composed || w.composed->width() != width || w.composed->height() != height) {
      w.composed = std::make_shared<Bitmap>(framed_background(w));
    } else {
      const std::span<const Pixel> background = framed_background(w).pixels();
      // Both images have the same size here, so the byte counts match. The image is made private
      // before the write, or a window sharing it would change as well.
      std::memcpy(make_private(w.composed).pixels().data(), background.data(), background.size_bytes());
    }
    Bitmap& image = *w.composed;
    draw_cursor(w, image, 0, 0);
    draw_contents(w, image, 0, 0);
    // Stored after the drawing, so that it describes what the image now holds.
    w.composed_key = key;
  }
  return w.composed.get();
}

}  // namespace

void draw_window_skin(WindowSkin& w, Bitmap& destination) {
  if (!w.visible || w.width <= 0 || w.height <= 0) return;
  // Compared in 64 bits so that negating the width or height cannot overflow. A window that only
  // touches an edge passes and is left to the blits.
  if (w.x < -std::int64_t{w.width} || w.x > std::int64_t{destination.width()} || w.y < -std::int64_t{w.height} ||
      w.y > std::int64_t{destination.height()}) {
    return;
  }
  if (const Bitmap* composed = composed_image(w)) {
    destination.blit(w.x, w.y, *composed, {0, 0, w.width, w.height}, kFullOpacity, BlitMode::Normal);
  } else {
    draw_layers(w, destination, w.x, w.y);
  }
  // Drawn straight into the destination after either path, so a blinking arrow does not invalidate
  // the kept image.
  if (w.system_graphic) draw_arrows(w, destination);
}

void rebuild_window_background(WindowSkin& w) {
  // Drops this window's reference first; without a system graphic the background stays null and
  // `draw_background` returns early.
  w.background_cache = nullptr;
  if (w.system_graphic) {
    const SkinImageKey key = image_key(w);
    const Bitmap& sheet = *w.system_graphic;
    w.background_cache = shared_background(key, [&] {
      const PixelRect area{0, 0, key.width, key.height};
      auto background =
          Bitmap::create(static_cast<std::uint32_t>(key.width), static_cast<std::uint32_t>(key.height), false);
      // Either scales the 32 x 32 region to the whole window or repeats it; the choice is part of
      // the key, so the two results are cached apart.
      if (key.stretch) {
        blit_scaled(*background, area, sheet, kBackground, kFullOpacity, BlitMode::Normal);
      } else {
        blit_tiled(*background, 0, 0, kBackground, sheet, area, kFullOpacity, BlitMode::Normal);
      }
      return background;
    });
  }
  w.background_dirty = false;
  ++w.builds.background;
}

void rebuild_cursor_frames(WindowSkin& w) {
  // Both phases are made together, so a blink only switches between finished bitmaps. They stay
  // null without a system graphic or with an empty cursor rectangle, and `draw_cursor` then draws
  // nothing.
  w.cursor_frames = {};
  const PixelRect c = w.cursor_rect;
  if (w.system_graphic && c.width > 0 && c.height > 0) {
    for (std::size_t i = 0; i < 2; ++i) {
      w.cursor_frames[i] = nine_slice(c.width, c.height, *w.system_graphic, kCursorPhaseX[i]);
    }
  }
  w.cursor_dirty = false;
  ++w.builds.cursor;
}

}  // namespace corvalen::gfx
