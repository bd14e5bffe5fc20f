/*
 * Runs the message window from the page it takes out of the game's mailbox to its closing. Each
 * update takes a waiting page if it may, steps the animations, and then goes through pause, choice
 * and number input in that order before it types on; a stage still waiting ends the update early.
 * finish clears the page, starts the closing and hands the choice back through the mailbox. The
 * gold and number windows are members placed relative to this one, and the flags finished_flag and
 * close_done_flag carry news from one update to the next.
 */
#include "scenes/windows/message.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "gfx/text/text_token.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/state/maniac_game_options.hpp"
#include "runtime/values/game_variables.hpp"
#include "scenes/spriteset_map/map_view.hpp"
#include "scenes/windows/gold.hpp"
#include "scenes/windows/message_typing.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;
namespace flags = runtime::engine_flags;

bool has(const runtime::GameParts& game, std::int32_t bit) { return (game.engine_flags & bit) != 0; }

// The left mouse button counts as a confirmation only with option4 set.
bool confirm_pressed(const runtime::GameParts& game) {
  return game.input.is_triggered(InputButton::DECISION) ||
         (game.maniac_game_options.option4 && game.input.is_triggered(InputButton::MOUSE_LEFT));
}

// The keys the window acted on this frame are spent: the map does not also
// talk, act or open the menu with the press that closed a message.
void take_keys(const runtime::GameParts& game) {
  for (const InputButton button : {InputButton::DECISION, InputButton::CANCEL}) {
    if (game.input.is_triggered(button)) game.input.take_trigger(button);
  }
}

// Where the window keeps clear of the player: the top of its cell on the
// screen without the jump, wrapped into a vertically looping map.
std::int64_t player_screen_y(const runtime::GameParts& game) {
  std::int64_t y = screen_position(game.map.player, current_map_view(game)).y;
  const std::int32_t map_height = game.map.loaded_map.height;
  if (game.map.loops_y() && map_height > 0) {
    // The remainder keeps the sign of y, so the span is added and the remainder taken again: on a
    // map 20 tiles high the span is 320, and -16 becomes 304.
    const std::int64_t span = std::int64_t{16} * map_height;
    y = ((y % span) + span) % span;
  }
  return y;
}

// A 7-frame closing from half the height.
void start_closing_animation(Window& window) {
  // A height of 80 starts at 40, and seven steps of -40 / 7 bring it to 0.
  window.openness = window.height * 0.5;
  window.openness_step = window.openness / -7;
  window.open_frames = 7;
  window.closing = true;
}

}  // namespace

bool MessageWindow::face_shown(const runtime::GameParts& game) const {
  return message.show_face && !game.system.face_name.empty();
}

bool MessageWindow::face_on_left(const runtime::GameParts& game) const { return face_shown(game) && !game.system.face_right; }

std::int32_t MessageWindow::inner_width() const {
  return contents ? static_cast<std::int32_t>(contents->width()) : width - 16;
}

std::int32_t MessageWindow::inner_height() const {
  return contents ? static_cast<std::int32_t>(contents->height()) : height - 16;
}

MessageWindow MessageWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height) {
  MessageWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  const lcf::BattleCommands& battle = game.database.battlecommands;
  // Outside battle these two flags together are enough for the translucent back on 2003; in battle
  // the database has to ask for it.
  const bool english_update = has(game, flags::kUpdatedRelease) && has(game, flags::kEnglishRelease);
  if (has(game, flags::kRpg2003) &&
      (battle.transparency == 1 || battle.battle_type != 0 || (!game.in_battle && english_update))) {
    w.back_opacity = 160;
    w.graphic_lookup_flag = true;
  }
  const std::int32_t sw = game.screen_width, sh = game.screen_height;
  // The right edge follows the centred 320 pixel area, not the screen: a width of 416 gives x 280,
  // and 280 + 88 is the area's end at 368.
  w.gold_window = Window::with_system_graphic(game, sw - (sw - 320) / 2 - 88, (sh - 240) / 2, 88, 32);
  w.gold_window.create_contents(72, 16);
  w.gold_window.back_opacity = w.back_opacity;
  w.gold_window.visible = false;
  w.number_window = NumberInputWindow::make(0, 0, 320, 80);
  w.number_window.graphic_lookup_flag = has(game, flags::kRpg2000);
  w.number_window.system_graphic = load_system_graphic(game, w.number_window.graphic_lookup_flag);
  w.number_window.stretch = frame_setting_stretches(game);
  w.number_window.visible = false;
  w.visible = false;
  w.active = true;
  w.index = -1;
  w.update_cursor_rect();
  // A new window starts without a face, so the one held in the save state is dropped here.
  game.system.face_name.clear();
  game.system.face_id = 0;
  return w;
}

void MessageWindow::set_choice_cursor(const runtime::GameParts& game) {
  const bool face = face_shown(game);
  // choice_start is the line of the first choice: index 1 with a start of 2 and 16 pixel lines
  // lies at y 48. A face takes 72 pixels off the width on either side, but only one on the left
  // moves the start.
  set_cursor_rect({face_on_left(game) ? 74 : 2, (index + message.choice_start) * page_line_height,
                   inner_width() - (face ? 76 : 4), page_line_height});
}

void MessageWindow::update(const runtime::GameParts& game) {
  runtime::GameMessage& mailbox = game.message;
  if (mailbox.is_pending()) {
    // The flags still hold the last update's news here, so this has to come before they are reset.
    // An open window takes a page only when the last one has finished and the new one wants the
    // window kept open. A hidden window takes it at once, except right after a closing has ended,
    // when the same two conditions apply.
    const bool take = visible ? (mailbox.keep_open && finished_flag)
                              : (!close_done_flag || (mailbox.keep_open && finished_flag));
    if (take) layout_page(game, std::exchange(mailbox.content, runtime::MessageContent{}));
  }
  finished_flag = close_done_flag = false;
  // Read before the base update, which steps the animation; the difference afterwards shows
  // whether the closing ended in this frame.
  const bool was_closing = open_frames > 0 && closing;
  SelectableWindow::update(game);
  if (index >= 0) set_choice_cursor(game);
  number_window.update(game);
  gold_window.update(game);
  if (was_closing) {
    if (open_frames > 0 && closing) return;
    close_done_flag = true;
  }
  if (!visible || open_frames > 0) return;
  if (wait_frames > 0) {
    --wait_frames;
    return;
  }
  const runtime::InputState& in = game.input;
  if (pause) {
    if (!(confirm_pressed(game) || in.is_triggered(InputButton::CANCEL))) return;
    // The press is spent before the steps below, so the DECISION or CANCEL that ends a pause does
    // not also answer a choice or a number that follows it.
    take_keys(game);
    pause = false;
    arrow_count = 0;
  }
  if (index >= 0) {
    std::int32_t choice = 0;
    if (in.is_triggered(InputButton::CANCEL)) {
      // cancel_choice counts from 1 and the result from 0: 3 gives 2. Below 1 the choice cannot be
      // cancelled, and the press is neither spent nor answered with a sound.
      if (message.cancel_choice < 1) return;
      take_keys(game);
      play_system_se(game, kCancelSe);
      choice = message.cancel_choice - 1;
    } else if (confirm_pressed(game)) {
      take_keys(game);
      // choice_enabled is consulted up to index 7 only; later choices count as enabled.
      if (index <= 7 && !message.choice_enabled[static_cast<std::size_t>(index)]) {
        play_system_se(game, kBuzzerSe);
        return;
      }
      play_system_se(game, kDecisionSe);
      choice = index;
    } else {
      return;
    }
    // The answer is also kept in the window, because finish writes the mailbox's result again at
    // the end of the page.
    choice_made = 1;
    choice_result = choice;
    mailbox.result = choice;
    index = -1;
    set_cursor_rect({0, 0, 0, 0});
  }
  if (number_window.active) {
    // start_number_input leaves the input hidden while the message window is still opening, so it
    // is shown here, once the window is open.
    number_window.visible = true;
    if (!confirm_pressed(game)) return;
    take_keys(game);
    play_system_se(game, kDecisionSe);
    const std::int32_t v = number_window.signed_value();
    // Without a variable id above 0 the number is not set anywhere, but the input still ends.
    if (message.number_variable_id > 0) game.variables.set(message.number_variable_id, v);
    game.map.need_refresh = true;
    game.variables.store_power_mode_input(message.number_variable_id, game.game_config, game.input, false);
    number_window.set_value(game, 0);
    number_window.active = false;
  }
  fast_forward = (game.test_play || game.maniac_game_options.option1) &&
                 (in.held[runtime::InputState::index(InputButton::SHIFT)] > 0 ||
                  in.held[runtime::InputState::index(InputButton::DEBUG_MESSAGE_FAST_FORWARD)] > 0);
  // Letting go of the key ends fast_forward, but this line only switches instant on; start_page
  // clears it for the next page.
  if (fast_forward) instant = true;
  const Typing typing = typing_for(*this, game);
  type(game, typing);
}

// Expects message, page_text and read_pos to hold the new page already. The position comes before
// the number input, which is placed from y and pen_y, and the face before the pen, which starts to
// the right of a left face.
void MessageWindow::start_page(const runtime::GameParts& game) {
  clear_contents();
  dialogue_run = {};
  choice_runs.clear();
  index = -1;
  update_cursor_rect();
  pause = false;
  arrow_count = 0;
  number_window.active = number_window.visible = false;
  auto_close = instant = false;
  line_index = 0;
  text_colour = 0;
  speed = 1;
  has_wait = true;
  glyph_drawn = false;
  font = main_font(game);

  const std::int64_t t = player_screen_y(game);
  const std::int32_t sh = game.screen_height;
  // On a screen 240 high these are 0, 80 and 160; taller screens shift them with the centred area.
  const std::int32_t top = (sh - 240) / 2, middle = (sh - 80) / 2, bottom = sh - (sh - 240) / 2 - 80;
  const bool rpg2000 = has(game, flags::kRpg2000);
  const lcf::SaveSystem& saved = game.system;
  if (game.in_battle) {
    y = rpg2000 ? bottom : top;
  } else if (saved.message_prevent_overlap != 0) {
    switch (saved.message_position) {
      case 0: y = t > 112 ? top : bottom; break;
      // The middle gives way in both directions. On a screen 240 high, a player at 100 puts the
      // window at 160, one at 140 leaves it at 80 and one at 200 moves it to 0.
      case 1: y = t <= 112 ? bottom : (t >= 160 ? top : middle); break;
      default: y = t >= 160 ? top : bottom; break;
    }
  } else {
    y = saved.message_position == 0 ? top : (saved.message_position == 1 ? middle : bottom);
  }

  const bool transparent = saved.message_transparent != 0 && !(game.in_battle && rpg2000);
  opacity = transparent ? 0 : 255;
  gold_window.back_opacity = transparent ? 0 : back_opacity;
  const lcf::BattleCommands& battle = game.database.battlecommands;
  const bool full_2003 = has(game, flags::kRpg2003) && has(game, flags::kUpdatedRelease) &&
                         has(game, flags::kEnglishRelease);
  // Overrides the value set just above, so on 2000 the gold window's back stays opaque even beside
  // a transparent message.
  if (battle.transparency == 0 || rpg2000 || (battle.battle_type == 0 && !full_2003))
    gold_window.back_opacity = 255;
  if (has(game, flags::kRpg2003)) {
    // The comparison needs the old flag, so it comes before the assignment; an unchanged flag does
    // not mark the skin for redrawing.
    if (gold_window.background_transparent != transparent) gold_window.skin_dirty = true;
    gold_window.background_transparent = transparent;
    gold_window.graphic_lookup_flag = !transparent && graphic_lookup_flag;
  }

  pen_x = 0;
  if (face_shown(game)) {
    pen_x = saved.face_right ? 0 : 72;
    draw_face(game, saved.face_name, saved.face_id, saved.face_right ? 248 : 8, 8, saved.face_flip);
  }
  // Choices that start on the first line are indented from there: with a left face the pen starts
  // at 72 + 12 = 84.
  if (message.choice_start == 0) pen_x += 12;
  pen_y = page_line_height <= 16 ? 2 : 1;
  // With no text to type first, the input starts together with the page.
  if (message.number_digits > 0 && (!message.lines || message.lines->empty())) start_number_input(game);
  step_counter = 0;
  if (!game.in_battle) {
    // Only the first token is looked at, so that a page opening with the gold escape shows the
    // gold window from the start. The min keeps substr from throwing when read_pos lies past the
    // end.
    const gfx::TextToken token = gfx::next_text_token(
        std::string_view(page_text).substr(std::min(read_pos, page_text.size())), message_escape(game));
    if (message.show_gold || (token.kind == gfx::TokenKind::Escaped && token.code == U'$'))
      open_gold_window(*this, game);
  }
}

void MessageWindow::start_number_input(const runtime::GameParts& game) {
  const std::int32_t d = std::clamp(message.number_digits, 1, 10);
  number_window.digits = d;
  number_window.set_show_sign(number_window.show_sign);
  number_window.refresh(game);
  number_window.x = face_on_left(game) ? (game.screen_width - 320) / 2 + 72 : x;
  // Puts the input level with the line the pen is on.
  number_window.y = y + pen_y - 2;
  number_window.active = true;
  number_window.visible = visible && open_frames <= 0;
  number_window.update(game);
}

void MessageWindow::finish(const runtime::GameParts& game) {
  page_text.clear();
  read_pos = 0;
  dialogue_run = {};
  choice_runs.clear();
  pause = false;
  arrow_count = 0;
  auto_close = false;
  step_counter = 0;
  index = -1;
  update_cursor_rect();
  const std::int32_t made = choice_made, result = choice_result;
  message = runtime::MessageContent{};
  if (number_window.visible) number_window.active = number_window.visible = false;
  const bool battle = game.in_battle;
  // In battle the window vanishes at once; elsewhere it stays visible through the closing, and
  // update reports the end with close_done_flag.
  if (battle) {
    visible = closing = false;
    open_frames = 0;
  } else {
    start_closing_animation(*this);
  }
  finished_flag = true;
  // The first closing step is this frame's.
  advance_counters_and_openness();
  if (gold_window.visible) {
    if (battle) {
      gold_window.visible = false;
    } else {
      start_closing_animation(gold_window);
      gold_window.advance_counters_and_openness();
    }
  }
  // The mailbox is released last: the result holds the choice counted from 0, or nothing when
  // choice_made is 0.
  runtime::GameMessage& mailbox = game.message;
  mailbox.active = false;
  mailbox.content = runtime::MessageContent{};
  mailbox.result = made != 0 ? std::optional<std::int32_t>(result) : std::nullopt;
}

// A hidden window starts a 7-frame opening, one that is closing is put back fully open, and one
// already open only has its amount drawn again.
void open_gold_window(MessageWindow& window, const runtime::GameParts& game) {
  Window& gold = window.gold_window;
  const std::int32_t sh = game.screen_height;
  if (!gold.visible) {
    // On a screen 240 high, a message at y 0 sends the gold window to 208 and one at any other y
    // to 0.
    gold.y = window.y != 0 ? (sh - 240) / 2 : sh - (sh - 240) / 2 - 32;
    gold.closing = false;
    gold.visible = true;
    gold.open_frames = 7;
    gold.openness = 0;
    // The opening runs up to half the height, where the closing animation starts: 32 pixels give
    // 16 in seven steps.
    gold.openness_step = gold.height * 0.5 / 7;
  } else if (gold.open_frames > 0 && gold.closing) {
    gold.closing = false;
    gold.visible = true;
    gold.open_frames = 0;
  }
  refresh_gold_window(gold, game);
}

void MessageWindow::publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const {
  const std::optional<VisibleArea> area = publishable_area(*this);
  if (!area) return;
  // The trailing newlines are cut from a view, so the run itself keeps its text.
  std::string_view dialogue = dialogue_run.text;
  while (!dialogue.empty() && dialogue.back() == '\n') dialogue.remove_suffix(1);
  if (!dialogue.empty()) {
    auto taken = area->place_run(dialogue_run);
    if (!taken.empty())
      gfx::publish_text_block(blocks, "dialogue-0", gfx::TextLayoutRole::Dialogue, gfx::WritingMode::Ltr, dialogue,
                              std::move(taken));
  }
  // Blocks are named after their place in the list, so a skipped empty choice leaves a gap and the
  // others keep their names: choice-0, then choice-2.
  for (std::size_t i = 0; i < choice_runs.size(); ++i) {
    const GlyphRun& run = choice_runs[i];
    if (run.text.empty() || run.clusters.empty()) continue;
    auto taken = area->place_run(run);
    if (!taken.empty())
      gfx::publish_text_block(blocks, fmt::format("choice-{}", i), gfx::TextLayoutRole::Choice,
                              gfx::WritingMode::Ltr, run.text, std::move(taken));
  }
}

}  // namespace corvalen::scenes
