// The windows of the debug screen: the list of ten ids of one kind with
// their names and values, a text page (the map information or a string
// variable), the frames of the map's saved interpreter stack, and the
// details of one picture. The global switches and variables shown are the
// ones the game keeps for the Maniac global save.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"
#include "scenes/windows/list_entries.hpp"

namespace corvalen::lcf {
struct SaveEventExecState;
}

namespace corvalen::scenes {


enum class DebugListKind : std::uint8_t {
  None = 0,
  Switches = 1,
  Variables = 2,
  Items = 3,
  Troops = 4,
  Maps = 5,
  CommonEvents = 7,
  Strings = 9,
  GlobalSwitches = 10,
  GlobalVariables = 11,
  Pictures = 12,
};

// The ids the debug screen reaches: 50 pages of 100.
inline constexpr std::int32_t kDebugLastPage = 49;
inline constexpr std::int32_t kDebugRangeCount = 10;

// The ten range labels of a page ("0001-0010" .. "0091-0100" on page 0).
std::vector<std::string> debug_range_labels(std::int32_t page);

struct DebugListWindow : SelectableWindow {
  std::int32_t first_id = 1;
  DebugListKind list_kind = DebugListKind::None;

  static DebugListWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height);
  void refresh(const runtime::GameParts& game);
};

struct DebugTextWindow : Window {
  std::string text;

  static DebugTextWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height);
  // Draws the lines that fit from the top; the rest is cut.
  void set_text(const runtime::GameParts& game, std::string new_text);
};

// "Map ID: .. Frames: .." of the current map.
std::string debug_map_info(const runtime::GameParts& game);

struct InterpreterStackWindow : ListEntries {
  // Text and colour, top frame first.
  std::vector<std::pair<std::string, std::int32_t>> lines;

  static InterpreterStackWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height);
  // One line per frame of the saved stack, the top (innermost) first.
  void set_lines(const runtime::GameParts& game, const lcf::SaveEventExecState& state);
  void refresh(const runtime::GameParts& game);
};

struct PictureInfoWindow : Window {
  std::int32_t picture_id = 1;

  static PictureInfoWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                std::int32_t height);
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
