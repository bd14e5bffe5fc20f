// Whole map files and the whole map-tree file: the bytes of a file, as the
// caller read them, become a Map or a TreeMap. The LCF form is a header text
// ("LcfMapUnit", "LcfMapTree") and the body; the XML form has the root
// "LMU" holding a "Map" element, or "LMT" holding a "TreeMap" element.
// Every failure is one LcfError and no partial record is returned.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/map.hpp"
#include "lcf/map/map_tree.hpp"

namespace corvalen::lcf {

// The game's texts are decoded with the named encoding; a name that is not
// recognised fails at once with an Encoding error, before anything is read.
LcfResult<Map> read_lmu(std::span<const std::uint8_t> bytes, std::string_view encoding_name);
// A map name that did not decode (it holds U+FFFD) is decoded again from
// its stored bytes with the first encoding that takes it cleanly: those the
// bytes themselves suggest (guess_encodings), then the Japanese, Chinese,
// Korean and Western code pages. Names no encoding takes, and every other
// text of the tree, stay as first decoded.
LcfResult<TreeMap> read_lmt(std::span<const std::uint8_t> bytes, std::string_view encoding_name);

// Every text as its stored bytes, one character per byte, for encoding
// detection before the game's encoding is known; no encoding is checked
// and no map name repaired.
LcfResult<Map> read_lmu_raw(std::span<const std::uint8_t> bytes);
LcfResult<TreeMap> read_lmt_raw(std::span<const std::uint8_t> bytes);

// XML is read as UTF-8; the records' header stays empty.
LcfResult<Map> read_lmu_xml(std::span<const std::uint8_t> bytes);
LcfResult<TreeMap> read_lmt_xml(std::span<const std::uint8_t> bytes);

// The bodies behind the LCF readers, for callers that make the reader
// themselves (a raw reader, say), positioned at the start of the file: the
// header is checked and kept in the record, then the body is read.
LcfResult<Map> read_lmu_from_reader(LcfReader& reader);
LcfResult<TreeMap> read_lmt_from_reader(LcfReader& reader);

}  // namespace corvalen::lcf
