// One walk over a record's chunks serves both its size function and its
// writer: the record lists the chunks it writes once, as calls on an
// output, and is walked with a ChunkSizer (which adds up the bytes) or a
// ChunkEmitter (which appends them). Both have the same calls and
// each call of the sizer counts exactly what the emitter's appends, so a
// record's size cannot drift from its bytes as fields are added.
//
//   template <typename Out> void put_chunks(const Record& r, Out& out) {
//     out.integer(1, r.value);
//     if (r.name != "") out.text(2, r.name);
//     out.fields(kPlainFields, r);  // a RecordField table's chunks
//     out.end();
//   }
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {

// A record with the size and writer pair of every nested written record.
template <typename Record>
concept LcfWritableRecord = requires(const Record& record, LcfWriter& writer) {
  { record.lcf_size(std::as_const(writer)) } -> std::same_as<std::uint32_t>;
  record.write_lcf(writer);
};

// The list's body: BER count, then per element its BER id and its record.
template <typename Record, typename ElementId>
std::uint32_t record_list_lcf_size(const LcfWriter& writer, std::span<const Record> list, ElementId element_id) {
  std::uint32_t size = ber_length(static_cast<std::uint32_t>(list.size()));
  for (const Record& element : list) {
    size += ber_length(static_cast<std::uint32_t>(std::invoke(element_id, element))) + element.lcf_size(writer);
  }
  return size;
}

// The same without element ids: BER count, then per element its record.
template <typename Record>
std::uint32_t unnumbered_record_list_lcf_size(const LcfWriter& writer, std::span<const Record> list) {
  std::uint32_t size = ber_length(static_cast<std::uint32_t>(list.size()));
  for (const Record& element : list) size += element.lcf_size(writer);
  return size;
}

class ChunkSizer {
 public:
  explicit ChunkSizer(const LcfWriter& writer) : writer_(writer) {}

  void integer(std::uint32_t id, std::int32_t value) { size_ += int_chunk_size(id, value); }
  void flag(std::uint32_t id, bool) { size_ += flag_chunk_size(id); }
  void byte(std::uint32_t id, std::uint8_t) { size_ += byte_chunk_size(id); }
  void real(std::uint32_t id, double) { size_ += real_chunk_size(id); }
  // Exactly 4 bytes, little-endian.
  void u32_le(std::uint32_t id, std::uint32_t) { size_ += chunk_size(id, 4); }
  void text(std::uint32_t id, std::string_view text) { size_ += text_chunk_size(writer_, id, text); }
  void bytes(std::uint32_t id, std::span<const std::uint8_t> bytes) { size_ += bytes_chunk_size(id, bytes); }
  void i16_array(std::uint32_t id, std::span<const std::int16_t> values) { size_ += i16_array_chunk_size(id, values); }
  void i32_array(std::uint32_t id, std::span<const std::int32_t> values) { size_ += i32_array_chunk_size(id, values); }
  void flag_list(std::uint32_t id, const FlagSet& flags) { size_ += flag_list_chunk_size(id, flags); }
  void sparse_text_list(std::uint32_t id, std::span<const std::string> texts) {
    size_ += sparse_text_list_chunk_size(writer_, id, texts);
  }
  void flags(std::uint32_t id, std::span<const bool> flags, std::span<const bool> only_2003) {
    size_ += flags_chunk_size(writer_, id, flags, only_2003);
  }
  // The chunks of a table's fields that the writer emits.
  // `table` is any range of RecordField<Record>.
  template <typename Record, typename Table>
  void fields(const Table& table, const Record& record) {
    put_fields<Record>(table, record, *this);
  }
  template <LcfWritableRecord Record>
  void record(std::uint32_t id, const Record& record) {
    size_ += chunk_size(id, record.lcf_size(writer_));
  }
  template <LcfWritableRecord Record, typename ElementId>
  void record_list(std::uint32_t id, std::span<const Record> list, ElementId element_id) {
    size_ += chunk_size(id, record_list_lcf_size(writer_, list, element_id));
  }
  template <LcfWritableRecord Record>
  void unnumbered_record_list(std::uint32_t id, std::span<const Record> list) {
    size_ += chunk_size(id, unnumbered_record_list_lcf_size(writer_, list));
  }
  // The record's closing 0.
  void end() { size_ += 1; }

  const LcfWriter& writer() const { return writer_; }
  std::uint32_t size() const { return size_; }

 private:
  const LcfWriter& writer_;
  std::uint32_t size_ = 0;
};

class ChunkEmitter {
 public:
  explicit ChunkEmitter(LcfWriter& writer) : writer_(writer) {}

  void integer(std::uint32_t id, std::int32_t value) { write_int_chunk(writer_, id, value); }
  void flag(std::uint32_t id, bool value) { write_flag_chunk(writer_, id, value); }
  void byte(std::uint32_t id, std::uint8_t value) { write_byte_chunk(writer_, id, value); }
  void real(std::uint32_t id, double value) { write_real_chunk(writer_, id, value); }
  void u32_le(std::uint32_t id, std::uint32_t value) {
    write_chunk_header(writer_, id, 4);
    for (int shift = 0; shift < 32; shift += 8) writer_.write_byte(static_cast<std::uint8_t>(value >> shift));
  }
  void text(std::uint32_t id, std::string_view text) { write_text_chunk(writer_, id, text); }
  void bytes(std::uint32_t id, std::span<const std::uint8_t> bytes) { write_bytes_chunk(writer_, id, bytes); }
  void i16_array(std::uint32_t id, std::span<const std::int16_t> values) { write_i16_array_chunk(writer_, id, values); }
  void i32_array(std::uint32_t id, std::span<const std::int32_t> values) { write_i32_array_chunk(writer_, id, values); }
  void flag_list(std::uint32_t id, const FlagSet& flags) { write_flag_list_chunk(writer_, id, flags); }
  void sparse_text_list(std::uint32_t id, std::span<const std::string> texts) {
    write_sparse_text_list_chunk(writer_, id, texts);
  }
  void flags(std::uint32_t id, std::span<const bool> flags, std::span<const bool> only_2003) {
    write_flags_chunk(writer_, id, flags, only_2003);
  }
  template <typename Record, typename Table>
  void fields(const Table& table, const Record& record) {
    put_fields<Record>(table, record, *this);
  }
  // Nested records are written once and measured by what they appended
  // (LcfWriter::write_sized): asking each for its size first would walk
  // every level below it again at every level.
  template <LcfWritableRecord Record>
  void record(std::uint32_t id, const Record& record) {
    writer_.write_ber(id);
    writer_.write_sized([&] { record.write_lcf(writer_); });
  }
  template <LcfWritableRecord Record, typename ElementId>
  void record_list(std::uint32_t id, std::span<const Record> list, ElementId element_id) {
    writer_.write_ber(id);
    writer_.write_sized([&] {
      writer_.write_ber(static_cast<std::uint32_t>(list.size()));
      for (const Record& element : list) {
        writer_.write_ber(static_cast<std::uint32_t>(std::invoke(element_id, element)));
        element.write_lcf(writer_);
      }
    });
  }
  template <LcfWritableRecord Record>
  void unnumbered_record_list(std::uint32_t id, std::span<const Record> list) {
    writer_.write_ber(id);
    writer_.write_sized([&] {
      writer_.write_ber(static_cast<std::uint32_t>(list.size()));
      for (const Record& element : list) element.write_lcf(writer_);
    });
  }
  void end() { writer_.write_byte(0); }

  const LcfWriter& writer() const { return writer_; }

 private:
  LcfWriter& writer_;
};

// A record made of the table's fields alone: their chunks and the closing
// 0.
template <typename Record>
std::uint32_t table_record_lcf_size(std::type_identity_t<std::span<const RecordField<Record>>> table,
                                    const Record& record, const LcfWriter& writer) {
  ChunkSizer sizer(writer);
  sizer.fields(table, record);
  sizer.end();
  return sizer.size();
}

template <typename Record>
void write_table_record(std::type_identity_t<std::span<const RecordField<Record>>> table, const Record& record,
                        LcfWriter& writer) {
  ChunkEmitter emitter(writer);
  emitter.fields(table, record);
  emitter.end();
}

}  // namespace corvalen::lcf
