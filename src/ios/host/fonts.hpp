// The host's font choices for a runtime: a custom TrueType or OpenType font
// that replaces the game's font 1 and font 2, two font files that fill in
// the glyphs it lacks (slot 0 behind font 1, slot 1 behind font 2), the
// custom font policy and the text scale. The choices outlive players; the
// two fonts a game booted with are remembered per player, so every rebuild
// starts from them and scaling down after scaling up gives back the size
// the game started with.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/text/font.hpp"

namespace corvalen::gfx {
class GraphicsContext;
}
namespace corvalen::player {
class Player;
}

namespace corvalen::ios {

inline constexpr float kMinTextScale = 0.5f;
inline constexpr float kMaxTextScale = 2.0f;

// The pixel size of the game's fonts: round(12 x scale), halves away from
// zero, kept within 6..24.
std::int32_t font_pixel_size(float text_scale);

// The policy a name selects, "preserve_special" or "force_all"; the name is
// the host's text trimmed and with its ASCII letters lowered. None: no
// policy of that name.
std::optional<std::string_view> select_custom_font_policy(std::string_view name);

// The font file at `path` as a face of `size` pixels (at least 1) named
// after the file, with `fallback` for the glyphs it lacks. Failures: "Failed
// to read font {}: {}" and "Failed to parse font: {}".
std::expected<gfx::SharedFont, std::string> build_custom_font(const std::string& path, std::int32_t size,
                                                              gfx::SharedFont fallback);

struct HostFonts {
  std::array<std::optional<std::string>, 2> slot_paths;
  std::optional<std::string> custom_path;
  // Checked and kept for the host; the rebuild is the same under both.
  std::string custom_policy = "preserve_special";
  float text_scale = 1.0f;

  // Takes the graphics context's two fonts as the base of every rebuild.
  void remember_defaults(const gfx::GraphicsContext& graphics);

  // Rebuilds the game's two fonts from the defaults (remembered first when
  // they are not yet), the scale and the custom font, and keeps the game's
  // "Font1" and "Font2" settings in step. When a font changed, the top
  // scene lays its windows out again with the new fonts; drawing the frame
  // is the caller's. A custom font that fails ends the rebuild with its
  // text: the slots rebuilt before it keep their new font.
  std::expected<void, std::string> apply(player::Player& player);

 private:
  std::array<gfx::SharedFont, 2> defaults_;
};

}  // namespace corvalen::ios
