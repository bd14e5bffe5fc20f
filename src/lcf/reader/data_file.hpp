// What every whole-file reader of game data shares: refusing an encoding
// name that is not understood, the header text in front of an LCF body, and
// the root element of the XML form that holds the record.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "lcf/propagate.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

inline constexpr std::string_view kDatabaseHeader = "LcfDataBase";
inline constexpr std::string_view kMapTreeHeader = "LcfMapTree";
inline constexpr std::string_view kMapUnitHeader = "LcfMapUnit";
inline constexpr std::string_view kSaveHeader = "LcfSaveData";

// A reader over `bytes` in the named encoding; an Encoding error
// ("unsupported encoding: {}" with the name as given) when the name is not
// recognised. An empty name, or one meaning UTF-8, is always accepted.
LcfResult<LcfReader> open_lcf_reader(std::span<const std::uint8_t> bytes, std::string_view encoding_name);

// A whole LCF file in the named encoding: the reader of open_lcf_reader
// (an unrecognised name fails before anything is read), then `body`, one of
// the read_*_from_reader functions.
template <typename Body>
  requires std::invocable<Body&, LcfReader&>
std::invoke_result_t<Body&, LcfReader&> read_lcf_file(std::span<const std::uint8_t> bytes,
                                                      std::string_view encoding_name, Body&& body) {
  CORVALEN_ASSIGN_OR_RETURN(auto reader, open_lcf_reader(bytes, encoding_name));
  return std::invoke(body, reader);
}

// The same file read with one character per byte (LcfReader::raw), before
// its encoding is known: there is no encoding to refuse.
template <typename Body>
  requires std::invocable<Body&, LcfReader&>
std::invoke_result_t<Body&, LcfReader&> read_raw_lcf_file(std::span<const std::uint8_t> bytes, Body&& body) {
  auto reader = LcfReader::raw(bytes);
  return std::invoke(body, reader);
}

// The file's header: a BER length, then that many bytes of text, which must
// be exactly `expected`. A length of 0 or less is a Header error with an
// empty text found; bytes running past the data an Eof error. Gives the
// decoded header.
LcfResult<std::string> read_lcf_header(LcfReader& reader, std::string_view expected);

// The XML form of a file: checks the root element, then reads every child
// named `record_element` (several all read into the same record) with the
// record's field reader; other children are skipped.
template <typename Record, XmlFieldReader<Record> FieldReader>
LcfResult<void> read_xml_file_record(std::span<const std::uint8_t> bytes, std::string_view root,
                                     std::string_view record_element, Record& record,
                                     FieldReader&& field_reader) {
  XmlPullReader reader(bytes);
  CORVALEN_RETURN_IF_ERROR(expect_xml_root(reader, root));
  return read_xml_children(reader, [&](const XmlStartTag& child) -> LcfResult<bool> {
    if (child.empty || child.name != record_element) return false;
    return xml_field_handled(read_xml_record(record, reader, field_reader));
  });
}

}  // namespace corvalen::lcf
