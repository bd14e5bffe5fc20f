/*
 * Builds windows, animates them and draws text and faces into their contents bitmaps. Text takes
 * two paths: draw_text paints the pixels and also keeps the characters as glyph runs, which the
 * publishing methods later move to screen coordinates and hand on as text blocks. Pixels and runs
 * have to stay in step, so the clearing methods drop runs along with pixels. System graphic, font
 * and frame setting come from the save or the database, chosen by one shared test. A call to
 * update advances the counters, refreshes the graphic and then moves the window.
 */
#include "scenes/windows/base.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "gfx/bitmap/fill_pixels.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "gfx/text/text_draw.hpp"
#include "gfx/text/text_measure.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kFaceSide = 48;

// Length left between two paddings, never negative: a side of 320 with padding 8 gives 304, a side
// of 10 gives 0.
std::int32_t inner_side(std::int32_t side, std::int32_t padding) { return std::max(side - 2 * padding, 0); }

// A saved graphic name switches graphic, font and frame setting to the save together, so the three
// never mix sources.
bool uses_saved_system(const runtime::GameParts& game) { return !game.system.graphics_name.empty(); }

// The System graphic load_system_graphic returns, without a copy of the
// shared pointer: a loaded named graphic is held in `loaded`, the built-in
// one is the cache's. Windows look it up every frame.
const std::shared_ptr<gfx::Bitmap>& find_system_graphic(const runtime::GameParts& game, bool lookup_flag,
                                                       std::shared_ptr<gfx::Bitmap>& loaded) {
  // The name can still be empty here, when neither source names a graphic; the built-in one then
  // stays selected.
  const std::string& name = uses_saved_system(game) ? game.system.graphics_name : game.database.system.system_name;
  const std::shared_ptr<gfx::Bitmap>* graphic = &game.graphics.image_cache.system_graphic();
  if (!name.empty()) {
    // Recorded before the load, so the name is kept even when the file cannot be loaded and the
    // built-in graphic is used.
    game.graphics.current_system_graphic = name;
    auto named =
        game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::System, name, true, lookup_flag ? 1 : 0);
    if (named) {
      loaded = std::move(*named);
      graphic = &loaded;
    }
  }
  if (*graphic) {
    // The first sampled colour becomes the screen background. A fully transparent one leaves the
    // previous background in place.
    const gfx::Pixel background = (*graphic)->sampled_colours()[0];
    if (gfx::alpha(background) != 0) game.graphics.background_colour = background;
  }
  // The reference points into `loaded` or the image cache, so a caller must keep `loaded` alive
  // for as long as it uses the result.
  return *graphic;
}

}  // namespace

// Font choice 1 selects font2; any other number falls back to font1.
const gfx::SharedFont& main_font(const runtime::GameParts& game) {
  const std::int32_t choice = uses_saved_system(game) ? game.system.font_id : game.database.system.font_id;
  return choice == 1 ? game.graphics.font2 : game.graphics.font1;
}

// Only 1 and 2 turn stretching off; 0 and any unexpected number stretch.
bool frame_setting_stretches(const runtime::GameParts& game) {
  const std::int32_t v = uses_saved_system(game) ? game.system.message_stretch : game.database.system.message_stretch;
  return v != 1 && v != 2;
}

gfx::PixelRect measure_text(const runtime::GameParts& game, std::string_view text) {
  return gfx::measure_text_size(*main_font(game), *game.graphics.exfont, text);
}

// Returning by value copies the shared pointer before the local `loaded` is destroyed, so the
// caller holds its own share of the graphic.
std::shared_ptr<gfx::Bitmap> load_system_graphic(const runtime::GameParts& game, bool lookup_flag) {
  std::shared_ptr<gfx::Bitmap> loaded;
  return find_system_graphic(game, lookup_flag, loaded);
}

// The move start and target both begin at the window's own position, and move_duration stays 0, so
// update leaves it in place until a move is set up.
Window Window::make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Window window;
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
  window.move_from_x = window.move_to_x = x;
  window.move_from_y = window.move_to_y = y;
  window.create_contents(width - 16, height - 16);
  return window;
}

// The sizes are compared before the assignment overwrites the old one. A cursor that only changes
// position leaves cursor_dirty as it was.
void Window::set_cursor_rect(gfx::PixelRect rect) {
  if (rect.width != cursor_rect.width || rect.height != cursor_rect.height) cursor_dirty = true;
  cursor_rect = rect;
}

Window Window::with_system_graphic(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height) {
  Window window;
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
  window.move_from_x = window.move_to_x = x;
  window.move_from_y = window.move_to_y = y;
  // Set before the load below, which takes the flag as its lookup option.
  window.graphic_lookup_flag = runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2000);
  window.system_graphic = load_system_graphic(game, window.graphic_lookup_flag);
  window.stretch = frame_setting_stretches(game);
  return window;
}

// Do not keep the reference across create_contents, which may replace the bitmap. Contents made
// here use the window's current size and padding, so set those before the first drawing.
gfx::Bitmap& Window::contents_mut() {
  if (!contents) create_contents(inner_side(width, padding_x), inner_side(height, padding_y));
  return gfx::make_private(contents);
}

void Window::create_contents(std::int32_t w, std::int32_t h) {
  const auto width = static_cast<std::uint32_t>(std::max(w, 0));
  const auto height = static_cast<std::uint32_t>(std::max(h, 0));
  // A list refreshed at its size clears the bitmap it holds alone instead
  // of allocating another: contents only ever come from here, transparent,
  // and drawing into them changes no flag.
  if (contents && contents.use_count() == 1 && contents->width() == width && contents->height() == height) {
    gfx::fill_pixels(contents->pixels(), gfx::Pixel{0});
  } else {
    contents = gfx::Bitmap::create(width, height, true);
  }
  // The runs describe characters whose pixels have just gone, whichever branch ran; keeping them
  // would publish text that is no longer shown.
  glyph_runs.clear();
}

gfx::DrawnSize Window::draw_text(const runtime::GameParts& game, std::int32_t tx, std::int32_t ty, std::int32_t colour,
                                 std::string_view text, std::uint8_t align) {
  if (text.empty()) return {};
  // A window without a graphic, such as one from make before its first update, borrows the current
  // one for this drawing and does not store it.
  const std::shared_ptr<gfx::Bitmap> colours =
      system_graphic ? system_graphic : load_system_graphic(game, graphic_lookup_flag);
  const gfx::TextStyle style{*main_font(game), *game.graphics.exfont, *colours, colour, align};
  gfx::RecordedText drawn = gfx::draw_text_recorded(contents_mut(), tx, ty, style, text);
  // A drawing that yields no plain characters leaves pixels but no run, as there is nothing to
  // publish for it.
  if (!drawn.text.empty() && !drawn.runs.empty()) {
    GlyphRun run{std::move(drawn.text), {}, colour};
    run.clusters.reserve(drawn.runs.size());
    for (const gfx::GlyphRun& glyph : drawn.runs)
      run.clusters.push_back({glyph.start, glyph.end, static_cast<float>(glyph.x), static_cast<float>(glyph.y),
                              static_cast<float>(glyph.w), static_cast<float>(glyph.h)});
    glyph_runs.push_back(std::move(run));
  }
  // The drawn size is returned whether or not a run was recorded.
  return {drawn.width, drawn.height};
}

// Pixels are cleared in the part of the rectangle that lies on the bitmap, while runs are tested
// against the rectangle as given. The 64-bit sums keep extreme coordinates from overflowing.
void Window::clear_rect(gfx::PixelRect rect) {
  gfx::Bitmap& bitmap = contents_mut();
  std::int64_t cx = rect.x, cy = rect.y, cw = rect.width, ch = rect.height;
  // Cutting off the left part shortens the width by the same amount: x -4 with width 10 becomes x
  // 0 with width 6. The next line does the same for the top.
  if (cx < 0) cw += cx, cx = 0;
  if (cy < 0) ch += cy, cy = 0;
  cw = std::min<std::int64_t>(cw, static_cast<std::int64_t>(bitmap.width()) - cx);
  ch = std::min<std::int64_t>(ch, static_cast<std::int64_t>(bitmap.height()) - cy);
  if (cw > 0 && ch > 0) {
    for (std::int64_t row = cy; row < cy + ch; ++row) {
      auto pixels = bitmap.row(static_cast<std::uint32_t>(row));
      std::fill(pixels.begin() + cx, pixels.begin() + cx + cw, gfx::Pixel{0});
    }
  }
  // Left and top edges count as inside, right and bottom do not, so a character centred on the
  // border of two stacked rows belongs to the lower one.
  const auto inside = [&](const gfx::GlyphCluster& c) {
    const float mx = c.x + c.w / 2, my = c.y + c.h / 2;
    return static_cast<float>(rect.x) <= mx && mx < static_cast<float>(rect.x) + static_cast<float>(rect.width) &&
           static_cast<float>(rect.y) <= my && my < static_cast<float>(rect.y) + static_cast<float>(rect.height);
  };
  // One character inside is enough to drop the whole run, including its characters outside the
  // rectangle.
  std::erase_if(glyph_runs, [&](const GlyphRun& run) { return std::ranges::any_of(run.clusters, inside); });
}

// Keeps the bitmap at its present size, unlike create_contents, which also sets the size.
void Window::clear_contents() {
  gfx::Bitmap& bitmap = contents_mut();
  gfx::fill_pixels(bitmap.pixels(), gfx::Pixel{0});
  glyph_runs.clear();
}

void Window::advance_counters_and_openness() {
  if (active) {
    // Counts 0 to 20 and wraps, a cycle of 21 frames; an inactive window keeps its count.
    cursor_count = cursor_count >= 20 ? 0 : cursor_count + 1;
    if (pause || arrows_blink) arrow_count = (arrow_count + 1) % 40;
  }
  if (open_frames > 0) {
    --open_frames;
    openness += openness_step;
    // Hiding waits for the last frame of a closing animation. An opening one ends here with
    // `closing` false and the window stays visible.
    if (open_frames == 0 && closing) visible = closing = false;
  }
}

void Window::update(const runtime::GameParts& game) {
  advance_counters_and_openness();
  if (auto_refresh_graphic) refresh_system_graphic(game);
  // A move counted from 0 takes move_duration + 1 updates. From 0 to 100 with a duration of 4, x
  // becomes 25, 50, 75 and 100; the fifth update sets the target exactly and lifts the count past
  // the duration, which ends the move.
  if (move_duration > 0 && move_count <= move_duration) {
    ++move_count;
    if (move_count > move_duration) {
      x = move_to_x;
      y = move_to_y;
    } else {
      // Widened to 64 bits because distance times count can exceed 32 bits before the division.
      const std::int64_t d = move_duration, n = move_count;
      x = static_cast<std::int32_t>(move_from_x + (std::int64_t{move_to_x} - move_from_x) * n / d);
      y = static_cast<std::int32_t>(move_from_y + (std::int64_t{move_to_y} - move_from_y) * n / d);
    }
  }
}

void Window::refresh_system_graphic(const runtime::GameParts& game) {
  if (runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2000)) graphic_lookup_flag = true;
  // Has to outlive `graphic`, which may refer to it.
  std::shared_ptr<gfx::Bitmap> loaded;
  const std::shared_ptr<gfx::Bitmap>& graphic = find_system_graphic(game, graphic_lookup_flag, loaded);
  // Compares the bitmap's identity, not its pixels: another bitmap object counts as a change and
  // marks all three drawn parts for renewal.
  if (!system_graphic || system_graphic != graphic) {
    system_graphic = graphic;
    skin_dirty = background_dirty = cursor_dirty = true;
  }
  const bool stretched = frame_setting_stretches(game);
  if (stretched != stretch) {
    stretch = stretched;
    skin_dirty = true;
  }
}

// Shifts the cluster by the area's offset, then tests for overlap. Touching edges do not count: a
// cluster ending at x 8 is outside an area starting at 8. A partly visible cluster comes back
// whole, not clipped.
std::optional<gfx::GlyphCluster> VisibleArea::place(const gfx::GlyphCluster& cluster) const {
  gfx::GlyphCluster moved = cluster;
  moved.x += static_cast<float>(offset_x);
  moved.y += static_cast<float>(offset_y);
  const bool overlaps = !(moved.x >= static_cast<float>(right)) && !(static_cast<float>(left) >= moved.x + moved.w) &&
                        !(moved.y >= static_cast<float>(bottom)) && !(static_cast<float>(top) >= moved.y + moved.h);
  if (!overlaps) return std::nullopt;
  return moved;
}

std::vector<gfx::GlyphCluster> VisibleArea::place_run(const GlyphRun& run) const {
  std::vector<gfx::GlyphCluster> taken;
  for (const gfx::GlyphCluster& cluster : run.clusters)
    if (auto placed = place(cluster)) taken.push_back(*placed);
  return taken;
}

std::optional<VisibleArea> publishable_area(const Window& window) {
  if (!window.visible || !window.contents || window.contents_opacity <= 0 || window.open_frames != 0)
    return std::nullopt;
  const std::int32_t iw = window.width - 2 * window.padding_x, ih = window.height - 2 * window.padding_y;
  // The last two tests catch contents scrolled wholly past the right or bottom edge: with an inner
  // width of 160, an ox of -160 puts their left edge exactly on the area's right.
  if (iw < 1 || ih < 1 || iw <= -window.ox || ih <= -window.oy) return std::nullopt;
  VisibleArea area;
  area.left = window.x + window.padding_x;
  area.top = window.y + window.padding_y;
  area.right = area.left + iw;
  area.bottom = area.top + ih;
  // Contents pixel 0 shows at the inner edge minus the scroll: x 10, padding 8 and ox 16 give an
  // offset of 2, so contents pixel 20 lands on screen x 22.
  area.offset_x = area.left - window.ox;
  area.offset_y = area.top - window.oy;
  return area;
}

void Window::publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks, std::string_view block_id,
                                 gfx::TextLayoutRole role) const {
  const std::optional<VisibleArea> area = publishable_area(*this);
  if (!area) return;
  std::string joined;
  std::vector<gfx::GlyphCluster> taken;
  // A run scrolled out of view still adds its text to the block; just its clusters are left out.
  for (const GlyphRun& run : glyph_runs) {
    if (run.text.empty() || run.clusters.empty()) continue;
    if (!joined.empty()) joined += '\n';
    // Taken after the newline, so it is where this run's text begins. For "HP" and "MP" the second
    // run starts at 3, and its first cluster 0-1 becomes 3-4 in the joined text.
    const auto start = static_cast<std::uint32_t>(joined.size());
    joined += run.text;
    for (const gfx::GlyphCluster& cluster : run.clusters) {
      if (auto placed = area->place(cluster)) {
        placed->s += start;
        placed->e += start;
        taken.push_back(*placed);
      }
    }
  }
  if (joined.empty() || taken.empty()) return;
  gfx::publish_text_block(blocks, block_id, role, gfx::WritingMode::Ltr, joined, std::move(taken));
}

void Window::publish_text_lines(std::vector<gfx::TextLayoutBlock>& blocks, std::string_view prefix,
                                gfx::TextLayoutRole role) const {
  const std::optional<VisibleArea> area = publishable_area(*this);
  if (!area) return;
  // Counting skipped runs too keeps a block's name fixed while others scroll in and out of view.
  for (std::size_t n = 0; n < glyph_runs.size(); ++n) {
    const GlyphRun& run = glyph_runs[n];
    if (run.text.empty() || run.clusters.empty()) continue;
    auto taken = area->place_run(run);
    if (taken.empty()) continue;
    gfx::publish_text_block(blocks, fmt::format("{}-{}", prefix, n), role, gfx::WritingMode::Ltr, run.text,
                            std::move(taken));
  }
}

void Window::draw_face(const runtime::GameParts& game, std::string_view face_name, std::int32_t face_index, std::int32_t fx,
                       std::int32_t fy, bool flip) {
  if (face_name.empty()) return;
  auto faces = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::FaceSet, face_name, true);
  // A sheet that cannot be loaded leaves the contents untouched.
  if (!faces) return;
  // Indices come from save data: a cell beyond the sheet reads nothing.
  const std::int64_t column = face_index % 4, row = std::clamp<std::int64_t>(face_index / 4, -65536, 65536);
  // Four cells to a row: index 6 is column 2, row 1, so the cell starts at (96, 48). The row limit
  // keeps the product with the cell side within 32 bits.
  const gfx::PixelRect cell{static_cast<std::int32_t>(column * kFaceSide), static_cast<std::int32_t>(row * kFaceSide),
                            kFaceSide, kFaceSide};
  gfx::blit_flipped(contents_mut(), fx, fy, **faces, cell, flip, false, gfx::kFullOpacity, gfx::BlitMode::Normal);
}

void Window::draw_actor_face(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t fx, std::int32_t fy) {
  // Name and index are taken from the same source, since an index means nothing on another sheet.
  // Without a saved name or a database record nothing is drawn.
  if (!actor.saved.face_name.empty()) {
    draw_face(game, actor.saved.face_name, actor.saved.face_id, fx, fy, false);
  } else if (const lcf::Actor* record = runtime::find_record(game.database.actors, actor.saved.id)) {
    draw_face(game, record->face_name, record->face_index, fx, fy, false);
  }
}

}  // namespace corvalen::scenes
