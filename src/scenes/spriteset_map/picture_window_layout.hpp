// The layout of a picture's text window: its lines split at line feeds,
// each cut into runs of one colour by the colour codes "\c[n]" (or with a
// yen sign for the backslash), and the window's size, fitted to its text
// when the description leaves it open. The description comes from event
// commands and saves: sizes are worked in 64 bits and a window beyond the
// decoded-image cap is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/pictures/game_windows.hpp"

namespace corvalen::scenes {

struct TextRun {
  std::int32_t colour = 0;
  std::string text;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The runs of one line; the colour at its start comes in and the colour
// at its end goes out.
std::vector<TextRun> split_colour_runs(std::string_view line, std::int32_t& colour);

struct WindowLine {
  std::int64_t y = 0;
  std::vector<TextRun> runs;
};

struct WindowTextLayout {
  std::int64_t x = 0;
  std::vector<WindowLine> lines;
};

struct PictureWindowLayout {
  std::vector<WindowTextLayout> texts;
  // Pixels; at least 1 each.
  std::int64_t width = 1;
  std::int64_t height = 1;
  // 8 with a border margin, else 0.
  std::int32_t margin = 0;
};

// Pixels a run is wide in the window's font.
using MeasureText = std::function<std::int64_t(std::string_view)>;

PictureWindowLayout layout_picture_window(const runtime::GameWindow& window, const MeasureText& measure);

// Whether a window of the layout's size stays within the decoded-image cap.
bool fits_image_cap(const PictureWindowLayout& layout);

}  // namespace corvalen::scenes
