/*
 * Runs the debug menu as a state machine over one set of windows. The update method passes each
 * frame to the handler of the current mode, and set_mode decides which windows are visible and
 * active. The chosen command is kept in command_, and the list and number handlers read it to know
 * what a confirmed row or number means. Edits go straight into the live game state, while leaving
 * the scene or opening another one is done through the returned action. The start method must run
 * first, as it creates the windows the other methods use.
 */
#include "scenes/engine/debug_scene.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/patch/global_save.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/values/game_strings.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;

// Command ids, the row each is shown on.
enum DebugCommand : std::uint8_t {
  kSave,
  kLoad,
  kSwitches,
  kVariables,
  kStrings,
  kGlobalSwitches,
  kGlobalVariables,
  kGold,
  kItems,
  kParty,
  kFullHeal,
  kTeleport,
  kCallBattle,
  kCommonEvents,
  kMapInfo,
  kInterpreter,
  kPictures,
  kDebugSettings,
  // Comes last so that its value equals the number of commands; it sizes the label table and
  // bounds the loop in start.
  kDebugCommandCount,
};

// Indexed by command id, so the order must match the enum. A label left out would shift the ones
// after it and leave the last one empty.
constexpr std::array<std::string_view, kDebugCommandCount> kLabels{
    "Save",  "Load",      "Switches", "Variables",   "Strings",     "Global Switches",
    "Global Variables",   "Gold",     "Items",       "Party",       "Full Heal",
    "Teleport",           "Call Battle",            "Common Events", "Map Info", "Interpreter",
    "Pictures",           "Settings"};

constexpr std::int32_t kDebugCommandWidth = 128;
constexpr std::int32_t kCommandRows = 12;
constexpr std::int32_t kRangeWidth = 96;
constexpr std::int32_t kListX = 96;
constexpr std::int32_t kListWidth = 224;
constexpr std::int32_t kListHeight = 176;
constexpr std::int32_t kNumberX = 96;
constexpr std::int32_t kNumberY = 80;
constexpr std::int32_t kNumberWidth = 160;
constexpr std::int32_t kNumberHeight = 40;
constexpr std::int32_t kPictureHeight = 160;

// Digit counts that ask_number passes to the number window, one for each kind of value.
constexpr std::int32_t kGoldDigits = 7;
constexpr std::int32_t kPartyDigits = 4;
constexpr std::int32_t kVariableDigits = 7;
constexpr std::int32_t kItemDigits = 2;
constexpr std::int32_t kTeleportDigits = 3;

// Marks the input as polled before asking, so the flag is set whether or not the button was
// pressed.
bool triggered(const runtime::GameParts& game, InputButton button) {
  game.input.input_polled = true;
  return game.input.is_triggered(button);
}

bool repeated(const runtime::GameParts& game, InputButton button) {
  game.input.input_polled = true;
  return game.input.is_repeated(button);
}

// The list each command shows.
DebugListKind list_of(std::uint8_t command) {
  // Commands that act without a list fall to None, which choose_command takes as a sign to open
  // nothing. A new list command therefore needs a case here as well as a label.
  switch (command) {
    case kSwitches: return DebugListKind::Switches;
    case kVariables: return DebugListKind::Variables;
    case kStrings: return DebugListKind::Strings;
    case kGlobalSwitches: return DebugListKind::GlobalSwitches;
    case kGlobalVariables: return DebugListKind::GlobalVariables;
    case kItems: return DebugListKind::Items;
    case kTeleport: return DebugListKind::Maps;
    case kCallBattle: return DebugListKind::Troops;
    case kCommonEvents: return DebugListKind::CommonEvents;
    case kPictures: return DebugListKind::Pictures;
    default: return DebugListKind::None;
  }
}

// The saved foreground stack runs the common event next when the map
// resumes: a frame on top, at its first command.
void append_common_event(const runtime::GameParts& game, const lcf::CommonEvent& common) {
  auto& stack = game.map.foreground_exec_state.stack;
  lcf::SaveEventExecFrame frame;
  frame.commands = common.event_commands;
  frame.event_id = common.id;
  // The frame's id is its one-based depth: with two frames already on the stack it becomes 3. It
  // must be computed before the push, which changes the size.
  frame.id = static_cast<std::int32_t>(std::min<std::size_t>(stack.size() + 1, INT32_MAX));
  stack.push_back(std::move(frame));
}

}  // namespace

void DebugScene::start(const runtime::GameParts& game) {
  // Cleared so that a second start does not append the ids again and put the rows out of step with
  // the labels.
  command_ids_.clear();
  std::vector<std::string> labels;
  for (std::uint8_t id = 0; id < kDebugCommandCount; ++id) {
    command_ids_.push_back(id);
    labels.emplace_back(kLabels[id]);
  }
  const MenuOrigin o = menu_origin(game);
  command_window_ = CommandWindow::make(game, std::move(labels), kDebugCommandWidth, kCommandRows);
  place_window(*command_window_, o.x, o.y);
  // These labels are placeholders that give the window its rows; rebuild_ranges replaces them
  // before the range list is first shown.
  range_window_ = CommandWindow::make(game, std::vector<std::string>(kDebugRangeCount, "0001-0010"), kRangeWidth,
                                      kDebugRangeCount);
  place_window(*range_window_, o.x, o.y);
  list_window_ = DebugListWindow::make(game, o.x + kListX, o.y, kListWidth, kListHeight);
  number_window_ = NumberInputWindow::make(o.x + kNumberX, o.y + kNumberY, kNumberWidth, kNumberHeight);
  number_window_->graphic_lookup_flag = runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2000);
  number_window_->system_graphic = load_system_graphic(game, number_window_->graphic_lookup_flag);
  number_window_->stretch = frame_setting_stretches(game);
  number_window_->opacity = 255;
  number_window_->set_show_sign(true);
  text_window_ = DebugTextWindow::make(game, o.x, o.y, kMenuWidth, kMenuHeight);
  interpreter_window_ = InterpreterStackWindow::make(game, o.x, o.y, kMenuWidth, kMenuHeight);
  picture_window_ = PictureInfoWindow::make(game, o.x, o.y, kMenuWidth, kPictureHeight);
  picture_window_->picture_id = 1;
  // Comes last because set_mode touches every window created above.
  set_mode(DebugMode::Menu);
}

void DebugScene::set_mode(DebugMode mode) {
  mode_ = mode;
  // This one check stands for all the windows, since start creates them together. The mode is
  // stored even when there are none.
  if (!command_window_) return;
  command_window_->visible = command_window_->active = mode == DebugMode::Menu;
  range_window_->active = mode == DebugMode::Range;
  // The range column and the list stay visible together in both modes; only the active flag moves
  // between them, so one of the two takes the cursor.
  range_window_->visible = mode == DebugMode::Range || mode == DebugMode::List;
  list_window_->visible = mode == DebugMode::Range || mode == DebugMode::List;
  list_window_->active = mode == DebugMode::List;
  number_window_->visible = number_window_->active = mode == DebugMode::Number;
  text_window_->visible = mode == DebugMode::Info || mode == DebugMode::String;
  text_window_->active = false;
  interpreter_window_->visible = interpreter_window_->active = mode == DebugMode::Interpreter;
  picture_window_->visible = mode == DebugMode::Picture;
  picture_window_->active = false;
}

void DebugScene::rebuild_ranges(const runtime::GameParts& game) {
  range_window_->set_commands(game, debug_range_labels(page_));
  // Restores the cursor from range_index_ after the labels change, held within both the window's
  // rows and the fixed range count.
  range_window_->index = std::min({std::max(range_index_, 0), range_window_->item_count - 1, kDebugRangeCount - 1});
  range_window_->update_cursor_rect();
}

void DebugScene::select_range(const runtime::GameParts& game) {
  // Each page covers 100 ids and each row 10. Page 2 with row 3 gives 230, so the list starts at
  // id 231; page 0 with row 0 starts at 1.
  const std::int32_t first = page_ * 100 + range_index_ * 10;
  list_window_->first_id = first > 0 ? first + 1 : 1;
  list_window_->refresh(game);
}

// Opens a list from its beginning. Page and row go back to 0 before the labels are rebuilt,
// because rebuild_ranges reads both, and the player lands in the range column first, not in the
// list itself.
void DebugScene::enter_list(const runtime::GameParts& game, DebugListKind kind) {
  range_index_ = 0;
  page_ = 0;
  if (!command_window_) return;
  rebuild_ranges(game);
  list_window_->list_kind = kind;
  list_window_->refresh(game);
  list_window_->first_id = 1;
  list_window_->refresh(game);
  list_window_->index = 0;
  list_window_->update_cursor_rect();
  set_mode(DebugMode::Range);
}

void DebugScene::full_heal(const runtime::GameParts& game) {
  for (const std::int16_t id : game.party.party) {
    // Party entries are actor ids counted from 1, while the actor array counts from 0. Testing for
    // ids below 1 first keeps a negative id from turning into a huge unsigned index; entries
    // without an actor are skipped.
    if (id < 1 || static_cast<std::size_t>(id) > game.actors.size()) continue;
    game.actors[static_cast<std::size_t>(id - 1)].recover_all(game.database, game.engine_limits, game.engine_flags);
  }
}

// Prepares the number window and switches to it. The sign and digit layout are set before the
// value, and 0 counts as positive. Nothing here records what the number is for: number_decision
// learns that from command_, which must already be set.
void DebugScene::ask_number(const runtime::GameParts& game, bool sign, std::int32_t digits, std::int32_t value) {
  number_window_->set_show_sign(sign);
  number_window_->set_digits(game, digits);
  number_window_->positive = value >= 0;
  number_window_->set_value(game, value);
  number_window_->refresh(game);
  set_mode(DebugMode::Number);
}

std::int32_t DebugScene::chosen_id() const {
  if (!list_window_) return 1;
  // The sum is taken in 64 bits and capped, so a high first id cannot overflow. A first id of 231
  // with the cursor on row 4 gives 235; a negative index counts as row 0.
  const std::int64_t id = std::int64_t{list_window_->first_id} + std::max(list_window_->index, 0);
  return static_cast<std::int32_t>(std::min<std::int64_t>(id, INT32_MAX));
}

SceneAction DebugScene::update(const runtime::GameParts& game) {
  if (!command_window_) return actions::None{};
  switch (mode_) {
    case DebugMode::Menu:
      return update_menu(game);
    case DebugMode::Range:
      update_range(game);
      break;
    case DebugMode::List:
      return update_list(game);
    case DebugMode::Number:
      return update_number(game);
    case DebugMode::Info:
    case DebugMode::String:
      text_window_->update(game);
      if (triggered(game, InputButton::CANCEL) || triggered(game, InputButton::DECISION)) {
        play_system_se(game, kCancelSe);
        // The mode also tells where the text was opened from: a string comes from the list, the
        // map information from the menu.
        set_mode(mode_ == DebugMode::String ? DebugMode::List : DebugMode::Menu);
      }
      break;
    case DebugMode::Interpreter:
      interpreter_window_->update(game);
      // Unlike the text and picture modes, DECISION does not close this one.
      if (triggered(game, InputButton::CANCEL)) {
        play_system_se(game, kCancelSe);
        set_mode(DebugMode::Menu);
      }
      break;
    case DebugMode::Picture:
      picture_window_->update(game);
      if (triggered(game, InputButton::CANCEL) || triggered(game, InputButton::DECISION)) {
        play_system_se(game, kCancelSe);
        set_mode(DebugMode::List);
      }
      break;
  }
  return actions::None{};
}

SceneAction DebugScene::update_menu(const runtime::GameParts& game) {
  // The window moves its cursor before the buttons are read, so a confirmation in the same frame
  // acts on the new row.
  command_window_->update(game);
  if (triggered(game, InputButton::CANCEL) || triggered(game, InputButton::DEBUG_MENU)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!triggered(game, InputButton::DECISION)) return actions::None{};
  const auto row = static_cast<std::size_t>(std::max(command_window_->index, 0));
  if (row >= command_ids_.size()) return actions::None{};
  // Kept beyond this call because the list and number modes look at it in later frames.
  command_ = command_ids_[row];
  play_system_se(game, kDecisionSe);
  return choose_command(game, command_);
}

SceneAction DebugScene::choose_command(const runtime::GameParts& game, std::uint8_t id) {
  switch (id) {
    case kSave:
      return actions::Push{requests::Save{}};
    case kLoad:
      return actions::Push{requests::Load{}};
    case kGold:
      // Starts from the current gold, so confirming without a change gives a difference of 0.
      ask_number(game, false, kGoldDigits, game.party.gold);
      break;
    case kParty:
      ask_number(game, false, kPartyDigits, 1);
      break;
    case kFullHeal:
      full_heal(game);
      break;
    case kMapInfo:
      text_window_->set_text(game, debug_map_info(game));
      set_mode(DebugMode::Info);
      break;
    case kInterpreter:
      interpreter_window_->set_lines(game, game.map.foreground_exec_state);
      set_mode(DebugMode::Interpreter);
      break;
    case kDebugSettings:
      return actions::Push{requests::Settings{}};
    default:
      // Clears the step of an earlier teleport that was cancelled halfway; picking a map sets it
      // to 1.
      if (id == kTeleport) teleport_step_ = 0;
      if (const DebugListKind kind = list_of(id); kind != DebugListKind::None) enter_list(game, kind);
      break;
  }
  return actions::None{};
}

void DebugScene::update_range(const runtime::GameParts& game) {
  const bool moved = range_window_->update(game);
  // The qualified call runs only the base window's update. The list's own update is left to
  // update_list, so the list does not handle its cursor while the range column has control.
  list_window_->Window::update(game);
  if (repeated(game, InputButton::RIGHT)) {
    play_system_se(game, kCursorSe);
    // RIGHT on the last page stays there but still plays the sound and rebuilds. LEFT on page 0
    // fails its condition and falls through to the cursor check.
    page_ = std::min(page_ + 1, kDebugLastPage);
    rebuild_ranges(game);
    select_range(game);
  } else if (repeated(game, InputButton::LEFT) && page_ > 0) {
    play_system_se(game, kCursorSe);
    --page_;
    rebuild_ranges(game);
    select_range(game);
  } else if (moved) {
    // Reached only when no page was turned. If a cursor move and a page turn fall in one frame,
    // the move is dropped, because rebuild_ranges puts the cursor back on the old range_index_.
    range_index_ = std::max(range_window_->index, 0);
    select_range(game);
  }
  // Checked after the paging above, so a confirmation opens the list for the range just selected.
  if (triggered(game, InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    set_mode(DebugMode::Menu);
  } else if (triggered(game, InputButton::DECISION)) {
    play_system_se(game, kDecisionSe);
    set_mode(DebugMode::List);
  }
}

SceneAction DebugScene::update_list(const runtime::GameParts& game) {
  list_window_->update(game);
  if (triggered(game, InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    set_mode(DebugMode::Range);
    return actions::None{};
  }
  if (!triggered(game, InputButton::DECISION)) return actions::None{};
  play_system_se(game, kDecisionSe);
  return list_decision(game, chosen_id());
}

SceneAction DebugScene::list_decision(const runtime::GameParts& game, std::int32_t id) {
  switch (command_) {
    case kSwitches:
      (void)game.switches.toggle(id);
      // Switch and variable edits both flag the map for a refresh; the global ones do not.
      game.map.need_refresh = true;
      list_window_->refresh(game);
      break;
    case kGlobalSwitches:
      game.global_save.set_switch(id, !game.global_save.switch_on(id));
      list_window_->refresh(game);
      break;
    case kVariables:
      ask_number(game, true, kVariableDigits, game.variables.get(id));
      // Only the two variable commands allow a sign; item counts, coordinates, gold and actor ids
      // are entered without one.
      break;
    case kGlobalVariables:
      ask_number(game, true, kVariableDigits, game.global_save.variable(id));
      break;
    case kItems:
      ask_number(game, false, kItemDigits, runtime::party_item_count(game.party, id));
      break;
    case kTeleport:
      teleport_map_ = id;
      // Step 1 means that the next confirmed number is x, and step 2 that it is y. The map id is
      // stored now, ahead of both.
      teleport_step_ = 1;
      ask_number(game, false, kTeleportDigits, 0);
      break;
    case kStrings:
      text_window_->set_text(game, fmt::format("S[{:04}] = {}", id, game.strings.get(id)));
      set_mode(DebugMode::String);
      break;
    case kCallBattle: {
      runtime::BattleRequest battle;
      battle.troop_id = id;
      battle.escape_allowed = true;
      battle.defeat_allowed = true;
      // Replace puts the battle in this scene's place, so the debug menu is not underneath when
      // the battle ends.
      return actions::Replace{requests::Battle{std::move(battle)}};
    }
    case kCommonEvents: {
      const lcf::CommonEvent* common = runtime::find_record(game.database.commonevents, id);
      // A missing or empty common event leaves the list open and the stack untouched.
      if (common == nullptr || common->event_commands.empty()) break;
      append_common_event(game, *common);
      // The frame was only added to the map's saved state, so the scene returns to the map, where
      // it can run.
      return actions::PopTo{SceneType::Map};
    }
    case kPictures:
      picture_window_->picture_id = id;
      picture_window_->refresh(game);
      set_mode(DebugMode::Picture);
      break;
    default:
      break;
  }
  return actions::None{};
}

SceneAction DebugScene::update_number(const runtime::GameParts& game) {
  number_window_->update(game);
  if (triggered(game, InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    // Cancelling goes back to where the number was asked: gold and party come from the menu, the
    // rest from a list. Cancelling a teleport at y also returns to the list, and choosing a map
    // there starts again at x.
    set_mode(command_ == kGold || command_ == kParty ? DebugMode::Menu : DebugMode::List);
    return actions::None{};
  }
  if (!triggered(game, InputButton::DECISION)) return actions::None{};
  play_system_se(game, kDecisionSe);
  return number_decision(game);
}

SceneAction DebugScene::number_decision(const runtime::GameParts& game) {
  const std::int32_t v = number_window_->signed_value();
  // Read for every command, but used only by those that picked a list row; gold, party and
  // teleport ignore it.
  const std::int32_t id = chosen_id();
  runtime::GameParty& party = game.party;
  switch (command_) {
    case kVariables:
      (void)game.variables.set(id, v);
      game.map.need_refresh = true;
      list_window_->refresh(game);
      set_mode(DebugMode::List);
      break;
    case kGlobalVariables:
      game.global_save.set_variable(id, v);
      list_window_->refresh(game);
      set_mode(DebugMode::List);
      break;
    case kItems: {
      // The entered number is the wanted total, while the call takes a change. With 3 held,
      // entering 10 gives 7 and entering 0 gives -3.
      const std::int64_t delta = std::int64_t{v} - runtime::party_item_count(party, id);
      runtime::change_party_item_count(party, id, static_cast<std::int32_t>(delta), game.database, game.engine_limits);
      list_window_->refresh(game);
      set_mode(DebugMode::List);
      break;
    }
    case kGold: {
      // Gold is also entered as a total, but gaining and losing are separate calls that take an
      // amount without a sign. With 1500 held, entering 1000 gives a difference of -500, so 500 is
      // lost. The 64-bit difference keeps the subtraction and the negation from overflowing.
      const std::int64_t delta = std::int64_t{v} - party.gold;
      const auto amount = static_cast<std::int32_t>(std::clamp<std::int64_t>(delta < 0 ? -delta : delta, 0, INT32_MAX));
      if (delta >= 0) {
        runtime::gain_party_gold(party, amount, game.database, game.engine_limits);
      } else {
        runtime::lose_party_gold(party, amount, game.database, game.engine_limits);
      }
      set_mode(DebugMode::Menu);
      break;
    }
    case kParty:
      // The same entry works both ways: an actor id already in the party is removed, any other is
      // passed on to be added.
      if (std::ranges::find(party.party, v) != party.party.end()) {
        (void)runtime::remove_party_actor(party, v);
      } else {
        (void)runtime::add_party_actor(party, v, game.actors);
      }
      set_mode(DebugMode::Menu);
      break;
    case kTeleport:
      // The first confirmation stores x, resets the field to 0 and stays in the number mode, so
      // the same window then asks for y.
      if (teleport_step_ == 1) {
        teleport_x_ = v;
        teleport_step_ = 2;
        number_window_->set_value(game, 0);
        break;
      }
      // The move is only recorded here as pending; this scene closes down to the map without
      // changing the position itself.
      game.pending_teleport = runtime::PendingTeleport{
          .map_id = teleport_map_, .x = teleport_x_, .y = v, .direction = -1, .mode = 1, .pending = true};
      return actions::PopTo{SceneType::Map};
    default:
      set_mode(DebugMode::Menu);
      break;
  }
  return actions::None{};
}

void DebugScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  // The windows are passed as one list in every mode, so a new window has to be added here as well
  // as in start and set_mode.
  draw_menu_screen(game, frame,
                   {shown(command_window_), shown(range_window_), shown(list_window_), shown(number_window_),
                    shown(text_window_), shown(interpreter_window_), shown(picture_window_)});
}

}  // namespace corvalen::scenes
