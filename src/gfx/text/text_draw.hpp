// Drawing one line of text in a System graphic's text colour with a main
// font and the ExFont, optionally recording where each character went so
// that windows can publish the text on screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/text/font.hpp"

namespace corvalen::gfx {

// One recorded character: its byte range in `RecordedText::text` and its
// box on the destination.
struct GlyphRun {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  friend bool operator==(const GlyphRun&, const GlyphRun&) = default;
};

struct RecordedText {
  std::string text;  // the plain characters drawn, as UTF-8
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<GlyphRun> runs;
};

struct TextStyle {
  const Font& main;
  const Font& exfont;
  const Bitmap& system;  // the System graphic with the text colours
  std::int32_t colour = 0;
  // 0: x is the left edge; 1: x is the centre; anything else: the right
  // edge.
  std::uint8_t align = 0;
};

// Gives (width drawn, line height); an empty text draws nothing.
DrawnSize draw_text(Bitmap& destination, std::int32_t x, std::int32_t y, const TextStyle& style,
                    std::string_view text);

// `draw_text` that also records every plain character (not ExFont glyphs,
// not code points below 32 or 127).
RecordedText draw_text_recorded(Bitmap& destination, std::int32_t x, std::int32_t y, const TextStyle& style,
                                std::string_view text);

}  // namespace corvalen::gfx
