// The message box of the map and the battle. It takes the message posted
// into the game's mailbox, lays it out into pages, opens, types the text
// glyph by glyph with its control codes, waits for a key at the end of
// each page, offers choices or a number input, posts the answer back and
// closes. It owns the number input and a small gold window; owners draw
// the three in that order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/text/font.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/windows/numberinput.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

struct MessageWindow : SelectableWindow {
  NumberInputWindow number_window;
  Window gold_window;
  // The message shown; its lines are present from the taking to the end.
  runtime::MessageContent message;
  // The laid-out message: lines ended by a newline, pages by a form feed.
  std::string page_text;
  // What has been typed of the dialogue lines and of each choice line.
  GlyphRun dialogue_run;
  std::vector<GlyphRun> choice_runs;
  std::int32_t choice_made = 0;
  std::int32_t choice_result = 0;
  std::size_t read_pos = 0;
  // The main font captured at the start of the page.
  gfx::SharedFont font;
  std::int32_t pen_x = 0;
  std::int32_t pen_y = 0;
  std::int32_t page_line_height = 16;
  std::int32_t line_index = 0;
  std::int32_t lines_per_page = 4;
  std::int32_t text_colour = 0;
  std::int32_t speed = 1;
  std::int32_t wait_frames = 0;
  // Glyphs since the line start; its low bit staggers typing at speed 1.
  std::int32_t step_counter = 0;
  // The page ends without waiting for a key.
  bool auto_close = false;
  bool instant = false;
  // This frame's fast forward (SHIFT or DEBUG_MESSAGE_FAST_FORWARD held).
  bool fast_forward = false;
  bool finished_flag = false;
  bool close_done_flag = false;
  // A wait was set since the last glyph.
  bool has_wait = true;
  // A glyph was drawn since the last wait or line start.
  bool glyph_drawn = false;

  // Invisible until a message comes; clears the saved face.
  static MessageWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // One frame: taking a message, the animations, the key waits, the
  // answers and the typing.
  void update(const runtime::GameParts& game);
  // "dialogue-0" and "choice-N" blocks of what is typed and in view.
  void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const;

  // Takes a message: lays its text out and opens on its first page. A
  // message with no lines and no number input ends at once.
  void layout_page(const runtime::GameParts& game, runtime::MessageContent taken);
  void start_page(const runtime::GameParts& game);
  void start_number_input(const runtime::GameParts& game);
  // Ends the message, posts the answer and starts closing.
  void finish(const runtime::GameParts& game);

  bool face_shown(const runtime::GameParts& game) const;
  bool face_on_left(const runtime::GameParts& game) const;

  // The fonts and settings of a frame's typing.
  struct Typing;

 private:
  void type(const runtime::GameParts& game, const Typing& typing);
  bool draw_char(const Typing& typing, char32_t code, bool exfont_glyph);
  void new_line(const runtime::GameParts& game);
  void end_line(const runtime::GameParts& game);
  void run_code(const runtime::GameParts& game, const Typing& typing, char32_t code);
  void half_space(const Typing& typing);
  void counter_step();
  bool odd() const;
  void zero_width_step();
  void default_step();
  bool on_dialogue_line() const;
  void set_choice_cursor(const runtime::GameParts& game);
  std::int32_t inner_width() const;
  std::int32_t inner_height() const;
};

// Opens (or keeps open) the gold window above or below the message box and
// shows the party's gold.
void open_gold_window(MessageWindow& window, const runtime::GameParts& game);

}  // namespace corvalen::scenes
