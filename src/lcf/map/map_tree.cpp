#include "lcf/map/map_tree.hpp"

#include <algorithm>
#include <array>

#include "lcf/limits.hpp"

namespace corvalen::lcf {
namespace {

constexpr std::int64_t kAreaChunkSize = 16;

LcfResult<std::uint32_t> read_le32(LcfReader& reader) {
  const auto bytes = reader.read_bytes(4);
  if (!bytes) return std::unexpected(bytes.error());
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{(*bytes)[i]} << (8 * i);
  return value;
}

// Exactly 16 bytes: l, t, r, b. Other sizes are passed over unread.
LcfResult<void> read_lcf_area(Rect& rect, LcfReader& reader, std::int64_t size) {
  if (size != kAreaChunkSize) return {};
  for (std::uint32_t* value : std::array{&rect.l, &rect.t, &rect.r, &rect.b}) {
    const auto read = read_le32(reader);
    if (!read) return std::unexpected(read.error());
    *value = *read;
  }
  return {};
}

// A child of a "Rect" element: its text is read whatever the name, and
// only l, t, r and b are kept.
LcfResult<bool> read_rect_field(Rect& rect, std::string_view name, XmlPullReader& reader) {
  const auto text = read_xml_text(reader);
  if (!text) return std::unexpected(text.error());
  if (name == "l") parse_xml_u32(rect.l, *text);
  if (name == "t") parse_xml_u32(rect.t, *text);
  if (name == "r") parse_xml_u32(rect.r, *text);
  if (name == "b") parse_xml_u32(rect.b, *text);
  return true;
}

// A BER count (0 or less: none), then that many BER values. Values past the
// end of the data read as 0, within the read's allowance for such elements
// (as for lists of records), so a damaged count costs no more memory than
// the data can describe.
LcfResult<void> read_lcf_ber_list(std::vector<std::int32_t>& list, LcfReader& reader) {
  const auto count = reader.read_ber();
  if (!count) return std::unexpected(count.error());
  list.clear();
  const auto wanted = static_cast<std::int32_t>(*count);
  if (wanted <= 0) return {};
  list.reserve(std::min({static_cast<std::size_t>(wanted), reader.remaining(), limits::kListReserve}));
  for (std::int32_t i = 0; i < wanted; ++i) {
    if (reader.at_end() && !reader.take_element_past_end()) break;
    const auto value = reader.read_ber();
    if (!value) return std::unexpected(value.error());
    list.push_back(static_cast<std::int32_t>(*value));
  }
  return {};
}

}  // namespace

LcfResult<void> read_xml_rect(Rect& rect, XmlPullReader& reader) {
  return read_xml_nested_record(rect, "Rect", reader, read_rect_field);
}

LcfResult<bool> Encounter::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  if (chunk_id != 1) return false;
  return lcf_field_handled(read_lcf_int_field(troop_id, reader, size));
}

LcfResult<bool> Encounter::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "troop_id") return read_xml_value(troop_id, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> MapInfo::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  switch (chunk_id) {
    case 1: return lcf_field_handled(read_lcf_string_field(name, reader, size));
    case 2: return lcf_field_handled(read_lcf_int_field(parent_map, reader, size));
    case 3: return lcf_field_handled(read_lcf_int_field(indentation, reader, size));
    case 4: return lcf_field_handled(read_lcf_int_field(type, reader, size));
    case 5: return lcf_field_handled(read_lcf_int_field(scrollbar_x, reader, size));
    case 6: return lcf_field_handled(read_lcf_int_field(scrollbar_y, reader, size));
    case 7: return lcf_field_handled(read_lcf_bool_field(expanded_node, reader, size));
    case 11: return lcf_field_handled(read_lcf_int_field(music_type, reader, size));
    case 12: return lcf_field_handled(read_lcf_music(music, reader));
    case 21: return lcf_field_handled(read_lcf_int_field(background_type, reader, size));
    case 22: return lcf_field_handled(read_lcf_string_field(background_name, reader, size));
    case 31: return lcf_field_handled(read_lcf_int_field(teleport, reader, size));
    case 32: return lcf_field_handled(read_lcf_int_field(escape, reader, size));
    case 33: return lcf_field_handled(read_lcf_int_field(save, reader, size));
    case 41:
      return lcf_field_handled(read_lcf_record_list(encounters, &Encounter::id, &Encounter::read_lcf_field, reader));
    case 44: return lcf_field_handled(read_lcf_int_field(encounter_steps, reader, size));
    case 51: return lcf_field_handled(read_lcf_area(area_rect, reader, size));
    default: return false;
  }
}

LcfResult<bool> MapInfo::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "parent_map") return read_xml_value(parent_map, reader, parse_xml_i32);
  if (field == "indentation") return read_xml_value(indentation, reader, parse_xml_i32);
  if (field == "type") return read_xml_value(type, reader, parse_xml_i32);
  if (field == "scrollbar_x") return read_xml_value(scrollbar_x, reader, parse_xml_i32);
  if (field == "scrollbar_y") return read_xml_value(scrollbar_y, reader, parse_xml_i32);
  if (field == "expanded_node") return read_xml_value(expanded_node, reader, parse_xml_flag);
  if (field == "music_type") return read_xml_value(music_type, reader, parse_xml_i32);
  if (field == "music") return xml_field_handled(read_xml_music(music, reader));
  if (field == "background_type") return read_xml_value(background_type, reader, parse_xml_i32);
  if (field == "background_name") return read_xml_value(background_name, reader, parse_xml_string);
  if (field == "teleport") return read_xml_value(teleport, reader, parse_xml_i32);
  if (field == "escape") return read_xml_value(escape, reader, parse_xml_i32);
  if (field == "save") return read_xml_value(save, reader, parse_xml_i32);
  if (field == "encounters") return xml_field_handled(read_xml_list(encounters, reader));
  if (field == "encounter_steps") return read_xml_value(encounter_steps, reader, parse_xml_i32);
  if (field == "area_rect") return xml_field_handled(read_xml_rect(area_rect, reader));
  return false;
}

LcfResult<bool> Start::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case 1: return lcf_field_handled(read_lcf_int_field(party_map_id, reader, size));
    case 2: return lcf_field_handled(read_lcf_int_field(party_x, reader, size));
    case 3: return lcf_field_handled(read_lcf_int_field(party_y, reader, size));
    case 11: return lcf_field_handled(read_lcf_int_field(boat_map_id, reader, size));
    case 12: return lcf_field_handled(read_lcf_int_field(boat_x, reader, size));
    case 13: return lcf_field_handled(read_lcf_int_field(boat_y, reader, size));
    case 21: return lcf_field_handled(read_lcf_int_field(ship_map_id, reader, size));
    case 22: return lcf_field_handled(read_lcf_int_field(ship_x, reader, size));
    case 23: return lcf_field_handled(read_lcf_int_field(ship_y, reader, size));
    case 31: return lcf_field_handled(read_lcf_int_field(airship_map_id, reader, size));
    case 32: return lcf_field_handled(read_lcf_int_field(airship_x, reader, size));
    case 33: return lcf_field_handled(read_lcf_int_field(airship_y, reader, size));
    default: return false;
  }
}

LcfResult<bool> Start::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "party_map_id") return read_xml_value(party_map_id, reader, parse_xml_i32);
  if (name == "party_x") return read_xml_value(party_x, reader, parse_xml_i32);
  if (name == "party_y") return read_xml_value(party_y, reader, parse_xml_i32);
  if (name == "boat_map_id") return read_xml_value(boat_map_id, reader, parse_xml_i32);
  if (name == "boat_x") return read_xml_value(boat_x, reader, parse_xml_i32);
  if (name == "boat_y") return read_xml_value(boat_y, reader, parse_xml_i32);
  if (name == "ship_map_id") return read_xml_value(ship_map_id, reader, parse_xml_i32);
  if (name == "ship_x") return read_xml_value(ship_x, reader, parse_xml_i32);
  if (name == "ship_y") return read_xml_value(ship_y, reader, parse_xml_i32);
  if (name == "airship_map_id") return read_xml_value(airship_map_id, reader, parse_xml_i32);
  if (name == "airship_x") return read_xml_value(airship_x, reader, parse_xml_i32);
  if (name == "airship_y") return read_xml_value(airship_y, reader, parse_xml_i32);
  return false;
}

LcfResult<void> TreeMap::read_lcf(LcfReader& reader) {
  if (auto read = read_lcf_record_list(maps, &MapInfo::id, &MapInfo::read_lcf_field, reader); !read) return read;
  if (auto read = read_lcf_ber_list(tree_order, reader); !read) return read;
  const auto active = reader.read_ber();
  if (!active) return std::unexpected(active.error());
  active_node = static_cast<std::int32_t>(*active);
  return read_lcf_chunks(start, &Start::read_lcf_field, reader);
}

LcfResult<bool> TreeMap::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "maps") return xml_field_handled(read_xml_list(maps, reader));
  if (name == "tree_order") return read_xml_value(tree_order, reader, parse_xml_i32_list);
  if (name == "active_node") return read_xml_value(active_node, reader, parse_xml_i32);
  if (name == "start") return xml_field_handled(read_xml_nested_record(start, "Start", reader, &Start::read_xml_field));
  return false;
}

}  // namespace corvalen::lcf
