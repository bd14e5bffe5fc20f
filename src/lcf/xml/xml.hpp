// The layer between the XML pull reader and the record readers of the
// engine family's XML game data (database, map tree, maps, saves). It finds
// the root, walks the children of the current element, reads texts with
// references resolved, skips what nobody knows and turns element text into
// field values. It only reads.
//
// Walking a document: the file entry point calls expect_xml_root, then
// next_xml_child until it reports none. After a child that is not empty the
// caller consumes the child whole, up to and including its end tag (with
// read_xml_text and a value parser, a record, list, flags or indexed-text
// reader, or skip_xml_element) before it asks for the next child. So the
// first end tag next_xml_child meets closes the current element.
//
// Every failure is an LcfError of the XML kind and ends the read of the whole
// file. The end of the input is no failure: open elements count as ended
// there, so a cut-off file yields what was read before the cut.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lcf/propagate.hpp"
#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct XmlStartTag {
  // As written, decoded as UTF-8 (each bad sequence becomes U+FFFD), then
  // passed through map_xml_tag_prefix.
  std::string name;
  std::optional<std::int32_t> id;
  // An empty-element tag: no content and no end tag follow.
  bool empty = false;

  friend bool operator==(const XmlStartTag&, const XmlStartTag&) = default;
};

// Passes over everything before the first start tag (a root written as an
// empty-element tag included) and checks its name.
LcfResult<void> expect_xml_root(XmlPullReader& reader, std::string_view root_name);

// The next child of the current element; none when the element (or the
// input) ends. Text, references and ignorable markup between children are
// passed over.
LcfResult<std::optional<XmlStartTag>> next_xml_child(XmlPullReader& reader);

// Consumes the element whose start tag was just read, whatever it holds.
LcfResult<void> skip_xml_element(XmlPullReader& reader);

// The text of the element whose start tag was just read, the texts of
// nested elements joined in, references resolved (unknown ones kept as
// written), characters U+E000..U+E01F turned back into the controls
// U+0000..U+001F. Not trimmed; line ends as written. Text that is not
// valid UTF-8 fails.
LcfResult<std::string> read_xml_text(XmlPullReader& reader);

// Names of the engine family's own extension fields ("loamkin_...") read as
// the engine's ("cext_..."), so both spellings reach the same field.
std::string map_xml_tag_prefix(std::string_view name);

// The first "id" attribute whose value (trimmed) is a signed 32-bit decimal
// number; ids that do not parse are passed over. Attributes after it are not
// looked at.
LcfResult<std::optional<std::int32_t>> read_xml_id_attribute(XmlAttributeList attributes);

// Value parsers: from the text of a field element into the field. They
// never fail: text that does not parse leaves the field as it was. Numbers
// are trimmed of white space (Unicode White_Space) and take an optional
// sign and decimal digits, within the field's range.
void parse_xml_i32(std::int32_t& field, std::string_view text);
void parse_xml_i16(std::int16_t& field, std::string_view text);
// Read as a 32-bit number, of which the low 8 bits are kept (300 gives 44,
// -1 gives 255).
void parse_xml_u8(std::uint8_t& field, std::string_view text);
// No minus sign.
void parse_xml_u32(std::uint32_t& field, std::string_view text);
// Decimal digits with optional fraction and exponent, or INF, INFINITY,
// NAN in any letter case.
void parse_xml_f64(double& field, std::string_view text);
// The text unchanged, blanks included.
void parse_xml_string(std::string& field, std::string_view text);
// Set for exactly "T" after trimming; anything else clears the flag.
void parse_xml_flag(bool& field, std::string_view text);
// The list parsers replace the whole field with one entry per token
// (tokens are separated by white space). A flag token is set for "T"; a
// number token that does not parse gives 0.
void parse_xml_bool_list(FlagSet& field, std::string_view text);
void parse_xml_u8_list(std::vector<std::uint8_t>& field, std::string_view text);
void parse_xml_i16_list(std::vector<std::int16_t>& field, std::string_view text);
void parse_xml_i32_list(std::vector<std::int32_t>& field, std::string_view text);
void parse_xml_u32_list(std::vector<std::uint32_t>& field, std::string_view text);

// For field readers: a field read by one of the readers below reports
// itself handled, or passes the error up.
inline LcfResult<bool> xml_field_handled(LcfResult<void> read) {
  CORVALEN_RETURN_IF_ERROR(std::move(read));
  return true;
}

// A field of a single value: reads the element's text into `field` with one
// of the value parsers above. Reports the field handled.
template <typename Field>
LcfResult<bool> read_xml_value(Field& field, XmlPullReader& reader,
                               void (*parse)(Field&, std::string_view)) {
  CORVALEN_ASSIGN_OR_RETURN(auto text, read_xml_text(reader));
  parse(field, text);
  return true;
}

// Walks the children of the current element. `on_child(const XmlStartTag&)`
// returns LcfResult<bool>: true when it consumed the child whole, false when
// it consumed nothing. A child left unconsumed is skipped (an empty one has
// nothing to skip).
template <typename OnChild>
LcfResult<void> read_xml_children(XmlPullReader& reader, OnChild&& on_child) {
  for (;;) {
    CORVALEN_ASSIGN_OR_RETURN(auto child, next_xml_child(reader));
    if (!child) return {};
    CORVALEN_ASSIGN_OR_RETURN(const bool handled, on_child(std::as_const(*child)));
    if (!handled && !child->empty) {
      CORVALEN_RETURN_IF_ERROR(skip_xml_element(reader));
    }
  }
}

// A record's field reader: LcfResult<bool>(Record&, std::string_view name,
// XmlPullReader&). For a name it knows it consumes the field element whole
// and reports true; for any other name it consumes nothing and reports false.
template <typename FieldReader, typename Record>
concept XmlFieldReader =
    std::is_invocable_r_v<LcfResult<bool>, FieldReader&, Record&, std::string_view, XmlPullReader&>;

// The children of a record element are its fields, in any order. A field
// written as an empty-element tag keeps its value; a field given twice is
// read twice, the later over the earlier; unknown fields are skipped.
template <typename Record, XmlFieldReader<Record> FieldReader>
LcfResult<void> read_xml_record(Record& record, XmlPullReader& reader, FieldReader&& field_reader) {
  return read_xml_children(reader, [&](const XmlStartTag& child) -> LcfResult<bool> {
    if (child.empty) return false;
    return std::invoke(field_reader, record, std::string_view(child.name), reader);
  });
}

// A field holding one record: its element holds an element named after the
// record's type (`type_name`), read into `record` in place (not reset to
// defaults first). Several such elements are all read, in order.
template <typename Record, XmlFieldReader<Record> FieldReader>
LcfResult<void> read_xml_nested_record(Record& record, std::string_view type_name,
                                       XmlPullReader& reader, FieldReader&& field_reader) {
  return read_xml_children(reader, [&](const XmlStartTag& child) -> LcfResult<bool> {
    if (child.empty || child.name != type_name) return false;
    return xml_field_handled(read_xml_record(record, reader, field_reader));
  });
}

// What read_xml_list needs to know of an item type; each record type read
// in lists specialises it next to its reader:
//   static constexpr std::string_view kElementName;  // e.g. "EnemyAction"
//   static Item make_default();
//   static void set_id(Item&, std::int32_t);
//   static LcfResult<bool> read_field(Item&, std::string_view name, XmlPullReader&);
template <typename Item>
struct XmlListItem;

// A string literal as a template argument, for XmlRecordListItem's names.
template <std::size_t N>
struct FixedName {
  // Implicit, so that a literal can stand as the argument.
  constexpr FixedName(const char (&literal)[N]) { std::copy_n(literal, N, text); }
  constexpr operator std::string_view() const { return {text, N - 1}; }

  char text[N];
};

// The XmlListItem of a record with an `id` member and a member
// `LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader&)`:
//   template <> struct XmlListItem<Enemy> : XmlRecordListItem<Enemy, "Enemy"> {};
template <typename Record, FixedName Name>
struct XmlRecordListItem {
  static constexpr std::string_view kElementName = Name;
  static Record make_default() { return Record{}; }
  static void set_id(Record& record, std::int32_t id) { record.id = id; }
  static LcfResult<bool> read_field(Record& record, std::string_view name, XmlPullReader& reader) {
    return record.read_xml_field(name, reader);
  }
};

// Replaces `list` with one item per item element, in document order. An
// item starts from its type's defaults and takes the element's id as
// written (no check of order, range or uniqueness); an empty item element
// still adds an item. Other children are skipped.
template <typename Item>
LcfResult<void> read_xml_list(std::vector<Item>& list, XmlPullReader& reader) {
  using Traits = XmlListItem<Item>;
  list.clear();
  return read_xml_children(reader, [&](const XmlStartTag& child) -> LcfResult<bool> {
    if (child.name != Traits::kElementName) return false;
    Item item = Traits::make_default();
    if (child.id) Traits::set_id(item, *child.id);
    if (!child.empty) {
      CORVALEN_RETURN_IF_ERROR(read_xml_record(item, reader, Traits::read_field));
    }
    list.push_back(std::move(item));
    return true;
  });
}

// A flags record: the children of each `flags_element` ("Terrain_Flags" and
// the like) are named after flags; `names` gives the flags' names in the
// order of `flags` (never longer than it). A named flag is set by the text
// "T" and cleared by any other; unnamed flags keep their values.
LcfResult<void> read_xml_flags(XmlPullReader& reader, std::string_view flags_element,
                               std::span<bool> flags, std::span<const std::string_view> names);

// Texts kept by position: each "item" child with an id above 0 puts its text
// at position id - 1, the list lengthened with empty texts as needed; items
// without such an id, or with an id beyond limits::kMaxIndexedStrings, are
// dropped. `texts` is replaced.
LcfResult<void> read_xml_indexed_strings(std::vector<std::string>& texts, XmlPullReader& reader);

}  // namespace corvalen::lcf
