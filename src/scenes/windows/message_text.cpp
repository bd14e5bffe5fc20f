// Laying a message out into pages and typing it glyph by glyph.
#include <algorithm>
#include <limits>
#include <utility>

#include "gfx/context/graphics_context.hpp"
#include "gfx/text/text_measure.hpp"
#include "gfx/text/text_token.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/messages/message_codes.hpp"
#include "runtime/state/maniac_game_options.hpp"
#include "scenes/windows/message.hpp"
#include "scenes/windows/message_typing.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;

// The code is signed, so a negative one falls in no range. Hangul syllables lie outside the
// ranges, so Korean text wraps at spaces like Latin words.
bool is_cjk(std::int32_t code) {
  const auto in = [code](std::int32_t lo, std::int32_t hi) { return code >= lo && code <= hi; };
  return in(0x3000, 0x303F) || in(0x3040, 0x309F) || in(0x30A0, 0x30FF) || in(0x31F0, 0x31FF) ||
         in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) || in(0xF900, 0xFAFF) || in(0xFF01, 0xFF60) ||
         in(0xFFE0, 0xFFE6);
}

bool printable(char32_t code) { return code >= 0x20 && code != 0x7F; }

bool valid_scalar(char32_t code) { return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF); }

std::size_t line_count(const runtime::MessageContent& message) {
  return message.lines ? message.lines->size() : 0;
}

// The sum of the advances of the line's characters and codes, measured
// with the game's ExFont (rather than a sheet decoded for the call).
std::int64_t line_width(std::string_view line, const gfx::Font& main, const gfx::Font& exfont, char32_t escape) {
  // Summed in 64 bits, so a very long line cannot overflow the total.
  std::int64_t width = 0;
  while (!line.empty()) {
    const gfx::CharMeasure m = gfx::measure_char(line, main, exfont, escape);
    width += m.advance;
    // Removes at least one byte, or a measure of zero bytes would loop forever, and no more than
    // is left, which remove_prefix requires.
    line.remove_prefix(std::min<std::size_t>(std::max<std::size_t>(m.bytes, 1), line.size()));
  }
  return width;
}

}  // namespace

bool ends_with_space_or_newline(std::string_view text) {
  return !text.empty() && (text.back() == ' ' || text.back() == '\n');
}

std::vector<std::string_view> wrap_message_line(std::string_view line, std::int32_t limit, const gfx::Font& main,
                                                const gfx::Font& exfont, char32_t escape) {
  std::vector<std::string_view> pieces;
  // p0 is where the current piece starts and q the character being measured; width covers the text
  // from p0 up to q.
  std::size_t p0 = 0, q = 0;
  std::int64_t width = 0;
  std::optional<std::pair<std::size_t, std::size_t>> space;  // start, next start
  while (q < line.size()) {
    const gfx::CharMeasure m = gfx::measure_char(line.substr(q), main, exfont, escape);
    const std::size_t n = std::max<std::size_t>(m.bytes, 1);
    // A space that opens a piece is no break point, since cutting there would give an empty piece.
    if (m.is_space && q > p0) space = {q, q + n};
    width += m.advance;
    // After a cut, measuring restarts at the next piece, so text behind the chosen space is
    // measured again. With a limit of 30 and 6-pixel characters, "abc defgh" overflows at "e"
    // (36), is cut at the space into "abc" and goes on from "d".
    if (width > limit) {
      std::size_t next = q;
      if (q == p0) {
        // Taking the too-wide character along is what moves the loop on; cutting before it would
        // leave next at p0 forever.
        next = q + n;
        pieces.push_back(line.substr(p0, next - p0));
      } else if ((m.code >= 0 && is_cjk(m.code)) || !space) {
        pieces.push_back(line.substr(p0, q - p0));
      } else {
        pieces.push_back(line.substr(p0, space->first - p0));
        next = space->second;
        while (next < line.size() && line[next] == ' ') ++next;
      }
      p0 = q = next;
      width = 0;
      space.reset();
      continue;
    }
    q += n;
  }
  if (p0 < line.size()) pieces.push_back(line.substr(p0));
  return pieces;
}

char32_t message_escape(const runtime::GameParts& game) { return static_cast<char32_t>(game.escape_char); }

MessageWindow::Typing typing_for(const MessageWindow& window, const runtime::GameParts& game) {
  // The values follow the field order of Typing. Until a page has captured its font, the game's
  // main font stands in.
  return {window.font ? window.font : main_font(game), game.graphics.exfont,
          load_system_graphic(game, window.graphic_lookup_flag), message_escape(game),
          game.game_config.maniac.value > 0};
}

// Each piece ends in a newline, and a form feed follows a full page, a line that carried one, and
// the last piece. The typing depends on both marks: end_line finds a page's end by the form feed
// behind the newline.
void MessageWindow::layout_page(const runtime::GameParts& game, runtime::MessageContent taken) {
  page_text.clear();
  dialogue_run = {};
  choice_runs.clear();
  message = std::move(taken);
  choice_made = 0;
  const std::size_t lines = line_count(message);
  if (lines == 0 && message.number_digits <= 0) {
    // Nothing to show: end it here so the poster waiting on it goes on.
    message = runtime::MessageContent{};
    game.message.active = false;
    game.message.content = runtime::MessageContent{};
    game.message.result.reset();
    return;
  }
  const gfx::Font& f = *main_font(game);
  // Both heights are at least 16, so the division below is never by zero and a page holds at least
  // one line.
  const std::int32_t h = std::max(std::max(f.pixel_size(), 1) + 4, 16);
  const std::int32_t ih = std::max(inner_height(), 16);
  if (message.choice_start < 0) {
    // With an inner height of 64, a 12-pixel font gives 16-pixel lines and four to a page; a
    // 20-pixel font gives 24 and two.
    page_line_height = std::min(ih, h);
    lines_per_page = std::min(ih / page_line_height, 4);
  } else {
    // With choices the line height shrinks instead of the page: a 20-pixel font in an inner height
    // of 64 keeps 24 pixels for two lines but drops to 16 for four.
    const auto shown = static_cast<std::int32_t>(std::min<std::size_t>(std::max<std::size_t>(lines, 1), 4));
    page_line_height = std::max(std::min(h, ih / shown), 16);
    lines_per_page = 4;
  }
  const bool face = face_shown(game);
  // The 72 pixels match the indent that new_line applies beside a left face.
  const std::int32_t iw = std::max(inner_width(), 16) - (face ? 72 : 0);
  const std::int32_t limit = std::max(iw, 36) - 4;
  // Auto wrap measures from the outer width: 320 gives 296, or 224 with a face.
  const std::int32_t auto_limit = std::max(face ? width - 96 : width - 24, 32);
  const char32_t escape = message_escape(game);
  const gfx::Font& exfont = *game.graphics.exfont;
  // Counts pieces rather than message lines, so a wrapped line uses up several rows of the page.
  std::int32_t counter = 0;
  for (std::size_t k = 0; k < lines; ++k) {
    std::string_view c = (*message.lines)[k];
    // The form feed is taken off before measuring and put back after the line's last piece.
    const bool form_feed = !c.empty() && c.back() == '\f';
    if (form_feed) c.remove_suffix(1);
    const bool choice_line = message.choice_start >= 0 && k >= static_cast<std::size_t>(message.choice_start);
    std::vector<std::string_view> pieces;
    // Without auto_wrap a too-wide dialogue line is still wrapped, but a choice line stays whole,
    // which keeps line_index in step with its choice.
    if (message.auto_wrap && !c.empty())
      pieces = wrap_message_line(c, auto_limit, f, exfont, escape);
    else if (!choice_line && !c.empty() && line_width(c, f, exfont, escape) > limit)
      pieces = wrap_message_line(c, limit, f, exfont, escape);
    else
      pieces = {c};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      page_text += pieces[i];
      // An empty line is one empty piece and still gets its newline, so it takes up a row.
      if (pieces[i].empty() || pieces[i].back() != '\n') page_text += '\n';
      ++counter;
      if (counter >= lines_per_page || (form_feed && i + 1 == pieces.size())) {
        page_text += '\f';
        counter = 0;
      }
    }
  }
  if (page_text.empty() || page_text.back() != '\f') page_text += '\f';
  read_pos = 0;
  // Six lines with choice_start 4 give two choices; a start past the last line gives none.
  item_count = message.choice_start >= 0
                   ? static_cast<std::int32_t>(std::clamp<std::int64_t>(
                         static_cast<std::int64_t>(lines) - message.choice_start, 0, 4))
                   : 0;
  closing = false;
  // Only a hidden box outside battle opens in steps, half its height over 7 frames (80 pixels give
  // about 5.7 a frame). A box still on screen takes the next message without reopening.
  if (!visible && !game.in_battle) {
    openness = 0;
    openness_step = height * 0.5 / 7;
    open_frames = 7;
  } else {
    open_frames = 0;
  }
  visible = true;
  game.message.active = true;
  start_page(game);
}

bool MessageWindow::on_dialogue_line() const {
  return message.choice_start < 0 || line_index < message.choice_start;
}

bool MessageWindow::odd() const { return speed < 2 && (step_counter & 1) != 0; }

// Codes ahead of a line's first glyph leave the counter at 0. At speed 1 it goes up by one; at
// higher speeds it is made even, so 3 becomes 4 and 4 becomes 6.
void MessageWindow::counter_step() {
  if (step_counter > 0) step_counter = speed < 2 ? step_counter + 1 : (step_counter & ~1) + 2;
}

// For codes that take no time of their own: they cost at most the one staggering frame of speed 1.
void MessageWindow::zero_width_step() {
  if (instant) {
    has_wait = true;
  } else {
    wait_frames = odd() ? 1 : 0;
    has_wait = wait_frames > 0;
  }
  glyph_drawn = false;
  counter_step();
}

// For codes that take as long as the speed says: one frame at speed 1, or two on an odd count, and
// none while instant.
void MessageWindow::default_step() {
  if (!instant) wait_frames = speed + (odd() ? 1 : 0);
  has_wait = instant || wait_frames > 0;
  glyph_drawn = false;
  counter_step();
}

// Handles tokens until one sets a wait or something blocks, so one frame can type several narrow
// glyphs or, while instant, a whole line.
void MessageWindow::type(const runtime::GameParts& game, const Typing& typing) {
  for (;;) {
    // A wait set further down is counted from the same call: 1 ends this frame and typing goes on
    // in the next, 2 skips one whole frame.
    if (wait_frames > 0) {
      --wait_frames;
      return;
    }
    // A key wait, an open choice or a number input holds the typing here, with read_pos still on
    // the form feed that end_line saw.
    if (pause || index >= 0 || number_window.active) return;
    if (read_pos >= page_text.size()) {
      finish(game);
      return;
    }
    const std::string_view rest = std::string_view(page_text).substr(read_pos);
    const gfx::TextToken token = gfx::next_text_token(rest, typing.escape);
    if (token.kind == gfx::TokenKind::End) {
      finish(game);
      return;
    }
    // Kept so that a glyph which draw_char puts off is read again on the next frame.
    const std::size_t start = read_pos;
    read_pos += rest.size() - token.rest.size();
    if (token.exfont) {
      if (!draw_char(typing, token.code, true)) read_pos = start;
    } else if (token.kind == gfx::TokenKind::Character && token.code == U'\n') {
      end_line(game);
    } else if (token.kind == gfx::TokenKind::Character && token.code == U'\f') {
      // Reached only once the wait at the page's end is over. After the last form feed no text is
      // left, so the next turn of the loop finishes the message.
      if (read_pos < page_text.size()) {
        start_page(game);
        wait_frames = 1;
      }
    } else if (token.kind == gfx::TokenKind::Character && !printable(token.code)) {
      continue;
    } else if (token.kind == gfx::TokenKind::Escaped && token.code != typing.escape) {
      // An escaped escape character does not come here; it is drawn as a glyph.
      run_code(game, typing, token.code);
    } else if (!draw_char(typing, token.code, false)) {
      read_pos = start;
    }
  }
}

void MessageWindow::end_line(const runtime::GameParts& game) {
  const bool page_end = read_pos < page_text.size() && page_text[read_pos] == '\f';
  // Taken before new_line clears glyph_drawn. A drawn glyph has already waited for the line's end,
  // so only a line without one adds frames here: 1, or 2 at the page's end.
  const std::int32_t w = glyph_drawn ? 0 : (page_end ? 2 : 1);
  const bool was_instant = instant;
  new_line(game);
  if (page_end) {
    // At a page's end choices come before a number input, and that before the key wait.
    if (message.choice_start >= 0 && static_cast<std::size_t>(message.choice_start) < line_count(message)) {
      index = 0;
      set_choice_cursor(game);
    } else if (message.number_digits > 0) {
      start_number_input(game);
    } else if (!auto_close) {
      const bool skip = (game.test_play || game.maniac_game_options.option1) &&
                        game.input.held[runtime::InputState::index(InputButton::DEBUG_MESSAGE_FAST_FORWARD)] > 0;
      if (!skip) {
        pause = true;
        arrow_count = 0;
      }
    }
    // Line count and auto_close hold for one page; the next starts afresh.
    line_index = 0;
    auto_close = false;
    step_counter = 0;
  }
  wait_frames = was_instant ? (page_end ? 2 : 0) : w;
  // Instant typing ends with its line unless this frame is fast forwarding.
  if (instant && !fast_forward) instant = false;
}

void MessageWindow::new_line(const runtime::GameParts& game) {
  // Tested before line_index moves on, so the newline goes to the line just ended.
  if (on_dialogue_line() && !dialogue_run.text.empty() && dialogue_run.text.back() != '\n')
    dialogue_run.text += '\n';
  const bool left_face = face_on_left(game);
  pen_x = left_face ? 72 : 0;
  pen_y += page_line_height;
  ++line_index;
  if (message.choice_start >= 0 && line_index >= message.choice_start) {
    pen_x = left_face ? 84 : 12;
    if (message.grey_disabled_choices) {
      // Each choice line sets its colour anew: 3 when disabled, else 0. Choices from the ninth on
      // are not looked up and get 0.
      const std::int32_t choice = line_index - message.choice_start;
      text_colour = (choice < 8 && !message.choice_enabled[static_cast<std::size_t>(choice)]) ? 3 : 0;
    }
  }
  step_counter = 0;
  has_wait = true;
  glyph_drawn = false;
}

bool MessageWindow::draw_char(const Typing& typing, char32_t code, bool exfont_glyph) {
  const gfx::Font& glyph_font = exfont_glyph ? *typing.exfont : *typing.main;
  // After a glyph that cost no frame, one wider than 6 pixels is put off by a frame. Returning
  // false makes type() step back to it, and has_wait lets it through the second time.
  if (glyph_drawn && !has_wait && printable(code) && glyph_font.glyph_metrics(code).advance > 6) {
    has_wait = true;
    ++step_counter;
    wait_frames = 1;
    return false;
  }
  // A colour without a cell in the System graphic draws as colour 0.
  const std::int32_t colour = text_colour >= 0 && text_colour < 20 ? text_colour : 0;
  const std::int32_t a =
      glyph_font.draw_glyph_system_color(contents_mut(), pen_x, pen_y, *typing.system, colour, code).width;
  // ExFont glyphs are drawn but not recorded, and surrogates are kept out of the UTF-8 text.
  if (!exfont_glyph && printable(code) && valid_scalar(code)) {
    const gfx::GlyphCluster box{0, 0, static_cast<float>(pen_x), static_cast<float>(pen_y),
                                static_cast<float>(std::max(a, 1)),
                                static_cast<float>(std::max(typing.main->pixel_size(), 1))};
    GlyphRun* run = &dialogue_run;
    if (!on_dialogue_line()) {
      const auto choice = static_cast<std::size_t>(line_index - message.choice_start);
      if (choice_runs.size() <= choice) choice_runs.resize(choice + 1);
      run = &choice_runs[choice];
    }
    gfx::GlyphCluster cluster = box;
    // s and e are the byte range of this character within the run's text.
    cluster.s = static_cast<std::uint32_t>(run->text.size());
    lcf::append_utf8(run->text, code);
    cluster.e = static_cast<std::uint32_t>(run->text.size());
    run->clusters.push_back(cluster);
  }
  pen_x += a;
  // The advance in 6-pixel cells, rounded up: 6 gives 1, 7 and 12 give 2.
  const std::int32_t n = a <= 0 ? 0 : (a - 1) / 6 + 1;
  if (a <= 0) {
    wait_frames = 0;
    has_wait = instant;
  } else if (instant) {
    wait_frames = 0;
    has_wait = true;
  } else {
    // Fewer than two characters left is tested first, which keeps the reads at read_pos and
    // read_pos + 1 inside the text.
    const std::size_t left = page_text.size() - read_pos;
    if (left < 2 || (page_text[read_pos] == '\n' && page_text[read_pos + 1] == '\f')) {
      wait_frames = 2;
    } else if (speed < 2) {
      // Speed 1 costs half a frame a cell: 12 pixels wait 1 frame, while 6 pixels wait 0 or 1 by
      // the counter's low bit, so two narrow glyphs share a frame.
      wait_frames = n / 2 + ((n & 1) != 0 && (page_text[read_pos] == '\n' || (step_counter & 1) != 0) ? 1 : 0);
    } else {
      // Two cells at speed 4 wait 5 frames, one cell 3.
      wait_frames = n * speed / 2 + 1;
    }
    has_wait = wait_frames > 0;
  }
  glyph_drawn = true;
  step_counter = (n == 1 && speed < 2) ? step_counter + 1 : (step_counter & ~1) + 2;
  return true;
}

// Moves the pen by half a space but records a whole one, and only behind text that does not
// already end in one. It waits as long as a glyph of one cell.
void MessageWindow::half_space(const Typing& typing) {
  if (on_dialogue_line()) {
    if (!dialogue_run.text.empty() && !ends_with_space_or_newline(dialogue_run.text)) dialogue_run.text += ' ';
  } else {
    const auto choice = static_cast<std::size_t>(line_index - message.choice_start);
    if (choice < choice_runs.size() && !choice_runs[choice].text.empty() && choice_runs[choice].text.back() != ' ')
      choice_runs[choice].text += ' ';
  }
  pen_x += gfx::measure_text_size(*typing.main, *typing.exfont, " ").width / 2;
  if (instant) {
    wait_frames = 0;
  } else {
    const std::size_t left = page_text.size() - read_pos;
    if (left < 2 || (page_text[read_pos] == '\n' && page_text[read_pos + 1] == '\f'))
      wait_frames = 2;
    else if (speed < 2)
      wait_frames = (page_text[read_pos] == '\n' || (step_counter & 1) != 0) ? 1 : 0;
    else
      wait_frames = speed / 2 + 1;
  }
  has_wait = instant || wait_frames > 0;
  glyph_drawn = true;
  step_counter = speed < 2 ? step_counter + 1 : (step_counter & ~1) + 2;
}

void MessageWindow::run_code(const runtime::GameParts& game, const Typing& typing, char32_t code) {
  const auto argument = [&](bool lists) {
    // The masks give the code's letter in upper and lower case, so either form is accepted.
    const runtime::CodeArgument arg = runtime::parse_code_argument(
        page_text, read_pos, static_cast<char>(code & 0x5F), static_cast<char>(code | 0x20), typing.escape, true, 1,
        lists, game.variables, std::nullopt);
    // Never moves backwards, so an argument cannot make the typing repeat itself.
    read_pos = std::max(read_pos, arg.position);
    return arg;
  };
  switch (code) {
    case U'!':
      zero_width_step();
      pause = true;
      arrow_count = 0;
      return;
    case U'$':
      if (!game.in_battle) open_gold_window(*this, game);
      default_step();
      return;
    case U'.':
      // 16 frames up to speed 16, then one more for each step, up to 20 at speed 20.
      if (!instant) wait_frames = 16 + std::min(std::max(speed - 16, 0), 4) + (odd() ? 1 : 0);
      has_wait = true;
      glyph_drawn = false;
      counter_step();
      return;
    case U'<':
      instant = false;
      wait_frames = speed + (odd() ? 1 : 0);
      has_wait = wait_frames > 0;
      glyph_drawn = false;
      fast_forward = false;
      counter_step();
      return;
    case U'>':
      // Stepped before instant is set, so the code itself is still timed by the old mode.
      zero_width_step();
      instant = true;
      return;
    case U'C':
    case U'c': {
      const runtime::CodeArgument arg = argument(typing.maniac);
      if (!typing.maniac) {
        text_colour = arg.value >= 0 && arg.value < 20 ? arg.value : 0;
      } else if (arg.values.size() >= 2) {
        // The second value counts tens: 3 and 1 give colour 13. The sum is formed in 64 bits and
        // clamped; draw_char draws a colour outside 0 to 19 as 0.
        const std::int64_t v = std::int64_t{arg.values[0]} + std::int64_t{10} * arg.values[1];
        text_colour = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
      } else {
        text_colour = arg.values.empty() ? 0 : arg.values[0];
      }
      zero_width_step();
      return;
    }
    case U'S':
    case U's': {
      const runtime::CodeArgument arg = argument(false);
      // The step comes first, so the code is timed at the old speed.
      zero_width_step();
      speed = std::clamp(arg.value, 1, 20);
      return;
    }
    case U'^':
      // end_line reads this at the page's end and then skips the key wait.
      auto_close = true;
      default_step();
      return;
    case U'_':
      half_space(typing);
      return;
    case U'|':
      if (!instant) wait_frames = 61 + (odd() ? 1 : 0);
      has_wait = true;
      glyph_drawn = false;
      counter_step();
      return;
    default:
      // An unknown code draws nothing and costs an ordinary step.
      default_step();
      return;
  }
}

}  // namespace corvalen::scenes
