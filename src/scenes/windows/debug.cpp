/*
 * Fills the debug windows with game state as text. The list window shows ten consecutive ids of a
 * chosen kind, turning each id into a row of label, value and colour. The text window splits a
 * string into lines, the stack window lists running event frames, and the picture window details
 * one picture. Each is a snapshot: contents change when refresh, set_text or set_lines is called,
 * not when the game state does.
 */
#include "scenes/windows/debug.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/patch/global_save.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/values/game_strings.hpp"

namespace corvalen::scenes {
namespace {

using runtime::find_record;

constexpr std::int32_t kDebugRowHeight = 16;
constexpr std::int32_t kListRows = 10;
// Bits of a saved frame's source kind (kind x 16).
constexpr std::int32_t kMapEventFrame = 16;
constexpr std::int32_t kCommonEventFrame = 32;

// An id without a record gives an empty name, so its row still appears with the number alone.
template <typename Record>
std::string name_of(const std::vector<Record>& records, std::int32_t id) {
  const Record* record = find_record(records, id);
  return record ? record->name : std::string();
}

// Pads to four digits but never cuts: 7 becomes "0007" and 12345 stays whole.
std::string numbered(std::int32_t id, std::string_view name) { return fmt::format("{:04}: {}", id, name); }
std::string bracketed_on_off(bool on) { return on ? "[ON]" : "[OFF]"; }

// One list line: the label drawn from the left edge, the value aligned to the right edge, and one
// text colour for both.
struct Row {
  std::string left;
  std::string right;
  std::int32_t colour = 0;
};

// Turns an id into its row for the given kind. Ids are not checked here; kinds with records show
// an empty name for an unknown id. Colour 3 marks what is off or unused, 0 the rest.
Row debug_row(const runtime::GameParts& game, DebugListKind kind, std::int32_t id) {
  const lcf::Database& db = game.database;
  switch (kind) {
    case DebugListKind::None:
      return {};
    case DebugListKind::Switches: {
      const bool on = game.switches.get(id);
      return {numbered(id, name_of(db.switches, id)), bracketed_on_off(on), on ? 0 : 3};
    }
    case DebugListKind::Variables:
      return {numbered(id, name_of(db.variables, id)), fmt::format("{}", game.variables.get(id)), 0};
    case DebugListKind::Items:
      return {numbered(id, name_of(db.items, id)), fmt::format("{}", runtime::party_item_count(game.party, id)), 0};
    case DebugListKind::Troops:
      return {numbered(id, name_of(db.troops, id)), {}, 0};
    case DebugListKind::Maps: {
      const lcf::MapInfo* node = runtime::find_map_info(game.map_tree, id);
      return {numbered(id, node ? node->name : std::string()), {}, 0};
    }
    case DebugListKind::CommonEvents:
      return {numbered(id, name_of(db.commonevents, id)), {}, 0};
    case DebugListKind::Strings:
      // Strings have no name column, so the label is the number alone and the content goes to the
      // right.
      return {fmt::format("{:04}:", id), std::string(game.strings.get(id)), 0};
    case DebugListKind::GlobalSwitches: {
      const bool on = game.global_save.switch_on(id);
      return {fmt::format("G{:04}:", id), bracketed_on_off(on), on ? 0 : 3};
    }
    case DebugListKind::GlobalVariables:
      return {fmt::format("G{:04}:", id), fmt::format("{}", game.global_save.variable(id)), 0};
    case DebugListKind::Pictures: {
      const auto& pictures = game.pictures.list;
      const runtime::GamePicture* picture = find_record(pictures, id);
      // A picture counts as in use when it has a name or carries a window; a record with neither
      // shows in colour 3 without a mark.
      const bool in_use = picture && (!picture->name.empty() || picture->carries_window());
      return {numbered(id, picture ? picture->name : std::string()), in_use ? "[ON]" : "", in_use ? 0 : 3};
    }
  }
  return {};
}

// The name of the event a saved frame runs, as far as it can be told.
std::string frame_name(const runtime::GameParts& game, const lcf::SaveEventExecFrame& frame) {
  // The kind is tested as a bit, so other bits in the same field do not matter: 17 still means a
  // map event. The map bit is looked at first and decides alone when set.
  if ((frame.maniac_event_info & kMapEventFrame) != 0) {
    const auto& events = game.map.events;
    const auto event = std::ranges::find(events, frame.event_id, &runtime::GameEvent::event_id);
    if (event != events.end()) return event->event.name;
    // The event is not among those of the current map, so its saved number stands in for the name;
    // without a positive number the name stays empty.
    return frame.maniac_event_id > 0 ? fmt::format("[(EV{:04}) from another map..]", frame.maniac_event_id)
                                     : std::string();
  }
  if ((frame.maniac_event_info & kCommonEventFrame) != 0) {
    // An unknown common event falls through to the empty name below.
    if (const auto* common = find_record(game.database.commonevents, frame.maniac_event_id)) return common->name;
  }
  return {};
}

}  // namespace

// Ids count from 1 and a page spans 100 of them: on page 2 the fourth label (k = 3) is
// "0231-0240".
std::vector<std::string> debug_range_labels(std::int32_t page) {
  std::vector<std::string> labels;
  const std::int32_t p = page * 100;
  for (std::int32_t k = 0; k < kDebugRangeCount; ++k) labels.push_back(fmt::format("{:04}-{:04}", p + 10 * k + 1, p + 10 * k + 10));
  return labels;
}

// Sets up ten rows with the first selected but draws none; the rows appear with the first refresh,
// which reads first_id and list_kind.
DebugListWindow DebugListWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height) {
  DebugListWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.item_count = kListRows;
  w.line_height = kDebugRowHeight;
  w.index = 0;
  return w;
}

// Rebuilds all ten rows from first_id onwards. Making the contents anew also clears the old rows
// and their runs, so no separate clearing is needed.
void DebugListWindow::refresh(const runtime::GameParts& game) {
  item_count = kListRows;
  const std::int32_t c = std::max(columns, 1);
  create_contents(width - 16, std::max(height - 16, kDebugRowHeight * ((kListRows + c - 1) / c)));
  // The x that right-aligned values end at; it matches the contents width, including 0 for a very
  // narrow window.
  const std::int32_t right = std::max(width - 16, 0);
  for (std::int32_t k = 0; k < kListRows; ++k) {
    // Added in 64 bits so that a first_id near the top of the range cannot overflow; ids past the
    // limit are held at INT32_MAX.
    const std::int64_t id = std::int64_t{first_id} + k;
    const Row row = debug_row(game, list_kind, static_cast<std::int32_t>(std::min<std::int64_t>(id, INT32_MAX)));
    const std::int32_t y = kDebugRowHeight * k + 2;
    draw_text(game, 0, y, row.colour, row.left);
    // Alignment 2 makes x the right edge. Kinds without a value pass an empty text, which draws
    // nothing.
    draw_text(game, right, y, row.colour, row.right, 2);
  }
}

DebugTextWindow DebugTextWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height) {
  DebugTextWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  // Made at once here instead of on the first drawing, so the window has contents before any text
  // is set.
  w.create_contents(width - 16, height - 16);
  return w;
}

// Stores the text, then draws it line by line without wrapping. The stored copy has to stay
// unchanged during the loop, as `rest` and `line` are views into it.
void DebugTextWindow::set_text(const runtime::GameParts& game, std::string new_text) {
  text = std::move(new_text);
  clear_contents();
  std::string_view rest = text;
  // Stops at the end of the text or when the next line would start below the inner height: a
  // window 48 high has an inner height of 32, so lines at 2 and 18 are drawn and one at 34 is not.
  for (std::int32_t y = 2; !rest.empty() && y < height - 16; y += kDebugRowHeight) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Strips the carriage return of a CR LF line end. The last line, with no newline after it,
    // keeps its characters as they are.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    draw_text(game, 2, y, 0, line);
    // A blank line draws nothing but still takes up a row, while a newline at the very end adds
    // none.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

// Gives one fact per line, separated by newlines, the form DebugTextWindow::set_text splits. A map
// without a tree entry is named "?", and an unknown chipset leaves its name empty.
std::string debug_map_info(const runtime::GameParts& game) {
  const runtime::GameMap& map = game.map;
  const std::int32_t map_id = map.player.map_id;
  const lcf::MapInfo* node = runtime::find_map_info(game.map_tree, map_id);
  const auto* chipset = find_record(game.database.chipsets, map.loaded_map.chipset_id);
  return fmt::format("Map ID: {} ({})\nSize: {}x{}\nPlayer: ({}, {})\nChipset: {}\nEvents: {}\nFrames: {}", map_id,
                     node ? node->name : "?", map.loaded_map.width, map.loaded_map.height, map.player.position_x,
                     map.player.position_y, chipset ? chipset->chipset_name : std::string(), map.events.size(),
                     game.system.frame_count);
}

InterpreterStackWindow InterpreterStackWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y,
                                                    std::int32_t width, std::int32_t height) {
  InterpreterStackWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.line_height = kDebugRowHeight;
  // No rows exist until set_lines supplies the stack.
  w.item_count = 0;
  return w;
}

// Replaces the lines with a listing of the given stack and draws it. The texts are copies, so the
// state need not outlive the call.
void InterpreterStackWindow::set_lines(const runtime::GameParts& game, const lcf::SaveEventExecState& state) {
  lines.clear();
  const auto& stack = state.stack;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    // Walks from the back of the stack, so the frame pushed last is #0: of three frames, #0 is
    // stack[2] and #2 is stack[0].
    const lcf::SaveEventExecFrame& frame = stack[stack.size() - 1 - i];
    lines.emplace_back(fmt::format("#{}: {} (line {})", i, frame_name(game, frame), frame.current_command), 0);
  }
  // The placeholder counts as a row, so the list is never empty and index 0 stays valid.
  if (lines.empty()) lines.emplace_back("No active interpreter stack.", 3);
  // Count and selection are set before the cursor and the drawing are brought up to date, since
  // both depend on the new list.
  item_count = static_cast<std::int32_t>(lines.size());
  index = 0;
  update_cursor_rect();
  refresh(game);
}

void InterpreterStackWindow::refresh(const runtime::GameParts& game) {
  size_contents(game, false, "interpreter stack");
  const std::int32_t c = std::max(columns, 1);
  const std::int32_t column_width = width / c;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto n = static_cast<std::int32_t>(i);
    draw_text(game, column_width * (n % c), kDebugRowHeight * (n / c) + 2, lines[i].second, lines[i].first);
  }
}

PictureInfoWindow PictureInfoWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height) {
  PictureInfoWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  return w;
}

// Draws the details of the picture picture_id names at the moment of the call; after changing the
// id, call this again.
void PictureInfoWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const runtime::GamePicture* p = find_record(game.pictures.list, picture_id);
  // Without a record there is nothing to read, so a single line in colour 3 says so. A record with
  // an empty name still gets the full details.
  if (p == nullptr) {
    draw_text(game, 4, 2, 3, fmt::format("Picture #{}: Inactive", picture_id));
    return;
  }
  const std::string lines[] = {
      fmt::format("ID: {}  Name: {}", picture_id, p->name),
      fmt::format("Pos: ({:.1f}, {:.1f})  Fixed: {}", p->current_x, p->current_y, p->fixed_to_map),
      fmt::format("Mag: {:.0f}% x {:.0f}%  Trans: {:.0f}/{:.0f}", p->current_magnify, p->maniac_current_magnify_height,
                  p->current_top_trans, p->current_bot_trans),
      fmt::format("Tone: R{:.0f} G{:.0f} B{:.0f} S{:.0f}", p->current_red, p->current_green, p->current_blue,
                  p->current_sat),
      fmt::format("Layer: Map={} Battle={}  Effect: {} ({:.0f})", p->map_layer, p->battle_layer, p->effect_mode,
                  p->current_effect_power),
      fmt::format("Sheet: {}x{} frame={} speed={}", p->spritesheet_cols, p->spritesheet_rows, p->spritesheet_frame,
                  p->spritesheet_speed),
  };
  // Six lines, 16 pixels apart, put the last one at y 82.
  std::int32_t y = 2;
  for (const std::string& line : lines) {
    draw_text(game, 4, y, 0, line);
    y += kDebugRowHeight;
  }
}

}  // namespace corvalen::scenes
