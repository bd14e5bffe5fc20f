/*
 * Reads the map tree from an LCF body or from XML. In LCF, TreeMap::read_lcf takes the parts one
 * after another from a single reader, and each part starts where the one before it stopped. In
 * XML, TreeMap::read_xml_field picks the part by element name, so the order of the children does
 * not matter. Nodes, encounters and start positions go through tables that pair a chunk id with an
 * XML name and a member. On request read_lcf also notes where each node's name was stored, so that
 * the file reader can decode damaged names again.
 */
#include "lcf/map/map_tree.hpp"

#include <algorithm>
#include <array>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// Four edges of four bytes each.
constexpr std::int64_t kAreaChunkSize = 16;

// Puts the value together byte by byte, lowest byte first, so the result does not depend on the
// machine's byte order. The bytes 10 01 00 00 (hex) give 0x10 + (0x01 << 8) = 272.
LcfResult<std::uint32_t> read_le32(LcfReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(4));
  std::uint32_t value = 0;
  // Widening before the shift keeps the last byte, moved up by 24 bits, out of the sign bit of an
  // int.
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return value;
}

// Exactly 16 bytes: l, t, r, b. Other sizes are passed over unread.
LcfResult<void> read_lcf_area(Rect& rect, LcfReader& reader, std::int64_t size) {
  // This counts as success, so an odd area chunk does not stop the rest of the node from being
  // read.
  if (size != kAreaChunkSize) return {};
  // The order of the pointers is the order of the values in the file. Each edge is stored as soon
  // as it is read, so a failure at the third leaves l and t already changed.
  for (std::uint32_t* value : std::array{&rect.l, &rect.t, &rect.r, &rect.b}) {
    CORVALEN_ASSIGN_OR_RETURN(const auto read, read_le32(reader));
    *value = read;
  }
  return {};
}

// A child of a "Rect" element: its text is read whatever the name, and
// only l, t, r and b are kept.
LcfResult<bool> read_rect_field(Rect& rect, std::string_view name, XmlPullReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(const auto text, read_xml_text(reader));
  if (name == "l") parse_xml_u32(rect.l, text);
  if (name == "t") parse_xml_u32(rect.t, text);
  if (name == "r") parse_xml_u32(rect.r, text);
  if (name == "b") parse_xml_u32(rect.b, text);
  // True for unknown names too, because their text has already been consumed above.
  return true;
}

// A BER count (0 or less: none), then that many BER values. Values past the
// end of the data read as 0, within the read's allowance for such elements
// (as for lists of records), so a damaged count costs no more memory than
// the data can describe.
LcfResult<void> read_lcf_ber_list(std::vector<std::int32_t>& list, LcfReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(const auto count, reader.read_ber());
  // Cleared only once the count is read: a failed count keeps the old list, while a count of 0
  // empties it.
  list.clear();
  // Seen as a signed number, a count of 0xFFFFFFFF is -1 and so means an empty list.
  const auto wanted = static_cast<std::int32_t>(count);
  if (wanted <= 0) return {};
  // A BER value takes at least one byte, so the bytes left bound how many real values can follow:
  // a count of 1000000 with 40 bytes left reserves room for 40 at most. This is only a first size;
  // push_back can still grow the list.
  list.reserve(std::min({static_cast<std::size_t>(wanted), reader.remaining(),
                         limits::kListReserveBytes / sizeof(std::int32_t)}));
  for (std::int32_t i = 0; i < wanted; ++i) {
    // The allowance is asked for only once the data has ended. When it is used up the list stays
    // shorter than its count, and that is no error.
    if (reader.at_end() && !reader.take_element_past_end()) break;
    CORVALEN_ASSIGN_OR_RETURN(const auto value, reader.read_ber());
    list.push_back(static_cast<std::int32_t>(value));
  }
  return {};
}

constexpr RecordField<Encounter> kEncounterFields[] = {
    {1, "troop_id", &Encounter::troop_id},
};

// Shared by the table below and TreeMap::read_lcf, which must agree on which chunk holds the name.
constexpr std::int32_t kNameId = 1;

constexpr RecordField<MapInfo> kMapInfoFields[] = {
    {kNameId, "name", &MapInfo::name},
    {2, "parent_map", &MapInfo::parent_map},
    {3, "indentation", &MapInfo::indentation},
    {4, "type", &MapInfo::type},
    {5, "scrollbar_x", &MapInfo::scrollbar_x},
    {6, "scrollbar_y", &MapInfo::scrollbar_y},
    {7, "expanded_node", &MapInfo::expanded_node},
    {11, "music_type", &MapInfo::music_type},
    {12, "music", nested_record_field<&MapInfo::music, "Music">},
    {21, "background_type", &MapInfo::background_type},
    {22, "background_name", &MapInfo::background_name},
    {31, "teleport", &MapInfo::teleport},
    {32, "escape", &MapInfo::escape},
    {33, "save", &MapInfo::save},
    {41, "encounters", record_list_field<&MapInfo::encounters>},
    {44, "encounter_steps", &MapInfo::encounter_steps},
    {51, "area_rect", nested_field<&MapInfo::area_rect, read_lcf_area, read_xml_rect>},
};

// Each start position takes three ids in a row, for map, x and y: the party from 1, the boat from
// 11, the ship from 21 and the airship from 31.
constexpr RecordField<Start> kStartFields[] = {
    {1, "party_map_id", &Start::party_map_id},
    {2, "party_x", &Start::party_x},
    {3, "party_y", &Start::party_y},
    {11, "boat_map_id", &Start::boat_map_id},
    {12, "boat_x", &Start::boat_x},
    {13, "boat_y", &Start::boat_y},
    {21, "ship_map_id", &Start::ship_map_id},
    {22, "ship_x", &Start::ship_x},
    {23, "ship_y", &Start::ship_y},
    {31, "airship_map_id", &Start::airship_map_id},
    {32, "airship_x", &Start::airship_x},
    {33, "airship_y", &Start::airship_y},
};

}  // namespace

LcfResult<void> read_xml_rect(Rect& rect, XmlPullReader& reader) {
  return read_xml_nested_record(rect, "Rect", reader, read_rect_field);
}

LcfResult<bool> Encounter::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kEncounterFields, *this, id, size, reader);
}

LcfResult<bool> Encounter::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kEncounterFields, *this, name, reader);
}

LcfResult<bool> MapInfo::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kMapInfoFields, *this, id, size, reader);
}

LcfResult<bool> MapInfo::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kMapInfoFields, *this, name, reader);
}

LcfResult<bool> Start::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kStartFields, *this, id, size, reader);
}

LcfResult<bool> Start::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kStartFields, *this, name, reader);
}

LcfResult<void> TreeMap::read_lcf(LcfReader& reader, StoredNames* stored_names) {
  // Drops views left from an earlier read, which may point into other bytes.
  if (stored_names) stored_names->clear();
  // Nodes are read in place, so a node's index is its place in `maps`.
  const auto read_node_field = [&](MapInfo& node, std::int32_t id, std::int64_t size,
                                   LcfReader& node_reader) -> LcfResult<bool> {
    // Taken before the field is decoded; the distance to the position afterwards is the extent of
    // the name's stored bytes.
    const std::size_t start = node_reader.position();
    CORVALEN_ASSIGN_OR_RETURN(const bool handled, node.read_lcf_field(id, size, node_reader));
    if (stored_names && id == kNameId && handled) {
      // This holds only while the node is an element of maps; reading into a temporary node and
      // moving it in later would give a wrong index.
      const auto index = static_cast<std::size_t>(&node - maps.data());
      // Nodes passed without a name get empty views: if the first name belongs to node 2, the list
      // grows from 0 to 3 entries. A second name chunk of the same node replaces the first view.
      if (stored_names->size() <= index) stored_names->resize(index + 1);
      (*stored_names)[index] = node_reader.data().subspan(start, node_reader.position() - start);
    }
    return handled;
  };
  CORVALEN_RETURN_IF_ERROR(read_lcf_record_list(maps, &MapInfo::id, read_node_field, reader));
  // Covers nameless nodes at the end, so that the name repair can index this list by each place in
  // maps: with five nodes and the last name on node 3, it grows from 4 to 5.
  if (stored_names) stored_names->resize(maps.size());
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_list(tree_order, reader));
  CORVALEN_ASSIGN_OR_RETURN(const auto active, reader.read_ber());
  active_node = static_cast<std::int32_t>(active);
  return read_lcf_chunks(start, &Start::read_lcf_field, reader);
}

LcfResult<bool> TreeMap::read_xml_field(std::string_view name, XmlPullReader& reader) {
  // The list reader reports only success or failure; xml_field_handled turns success into "field
  // taken".
  if (name == "maps") return xml_field_handled(read_xml_list(maps, reader));
  if (name == "tree_order") return read_xml_value(tree_order, reader, parse_xml_i32_list);
  if (name == "active_node") return read_xml_value(active_node, reader, parse_xml_i32);
  if (name == "start") return xml_field_handled(read_xml_nested_record(start, "Start", reader, &Start::read_xml_field));
  // An unknown name is left unread, and the caller is told so.
  return false;
}

}  // namespace corvalen::lcf
