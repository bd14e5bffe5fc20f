// Windows drawn from the game's System graphic: background, frame,
// selection cursor, contents, pause sign and scroll arrows. The record
// holds what the drawing reads of a window (the window toolkit builds its
// windows around it and drives the counters) and the pre-composed pieces
// kept between frames, rebuilt only when a dirty flag or a missing piece
// asks. A window that hides what lies under it (fully opaque, open, with
// its background) also keeps its whole image below the arrows, redrawn
// only when something it was made from changed, and is drawn by copying
// it; the redraw starts from a kept copy of the framed background, so that
// a moving cursor or changing text composes only the cursor and contents.
//
// System graphic regions: background (0, 0, 32, 32); frame (32, 0, 32,
// 32) with 8 x 8 corners and 16-pixel edges; cursor blink phases (64, 0)
// and (96, 0), 32 x 32 each; up arrow (40, 8, 16, 8); down arrow and pause
// sign (40, 16, 16, 8); the left and right arrows are those turned.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/rect.hpp"

namespace corvalen::gfx {

struct WindowSkin {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool visible = true;
  std::shared_ptr<Bitmap> system_graphic;
  std::shared_ptr<Bitmap> contents;
  // The contents pixel shown at the top-left of the inner area.
  std::int32_t ox = 0;
  std::int32_t oy = 0;
  std::int32_t padding_x = 8;
  std::int32_t padding_y = 8;
  std::int32_t opacity = 255;
  std::int32_t back_opacity = 255;
  std::int32_t contents_opacity = 255;
  // Relative to the padded contents area.
  PixelRect cursor_rect;
  std::int32_t cursor_count = 0;  // blink phase, 0..20
  std::int32_t arrow_count = 0;   // 0..39
  // Frames left of an opening or closing animation, during which
  // `openness` is half the height shown.
  std::int32_t open_frames = 0;
  double openness = 0;
  // The background block is stretched over the window, else tiled.
  bool stretch = true;
  bool pause = false;
  bool up_arrow = false;
  bool down_arrow = false;
  bool left_arrow = false;
  bool right_arrow = false;
  bool arrows_blink = false;

  // The pieces, absent until drawn: the background at the window's size,
  // the frame's top and bottom (width x 8) and sides (8 x (height - 16)),
  // and the two cursor phases at the cursor's size.
  std::shared_ptr<Bitmap> background_cache;
  std::shared_ptr<Bitmap> frame_top;
  std::shared_ptr<Bitmap> frame_bottom;
  std::shared_ptr<Bitmap> frame_left;
  std::shared_ptr<Bitmap> frame_right;
  std::array<std::shared_ptr<Bitmap>, 2> cursor_frames;
  // Set by the window when its size, background setting, cursor or System
  // graphic changes; `skin_dirty` is the frame's.
  bool background_dirty = true;
  bool skin_dirty = true;
  bool cursor_dirty = true;
  // How often each group of pieces has been built: a rebuild shows here,
  // whatever address the new piece happens to get.
  struct Builds {
    std::uint32_t background = 0;
    std::uint32_t frame = 0;
    std::uint32_t cursor = 0;
    friend bool operator==(const Builds&, const Builds&) = default;
  };
  Builds builds;

  // What the kept image was made from: equal keys draw equal images.
  struct ComposedKey {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t padding_x = 0;
    std::int32_t padding_y = 0;
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    std::int32_t contents_opacity = 0;
    PixelRect cursor_rect;
    const Bitmap* cursor = nullptr;
    Builds builds;
    ChangeStamp contents;
    friend bool operator==(const ComposedKey&, const ComposedKey&) = default;
  };
  std::shared_ptr<Bitmap> composed;
  ComposedKey composed_key;
  // The background with the frame over it, from which the kept image
  // starts each redraw, and the builds it was made from (its cursor count
  // aside).
  std::shared_ptr<Bitmap> framed_background;
  Builds framed_background_builds;
};

// Draws the window into the destination, rebuilding pieces as needed.
// Without a System graphic only the contents are drawn.
void draw_window_skin(WindowSkin& window, Bitmap& destination);

// The background at the window's size over opaque black (absent without a
// System graphic); clears `background_dirty`.
void rebuild_window_background(WindowSkin& window);

// The two cursor phases nine-sliced to the cursor's size (absent without a
// System graphic or an empty cursor); clears `cursor_dirty`.
void rebuild_cursor_frames(WindowSkin& window);

}  // namespace corvalen::gfx
