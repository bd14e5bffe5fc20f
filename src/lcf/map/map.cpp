#include "lcf/map/map.hpp"

#include <array>
#include <span>

namespace corvalen::lcf {
namespace {

constexpr std::size_t kConditionFlagCount = 7;

// The condition flags in bit order, which is also the order of their XML
// names.
std::array<bool*, kConditionFlagCount> condition_flags(EventPageConditionFlags& flags) {
  return {&flags.switch_a, &flags.switch_b, &flags.variable, &flags.item,
          &flags.actor,    &flags.timer,    &flags.timer2};
}

constexpr std::array<std::string_view, kConditionFlagCount> kConditionFlagNames = {
    "switch_a", "switch_b", "variable", "item", "actor", "timer", "timer2"};

LcfResult<void> read_lcf_condition_flags(EventPageConditionFlags& flags, LcfReader& reader, std::int64_t size) {
  std::uint8_t bits = 0;
  if (size != 0) {
    const auto byte = reader.read_bytes(1);
    if (!byte) return std::unexpected(byte.error());
    bits = (*byte)[0];
  }
  const auto targets = condition_flags(flags);
  for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = (bits >> i) & 1;
  return {};
}

LcfResult<void> read_xml_condition_flags(EventPageConditionFlags& flags, XmlPullReader& reader) {
  const auto targets = condition_flags(flags);
  std::array<bool, kConditionFlagCount> values{};
  for (std::size_t i = 0; i < targets.size(); ++i) values[i] = *targets[i];
  if (auto read = read_xml_flags(reader, "EventPageCondition_Flags", values, kConditionFlagNames); !read) return read;
  for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = values[i];
  return {};
}

}  // namespace

LcfResult<bool> EventPageCondition::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case 1: return lcf_field_handled(read_lcf_condition_flags(flags, reader, size));
    case 2: return lcf_field_handled(read_lcf_int_field(switch_a_id, reader, size));
    case 3: return lcf_field_handled(read_lcf_int_field(switch_b_id, reader, size));
    case 4: return lcf_field_handled(read_lcf_int_field(variable_id, reader, size));
    case 5: return lcf_field_handled(read_lcf_int_field(variable_value, reader, size));
    case 6: return lcf_field_handled(read_lcf_int_field(item_id, reader, size));
    case 7: return lcf_field_handled(read_lcf_int_field(actor_id, reader, size));
    case 8: return lcf_field_handled(read_lcf_int_field(timer_sec, reader, size));
    case 9: return lcf_field_handled(read_lcf_int_field(timer2_sec, reader, size));
    case 10: return lcf_field_handled(read_lcf_int_field(compare_operator, reader, size));
    default: return false;
  }
}

LcfResult<bool> EventPageCondition::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "flags") return xml_field_handled(read_xml_condition_flags(flags, reader));
  if (name == "switch_a_id") return read_xml_value(switch_a_id, reader, parse_xml_i32);
  if (name == "switch_b_id") return read_xml_value(switch_b_id, reader, parse_xml_i32);
  if (name == "variable_id") return read_xml_value(variable_id, reader, parse_xml_i32);
  if (name == "variable_value") return read_xml_value(variable_value, reader, parse_xml_i32);
  if (name == "item_id") return read_xml_value(item_id, reader, parse_xml_i32);
  if (name == "actor_id") return read_xml_value(actor_id, reader, parse_xml_i32);
  if (name == "timer_sec") return read_xml_value(timer_sec, reader, parse_xml_i32);
  if (name == "timer2_sec") return read_xml_value(timer2_sec, reader, parse_xml_i32);
  if (name == "compare_operator") return read_xml_value(compare_operator, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> EventPage::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  switch (chunk_id) {
    // Not reset first: the condition keeps the page's defaults for the
    // fields its chunks leave out.
    case 2: return lcf_field_handled(read_lcf_chunks(condition, &EventPageCondition::read_lcf_field, reader));
    case 21: return lcf_field_handled(read_lcf_string_field(character_name, reader, size));
    case 22: return lcf_field_handled(read_lcf_int_field(character_index, reader, size));
    case 23: return lcf_field_handled(read_lcf_int_field(character_direction, reader, size));
    case 24: return lcf_field_handled(read_lcf_int_field(character_pattern, reader, size));
    case 25: return lcf_field_handled(read_lcf_bool_field(translucent, reader, size));
    case 31: return lcf_field_handled(read_lcf_int_field(move_type, reader, size));
    case 32: return lcf_field_handled(read_lcf_int_field(move_frequency, reader, size));
    case 33: return lcf_field_handled(read_lcf_int_field(trigger, reader, size));
    case 34: return lcf_field_handled(read_lcf_int_field(layer, reader, size));
    case 35: return lcf_field_handled(read_lcf_bool_field(overlap_forbidden, reader, size));
    case 36: return lcf_field_handled(read_lcf_int_field(animation_type, reader, size));
    case 37: return lcf_field_handled(read_lcf_int_field(move_speed, reader, size));
    case 41: return lcf_field_handled(read_lcf_move_route(move_route, reader));
    case 51: return lcf_field_handled(skip_lcf_ber(reader));
    case 52: return lcf_field_handled(read_lcf_event_commands(event_commands, reader, size));
    default: return false;
  }
}

LcfResult<bool> EventPage::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "condition") {
    return xml_field_handled(
        read_xml_nested_record(condition, "EventPageCondition", reader, &EventPageCondition::read_xml_field));
  }
  if (name == "character_name") return read_xml_value(character_name, reader, parse_xml_string);
  if (name == "character_index") return read_xml_value(character_index, reader, parse_xml_i32);
  if (name == "character_direction") return read_xml_value(character_direction, reader, parse_xml_i32);
  if (name == "character_pattern") return read_xml_value(character_pattern, reader, parse_xml_i32);
  if (name == "translucent") return read_xml_value(translucent, reader, parse_xml_flag);
  if (name == "move_type") return read_xml_value(move_type, reader, parse_xml_i32);
  if (name == "move_frequency") return read_xml_value(move_frequency, reader, parse_xml_i32);
  if (name == "trigger") return read_xml_value(trigger, reader, parse_xml_i32);
  if (name == "layer") return read_xml_value(layer, reader, parse_xml_i32);
  if (name == "overlap_forbidden") return read_xml_value(overlap_forbidden, reader, parse_xml_flag);
  if (name == "animation_type") return read_xml_value(animation_type, reader, parse_xml_i32);
  if (name == "move_speed") return read_xml_value(move_speed, reader, parse_xml_i32);
  if (name == "move_route") return xml_field_handled(read_xml_move_route(move_route, reader));
  if (name == "event_commands") return xml_field_handled(read_xml_event_commands(event_commands, reader));
  return false;
}

LcfResult<bool> Event::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  switch (chunk_id) {
    case 1: return lcf_field_handled(read_lcf_string_field(name, reader, size));
    case 2: return lcf_field_handled(read_lcf_int_field(x, reader, size));
    case 3: return lcf_field_handled(read_lcf_int_field(y, reader, size));
    case 5: return lcf_field_handled(read_lcf_record_list(pages, &EventPage::id, &EventPage::read_lcf_field, reader));
    default: return false;
  }
}

LcfResult<bool> Event::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "x") return read_xml_value(x, reader, parse_xml_i32);
  if (field == "y") return read_xml_value(y, reader, parse_xml_i32);
  if (field == "pages") return xml_field_handled(read_xml_list(pages, reader));
  return false;
}

LcfResult<bool> Map::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case 1: return lcf_field_handled(read_lcf_int_field(chipset_id, reader, size));
    case 2: return lcf_field_handled(read_lcf_int_field(width, reader, size));
    case 3: return lcf_field_handled(read_lcf_int_field(height, reader, size));
    case 11: return lcf_field_handled(read_lcf_int_field(scroll_type, reader, size));
    case 31: return lcf_field_handled(read_lcf_bool_field(parallax_flag, reader, size));
    case 32: return lcf_field_handled(read_lcf_string_field(parallax_name, reader, size));
    case 33: return lcf_field_handled(read_lcf_bool_field(parallax_loop_x, reader, size));
    case 34: return lcf_field_handled(read_lcf_bool_field(parallax_loop_y, reader, size));
    case 35: return lcf_field_handled(read_lcf_bool_field(parallax_auto_loop_x, reader, size));
    case 36: return lcf_field_handled(read_lcf_int_field(parallax_sx, reader, size));
    case 37: return lcf_field_handled(read_lcf_bool_field(parallax_auto_loop_y, reader, size));
    case 38: return lcf_field_handled(read_lcf_int_field(parallax_sy, reader, size));
    case 40: return lcf_field_handled(read_lcf_bool_field(generator_flag, reader, size));
    case 41: return lcf_field_handled(read_lcf_int_field(generator_mode, reader, size));
    case 42: return lcf_field_handled(read_lcf_bool_field(top_level, reader, size));
    case 48: return lcf_field_handled(read_lcf_int_field(generator_tiles, reader, size));
    case 49: return lcf_field_handled(read_lcf_int_field(generator_width, reader, size));
    case 50: return lcf_field_handled(read_lcf_int_field(generator_height, reader, size));
    case 51: return lcf_field_handled(read_lcf_bool_field(generator_surround, reader, size));
    case 52: return lcf_field_handled(read_lcf_bool_field(generator_upper_wall, reader, size));
    case 53: return lcf_field_handled(read_lcf_bool_field(generator_floor_b, reader, size));
    case 54: return lcf_field_handled(read_lcf_bool_field(generator_floor_c, reader, size));
    case 55: return lcf_field_handled(read_lcf_bool_field(generator_extra_b, reader, size));
    case 56: return lcf_field_handled(read_lcf_bool_field(generator_extra_c, reader, size));
    case 60: return lcf_field_handled(read_lcf_i32_array_field(generator_x, reader, size));
    case 61: return lcf_field_handled(read_lcf_i32_array_field(generator_y, reader, size));
    case 62: return lcf_field_handled(read_lcf_i16_array_field(generator_tile_ids, reader, size));
    case 71: return lcf_field_handled(read_lcf_i16_array_field(lower_layer, reader, size));
    case 72: return lcf_field_handled(read_lcf_i16_array_field(upper_layer, reader, size));
    case 81: return lcf_field_handled(read_lcf_record_list(events, &Event::id, &Event::read_lcf_field, reader));
    case 90: return lcf_field_handled(read_lcf_int_field(save_count_2k3e, reader, size));
    case 91: return lcf_field_handled(read_lcf_int_field(save_count, reader, size));
    default: return false;
  }
}

LcfResult<bool> Map::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "chipset_id") return read_xml_value(chipset_id, reader, parse_xml_i32);
  if (name == "width") return read_xml_value(width, reader, parse_xml_i32);
  if (name == "height") return read_xml_value(height, reader, parse_xml_i32);
  if (name == "scroll_type") return read_xml_value(scroll_type, reader, parse_xml_i32);
  if (name == "parallax_flag") return read_xml_value(parallax_flag, reader, parse_xml_flag);
  if (name == "parallax_name") return read_xml_value(parallax_name, reader, parse_xml_string);
  if (name == "parallax_loop_x") return read_xml_value(parallax_loop_x, reader, parse_xml_flag);
  if (name == "parallax_loop_y") return read_xml_value(parallax_loop_y, reader, parse_xml_flag);
  if (name == "parallax_auto_loop_x") return read_xml_value(parallax_auto_loop_x, reader, parse_xml_flag);
  if (name == "parallax_sx") return read_xml_value(parallax_sx, reader, parse_xml_i32);
  if (name == "parallax_auto_loop_y") return read_xml_value(parallax_auto_loop_y, reader, parse_xml_flag);
  if (name == "parallax_sy") return read_xml_value(parallax_sy, reader, parse_xml_i32);
  if (name == "generator_flag") return read_xml_value(generator_flag, reader, parse_xml_flag);
  if (name == "generator_mode") return read_xml_value(generator_mode, reader, parse_xml_i32);
  if (name == "top_level") return read_xml_value(top_level, reader, parse_xml_flag);
  if (name == "generator_tiles") return read_xml_value(generator_tiles, reader, parse_xml_i32);
  if (name == "generator_width") return read_xml_value(generator_width, reader, parse_xml_i32);
  if (name == "generator_height") return read_xml_value(generator_height, reader, parse_xml_i32);
  if (name == "generator_surround") return read_xml_value(generator_surround, reader, parse_xml_flag);
  if (name == "generator_upper_wall") return read_xml_value(generator_upper_wall, reader, parse_xml_flag);
  if (name == "generator_floor_b") return read_xml_value(generator_floor_b, reader, parse_xml_flag);
  if (name == "generator_floor_c") return read_xml_value(generator_floor_c, reader, parse_xml_flag);
  if (name == "generator_extra_b") return read_xml_value(generator_extra_b, reader, parse_xml_flag);
  if (name == "generator_extra_c") return read_xml_value(generator_extra_c, reader, parse_xml_flag);
  if (name == "generator_x") return read_xml_value(generator_x, reader, parse_xml_u32_list);
  if (name == "generator_y") return read_xml_value(generator_y, reader, parse_xml_u32_list);
  if (name == "generator_tile_ids") return read_xml_value(generator_tile_ids, reader, parse_xml_i16_list);
  if (name == "lower_layer") return read_xml_value(lower_layer, reader, parse_xml_i16_list);
  if (name == "upper_layer") return read_xml_value(upper_layer, reader, parse_xml_i16_list);
  if (name == "events") return xml_field_handled(read_xml_list(events, reader));
  if (name == "save_count_2k3e") return read_xml_value(save_count_2k3e, reader, parse_xml_i32);
  if (name == "save_count") return read_xml_value(save_count, reader, parse_xml_i32);
  return false;
}

}  // namespace corvalen::lcf
