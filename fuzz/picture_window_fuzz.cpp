// Lays out and renders a picture's text window from a description built from the
// input: the size, the frame, margin and background-stretch flags and up
// to four text entries whose positions, font sizes and spacings are the
// input's next words and whose texts are the rest of the input cut into
// pieces (colour codes and line breaks included). A window said to fit the
// decoded-image cap must really fit it, and one beyond it is never made;
// windows of up to a quarter million pixels (over three screens of
// 320 x 240) are rendered in the game's fonts: a larger one runs the same
// drawing for longer.
// Crashes, leaks, overflows and hangs are findings. Its windows come in
// every size, so the harness runs with a smaller quarantine
// (picture_window.asan_options): with the usual one its memory neared the
// limit within a minute.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lcf/limits.hpp"
#include "reused_game_state.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/spriteset_map/picture_window.hpp"
#include "scenes/spriteset_map/picture_window_layout.hpp"
#include "input_bytes.hpp"

using corvalen::fuzz::read_i32;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::uint8_t flags = input.empty() ? 0 : static_cast<std::uint8_t>(input.front());
  if (!input.empty()) input.remove_prefix(1);

  runtime::GameWindow window;
  window.border_margin = (flags & 1) != 0;
  window.draw_frame = (flags & 2) != 0;
  // 0 stretches the background, anything else tiles it.
  window.message_stretch = (flags >> 2) & 1;
  window.width = read_i32(input);
  window.height = read_i32(input);
  const std::size_t entries = (flags >> 3) % 5;
  for (std::size_t i = 0; i < entries; ++i) {
    runtime::GameWindowText text;
    text.position_x = read_i32(input);
    text.position_y = read_i32(input);
    text.font_size = read_i32(input);
    text.line_spacing = read_i32(input);
    const std::size_t piece = i + 1 == entries ? input.size() : input.size() / 2;
    text.text = std::string(input.substr(0, piece));
    input.remove_prefix(piece);
    window.texts.push_back(std::move(text));
  }

  const auto layout = scenes::layout_picture_window(
      window, [](std::string_view run) { return 6 * static_cast<std::int64_t>(run.size()); });
  if (layout.width < 1 || layout.height < 1) std::abort();
  const std::uint64_t pixels = static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height);
  const bool fits = scenes::fits_image_cap(layout);
  if (fits && pixels * 4 > limits::kDecodedImageBytes) std::abort();

  if (fits && pixels > (1u << 18)) return 0;
  // The fonts and the built-in System graphic are all it needs.
  runtime::GameState& game = fuzz::reused_game_state();
  const auto bitmap = scenes::render_picture_window(game, window);
  // A fixed size does not depend on the font's widths.
  const bool fixed = window.width > 0 && window.height > 0;
  if (fixed && fits != (bitmap != nullptr)) std::abort();
  return 0;
}
