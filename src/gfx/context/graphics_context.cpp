/*
 * Sets up the shared graphics state and finishes each frame by drawing the remaining layers over
 * it in a fixed order. Resizing replaces the frame and the notification layout together, while
 * fonts are replaced by assigning new handles.
 */
#include "gfx/context/graphics_context.hpp"

#include <utility>

#include "gfx/text/font_selection.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::gfx {
namespace {

// Both values index glyph_table_names(): 0 is "Shinonome Gothic", 1 "Shinonome Mincho".
constexpr std::uint8_t kGothic = 0;
constexpr std::uint8_t kMincho = 1;

// Moved out of the new bitmap: a copy would fill the frame's pixels twice.
Bitmap black_frame(std::uint32_t width, std::uint32_t height) {
  return std::move(*Bitmap::create(width, height, false));
}

}  // namespace

// Members are initialised in the order the class declares them, so image_cache must stay declared
// before exfont, which reads its sheet.
GraphicsContext::GraphicsContext(std::uint32_t width, std::uint32_t height)
    : frame(black_frame(width, height)),
      notifications(width),
      image_cache(kImageBudget),
      font1(Font::builtin(kGothic, false, 12)),
      font2(Font::builtin(kMincho, false, 12)),
      exfont(Font::exfont(image_cache.exfont())),
      width(width),
      height(height) {}

void GraphicsContext::render_frame() {
  // The full z range is drawn first; the overlays come after the transition so that it does not
  // cover them.
  draw_list.draw_range(*this, 0, UINT64_MAX);
  if (transition.running()) transition.draw(frame);
  notifications.draw(frame);
  fps_overlay.draw(frame);
}

void GraphicsContext::resize(std::uint32_t new_width, std::uint32_t new_height) {
  width = new_width;
  height = new_height;
  frame = black_frame(new_width, new_height);
  notifications.layout(new_width);
}

ImageResult<void> GraphicsContext::load_exfont(std::span<const std::uint8_t> bytes) {
  // Returns early on an error, before exfont is replaced.
  CORVALEN_RETURN_IF_ERROR(image_cache.set_game_exfont(bytes));
  exfont = Font::exfont(image_cache.exfont());
  return {};
}

void select_builtin_font(GraphicsContext& context, std::string_view encoding) {
  const BuiltinFontChoice choice = builtin_fonts_for_encoding(encoding);
  context.font1 = Font::builtin(choice.font1, choice.simplified_chinese, 12);
  context.font2 = Font::builtin(choice.font2, choice.simplified_chinese, 12);
}

}  // namespace corvalen::gfx
