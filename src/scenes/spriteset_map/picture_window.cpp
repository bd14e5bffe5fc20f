/*
 * Renders a window description into a new bitmap in three steps: lay out the text, reject a size
 * over the cap, then draw the frame and the text runs. One skin bitmap serves both as the frame's
 * graphic and as the source of the text colours. The layout leaves the margin out of its
 * positions, so it is added here as each run is drawn.
 */
#include "scenes/spriteset_map/picture_window.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "gfx/text/text_draw.hpp"
#include "gfx/window/window_skin.hpp"
#include "runtime/base/game_log.hpp"
#include "scenes/spriteset_map/picture_window_layout.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {
namespace {

// Both sides must reach this for a frame: a 15 x 40 window gets its text without one.
constexpr std::int64_t kMinFramedSide = 16;

// The window skin named by the description, else the game's System graphic.
std::shared_ptr<gfx::Bitmap> window_skin(const runtime::GameParts& game, const runtime::GameWindow& window) {
  if (!window.system_name.empty()) {
    auto loaded = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::System, window.system_name, true);
    // A failed load and an empty result both fall through to the System graphic.
    if (loaded && *loaded) return *loaded;
  }
  return load_system_graphic(game, false);
}

}  // namespace

std::shared_ptr<gfx::Bitmap> render_picture_window(const runtime::GameParts& game, const runtime::GameWindow& window) {
  const PictureWindowLayout layout = layout_picture_window(
      window, [&game](std::string_view run) { return std::int64_t{measure_text(game, run).width}; });
  // This has to come before the casts and the allocation: a 64-bit side could otherwise be cut to
  // a wrong 32-bit one.
  if (!fits_image_cap(layout)) {
    game.log.log(lcf::LogLevel::Warning, fmt::format("Picture window {} of {} x {} pixels is too large to show",
                                                     window.id, layout.width, layout.height));
    return nullptr;
  }
  // Within the cap, both sides fit 32 bits.
  const auto width = static_cast<std::uint32_t>(layout.width);
  const auto height = static_cast<std::uint32_t>(layout.height);
  auto bitmap = gfx::Bitmap::create(width, height, true);
  const std::shared_ptr<gfx::Bitmap> skin = window_skin(game, window);
  if (window.draw_frame && layout.width >= kMinFramedSide && layout.height >= kMinFramedSide) {
    gfx::WindowSkin frame;
    frame.width = static_cast<std::int32_t>(width);
    frame.height = static_cast<std::int32_t>(height);
    frame.system_graphic = skin;
    frame.stretch = window.message_stretch == 0;
    gfx::draw_window_skin(frame, *bitmap);
  }
  // Text takes its colours from the skin, so without one the bitmap goes back with no text.
  if (!skin) return bitmap;
  const gfx::Font& font = *main_font(game);
  // Text beyond 32 bits lies outside the bitmap anyway: clamp it there.
  const auto place = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
  };
  for (const WindowTextLayout& text : layout.texts) {
    for (const WindowLine& line : text.lines) {
      // Each line starts again at its entry's left edge and moves on by the width draw_text
      // returns: from x = 8, a run 30 wide puts the next one at 38.
      std::int64_t x = text.x + layout.margin;
      for (const TextRun& run : line.runs) {
        const gfx::TextStyle style{font, *game.graphics.exfont, *skin, run.colour};
        x += gfx::draw_text(*bitmap, place(x), place(line.y + layout.margin), style, run.text).width;
      }
    }
  }
  return bitmap;
}

}  // namespace corvalen::scenes
