// One map of the game: its tile set, size and scrolling, its panorama (the
// parallax background), the settings of the editor's map generator, the two
// tile layers and the events placed on it. The game state reads a map each
// time the party enters it; which page of an event is active is its
// decision, not this module's.
//
// Maps are only read, never written. Lists keep the order and the ids the
// data gives them. The readers do not compare the layers with width x
// height: the tile renderer reads at most that many entries of a layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/map/event_command.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/move_route.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// Which of a page's start conditions apply. In LCF they are bits 0 to 6 of
// one byte in this order (bit 7 is ignored); in XML the children of an
// "EventPageCondition_Flags" element.
struct EventPageConditionFlags {
  bool switch_a = false;
  bool switch_b = false;
  bool variable = false;
  bool item = false;
  bool actor = false;
  bool timer = false;
  bool timer2 = false;

  friend bool operator==(const EventPageConditionFlags&, const EventPageConditionFlags&) = default;
};

// When a page may start. Each id and value counts only when its flag is set.
struct EventPageCondition {
  EventPageConditionFlags flags{};
  std::int32_t switch_a_id = 1;
  std::int32_t switch_b_id = 1;
  std::int32_t variable_id = 1;
  std::int32_t variable_value = 0;
  std::int32_t item_id = 1;
  std::int32_t actor_id = 1;
  std::int32_t timer_sec = 0;
  std::int32_t timer2_sec = 0;
  // How the variable compares with variable_value: 0 equal, 1 at least,
  // 2 at most, 3 greater, 4 less, 5 not equal.
  std::int32_t compare_operator = 1;

  // The flags chunk (1): size 0 clears every flag; otherwise its first byte
  // gives them and the rest of the chunk is passed over.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const EventPageCondition&, const EventPageCondition&) = default;
};

struct EventPage {
  // The page's number within its event.
  std::int32_t id = 0;
  EventPageCondition condition{};
  std::string character_name{};
  std::int32_t character_index = 0;
  std::int32_t character_direction = 2;
  std::int32_t character_pattern = 1;
  bool translucent = false;
  std::int32_t move_type = 1;
  std::int32_t move_frequency = 3;
  std::int32_t trigger = 0;
  std::int32_t layer = 0;
  bool overlap_forbidden = false;
  std::int32_t animation_type = 0;
  std::int32_t move_speed = 3;
  MoveRoute move_route{};
  EventCommandList event_commands{};

  // The script's byte size (chunk 51) is read and dropped: the script
  // chunk (52) carries its own size.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const EventPage&, const EventPage&) = default;
};

struct Event {
  std::int32_t id = 0;
  std::string name{};
  // Start cell.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::vector<EventPage> pages{};

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Event&, const Event&) = default;
};

struct Map {
  // The LCF file's header text, kept by the file reader; empty from XML.
  std::string header{};
  // The database chipset (tile set).
  std::int32_t chipset_id = 1;
  // In tiles.
  std::int32_t width = 20;
  std::int32_t height = 15;
  // Scrolling and wrapping mode.
  std::int32_t scroll_type = 0;
  bool parallax_flag = false;
  std::string parallax_name{};
  bool parallax_loop_x = false;
  bool parallax_loop_y = false;
  bool parallax_auto_loop_x = false;
  std::int32_t parallax_sx = 0;
  bool parallax_auto_loop_y = false;
  std::int32_t parallax_sy = 0;
  // The editor's map generator settings, kept as read.
  bool generator_flag = false;
  std::int32_t generator_mode = 0;
  bool top_level = false;
  std::int32_t generator_tiles = 0;
  std::int32_t generator_width = 4;
  std::int32_t generator_height = 1;
  bool generator_surround = true;
  bool generator_upper_wall = true;
  bool generator_floor_b = true;
  bool generator_floor_c = true;
  bool generator_extra_b = true;
  bool generator_extra_c = true;
  std::vector<std::uint32_t> generator_x{};
  std::vector<std::uint32_t> generator_y{};
  std::vector<std::int16_t> generator_tile_ids{};
  // Tile ids, row by row, width x height entries when the data is whole.
  std::vector<std::int16_t> lower_layer{};
  std::vector<std::int16_t> upper_layer{};
  std::vector<Event> events{};
  // Save counters kept by the editor.
  std::int32_t save_count_2k3e = 0;
  std::int32_t save_count = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Map&, const Map&) = default;
};

template <> struct XmlListItem<EventPage> : XmlRecordListItem<EventPage, "EventPage"> {};
template <> struct XmlListItem<Event> : XmlRecordListItem<Event, "Event"> {};

}  // namespace corvalen::lcf
