// Terrains, attributes, states, battle animations, battle commands,
// battler animations and chipsets in which every field holds a value other
// than its default, each in both stored forms made from one table of
// values: reading either form must give the same record.
//
// Each record is a table of FixtureFields, one per field, each holding the
// field's LCF chunk and XML element made from the same value; the tables
// are open so that a test can leave fields out.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/lcf_error.hpp"
#include "lcf/lcf_reader.hpp"
#include "lcf/xml.hpp"
#include "lcf/xml_pull_reader.hpp"
#include "support/lcf_builder.hpp"
#include "support/record_fixture.hpp"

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

RecordFixture record_fixture(std::span<const FixtureField> fields);

std::vector<FixtureField> terrain_fields();
std::vector<FixtureField> attribute_fields();
std::vector<FixtureField> state_fields();
std::vector<FixtureField> animation_fields();
std::vector<FixtureField> battle_commands_fields();
std::vector<FixtureField> battler_animation_fields();
std::vector<FixtureField> chipset_fields();

// The fields above as one record each. The id of a table's element is not
// part of them: the caller writes it.
RecordFixture terrain_fixture();
RecordFixture attribute_fixture();
RecordFixture state_fixture();
RecordFixture animation_fixture();
RecordFixture battle_commands_fixture();
RecordFixture battler_animation_fixture();
RecordFixture chipset_fixture();

// A record read from its chunks (texts in UTF-8) over its defaults.
template <typename Record>
lcf::LcfResult<Record> read_lcf_fixture(std::span<const std::uint8_t> chunks) {
  lcf::LcfReader reader(chunks, "");
  Record record;
  if (auto read = lcf::read_lcf_chunks(record, &Record::read_lcf_field, reader); !read) {
    return std::unexpected(read.error());
  }
  return record;
}

// A record read from the children of its element over its defaults.
template <typename Record>
lcf::LcfResult<Record> read_xml_fixture(std::string_view children) {
  const std::string document = fmt::format("<Record>{}</Record>", children);
  lcf::XmlPullReader reader(document);
  if (auto root = lcf::expect_xml_root(reader, "Record"); !root) return std::unexpected(root.error());
  Record record;
  if (auto read = lcf::read_xml_record(record, reader, &Record::read_xml_field); !read) {
    return std::unexpected(read.error());
  }
  return record;
}

// A list read from the children of its element, as the database reads its
// tables.
template <typename Item>
lcf::LcfResult<std::vector<Item>> read_xml_list_fixture(std::string_view children) {
  const std::string document = fmt::format("<List>{}</List>", children);
  lcf::XmlPullReader reader(document);
  if (auto root = lcf::expect_xml_root(reader, "List"); !root) return std::unexpected(root.error());
  std::vector<Item> list;
  if (auto read = lcf::read_xml_list(list, reader); !read) return std::unexpected(read.error());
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
