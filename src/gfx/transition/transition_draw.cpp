#include "gfx/transition/transition.hpp"

#include <algorithm>
#include <cstdint>
#include <numbers>

#include "gfx/transform/transformed_blit.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

// Drawing one frame of a transition. Every draw is a `Copy` at full opacity
// unless said otherwise; what lies outside a snapshot or the target is
// clipped away, so the first and last lines, bars and halves of several
// kinds start at or run past an edge without effect. Divisions truncate
// toward zero and are computed in 64 bits.

using i64 = std::int64_t;

// S the current frame, U the length (at least 1), w the last frame (at least
// 1), m the frames left, W x H the target's size and g, h its half sizes.
// S never exceeds w while the transition runs, so every S / w fraction of a
// size stays within that size.
struct Progress {
  i64 S, U, w, m, W, H, g, h;
};

std::int32_t narrow(i64 value) { return lcf::saturating_cast<std::int32_t>(value); }

PixelRect whole(const Bitmap& bitmap) {
  return {0, 0, narrow(bitmap.width()), narrow(bitmap.height())};
}

// The rectangle (x, y, width, height) of the source drawn at (to_x, to_y).
void copy_rect(Bitmap& target, const Bitmap& source, i64 x, i64 y, i64 width, i64 height, i64 to_x, i64 to_y) {
  target.blit(narrow(to_x), narrow(to_y), source, {narrow(x), narrow(y), narrow(width), narrow(height)}, kFullOpacity,
              BlitMode::Copy);
}

// The rectangle drawn at its own position.
void copy_in_place(Bitmap& target, const Bitmap& source, i64 x, i64 y, i64 width, i64 height) {
  copy_rect(target, source, x, y, width, height, x, y);
}

void copy_whole(Bitmap& target, const Bitmap& source, i64 x, i64 y) {
  copy_rect(target, source, 0, 0, source.width(), source.height(), x, y);
}

void draw_cross_fade(Bitmap& target, const Bitmap& from, const Bitmap& to, const Progress& p) {
  copy_whole(target, from, 0, 0);
  const i64 opacity = std::clamp<i64>((255 * p.S + 255) / (std::max<i64>(p.U, 3) - 2), 0, 255);
  const Opacity uniform{narrow(opacity), narrow(opacity), 0};
  target.blit(0, 0, to, whole(to), uniform, BlitMode::Blend);
}

// Bands of 8 rows in which the new picture takes one more row every 5
// frames, growing up from the bottom of the band (kind 5) or down from its
// top (kind 6).
void draw_blinds(Bitmap& target, const Bitmap& from, const Bitmap& to, const Progress& p, bool from_bottom) {
  const i64 r = std::min<i64>((p.S + 5) / 5, 8);
  for (i64 y = 0; y + 8 <= p.H; y += 8) {
    if (from_bottom) {
      copy_in_place(target, from, 0, y, p.W, 8 - r);
      copy_in_place(target, to, 0, y + 8 - r, p.W, r);
    } else {
      copy_in_place(target, from, 0, y + r, p.W, 8 - r);
      copy_in_place(target, to, 0, y, p.W, r);
    }
  }
}

// Lines `thickness` wide every 2 × thickness, laid from both edges of an
// axis of `extent` pixels: the old picture's lines shrink in number as the
// new picture's grow. `place` draws one line of a snapshot at a position
// along the axis. Lines beyond the axis draw nothing, so the counts stop
// there.
template <typename Place>
void draw_interleaved(i64 extent, i64 thickness, const Progress& p, Place place) {
  const i64 step = 2 * thickness;
  const i64 visible = extent / step + 1;
  for (i64 k = 0; k <= std::min(p.w - p.S - 2, visible); ++k) {
    place(false, thickness + step * k);
    place(false, extent - step * k);
  }
  for (i64 k = 0; k <= std::min(p.S, visible); ++k) {
    place(true, step * k);
    place(true, extent - thickness - step * k);
  }
}

void draw_lines(Bitmap& target, const Bitmap& from, const Bitmap& to, const Progress& p) {
  draw_interleaved(p.H, 3, p, [&](bool is_to, i64 y) { copy_in_place(target, is_to ? to : from, 0, y, p.W, 3); });
}

void draw_bars(Bitmap& target, const Bitmap& from, const Bitmap& to, const Progress& p) {
  draw_interleaved(p.W, 4, p, [&](bool is_to, i64 x) { copy_in_place(target, is_to ? to : from, x, 0, 4, p.H); });
}

void draw_shrink(Bitmap& target, const Bitmap& from, const Bitmap& to, const Progress& p) {
  copy_whole(target, to, 0, 0);
  copy_in_place(target, from, p.g * p.S / p.w, p.h * p.S / p.w, p.W - p.W * p.S / p.w, p.H - p.H * p.S / p.w);
}

void draw_grow(Bitmap& target, const Bitmap& from, const Bitmap& to, const Progress& p) {
  copy_whole(target, from, 0, 0);
  copy_in_place(target, to, p.g - p.g * p.S / p.w, p.h - p.h * p.S / p.w, p.W * p.S / p.w, p.H * p.S / p.w);
}

// Both pictures move by (dx, dy) per screen size: the old one leaves, the
// new one follows it in.
void draw_slide(Bitmap& target, const Bitmap& from, const Bitmap& to, const Progress& p, int dx, int dy) {
  const i64 x = dx * (p.S * p.W / p.w);
  const i64 y = dy * (p.S * p.H / p.w);
  copy_whole(target, from, x, y);
  copy_whole(target, to, x - dx * p.W, y - dy * p.H);
}

// Kinds 23..28: picture A is cut into halves or quarters that stand k / w
// of the way apart, B shows in the gap between them.
void draw_horizontal_halves(Bitmap& target, const Bitmap& a, const Bitmap& b, i64 k, const Progress& p) {
  const i64 d = k * p.h / p.w;
  copy_rect(target, a, 0, 0, p.W, p.h, 0, -d);
  copy_rect(target, a, 0, p.h, p.W, p.h, 0, p.h + d);
  copy_in_place(target, b, 0, p.h - d, p.W, k * p.H / p.w);
}

void draw_vertical_halves(Bitmap& target, const Bitmap& a, const Bitmap& b, i64 k, const Progress& p) {
  const i64 d = k * p.g / p.w;
  copy_rect(target, a, 0, 0, p.g, p.H, -d, 0);
  copy_rect(target, a, p.g, 0, p.g, p.H, p.g + d, 0);
  copy_in_place(target, b, p.g - d, 0, k * p.W / p.w, p.H);
}

void draw_quarters(Bitmap& target, const Bitmap& a, const Bitmap& b, i64 k, const Progress& p) {
  const i64 dx = k * p.g / p.w;
  const i64 dy = k * p.h / p.w;
  const i64 g = p.g;
  const i64 h = p.h;
  copy_rect(target, a, 0, 0, g, h, -dx, -dy);
  copy_rect(target, a, g, 0, g, h, g + dx, -dy);
  copy_rect(target, a, g, h, g, h, g + dx, h + dy);
  copy_rect(target, a, 0, h, g, h, -dx, h + dy);
  copy_in_place(target, b, g - dx, 0, k * p.W / p.w, h - dy);
  copy_in_place(target, b, g - dx, h + dy, k * p.W / p.w, h + dy);
  copy_in_place(target, b, 0, h - dy, p.W, k * p.H / p.w);
}

// Odd kinds close the new picture's pieces over the old one, even kinds
// open the old picture's pieces onto the new one.
void draw_split(Bitmap& target, std::uint8_t kind, const Bitmap& from, const Bitmap& to, const Progress& p) {
  const bool closing = kind % 2 == 1;
  const Bitmap& pieces = closing ? to : from;
  const Bitmap& between = closing ? from : to;
  const i64 k = closing ? p.m : p.S;
  if (kind <= 24) {
    draw_horizontal_halves(target, pieces, between, k, p);
  } else if (kind <= 26) {
    draw_vertical_halves(target, pieces, between, k, p);
  } else {
    draw_quarters(target, pieces, between, k, p);
  }
}

struct Span {
  i64 start;
  i64 length;
};

// The part of one axis (of `extent` pixels) that a zoom shows after c of w
// steps towards the focus f. A focus in the middle half is approached in a
// straight line; one in an outer quarter makes the view drift toward that
// edge so that the edge itself stays in view at the end.
Span zoom_span(i64 extent, i64 f, i64 c, i64 w) {
  const i64 lo = extent / 4;
  const i64 hi = 3 * extent / 4;
  i64 start = std::clamp(f, lo, hi) * c / w;
  const i64 length = std::max<i64>((w - c) * extent / w, 1);
  i64 e = 0;
  if (f < lo) {
    e = f * w / std::max<i64>(lo, 1) - w;
  } else if (f > hi) {
    e = (f - hi) * w / (extent - hi >= 2 ? extent - hi : 1);
  }
  if (c > 0 && e != 0) {
    const i64 a = e < 0 ? -e : e;
    if (c < a) {
      start = e > 0 ? extent - length : 0;
    } else if (e > 0) {
      start = start + extent - (w - a) * extent / w - a * start / c;
    } else {
      start = start - a * start / c;
    }
  }
  return {start, length};
}

void draw_zoom(Bitmap& target, const Bitmap& source, i64 k, std::int32_t focus_x, std::int32_t focus_y,
               const Progress& p) {
  const i64 c = std::min(std::max<i64>(p.U - 2, 0), k);
  const Span across = zoom_span(p.W, focus_x, c, p.w);
  const Span down = zoom_span(p.H, focus_y, c, p.w);
  blit_scaled(target, {0, 0, narrow(p.W), narrow(p.H)}, source,
                     {narrow(across.start), narrow(down.start), narrow(across.length), narrow(down.length)},
                     kFullOpacity, BlitMode::Copy);
}

// Each target pixel takes the snapshot pixel at the centre of its s x s
// block (blocks shifted by `offset`), made opaque. Source positions are held
// inside the snapshot itself, which may be smaller than the target.
void draw_mosaic(Bitmap& target, const Bitmap& source, i64 s, i64 offset) {
  if (source.empty()) return;
  const auto block_start = [&](i64 position, i64 last) {
    const i64 shifted = position + offset;
    return std::clamp<i64>(shifted - (shifted + s / 2) % s, 0, last);
  };
  std::vector<i64> columns(target.width());
  for (std::size_t x = 0; x < columns.size(); ++x) {
    columns[x] = block_start(static_cast<i64>(x), i64{source.width()} - 1);
  }
  for (std::uint32_t y = 0; y < target.height(); ++y) {
    const i64 sy = block_start(y, i64{source.height()} - 1);
    const std::span<Pixel> row = target.row(y);
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = source.pixel(columns[x], sy) | 0xff000000u;
  }
}

void draw_wave(Bitmap& target, const Bitmap& source, i64 depth, const Progress& p) {
  target.fill_blend({0, 0, narrow(p.W), narrow(p.H)}, 0xff000000u);
  const double phase =
      static_cast<double>(depth) * 5.0 * std::numbers::pi / static_cast<double>(p.w) + std::numbers::pi;
  blit_waved(target, 0, 0, source, whole(source), narrow(depth), 1.0, 1.0, phase, kFullOpacity, BlitMode::Copy);
}

}  // namespace

void Transition::draw(Bitmap& target) {
  if (!running()) return;
  if (frame < 0) {
    if (from) copy_whole(target, *from, 0, 0);
    return;
  }
  if (!from || !to) return;
  Progress p{};
  p.S = frame;
  p.U = std::max(frames, 1);
  p.w = std::max<i64>(p.U - 1, 1);
  p.m = p.w - p.S;
  p.W = target.width();
  p.H = target.height();
  p.g = p.W / 2;
  p.h = p.H / 2;

  const Bitmap& old_picture = *from;
  const Bitmap& new_picture = *to;
  switch (kind) {
    case 0:
    case 1:
      draw_cross_fade(target, old_picture, new_picture, p);
      break;
    case 2:
    case 3:
    case 4:
      draw_dissolve(target, p.S, p.w);
      break;
    case 5:
    case 6:
      draw_blinds(target, old_picture, new_picture, p, kind == 5);
      break;
    case 7:
    case 8:
      draw_lines(target, old_picture, new_picture, p);
      break;
    case 9:
    case 10:
      draw_bars(target, old_picture, new_picture, p);
      break;
    case 11:
    case 12:
      draw_shrink(target, old_picture, new_picture, p);
      break;
    case 13:
    case 14:
      draw_grow(target, old_picture, new_picture, p);
      break;
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22: {
      // Up, down, left and right, twice over.
      static constexpr int kDirections[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
      const auto& direction = kDirections[(kind - 15) % 4];
      draw_slide(target, old_picture, new_picture, p, direction[0], direction[1]);
      break;
    }
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
      draw_split(target, kind, old_picture, new_picture, p);
      break;
    case 29:
      draw_zoom(target, old_picture, p.S, focus_x, focus_y, p);
      break;
    case 30:
      draw_zoom(target, new_picture, p.m, focus_x, focus_y, p);
      break;
    case 31:
    case 32: {
      if (mosaic_offsets.empty()) break;
      const i64 last = static_cast<i64>(mosaic_offsets.size()) - 1;
      const i64 entry = kind == 31 ? p.U - p.S - 1 : p.S;
      const i64 size = kind == 31 ? std::max<i64>(p.U - p.S, 1) : std::max<i64>(p.S + 1, 1);
      draw_mosaic(target, kind == 31 ? new_picture : old_picture, size,
                  mosaic_offsets[static_cast<std::size_t>(std::clamp<i64>(entry, 0, last))]);
      break;
    }
    case 33:
      draw_wave(target, new_picture, p.U - p.S, p);
      break;
    case 34:
      draw_wave(target, old_picture, p.S + 1, p);
      break;
    case 35:
      copy_whole(target, new_picture, 0, 0);
      break;
    case 36:
      copy_whole(target, old_picture, 0, 0);
      break;
    default:
      break;
  }
}

void Transition::draw_dissolve(Bitmap& target, std::int64_t step, std::int64_t last_step) {
  const i64 n = static_cast<i64>(cell_order.size());
  const auto shown = static_cast<std::size_t>(std::min(n, (step + 1) * n / last_step));
  const i64 columns = std::max<i64>(target.width() / 4, 1);
  if (scratch) {
    for (std::size_t i = cells_drawn; i < shown; ++i) {
      const i64 x = 4 * (cell_order[i] % columns);
      const i64 y = 4 * (cell_order[i] / columns);
      copy_in_place(*scratch, *to, x, y, 4, 4);
    }
  }
  cells_drawn = shown;
  copy_whole(target, *from, 0, 0);
  if (scratch) target.blit(0, 0, *scratch, whole(*scratch), kFullOpacity, BlitMode::Blend);
}

}  // namespace corvalen::gfx
