// Records described by a table of their fields. Each row names a field's
// LCF chunk id, its XML element and its member, which gives the field's
// kind and, through the record's default value (Record{}), its default;
// rows of written records also say when the writer emits the field. The
// LCF chunk reader, the XML field reader, the size and the writer of a
// record all walk the same rows, so they cannot disagree. A field the table
// cannot describe (a flags record with its own bit layout, a chunk written
// only under a condition of other fields) is handled by the record around
// its table, which is why every operation takes any part of a table.
//
// The writer walks the table in its order (the chunk-id order of the
// record) and leaves a field out when it equals the same field of Record{},
// reals compared by value: -0.0 is left out like 0.0 and a NaN is always
// written. Flag sets, unsigned 32-bit lists, dropped integers and nested
// fields are only read: a record that writes such a field puts it around
// its table (see chunk_walk.hpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// When the writer emits a field.
enum class FieldWrite : std::uint8_t {
  when_changed,       // when it differs from its default
  always,             // whatever its value
  when_changed_2003,  // only with the RPG Maker 2003 setting, then when changed
  always_2003,        // only with the RPG Maker 2003 setting, then always
};
// The short names the field tables use.
inline constexpr FieldWrite kAlways = FieldWrite::always;
inline constexpr FieldWrite k2003 = FieldWrite::when_changed_2003;

// A chunk holding the number of entries of a 16-bit list that has its own
// chunk. The reader drops it (the list's chunk size gives its length); the
// writer writes the list's length. It has no XML element.
template <typename Record>
struct ListCount {
  std::vector<std::int16_t> Record::*list;
};

// A chunk holding one integer that nothing keeps (the count of a list whose
// own chunk gives its length, say): read and dropped, never written. It has
// no XML element.
struct DroppedInteger {};

// The readers of a nested record or list, given the record that holds it.
struct NestedFieldReaders {
  LcfResult<void> (*read_lcf)(void* record, LcfReader& reader, std::int64_t size);
  LcfResult<void> (*read_xml)(void* record, XmlPullReader& reader);
};

// A nested record or list of Record, read by functions of its own (see
// nested_field).
template <typename Record>
struct NestedField {
  NestedFieldReaders readers;
};

namespace record_field_detail {

// A field of one record, whatever the record's type: what the readers
// need, so that they are compiled once and not for every record.
struct NestedRef {
  NestedFieldReaders field;
  void* record;
};
using FieldRef = std::variant<std::int32_t*, bool*, double*, std::string*, Bytes*, std::vector<std::int16_t>*,
                              std::vector<std::int32_t>*, std::vector<std::uint32_t>*, FlagSet*, DroppedInteger,
                              NestedRef>;

LcfResult<void> read_lcf_field_ref(const FieldRef& field, std::int64_t size, LcfReader& reader);
// Not handled for a dropped integer, which has no element.
LcfResult<bool> read_xml_field_ref(const FieldRef& field, XmlPullReader& reader);

}  // namespace record_field_detail

// The member and with it the field's kind: integer, flag, real, text,
// byte list, 16-bit, 32-bit or unsigned 32-bit list, flag set, list count,
// dropped integer or nested field. A tagged union rather than a
// std::variant, so that the tables of many records stay cheap to compile.
template <typename Record>
class FieldMember {
 public:
  constexpr FieldMember(std::int32_t Record::*member) : kind_(Kind::integer), integer_(member) {}
  constexpr FieldMember(bool Record::*member) : kind_(Kind::flag), flag_(member) {}
  constexpr FieldMember(double Record::*member) : kind_(Kind::real), real_(member) {}
  constexpr FieldMember(std::string Record::*member) : kind_(Kind::text), text_(member) {}
  constexpr FieldMember(Bytes Record::*member) : kind_(Kind::bytes), bytes_(member) {}
  constexpr FieldMember(std::vector<std::int16_t> Record::*member) : kind_(Kind::i16_list), i16_list_(member) {}
  constexpr FieldMember(std::vector<std::int32_t> Record::*member) : kind_(Kind::i32_list), i32_list_(member) {}
  constexpr FieldMember(std::vector<std::uint32_t> Record::*member) : kind_(Kind::u32_list), u32_list_(member) {}
  constexpr FieldMember(FlagSet Record::*member) : kind_(Kind::flag_set), flag_set_(member) {}
  constexpr FieldMember(ListCount<Record> count) : kind_(Kind::list_count), list_count_(count) {}
  constexpr FieldMember(DroppedInteger dropped) : kind_(Kind::dropped), dropped_(dropped) {}
  constexpr FieldMember(NestedField<Record> nested) : kind_(Kind::nested), nested_(nested) {}

  // The field in `record`; a list count reads as a dropped integer.
  record_field_detail::FieldRef ref(Record& record) const {
    switch (kind_) {
      case Kind::integer: return &(record.*integer_);
      case Kind::flag: return &(record.*flag_);
      case Kind::real: return &(record.*real_);
      case Kind::text: return &(record.*text_);
      case Kind::bytes: return &(record.*bytes_);
      case Kind::i16_list: return &(record.*i16_list_);
      case Kind::i32_list: return &(record.*i32_list_);
      case Kind::u32_list: return &(record.*u32_list_);
      case Kind::flag_set: return &(record.*flag_set_);
      case Kind::list_count:
      case Kind::dropped: return DroppedInteger{};
      case Kind::nested: break;
    }
    return record_field_detail::NestedRef{nested_.readers, &record};
  }

  // The field in `record` when it is an integer, else null: integers are
  // most of the chunks, and are read without the general dispatch.
  std::int32_t* integer(Record& record) const { return kind_ == Kind::integer ? &(record.*integer_) : nullptr; }

  // `visit(alternative)` with the member pointer, ListCount, DroppedInteger
  // or NestedField this holds; every call must give the same type.
  template <typename Visit>
  constexpr decltype(auto) visit(Visit&& visit) const {
    switch (kind_) {
      case Kind::integer: return visit(integer_);
      case Kind::flag: return visit(flag_);
      case Kind::real: return visit(real_);
      case Kind::text: return visit(text_);
      case Kind::bytes: return visit(bytes_);
      case Kind::i16_list: return visit(i16_list_);
      case Kind::i32_list: return visit(i32_list_);
      case Kind::u32_list: return visit(u32_list_);
      case Kind::flag_set: return visit(flag_set_);
      case Kind::list_count: return visit(list_count_);
      case Kind::dropped: return visit(dropped_);
      case Kind::nested: break;
    }
    return visit(nested_);
  }

 private:
  enum class Kind : std::uint8_t {
    integer, flag, real, text, bytes, i16_list, i32_list, u32_list, flag_set, list_count, dropped, nested,
  };

  Kind kind_;
  union {
    std::int32_t Record::*integer_;
    bool Record::*flag_;
    double Record::*real_;
    std::string Record::*text_;
    Bytes Record::*bytes_;
    std::vector<std::int16_t> Record::*i16_list_;
    std::vector<std::int32_t> Record::*i32_list_;
    std::vector<std::uint32_t> Record::*u32_list_;
    FlagSet Record::*flag_set_;
    ListCount<Record> list_count_;
    DroppedInteger dropped_;
    NestedField<Record> nested_;
  };
};

template <typename Record>
struct RecordField {
  std::uint32_t id;
  // Empty for a chunk without an XML element.
  std::string_view name;
  FieldMember<Record> member;
  FieldWrite write = FieldWrite::when_changed;
};

namespace record_field_detail {

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

template <typename Member>
struct MemberOf;
template <typename Class, typename Field>
struct MemberOf<Field Class::*> {
  using Record = Class;
  using Type = Field;
};

template <auto Member>
using MemberRecord = typename MemberOf<decltype(Member)>::Record;
template <auto Member>
using MemberType = typename MemberOf<decltype(Member)>::Type;

template <typename Element>
LcfResult<void> read_lcf_numbered_list(std::vector<Element>& list, LcfReader& reader) {
  return read_lcf_record_list(list, &Element::id, &Element::read_lcf_field, reader);
}

template <typename Nested>
LcfResult<void> read_lcf_nested_record(Nested& nested, LcfReader& reader) {
  return read_lcf_chunks(nested, &Nested::read_lcf_field, reader);
}

template <typename Nested, FixedName TypeName>
LcfResult<void> read_xml_nested_typed(Nested& nested, XmlPullReader& reader) {
  return read_xml_nested_record(nested, TypeName, reader, &Nested::read_xml_field);
}

template <auto Member, auto ReadLcf, auto ReadXml, typename Record = MemberRecord<Member>>
struct NestedReaderFunctions {
  static LcfResult<void> read_lcf(void* record, LcfReader& reader, std::int64_t size) {
    auto& field = static_cast<Record*>(record)->*Member;
    if constexpr (std::is_member_function_pointer_v<decltype(ReadLcf)>) {
      return (field.*ReadLcf)(reader, size);
    } else if constexpr (requires { ReadLcf(field, reader, size); }) {
      return ReadLcf(field, reader, size);
    } else {
      return ReadLcf(field, reader);
    }
  }
  static LcfResult<void> read_xml(void* record, XmlPullReader& reader) {
    auto& field = static_cast<Record*>(record)->*Member;
    if constexpr (std::is_member_function_pointer_v<decltype(ReadXml)>) {
      return (field.*ReadXml)(reader);
    } else {
      return ReadXml(field, reader);
    }
  }
};

}  // namespace record_field_detail

// A field read by functions of its own: `read_lcf(field, reader, size)` or
// `read_lcf(field, reader)`, and `read_xml(field, reader)`: free functions,
// or member functions of the field taking (reader, size) and (reader). The
// member must be declared in the table's Record itself, not in a base of
// it (a table of another Record does not take the row).
template <auto Member, auto ReadLcf, auto ReadXml>
inline constexpr NestedField<record_field_detail::MemberRecord<Member>> nested_field = {{
    &record_field_detail::NestedReaderFunctions<Member, ReadLcf, ReadXml>::read_lcf,
    &record_field_detail::NestedReaderFunctions<Member, ReadLcf, ReadXml>::read_xml,
}};

// A list of records that carry their ids: the LCF list layout of
// read_lcf_record_list with the element's `id` and `read_lcf_field`, and
// read_xml_list with the element's XmlListItem.
template <auto Member, typename Element = typename record_field_detail::MemberType<Member>::value_type>
inline constexpr auto record_list_field =
    nested_field<Member, record_field_detail::read_lcf_numbered_list<Element>, read_xml_list<Element>>;

// A nested record: its chunks up to id 0 with its `read_lcf_field`, and the
// XML element `TypeName` inside the field's element with its
// `read_xml_field`. Read over the values already in the record.
template <auto Member, FixedName TypeName, typename Nested = record_field_detail::MemberType<Member>>
inline constexpr auto nested_record_field =
    nested_field<Member, record_field_detail::read_lcf_nested_record<Nested>,
                 record_field_detail::read_xml_nested_typed<Nested, TypeName>>;

namespace record_field_detail {

template <typename Record>
std::int32_t list_count(const Record& record, ListCount<Record> count) {
  return static_cast<std::int32_t>((record.*count.list).size());
}

template <typename Out>
void put_value(Out& out, std::uint32_t id, std::int32_t value) { out.integer(id, value); }
template <typename Out>
void put_value(Out& out, std::uint32_t id, bool value) { out.flag(id, value); }
template <typename Out>
void put_value(Out& out, std::uint32_t id, const std::string& value) { out.text(id, value); }
template <typename Out>
void put_value(Out& out, std::uint32_t id, const Bytes& value) { out.bytes(id, value); }
template <typename Out>
void put_value(Out& out, std::uint32_t id, const std::vector<std::int16_t>& value) { out.i16_array(id, value); }
template <typename Out>
void put_value(Out& out, std::uint32_t id, const std::vector<std::int32_t>& value) { out.i32_array(id, value); }

// The field's chunk when the writer emits it.
template <typename Record, typename Out>
void put_field(const RecordField<Record>& field, const Record& record, Out& out) {
  static const Record defaults{};
  bool always = false;
  switch (field.write) {
    case FieldWrite::always_2003:
      if (!out.writer().engine_2003()) return;
      always = true;
      break;
    case FieldWrite::when_changed_2003:
      if (!out.writer().engine_2003()) return;
      break;
    case FieldWrite::always:
      always = true;
      break;
    case FieldWrite::when_changed:
      break;
  }
  const std::uint32_t id = field.id;
  field.member.visit(Overloaded{
      [&](double Record::*member) {
        if (always || real_differs(record.*member, defaults.*member)) out.real(id, record.*member);
      },
      [&](ListCount<Record> count) {
        const std::int32_t length = list_count(record, count);
        if (always || length != list_count(defaults, count)) out.integer(id, length);
      },
      // Read only.
      [](std::vector<std::uint32_t> Record::*) {},
      [](FlagSet Record::*) {},
      [](DroppedInteger) {},
      [](NestedField<Record>) {},
      [&](auto Record::*member) {
        if (always || record.*member != defaults.*member) put_value(out, id, record.*member);
      },
  });
}

}  // namespace record_field_detail

// Reads the chunk when the table holds its id and reports it handled;
// otherwise reads nothing and reports it not handled.
template <typename Record>
LcfResult<bool> read_lcf_table_field(std::type_identity_t<std::span<const RecordField<Record>>> table, Record& record,
                                     std::int32_t id, std::int64_t size, LcfReader& reader) {
  for (const RecordField<Record>& field : table) {
    if (static_cast<std::int32_t>(field.id) == id) {
      if (std::int32_t* const integer = field.member.integer(record)) {
        return lcf_field_handled(read_lcf_int_field(*integer, reader, size));
      }
      return lcf_field_handled(
          record_field_detail::read_lcf_field_ref(field.member.ref(record), size, reader));
    }
  }
  return false;
}

// Reads the field element when the table holds its name and reports it
// handled; otherwise consumes nothing and reports it not handled.
template <typename Record>
LcfResult<bool> read_xml_table_field(std::type_identity_t<std::span<const RecordField<Record>>> table, Record& record,
                                     std::string_view name, XmlPullReader& reader) {
  for (const RecordField<Record>& field : table) {
    if (field.name == name) {
      return record_field_detail::read_xml_field_ref(field.member.ref(record), reader);
    }
  }
  return false;
}

// Hands the chunks of the table's fields that the writer emits, in table
// order, to `out` (a ChunkSizer or ChunkEmitter of chunk_walk.hpp).
template <typename Record, typename Out>
void put_fields(std::type_identity_t<std::span<const RecordField<Record>>> table, const Record& record, Out& out) {
  for (const RecordField<Record>& field : table) record_field_detail::put_field(field, record, out);
}

}  // namespace corvalen::lcf
