// A pull reader over an XML document held in memory, for the engine
// family's XML game data. It is deliberately more lenient than a conforming
// parser, because files written by older tools and files cut off by a crash
// must still load:
// - the input is UTF-8 (a leading byte-order mark is skipped; an encoding
//   named in the declaration is ignored);
// - text comes raw: untrimmed, line ends as written, references split off as
//   events of their own (so text never holds a reference);
// - the end of the input ends the document wherever it falls, inside open
//   elements or inside unfinished markup;
// - a DOCTYPE is passed over as one event and never interpreted: no DTD and
//   no external entity is ever loaded.
// Strict where a lenient reading would be ambiguous: end tags must match the
// open element, and a "&" must be closed by ";" before the next "&", "<" or
// the end of the input. No recursion; memory grows at most linearly with the
// input (the stack of open element names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lcf/reader/lcf_error.hpp"

namespace corvalen::lcf {

// Every failure of the XML reader and of the layer above it.
inline std::unexpected<LcfError> xml_error(std::string message) {
  return std::unexpected(LcfError{LcfError::Xml{std::move(message)}});
}

struct XmlAttribute {
  std::string_view name;
  // As written between the quotes, references unresolved.
  std::string_view value;
};

// The attributes of one start tag, scanned one by one on request so that a
// caller looking for one attribute never pays for (nor fails on) the rest.
class XmlAttributeList {
 public:
  XmlAttributeList() = default;
  // `text` runs from the end of the element name to the closing bracket
  // (without the slash of an empty-element tag); `offset` is its position
  // in the document, for error texts.
  XmlAttributeList(std::string_view text, std::size_t offset) : text_(text), offset_(offset) {}

  // The next attribute in document order, none after the last. Bad syntax
  // and a name seen before in this tag are errors; after an error the list
  // reports no more attributes.
  LcfResult<std::optional<XmlAttribute>> next();

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  std::size_t position_ = 0;
  std::unordered_set<std::string_view> seen_;
};

enum class XmlEventKind : std::uint8_t {
  StartTag,
  EndTag,
  EmptyElementTag,
  Text,
  CData,
  Reference,
  Comment,
  Declaration,
  ProcessingInstruction,
  Doctype,
  EndOfInput,
};

struct XmlEvent {
  XmlEventKind kind = XmlEventKind::EndOfInput;
  // Tags: the element name as written. Text and CDATA: the raw bytes.
  // Reference: the bytes between "&" and ";". Empty for the other kinds.
  std::string_view bytes;
  // Start and empty-element tags only.
  XmlAttributeList attributes;
};

class XmlPullReader {
 public:
  // The bytes are borrowed and must outlive the reader.
  explicit XmlPullReader(std::span<const std::uint8_t> bytes);
  explicit XmlPullReader(std::string_view text);

  // The next event; EndOfInput from the end of the input on, and after an
  // error.
  LcfResult<XmlEvent> next();

 private:
  LcfResult<XmlEvent> read_markup();
  LcfResult<XmlEvent> read_start_tag();
  LcfResult<XmlEvent> read_end_tag();
  LcfResult<XmlEvent> read_bang_markup();
  XmlEvent read_processing_instruction();
  LcfResult<XmlEvent> read_reference();
  XmlEvent read_text();

  // Every event after the end of the input, and the reader's state after
  // an error.
  XmlEvent end_of_input();
  std::unexpected<LcfError> fail(std::string message);

  std::string_view input_;
  std::size_t position_ = 0;
  // Names of the open elements, innermost last.
  std::vector<std::string_view> open_elements_;
};

}  // namespace corvalen::lcf
