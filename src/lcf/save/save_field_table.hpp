// Save records described by a table of their plain fields, so that the four
// operations every section record offers (LCF chunk reader, XML field
// reader, size, writer) are written once and cannot disagree: each table
// entry names the chunk id, the XML element, the member and when the writer
// emits it. A record's fields of other kinds (nested records, lists of
// records, flags records) are handled by the record itself around its
// table, which is why the operations take any part of a table.
//
// The writer walks the table in its order (the chunk-id order of the
// record) and leaves a field out when it equals the same field of the
// record's default value (Record{}), reals compared by value: -0.0 is left
// out like 0.0 and a NaN is always written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/save/save_fields.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// When the writer emits a field.
enum class SaveWrite : std::uint8_t {
  when_changed,       // when it differs from its default
  always,             // whatever its value
  when_changed_2003,  // only with the RPG Maker 2003 setting, then when changed
  always_2003,        // only with the RPG Maker 2003 setting, then always
};

// A chunk holding the number of entries of a 16-bit list that has its own
// chunk. The reader drops it (the list's chunk size gives its length); the
// writer writes the list's length. It has no XML element.
template <typename Record>
struct SaveListCount {
  std::vector<std::int16_t> Record::*list;
};

// The member and with it the field's kind: integer, flag, real, text, byte
// list, 16-bit list, 32-bit list or list count.
template <typename Record>
using SaveFieldMember =
    std::variant<std::int32_t Record::*, bool Record::*, double Record::*, std::string Record::*, Bytes Record::*,
                 std::vector<std::int16_t> Record::*, std::vector<std::int32_t> Record::*, SaveListCount<Record>>;

template <typename Record>
struct SaveField {
  std::uint32_t id;
  // Empty for a chunk without an XML element.
  std::string_view name;
  SaveFieldMember<Record> member;
  SaveWrite write = SaveWrite::when_changed;
};

namespace save_field_detail {

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

template <typename Record>
LcfResult<void> read_lcf_member(Record& record, const SaveFieldMember<Record>& member, std::int64_t size,
                                LcfReader& reader) {
  return std::visit(
      Overloaded{
          [&](std::int32_t Record::*field) { return read_lcf_int_field(record.*field, reader, size); },
          [&](bool Record::*field) { return read_lcf_bool_field(record.*field, reader, size); },
          [&](double Record::*field) { return read_lcf_real_field(record.*field, reader, size); },
          [&](std::string Record::*field) { return read_lcf_string_field(record.*field, reader, size); },
          [&](Bytes Record::*field) { return read_lcf_bytes_field(record.*field, reader, size); },
          [&](std::vector<std::int16_t> Record::*field) {
            return read_lcf_i16_array_field(record.*field, reader, size);
          },
          [&](std::vector<std::int32_t> Record::*field) {
            return read_lcf_i32_array_field(record.*field, reader, size);
          },
          [&](SaveListCount<Record>) { return skip_lcf_ber(reader); },
      },
      member);
}

template <typename Record>
LcfResult<bool> read_xml_member(Record& record, const SaveFieldMember<Record>& member, XmlPullReader& reader) {
  return std::visit(
      Overloaded{
          [&](std::int32_t Record::*field) { return read_xml_value(record.*field, reader, parse_xml_i32); },
          [&](bool Record::*field) { return read_xml_value(record.*field, reader, parse_xml_flag); },
          [&](double Record::*field) { return read_xml_value(record.*field, reader, parse_xml_f64); },
          [&](std::string Record::*field) { return read_xml_value(record.*field, reader, parse_xml_string); },
          [&](Bytes Record::*field) { return read_xml_value(record.*field, reader, parse_xml_u8_list); },
          [&](std::vector<std::int16_t> Record::*field) {
            return read_xml_value(record.*field, reader, parse_xml_i16_list);
          },
          [&](std::vector<std::int32_t> Record::*field) {
            return read_xml_value(record.*field, reader, parse_xml_i32_list);
          },
          // A count has no element of its own.
          [&](SaveListCount<Record>) -> LcfResult<bool> { return false; },
      },
      member);
}

template <typename Record>
std::int32_t list_count(const Record& record, SaveListCount<Record> count) {
  return static_cast<std::int32_t>((record.*count.list).size());
}

template <typename Record>
bool member_differs(const Record& record, const Record& defaults, const SaveFieldMember<Record>& member) {
  return std::visit(Overloaded{
                        [&](double Record::*field) { return real_differs(record.*field, defaults.*field); },
                        [&](SaveListCount<Record> count) {
                          return list_count(record, count) != list_count(defaults, count);
                        },
                        [&](auto Record::*field) { return record.*field != defaults.*field; },
                    },
                    member);
}

template <typename Record>
bool is_written(const SaveField<Record>& field, const Record& record, const LcfWriter& writer) {
  static const Record defaults{};
  switch (field.write) {
    case SaveWrite::always:
      return true;
    case SaveWrite::always_2003:
      return writer.engine_2003();
    case SaveWrite::when_changed_2003:
      if (!writer.engine_2003()) return false;
      break;
    case SaveWrite::when_changed:
      break;
  }
  return member_differs(record, defaults, field.member);
}

template <typename Record>
std::uint32_t member_chunk_size(const Record& record, const SaveField<Record>& field, const LcfWriter& writer) {
  const std::uint32_t id = field.id;
  return std::visit(
      Overloaded{
          [&](std::int32_t Record::*member) { return int_chunk_size(id, record.*member); },
          [&](bool Record::*) { return flag_chunk_size(id); },
          [&](double Record::*) { return real_chunk_size(id); },
          [&](std::string Record::*member) { return text_chunk_size(writer, id, record.*member); },
          [&](Bytes Record::*member) { return bytes_chunk_size(id, record.*member); },
          [&](std::vector<std::int16_t> Record::*member) { return i16_array_chunk_size(id, record.*member); },
          [&](std::vector<std::int32_t> Record::*member) { return i32_array_chunk_size(id, record.*member); },
          [&](SaveListCount<Record> count) { return int_chunk_size(id, list_count(record, count)); },
      },
      field.member);
}

template <typename Record>
void write_member_chunk(const Record& record, const SaveField<Record>& field, LcfWriter& writer) {
  const std::uint32_t id = field.id;
  std::visit(
      Overloaded{
          [&](std::int32_t Record::*member) { write_int_chunk(writer, id, record.*member); },
          [&](bool Record::*member) { write_flag_chunk(writer, id, record.*member); },
          [&](double Record::*member) { write_real_chunk(writer, id, record.*member); },
          [&](std::string Record::*member) { write_text_chunk(writer, id, record.*member); },
          [&](Bytes Record::*member) { write_bytes_chunk(writer, id, record.*member); },
          [&](std::vector<std::int16_t> Record::*member) { write_i16_array_chunk(writer, id, record.*member); },
          [&](std::vector<std::int32_t> Record::*member) { write_i32_array_chunk(writer, id, record.*member); },
          [&](SaveListCount<Record> count) { write_int_chunk(writer, id, list_count(record, count)); },
      },
      field.member);
}

}  // namespace save_field_detail

// Reads the chunk when the table holds its id and reports it handled;
// otherwise reads nothing and reports it not handled.
template <typename Record>
LcfResult<bool> read_lcf_save_field(std::span<const SaveField<Record>> table, Record& record, std::int32_t id,
                                    std::int64_t size, LcfReader& reader) {
  for (const SaveField<Record>& field : table) {
    if (static_cast<std::int32_t>(field.id) == id) {
      return lcf_field_handled(save_field_detail::read_lcf_member(record, field.member, size, reader));
    }
  }
  return false;
}

// Reads the field element when the table holds its name and reports it
// handled; otherwise consumes nothing and reports it not handled.
template <typename Record>
LcfResult<bool> read_xml_save_field(std::span<const SaveField<Record>> table, Record& record, std::string_view name,
                                    XmlPullReader& reader) {
  for (const SaveField<Record>& field : table) {
    if (field.name == name) return save_field_detail::read_xml_member(record, field.member, reader);
  }
  return false;
}

// The bytes write_save_fields appends for the same record and writer.
template <typename Record>
std::uint32_t save_fields_lcf_size(std::span<const SaveField<Record>> table, const Record& record,
                                   const LcfWriter& writer) {
  std::uint32_t size = 0;
  for (const SaveField<Record>& field : table) {
    if (save_field_detail::is_written(field, record, writer)) {
      size += save_field_detail::member_chunk_size(record, field, writer);
    }
  }
  return size;
}

// The chunks of the table's fields that the writer emits, in table order;
// no closing 0.
template <typename Record>
void write_save_fields(std::span<const SaveField<Record>> table, const Record& record, LcfWriter& writer) {
  for (const SaveField<Record>& field : table) {
    if (save_field_detail::is_written(field, record, writer)) {
      save_field_detail::write_member_chunk(record, field, writer);
    }
  }
}

// A record made of the table's fields alone: their chunks and the closing
// 0.
template <typename Record>
std::uint32_t save_record_lcf_size(std::span<const SaveField<Record>> table, const Record& record,
                                   const LcfWriter& writer) {
  return save_fields_lcf_size(table, record, writer) + 1;
}

template <typename Record>
void write_save_record(std::span<const SaveField<Record>> table, const Record& record, LcfWriter& writer) {
  write_save_fields(table, record, writer);
  writer.write_byte(0);
}

}  // namespace corvalen::lcf
