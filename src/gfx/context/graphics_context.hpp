// The graphics state of one running game: the frame every scene draws
// into, the image cache, the fonts, the System graphic in use with the
// colour the scenes clear the frame with, the screen transition and the
// two overlays. Each frame is finished by a fixed composition on top of what
// the scenes drew: the draw list, the running transition, the
// notification lines, the frame-rate text.
//
// The fonts are shared handles: replacing one here does not change the
// copies that windows and scenes already hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/pixel.hpp"
#include "gfx/context/draw_list.hpp"
#include "gfx/context/fps_overlay.hpp"
#include "gfx/context/notification_queue.hpp"
#include "gfx/image/image_cache.hpp"
#include "gfx/image/image_error.hpp"
#include "gfx/text/font.hpp"
#include "gfx/transition/transition.hpp"

namespace corvalen::gfx {

class GraphicsContext {
 public:
  static constexpr std::uint64_t kImageBudget = 16u * 1024 * 1024;

  // An opaque black frame of width x height; the built-in fonts "Shinonome
  // Gothic" and "Shinonome Mincho" at size 12 and the ExFont over the
  // cache's built-in sheet; no notification lines; the frame rate hidden.
  GraphicsContext(std::uint32_t width, std::uint32_t height);
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // The frame composition.
  void render_frame();
  // A new opaque black frame of the size (the old content is dropped);
  // notification lines are drawn at its width from then on.
  void resize(std::uint32_t width, std::uint32_t height);
  // Makes a game's glyph sheet the ExFont; on a decode error the old sheet
  // and font stay and the error is returned.
  ImageResult<void> load_exfont(std::span<const std::uint8_t> bytes);

  Bitmap frame;
  DrawList draw_list;
  Transition transition;
  FpsOverlay fps_overlay;
  NotificationQueue notifications;
  ImageCache image_cache;
  SharedFont font1;
  SharedFont font2;
  SharedFont exfont;
  // The name of the System graphic the windows last loaded (empty: the
  // built-in one so far) and the background colour a System graphic
  // brought, which the scenes fill the frame with before their windows.
  std::string current_system_graphic;
  Pixel background_colour = 0xFF000000;
  std::uint32_t width;
  std::uint32_t height;
};

// Replaces font1 and font2 by the built-in fonts for the game's text
// encoding (size 12).
void select_builtin_font(GraphicsContext& context, std::string_view encoding);

}  // namespace corvalen::gfx
