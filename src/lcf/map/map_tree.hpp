// The map tree: every map of the game as a node with its name, its parent,
// its music and battle background, what the party may do there and its
// random encounters, plus the editor's view of the tree and the start
// positions of the party and the vehicles. Area nodes (type 2) are
// rectangles of their parent map with encounters of their own. Nodes refer
// to each other only by id.
//
// The tree is only read, never written. Its LCF body is not a chunk record
// but four parts in a fixed order: the node list, the editor's tree order,
// the active node and the start positions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/music.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// A troop that can be met on a node.
struct Encounter {
  std::int32_t id = 0;
  std::int32_t troop_id = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Encounter&, const Encounter&) = default;
};

// Cells of the parent map: a cell (x, y) is inside when l <= x < r and
// t <= y < b.
struct Rect {
  std::uint32_t l = 0;
  std::uint32_t t = 0;
  std::uint32_t r = 0;
  std::uint32_t b = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// Inside an area_rect element: every "Rect" child is read into the same
// rectangle; a value that is no unsigned 32-bit number keeps the old one.
LcfResult<void> read_xml_rect(Rect& rect, XmlPullReader& reader);

struct MapInfo {
  std::int32_t id = 0;
  std::string name{};
  std::int32_t parent_map = 0;
  // Depth in the editor's tree view.
  std::int32_t indentation = 0;
  // 2 is an area of the parent map.
  std::int32_t type = -1;
  // The editor's view.
  std::int32_t scrollbar_x = 0;
  std::int32_t scrollbar_y = 0;
  bool expanded_node = false;
  // 0 takes the parent node's music.
  std::int32_t music_type = 0;
  Music music{};
  // 0 takes the parent node's background, 2 uses background_name.
  std::int32_t background_type = 0;
  std::string background_name{};
  // Permission settings.
  std::int32_t teleport = 0;
  std::int32_t escape = 0;
  std::int32_t save = 0;
  std::vector<Encounter> encounters{};
  std::int32_t encounter_steps = 25;
  Rect area_rect{};

  // The area chunk (51) is read only when it holds exactly 16 bytes (four
  // little-endian 32-bit values); any other size leaves the area as it is.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const MapInfo&, const MapInfo&) = default;
};

// Where a new game puts the party and the three vehicles.
struct Start {
  std::int32_t party_map_id = 0;
  std::int32_t party_x = 0;
  std::int32_t party_y = 0;
  std::int32_t boat_map_id = 0;
  std::int32_t boat_x = 0;
  std::int32_t boat_y = 0;
  std::int32_t ship_map_id = 0;
  std::int32_t ship_x = 0;
  std::int32_t ship_y = 0;
  std::int32_t airship_map_id = 0;
  std::int32_t airship_x = 0;
  std::int32_t airship_y = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Start&, const Start&) = default;
};

struct TreeMap {
  // The LCF file's header text, kept by the file reader; empty from XML.
  std::string header{};
  std::vector<MapInfo> maps{};
  // Node ids in the order of the editor's tree view.
  std::vector<std::int32_t> tree_order{};
  // The node selected in the editor.
  std::int32_t active_node = 0;
  Start start{};

  // Per node, in the order of `maps`, the bytes its name was decoded from
  // (its last name chunk; empty when it has none): views into the bytes
  // being read.
  using StoredNames = std::vector<std::span<const std::uint8_t>>;

  // The body of an LCF map-tree file, from just after the header. Data that
  // ends after the active node leaves the start positions as they are.
  // `stored_names`, when given, is filled as described above.
  LcfResult<void> read_lcf(LcfReader& reader, StoredNames* stored_names = nullptr);
  // A child of a "TreeMap" element: maps, tree_order, active_node, start.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const TreeMap&, const TreeMap&) = default;
};

template <> struct XmlListItem<Encounter> : XmlRecordListItem<Encounter, "Encounter"> {};
template <> struct XmlListItem<MapInfo> : XmlRecordListItem<MapInfo, "MapInfo"> {};

}  // namespace corvalen::lcf
