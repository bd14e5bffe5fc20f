// DynText's text codes and the rendering of an entry's lines.
#include <algorithm>
#include <memory>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/builtin_font.hpp"
#include "gfx/text/font.hpp"
#include "gfx/text/text_measure.hpp"
#include "gfx/text/text_token.hpp"
#include "interpreter/patch/dynrpg/call_parser.hpp"
#include "interpreter/patch/dynrpg/dyntext_plugin.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {
namespace {

constexpr std::int32_t kFontSize = 12;
constexpr gfx::Pixel kWhite = 0xFFFFFFFFu;

// A backslash before any other letter stays ordinary text. Case matters only for i and t, where it
// chooses between name and description.
bool is_code_letter(char c) {
  switch (c) {
    case 'V': case 'v': case 'N': case 'n': case 'i': case 'I': case 't': case 'T': case 'X': case 'x':
      return true;
    default:
      return false;
  }
}

// Whatever cannot be found becomes an empty string, so the code vanishes from the text. For "\X"
// the content is the id as written, not a number, and the other block's first line is inserted as
// stored.
std::string code_value(char letter, std::string_view content, const DynTextEntries& entries, DynRpgHost& host) {
  if (letter == 'X' || letter == 'x') {
    const auto found = entries.find(std::string(content));
    return found != entries.end() && !found->second.lines.empty() ? found->second.lines.front() : std::string();
  }
  const std::int32_t number = read_dynrpg_int_leniently(content);
  switch (letter) {
    case 'V': case 'v': return std::to_string(host.variable(number));
    case 'N': case 'n': return host.actor_name(number).value_or("");
    case 'i': return host.item_name(number).value_or("");
    case 'I': return host.item_description(number).value_or("");
    case 't': return host.skill_name(number).value_or("");
    // Only 'T' arrives here, as is_code_letter has let no other letter through.
    default: return host.skill_description(number).value_or("");
  }
}

// The fonts DynText draws with: the game's own ExFont is out of reach of
// the plug-ins, so the built-in sheet stands in. The sheet is decoded
// once; the fonts, which cache glyphs as they draw, belong to one thread.
struct DynTextFonts {
  gfx::SharedFont main;
  gfx::SharedFont exfont;
};

// The returned fonts belong to the calling thread, so the reference must not be passed to another
// one.
const DynTextFonts& dyn_text_fonts() {
  static const std::shared_ptr<const gfx::Bitmap> sheet = gfx::builtin_exfont();
  thread_local const DynTextFonts fonts{
      gfx::Font::builtin(gfx::builtin_selector_by_name("ttyp0").value_or(0), false, kFontSize),
      gfx::Font::exfont(sheet)};
  return fonts;
}

// Paints one line from (0, top); a line feed goes back to x 0 and down by
// the height of the row's last glyph (the font size when none).
void draw_line(gfx::Bitmap& image, const DynTextFonts& fonts, std::int32_t top, std::string_view line) {
  std::int32_t x = 0;
  std::int32_t y = top;
  std::int32_t row_height = 0;
  for (gfx::TextToken token = gfx::next_text_token(line, std::nullopt); token.kind != gfx::TokenKind::End;
       token = gfx::next_text_token(token.rest, std::nullopt)) {
    // An ExFont token may carry the same code number as a line feed, but it is a glyph and must be
    // drawn.
    if (!token.exfont && token.code == U'\n') {
      y = lcf::saturating_add(y, row_height != 0 ? row_height : kFontSize);
      x = 0;
      row_height = 0;
      continue;
    }
    const gfx::Font& font = token.exfont ? *fonts.exfont : *fonts.main;
    const gfx::DrawnSize drawn = font.draw_glyph(image, x, y, kWhite, token.code);
    // A glyph without any size must not overwrite the row height with 0, which the next line feed
    // would read as an empty row.
    if (drawn.width == 0 && drawn.height == 0) continue;
    row_height = drawn.height;
    x = lcf::saturating_add(x, drawn.width);
  }
}

}  // namespace

// Works in one pass from left to right and does not scan inserted values again, so a code inside
// an actor's name stays as text and no block can expand without end.
std::string expand_dyn_text_codes(std::string_view text, const DynTextEntries& entries, DynRpgHost& host) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size() && out.size() < limits::kMaxTextValueBytes) {
    const char c = text[at];
    // At least one character must follow the bracket, so a text ending in "\V[" is kept as it is.
    const bool code = c == '\\' && at + 3 < text.size() && is_code_letter(text[at + 1]) && text[at + 2] == '[';
    const std::size_t close = code ? text.find(']', at + 3) : std::string_view::npos;
    // Without a closing bracket only the backslash is copied here; the letter and the bracket
    // follow as plain text on the next rounds.
    if (close == std::string_view::npos) {
      out += c;
      ++at;
      continue;
    }
    out += code_value(text[at + 1], text.substr(at + 3, close - at - 3), entries, host);
    at = close + 1;
  }
  // The loop checks the size before each step, so the last inserted value can run past the cap.
  // utf8_prefix picks the cut because a plain cut by bytes could split a character.
  if (out.size() > limits::kMaxTextValueBytes) out.resize(lcf::utf8_prefix(out, limits::kMaxTextValueBytes).size());
  return out;
}

void render_dyn_text_picture(DynTextEntry& entry, const DynTextEntries& entries, DynRpgHost& host) {
  // Dropped first, so that the early returns below leave no image of older text.
  entry.image.reset();
  if (entry.lines.empty()) return;
  // The expanded text replaces the line for good: with variable 1 at 5, "\V[1]" is stored as "5"
  // and does not follow the variable afterwards.
  for (auto& line : entry.lines) line = expand_dyn_text_codes(line, entries, host);
  const DynTextFonts& fonts = dyn_text_fonts();
  std::vector<std::int32_t> heights;
  heights.reserve(entry.lines.size());
  std::int64_t width = 0;
  std::int64_t height = 2;
  for (const auto& line : entry.lines) {
    const gfx::PixelRect size = gfx::measure_text_size(*fonts.main, *fonts.exfont, line);
    width = std::max<std::int64_t>(width, size.width);
    height += size.height;
    heights.push_back(size.height);
  }
  // Four bytes per pixel, reckoned in 64 bits: 20000 by 30000 pixels need 2,400,000,000 bytes,
  // more than a signed 32-bit number holds. Lines that are all empty have no width and end here
  // too. The entry then keeps its expanded lines without an image.
  if (width <= 0 || width * height * 4 > static_cast<std::int64_t>(limits::kDecodedImageBytes)) return;
  auto image = gfx::Bitmap::create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), true);
  std::int32_t top = 0;
  for (std::size_t i = 0; i < entry.lines.size(); ++i) {
    draw_line(*image, fonts, top, entry.lines[i]);
    top = lcf::saturating_add(top, lcf::saturating_add(heights[i], 2));
  }
  entry.image = std::move(image);
}

}  // namespace corvalen::interpreter
