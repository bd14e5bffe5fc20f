// The builders of record fixtures: a record is a table of FixtureFields,
// one per field, each holding the field's LCF chunk and XML element made
// from the same value, so reading either form must give the same record.
// The tables are open so that a test can leave fields out.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/propagate.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/record_fixture.hpp"

namespace corvalen::test {

// One field in both forms: the LCF chunk's id and data, the XML element's
// name and content. A field without an XML name exists only in LCF (a
// count chunk the reader drops).
struct FixtureField {
  std::uint32_t chunk_id = 0;
  std::string xml_name;
  LcfBuilder lcf;
  std::string xml;
};

// One element of a list field.
struct FixtureElement {
  std::int32_t id = 0;
  std::vector<FixtureField> fields;
};

// The fields' chunks ended by 0, and their elements.
RecordFixture record_fixture(std::span<const FixtureField> fields);

// Field builders; texts in UTF-8 (the LCF form is read with the UTF-8
// encoding) and escaped in XML.
FixtureField int_field(std::uint32_t chunk_id, std::string_view xml_name, std::int32_t value);
FixtureField flag_field(std::uint32_t chunk_id, std::string_view xml_name, bool value);
FixtureField text_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view value);
// A save's real: the 8 little-endian bytes of the double; in XML its
// shortest decimal form that reads back to the same double.
FixtureField real_field(std::uint32_t chunk_id, std::string_view xml_name, double value);
// A save's single byte; in XML its decimal value.
FixtureField byte_field(std::uint32_t chunk_id, std::string_view xml_name, std::uint8_t value);
FixtureField i16_array_field(std::uint32_t chunk_id, std::string_view xml_name,
                             std::initializer_list<std::int16_t> values);
FixtureField i32_array_field(std::uint32_t chunk_id, std::string_view xml_name,
                             std::initializer_list<std::int32_t> values);
FixtureField bytes_field(std::uint32_t chunk_id, std::string_view xml_name, std::initializer_list<std::uint8_t> values);
FixtureField flag_set_field(std::uint32_t chunk_id, std::string_view xml_name, std::initializer_list<bool> flags);
// A chunk that only announces the size of the next one; the XML form has
// none.
FixtureField count_field(std::uint32_t chunk_id, std::uint32_t count);
// A nested record: its chunks ended by 0; in XML one `record_element`
// child holding its fields.
FixtureField record_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view record_element,
                          std::span<const FixtureField> fields);
// The list layout: count, then per element its id, chunks and 0; in XML
// one `item_element` per element with its id attribute.
FixtureField list_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view item_element,
                        std::span<const FixtureElement> elements);
// Flags packed as bits, the first in the low bit of the first byte; in XML
// a `flags_element` holding one element per flag, named in bit order.
FixtureField bit_flags_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view flags_element,
                             std::span<const std::string_view> names, std::span<const bool> flags);

struct FixtureCommand {
  std::int32_t code;
  std::int32_t indent;
  std::string_view text;
  std::vector<std::int32_t> parameters;
};

// The byte length of the command list in LCF, then the list itself (code,
// indent, text, parameters per command, four zero bytes at the end); in
// XML one "EventCommand" per command.
std::array<FixtureField, 2> event_commands_fields(std::uint32_t length_chunk_id, std::uint32_t chunk_id,
                                                  std::span<const FixtureCommand> commands);

std::string xml_element(std::string_view name, std::string_view content);

// A record read from its chunks (texts in UTF-8) over its defaults.
template <typename Record>
lcf::LcfResult<Record> read_lcf_fixture(std::span<const std::uint8_t> chunks) {
  lcf::LcfReader reader(chunks, "");
  Record record;
  CORVALEN_RETURN_IF_ERROR(lcf::read_lcf_chunks(record, &Record::read_lcf_field, reader));
  return record;
}

// A record read from the children of its element over its defaults.
template <typename Record>
lcf::LcfResult<Record> read_xml_fixture(std::string_view children) {
  const std::string document = fmt::format("<Record>{}</Record>", children);
  lcf::XmlPullReader reader(document);
  CORVALEN_RETURN_IF_ERROR(lcf::expect_xml_root(reader, "Record"));
  Record record;
  CORVALEN_RETURN_IF_ERROR(lcf::read_xml_record(record, reader, &Record::read_xml_field));
  return record;
}

// A list read from the children of its element, as the database reads its
// tables.
template <typename Item>
lcf::LcfResult<std::vector<Item>> read_xml_list_fixture(std::string_view children) {
  const std::string document = fmt::format("<List>{}</List>", children);
  lcf::XmlPullReader reader(document);
  CORVALEN_RETURN_IF_ERROR(lcf::expect_xml_root(reader, "List"));
  std::vector<Item> list;
  CORVALEN_RETURN_IF_ERROR(lcf::read_xml_list(list, reader));
  return list;
}

// Both forms of `fields` read equal and differ from the defaults, and so
// does every fixture lacking one of its XML fields: each field reaches the
// record through its chunk id and through its element name.
template <typename Record>
void expect_fixture_reads_equal(const std::vector<FixtureField>& fields) {
  const auto read_both = [](std::span<const FixtureField> subset) {
    const RecordFixture fixture = record_fixture(subset);
    const auto from_lcf = read_lcf_fixture<Record>(fixture.lcf);
    const auto from_xml = read_xml_fixture<Record>(fixture.xml);
    EXPECT_TRUE(from_lcf) << from_lcf.error().format_message();
    EXPECT_TRUE(from_xml) << from_xml.error().format_message();
    EXPECT_EQ(from_lcf.value_or(Record{}), from_xml.value_or(Record{}));
    return from_lcf.value_or(Record{});
  };
  const Record full = read_both(fields);
  EXPECT_NE(full, Record{});
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].xml_name.empty()) continue;
    SCOPED_TRACE(fields[i].xml_name);
    std::vector<FixtureField> lacking = fields;
    lacking.erase(lacking.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_NE(read_both(lacking), full);
  }
}

}  // namespace corvalen::test
