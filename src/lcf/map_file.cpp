/*
 * Turns a map or map tree file, in LCF or XML form, into a Map or TreeMap. The LCF entry points
 * open a reader in the named encoding and pass it to the _from_reader functions, which check the
 * header text and keep it in the record before reading the body. The first error ends the read,
 * and the caller gets that error instead of a partly filled record.
 */
#include "lcf/map_file.hpp"

#include <utility>

#include "lcf/data_file.hpp"

namespace corvalen::lcf {

LcfResult<Map> read_lmu_from_reader(LcfReader& reader) {
  // Must come first: it moves the reader past the header to where the chunks start.
  auto header = read_lcf_header(reader, kMapUnitHeader);
  if (!header) return std::unexpected(std::move(header.error()));
  Map map;
  map.header = std::move(*header);
  if (auto read = read_lcf_chunks(map, &Map::read_lcf_field, reader); !read) return std::unexpected(read.error());
  return map;
}

LcfResult<TreeMap> read_lmt_from_reader(LcfReader& reader) {
  auto header = read_lcf_header(reader, kMapTreeHeader);
  if (!header) return std::unexpected(std::move(header.error()));
  TreeMap tree;
  tree.header = std::move(*header);
  // The tree reads its body through its own read_lcf, not through the chunk walk a map uses.
  if (auto read = tree.read_lcf(reader); !read) return std::unexpected(read.error());
  return tree;
}

LcfResult<Map> read_lmu(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  auto reader = open_lcf_reader(bytes, encoding_name);
  if (!reader) return std::unexpected(std::move(reader.error()));
  return read_lmu_from_reader(*reader);
}

LcfResult<TreeMap> read_lmt(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  auto reader = open_lcf_reader(bytes, encoding_name);
  if (!reader) return std::unexpected(std::move(reader.error()));
  return read_lmt_from_reader(*reader);
}

LcfResult<Map> read_lmu_xml(std::span<const std::uint8_t> bytes) {
  Map map;
  if (auto read = read_xml_file_record(bytes, "LMU", "Map", map, &Map::read_xml_field); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return map;
}

LcfResult<TreeMap> read_lmt_xml(std::span<const std::uint8_t> bytes) {
  TreeMap tree;
  if (auto read = read_xml_file_record(bytes, "LMT", "TreeMap", tree, &TreeMap::read_xml_field); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return tree;
}

}  // namespace corvalen::lcf
