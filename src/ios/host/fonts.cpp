/*
 * Works out the game's two fonts from the host's text scale and optional custom font file. apply
 * starts each slot from its remembered default, brings a built-in face to the scaled size, puts
 * the custom font in front of it when one is chosen, and hands the result to the player. The
 * defaults are never overwritten by a rebuilt font, so repeated calls do not stack scales or
 * fallbacks.
 */
#include "ios/host/fonts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <variant>

#include "gfx/context/graphics_context.hpp"
#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "player/host_file.hpp"
#include "player/player.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::ios {
namespace {

constexpr std::int32_t kBaseFontSize = 12;
constexpr std::int32_t kMinFontSize = 6;
constexpr std::int32_t kMaxFontSize = 24;

// The last component of the path, as a path's file name is understood:
// separators and "." components are skipped, and ".." or a bare root
// names no file.
std::string font_name(std::string_view path) {
  std::string_view last;
  std::size_t start = 0;
  // The clamped end makes the final start size + 1, which ends the loop. For "fonts/a.ttf/." the
  // parts are "fonts", "a.ttf" and ".", and "a.ttf" is the one kept.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") last = part;
    start = end + 1;
  }
  if (last.empty() || last == ".." || !lcf::is_valid_utf8(last)) return "custom-font";
  return std::string(last);
}

// The slot's default font at `size`: a built-in face is made again at the
// size, any other font is taken as it is.
gfx::SharedFont sized_base(const gfx::SharedFont& font, std::int32_t size) {
  const auto* builtin = std::get_if<gfx::Font::Builtin>(&font->kind());
  // A font that is not built in keeps its own size, so the text scale does not reach it.
  if (builtin == nullptr || font->size() == static_cast<std::uint32_t>(size)) return font;
  return gfx::Font::builtin(builtin->selector, builtin->simplified_chinese, static_cast<std::uint32_t>(size));
}

bool same_path(const std::string& a, const std::string& b) {
  // Compared as paths, so "a//b" equals "a/b". The comparison is lexical and does not ask the file
  // system, so links to one file count as different.
  return std::filesystem::path(a) == std::filesystem::path(b);
}

}  // namespace

std::int32_t font_pixel_size(float text_scale) {
  const double size = std::round(static_cast<double>(text_scale) * kBaseFontSize);
  // Clamped while still a double, so a huge scale cannot overflow the integer cast. A scale of 1.3
  // gives 15.6 and so 16; 0.25 gives 3 and is raised to 6.
  return static_cast<std::int32_t>(std::clamp(size, double{kMinFontSize}, double{kMaxFontSize}));
}

std::optional<std::string_view> select_custom_font_policy(std::string_view name) {
  if (name.empty() || name == "preserve" || name == "preservespecial" || name == "preserve_special" ||
      name == "preservespecialfonts") {
    // The results are string literals, so the returned view outlives the caller's name.
    return "preserve_special";
  }
  if (name == "force" || name == "forceall" || name == "force_all") return "force_all";
  return std::nullopt;
}

std::expected<gfx::SharedFont, std::string> build_custom_font(const std::string& path, std::int32_t size,
                                                              gfx::SharedFont fallback) {
  auto bytes = player::read_capped_file(path, limits::kFontFileBytes);
  if (!bytes) {
    const vfs::IoError* io = bytes.error().io_error();
    return std::unexpected(
        fmt::format("Failed to read font {}: {}", path, io != nullptr ? io->message : bytes.error().format_message()));
  }
  auto font = gfx::Font::from_truetype(*bytes, std::max(size, 1), std::move(fallback), font_name(path));
  if (!font) return std::unexpected(fmt::format("Failed to parse font: {}", font.error()));
  return std::move(*font);
}

void HostFonts::remember_defaults(const gfx::GraphicsContext& graphics) {
  defaults_ = {graphics.font1, graphics.font2};
}

std::expected<void, std::string> HostFonts::apply(player::Player& player) {
  // Must come before the first set_font below, or an already replaced font would become the base
  // of later rebuilds.
  if (!defaults_[0] || !defaults_[1]) remember_defaults(runtime::GameParts(player.game()).graphics);
  const std::int32_t size = font_pixel_size(text_scale);
  bool changed = false;
  for (std::size_t slot = 0; slot < defaults_.size(); ++slot) {
    gfx::SharedFont base = sized_base(defaults_[slot], size);
    gfx::SharedFont font = base;
    if (custom_path) {
      gfx::SharedFont fallback = base;
      const std::optional<std::string>& slot_path = slot_paths[slot];
      // A fill-in that is the custom font itself would lack the same glyphs, so it is not loaded a
      // second time.
      if (slot_path && !same_path(*slot_path, *custom_path)) {
        // A fill-in font that cannot be had leaves the default behind.
        if (auto filler = build_custom_font(*slot_path, size, base)) fallback = std::move(*filler);
      }
      CORVALEN_ASSIGN_OR_RETURN(font, build_custom_font(*custom_path, size, std::move(fallback)));
    }
    // set_font stands before the || so that it still runs for the second slot when the first has
    // already changed.
    changed = player.set_font(slot, std::move(font), custom_path.value_or("")) || changed;
  }
  if (changed) player.refresh_layout();
  return {};
}

}  // namespace corvalen::ios
