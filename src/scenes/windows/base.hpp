// The base record of every window: a rectangle on screen drawn from the
// game's System graphic by `draw_window_skin`, a contents bitmap made on
// demand, the opening/closing and move animations, and the text drawn into
// the contents recorded as glyph runs so that the visible text can be
// published for the host. Windows are plain data owned by their scene;
// the skin fields are the window's own, read in place by the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/rect.hpp"
#include "gfx/context/text_layout.hpp"
#include "gfx/text/font.hpp"
#include "gfx/window/window_skin.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::runtime {
struct GameActor;
}  // namespace corvalen::runtime

namespace corvalen::scenes {

using runtime::GameState;

// What one text drawing drew: its plain characters (ExFont glyphs add no
// text), one cluster per character in contents pixels and its colour.
struct GlyphRun {
  std::string text;
  std::vector<gfx::GlyphCluster> clusters;
  // The text colour index it was drawn in.
  std::int32_t colour = 0;
};

struct Window : gfx::WindowSkin {
  std::vector<GlyphRun> glyph_runs;
  // Added to `openness` on every frame of an open or close animation.
  double openness_step = 0;
  bool active = true;
  bool background_transparent = false;
  // The second lookup option of the System graphic; once set it stays.
  bool graphic_lookup_flag = false;
  // The running animation closes the window; it turns invisible at its end.
  bool closing = false;
  std::int32_t move_from_x = 0;
  std::int32_t move_from_y = 0;
  std::int32_t move_to_x = 0;
  std::int32_t move_to_y = 0;
  std::int32_t move_count = 0;
  std::int32_t move_duration = 0;
  bool auto_refresh_graphic = true;

  // No System graphic until the first update; contents of (width - 16) x
  // (height - 16) at once, sides of 16 or less giving 0.
  static Window make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // The System graphic and frame setting loaded now; contents on first use.
  static Window with_system_graphic(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height);

  // The contents, made when missing and private to this window.
  gfx::Bitmap& contents_mut();
  // Transparent contents of the size (negative sizes give 0): the held
  // bitmap cleared when it has the size and no other holder, else a new
  // one; the runs go.
  void create_contents(std::int32_t w, std::int32_t h);
  // Draws in the colour of the System graphic; 0: x is the left edge, 1:
  // the centre, other values: the right edge. (0, 0) for an empty text.
  gfx::DrawnSize draw_text(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t colour, std::string_view text,
                           std::uint8_t align = 0);
  // Clears the rectangle (clipped to the contents) and forgets every run
  // with a character centred in it.
  void clear_rect(gfx::PixelRect rect);
  // Every pixel transparent and no runs.
  void clear_contents();
  // Sets the cursor rectangle, marking the cursor dirty on a size change.
  void set_cursor_rect(gfx::PixelRect rect);
  // The animations of one frame and the System graphic refresh.
  void update(const runtime::GameParts& game);
  void refresh_system_graphic(const runtime::GameParts& game);
  // The recorded text in view, joined by newlines, as one block.
  void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks, std::string_view block_id,
                           gfx::TextLayoutRole role) const;
  // One block per recorded run in view, named `prefix`-n with n counting
  // every run (also the skipped ones) from 0.
  void publish_text_lines(std::vector<gfx::TextLayoutBlock>& blocks, std::string_view prefix,
                          gfx::TextLayoutRole role) const;
  // One 48 x 48 cell of a FaceSet image into the contents.
  void draw_face(const runtime::GameParts& game, std::string_view face_name, std::int32_t face_index, std::int32_t x, std::int32_t y,
                 bool flip);
  // The actor's own face, else its database actor's; never flipped.
  void draw_actor_face(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y);
  // The first steps of `update`: the counters and the open/close animation.
  void advance_counters_and_openness();
};

// The game's main font (its font choice).
const gfx::SharedFont& main_font(const runtime::GameParts& game);
// {0, 0, width, height} of the text in the main font with the ExFont.
gfx::PixelRect measure_text(const runtime::GameParts& game, std::string_view text);
// The active System graphic (built-in when unnamed or unreadable); records
// its name and the screen background colour in the game.
std::shared_ptr<gfx::Bitmap> load_system_graphic(const runtime::GameParts& game, bool lookup_flag);
// The frame setting in force: the saved one when a System graphic is saved.
bool frame_setting_stretches(const runtime::GameParts& game);

// The screen rectangle where a contents cluster shows, or nothing when it
// lies outside the window's inner area.
struct VisibleArea {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;
  // The cluster moved to the screen, when it overlaps the area.
  std::optional<gfx::GlyphCluster> place(const gfx::GlyphCluster& cluster) const;
  // The run's clusters that overlap the area, moved to the screen.
  std::vector<gfx::GlyphCluster> place_run(const GlyphRun& run) const;
};
// The inner area of a window that may publish now: visible, with contents
// shown and not animating its openness.
std::optional<VisibleArea> publishable_area(const Window& window);

}  // namespace corvalen::scenes
