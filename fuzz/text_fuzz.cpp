// Any bytes as text: split into tokens, measured character by character
// with a message escape, and drawn with recording. Checks that every step
// consumes text, and that the recorded text is valid UTF-8 whose runs lie
// inside it, one after another.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/font.hpp"
#include "gfx/text/text_draw.hpp"
#include "gfx/text/text_measure.hpp"
#include "gfx/text/text_token.hpp"
#include "lcf/text/unicode.hpp"

namespace {

namespace gfx = corvalen::gfx;

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto system = gfx::builtin_system_graphic();
  static const auto main_font = gfx::Font::builtin(3, false, 12);
  static const auto exfont = gfx::Font::exfont(gfx::builtin_exfont());
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (auto token = gfx::next_text_token(text, U'\\'); token.kind != gfx::TokenKind::End;) {
    const auto next = gfx::next_text_token(token.rest, U'\\');
    require(next.kind == gfx::TokenKind::End || next.rest.size() < token.rest.size());
    token = next;
  }
  for (std::string_view rest = text; !rest.empty();) {
    const gfx::CharMeasure c = gfx::measure_char(rest, *main_font, *exfont, U'\\');
    require(c.bytes >= 1 && c.bytes <= rest.size() && c.advance >= 0);
    rest.remove_prefix(static_cast<std::size_t>(c.bytes));
  }
  auto canvas = gfx::Bitmap::create(64, 32, true);
  const gfx::RecordedText recorded =
      gfx::draw_text_recorded(*canvas, 2, 2, {*main_font, *exfont, *system, static_cast<std::int32_t>(size) - 5, 1},
                              text);
  require(corvalen::lcf::is_valid_utf8(recorded.text));
  std::uint32_t previous_end = 0;
  for (const gfx::GlyphRun& run : recorded.runs) {
    require(run.start == previous_end && run.start < run.end && run.end <= recorded.text.size());
    require(run.w >= 1 && run.h >= 1);
    previous_end = run.end;
  }
  require(previous_end == recorded.text.size());
  return 0;
}
