#include "lcf/database/animation.hpp"

namespace corvalen::lcf {

LcfResult<bool> AnimationTiming::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_int_field(frame, reader, size); break;
    case 2: read = read_lcf_sound(se, reader); break;
    case 3: read = read_lcf_int_field(flash_scope, reader, size); break;
    case 4: read = read_lcf_int_field(flash_red, reader, size); break;
    case 5: read = read_lcf_int_field(flash_green, reader, size); break;
    case 6: read = read_lcf_int_field(flash_blue, reader, size); break;
    case 7: read = read_lcf_int_field(flash_power, reader, size); break;
    case 8: read = read_lcf_int_field(screen_shake, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> AnimationTiming::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "frame") return read_xml_value(frame, reader, parse_xml_i32);
  if (field == "se") return xml_field_handled(read_xml_sound(se, reader));
  if (field == "flash_scope") return read_xml_value(flash_scope, reader, parse_xml_i32);
  if (field == "flash_red") return read_xml_value(flash_red, reader, parse_xml_i32);
  if (field == "flash_green") return read_xml_value(flash_green, reader, parse_xml_i32);
  if (field == "flash_blue") return read_xml_value(flash_blue, reader, parse_xml_i32);
  if (field == "flash_power") return read_xml_value(flash_power, reader, parse_xml_i32);
  if (field == "screen_shake") return read_xml_value(screen_shake, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> AnimationCellData::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_int_field(valid, reader, size); break;
    case 2: read = read_lcf_int_field(cell_id, reader, size); break;
    case 3: read = read_lcf_int_field(x, reader, size); break;
    case 4: read = read_lcf_int_field(y, reader, size); break;
    case 5: read = read_lcf_int_field(zoom, reader, size); break;
    case 6: read = read_lcf_int_field(tone_red, reader, size); break;
    case 7: read = read_lcf_int_field(tone_green, reader, size); break;
    case 8: read = read_lcf_int_field(tone_blue, reader, size); break;
    case 9: read = read_lcf_int_field(tone_gray, reader, size); break;
    case 10: read = read_lcf_int_field(transparency, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> AnimationCellData::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "valid") return read_xml_value(valid, reader, parse_xml_i32);
  if (field == "cell_id") return read_xml_value(cell_id, reader, parse_xml_i32);
  if (field == "x") return read_xml_value(x, reader, parse_xml_i32);
  if (field == "y") return read_xml_value(y, reader, parse_xml_i32);
  if (field == "zoom") return read_xml_value(zoom, reader, parse_xml_i32);
  if (field == "tone_red") return read_xml_value(tone_red, reader, parse_xml_i32);
  if (field == "tone_green") return read_xml_value(tone_green, reader, parse_xml_i32);
  if (field == "tone_blue") return read_xml_value(tone_blue, reader, parse_xml_i32);
  if (field == "tone_gray") return read_xml_value(tone_gray, reader, parse_xml_i32);
  if (field == "transparency") return read_xml_value(transparency, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> AnimationFrame::read_lcf_field(std::int32_t id, std::int64_t, LcfReader& reader) {
  if (id != 1) return false;
  return lcf_field_handled(
      read_lcf_record_list(cells, &AnimationCellData::id, &AnimationCellData::read_lcf_field, reader));
}

LcfResult<bool> AnimationFrame::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "cells") return xml_field_handled(read_xml_list(cells, reader));
  return false;
}

LcfResult<bool> Animation::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_string_field(animation_name, reader, size); break;
    case 3: read = read_lcf_bool_field(large, reader, size); break;
    case 6: read = read_lcf_record_list(timings, &AnimationTiming::id, &AnimationTiming::read_lcf_field, reader); break;
    case 9: read = read_lcf_int_field(scope, reader, size); break;
    case 10: read = read_lcf_int_field(position, reader, size); break;
    case 12: read = read_lcf_record_list(frames, &AnimationFrame::id, &AnimationFrame::read_lcf_field, reader); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Animation::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "animation_name") return read_xml_value(animation_name, reader, parse_xml_string);
  if (field == "large") return read_xml_value(large, reader, parse_xml_flag);
  if (field == "timings") return xml_field_handled(read_xml_list(timings, reader));
  if (field == "scope") return read_xml_value(scope, reader, parse_xml_i32);
  if (field == "position") return read_xml_value(position, reader, parse_xml_i32);
  if (field == "frames") return xml_field_handled(read_xml_list(frames, reader));
  return false;
}

}  // namespace corvalen::lcf
