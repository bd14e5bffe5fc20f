#include "lcf/database/chipset.hpp"

namespace corvalen::lcf {

Bytes Chipset::default_passable_data_upper() {
  Bytes passable(kUpperTiles, 15);
  passable[0] = 31;
  return passable;
}

LcfResult<bool> Chipset::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_string_field(chipset_name, reader, size); break;
    case 3: read = read_lcf_i16_array_field(terrain_data, reader, size); break;
    case 4: read = read_lcf_bytes_field(passable_data_lower, reader, size); break;
    case 5: read = read_lcf_bytes_field(passable_data_upper, reader, size); break;
    case 11: read = read_lcf_int_field(animation_type, reader, size); break;
    case 12: read = read_lcf_int_field(animation_speed, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Chipset::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "chipset_name") return read_xml_value(chipset_name, reader, parse_xml_string);
  if (field == "terrain_data") return read_xml_value(terrain_data, reader, parse_xml_i16_list);
  if (field == "passable_data_lower") return read_xml_value(passable_data_lower, reader, parse_xml_u8_list);
  if (field == "passable_data_upper") return read_xml_value(passable_data_upper, reader, parse_xml_u8_list);
  if (field == "animation_type") return read_xml_value(animation_type, reader, parse_xml_i32);
  if (field == "animation_speed") return read_xml_value(animation_speed, reader, parse_xml_i32);
  return false;
}

}  // namespace corvalen::lcf
