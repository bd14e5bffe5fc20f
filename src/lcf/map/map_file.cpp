#include "lcf/map/map_file.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "lcf/propagate.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/encoding_detection.hpp"

namespace corvalen::lcf {
namespace {

// Tried after the detectors' own list for one map name: a name is a few
// bytes, too short for the detectors to be sure of, and these cover the
// code pages games were most often made in.
constexpr std::array<std::string_view, 5> kMapNameFallbackEncodings = {
    "ibm-943_P15A-2003", "windows-936-2000", "Big5", "windows-949-2000", "ibm-5348_P100-1997"};

bool name_is_damaged(const MapInfo& info) { return contains_replacement_char(info.name); }

// The first candidate encoding that decodes the stored bytes of a name
// cleanly replaces it; when none does, the name stays as it was.
void repair_map_name(std::string& name, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  std::vector<std::string> candidates = guess_encodings(bytes);
  for (const auto fallback : kMapNameFallbackEncodings) {
    if (std::ranges::find(candidates, fallback) == candidates.end()) candidates.emplace_back(fallback);
  }
  for (const auto& candidate : candidates) {
    std::string decoded = decode_with_encoding_name(bytes, candidate);
    if (!contains_replacement_char(decoded)) {
      name = std::move(decoded);
      return;
    }
  }
}

// Games made on machines with another code page than the rest of the game
// often carry a few map names in that other code page. Those names are
// decoded again, each with the encoding its own bytes suggest; nothing
// else in the tree changes.
void repair_map_names(TreeMap& tree, const TreeMap::StoredNames& stored_names) {
  for (std::size_t j = 0; j < tree.maps.size(); ++j) {
    if (name_is_damaged(tree.maps[j])) repair_map_name(tree.maps[j].name, stored_names[j]);
  }
}

// The header is checked and kept in the record, then the body is read.
LcfResult<TreeMap> read_lmt_body(LcfReader& reader, TreeMap::StoredNames* stored_names) {
  CORVALEN_ASSIGN_OR_RETURN(auto header, read_lcf_header(reader, kMapTreeHeader));
  TreeMap tree;
  tree.header = std::move(header);
  CORVALEN_RETURN_IF_ERROR(tree.read_lcf(reader, stored_names));
  return tree;
}

}  // namespace

LcfResult<Map> read_lmu_from_reader(LcfReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(auto header, read_lcf_header(reader, kMapUnitHeader));
  Map map;
  map.header = std::move(header);
  CORVALEN_RETURN_IF_ERROR(read_lcf_chunks(map, &Map::read_lcf_field, reader));
  return map;
}

LcfResult<TreeMap> read_lmt_from_reader(LcfReader& reader) { return read_lmt_body(reader, nullptr); }

LcfResult<Map> read_lmu(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  return read_lcf_file(bytes, encoding_name, read_lmu_from_reader);
}

LcfResult<TreeMap> read_lmt(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  TreeMap::StoredNames stored_names;
  auto tree = read_lcf_file(bytes, encoding_name,
                            [&](LcfReader& reader) { return read_lmt_body(reader, &stored_names); });
  if (tree) repair_map_names(*tree, stored_names);
  return tree;
}

LcfResult<Map> read_lmu_raw(std::span<const std::uint8_t> bytes) {
  return read_raw_lcf_file(bytes, read_lmu_from_reader);
}

LcfResult<TreeMap> read_lmt_raw(std::span<const std::uint8_t> bytes) {
  return read_raw_lcf_file(bytes, read_lmt_from_reader);
}

LcfResult<Map> read_lmu_xml(std::span<const std::uint8_t> bytes) {
  Map map;
  CORVALEN_RETURN_IF_ERROR(read_xml_file_record(bytes, "LMU", "Map", map, &Map::read_xml_field));
  return map;
}

LcfResult<TreeMap> read_lmt_xml(std::span<const std::uint8_t> bytes) {
  TreeMap tree;
  CORVALEN_RETURN_IF_ERROR(read_xml_file_record(bytes, "LMT", "TreeMap", tree, &TreeMap::read_xml_field));
  return tree;
}

}  // namespace corvalen::lcf
