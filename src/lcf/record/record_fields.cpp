/*
 * Reads one field of a record whose type is no longer known, from LCF chunk data or from an XML
 * element. The table readers in the header find the row and turn its member into a FieldRef; the
 * alternative it holds then picks the reader, which fills the field in place through the pointer.
 */
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf::record_field_detail {

LcfResult<void> read_lcf_field_ref(const FieldRef& field, std::int64_t size, LcfReader& reader) {
  // The visit needs a handler for each alternative, so a new one in FieldRef does not compile
  // until both functions take it. Integers found by read_lcf_table_field are read there and do not
  // come through here.
  return std::visit(
      Overloaded{
          [&](std::int32_t* value) { return read_lcf_int_field(*value, reader, size); },
          [&](bool* value) { return read_lcf_bool_field(*value, reader, size); },
          [&](double* value) { return read_lcf_real_field(*value, reader, size); },
          [&](std::string* value) { return read_lcf_string_field(*value, reader, size); },
          [&](Bytes* value) { return read_lcf_bytes_field(*value, reader, size); },
          [&](std::vector<std::int16_t>* value) { return read_lcf_i16_array_field(*value, reader, size); },
          [&](std::vector<std::int32_t>* value) { return read_lcf_i32_array_field(*value, reader, size); },
          [&](std::vector<std::uint32_t>* value) { return read_lcf_i32_array_field(*value, reader, size); },
          [&](FlagSet* value) { return read_lcf_flag_set_field(*value, reader, size); },
          [&](DroppedInteger) { return skip_lcf_ber(reader); },
          [&](const NestedRef& nested) { return nested.field.read_lcf(nested.record, reader, size); },
      },
      field);
}

LcfResult<bool> read_xml_field_ref(const FieldRef& field, XmlPullReader& reader) {
  // All handlers must return one type, hence the spelled-out result for a dropped integer, where a
  // bare false would make it bool. A nested reader returns no such flag, so xml_field_handled
  // supplies it.
  return std::visit(
      Overloaded{
          [&](std::int32_t* value) { return read_xml_value(*value, reader, parse_xml_i32); },
          [&](bool* value) { return read_xml_value(*value, reader, parse_xml_flag); },
          [&](double* value) { return read_xml_value(*value, reader, parse_xml_f64); },
          [&](std::string* value) { return read_xml_value(*value, reader, parse_xml_string); },
          [&](Bytes* value) { return read_xml_value(*value, reader, parse_xml_u8_list); },
          [&](std::vector<std::int16_t>* value) { return read_xml_value(*value, reader, parse_xml_i16_list); },
          [&](std::vector<std::int32_t>* value) { return read_xml_value(*value, reader, parse_xml_i32_list); },
          [&](std::vector<std::uint32_t>* value) { return read_xml_value(*value, reader, parse_xml_u32_list); },
          [&](FlagSet* value) { return read_xml_value(*value, reader, parse_xml_bool_list); },
          [&](DroppedInteger) -> LcfResult<bool> { return false; },
          [&](const NestedRef& nested) { return xml_field_handled(nested.field.read_xml(nested.record, reader)); },
      },
      field);
}

}  // namespace corvalen::lcf::record_field_detail
