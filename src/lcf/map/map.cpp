/*
 * Fills a map, its events, their pages and the pages' start conditions from LCF chunks or XML
 * elements. One table per record pairs a chunk id with an XML name and a member, so both formats
 * share the same rows. The read_lcf_field and read_xml_field methods hand their table and the
 * record itself to the generic table readers. Rows for nested records and lists lead from a map
 * down to events, pages and conditions.
 */
#include "lcf/map/map.hpp"

#include <array>
#include <span>

#include "lcf/propagate.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// Sizes the pointer array and the name array alike. Raising it without adding a pointer in
// condition_flags would leave a null entry that both flag readers dereference.
constexpr std::size_t kConditionFlagCount = 7;

// The condition flags in bit order, which is also the order of their XML
// names.
std::array<bool*, kConditionFlagCount> condition_flags(EventPageConditionFlags& flags) {
  // The pointers lead into the caller's struct, so they are good only while it lives. Index i is
  // bit i: item is index 3, the bit with value 8.
  return {&flags.switch_a, &flags.switch_b, &flags.variable, &flags.item,
          &flags.actor,    &flags.timer,    &flags.timer2};
}

// Names and flags are matched by index alone, so a name out of place would set another flag.
constexpr std::array<std::string_view, kConditionFlagCount> kConditionFlagNames = {
    "switch_a", "switch_b", "variable", "item", "actor", "timer", "timer2"};

LcfResult<void> read_lcf_condition_flags(EventPageConditionFlags& flags, LcfReader& reader, std::int64_t size) {
  std::uint8_t bits = 0;
  // An empty chunk has no byte to read; bits then stays 0 and the loop below clears the flags.
  if (size != 0) {
    CORVALEN_ASSIGN_OR_RETURN(const auto byte, reader.read_bytes(1));
    bits = byte[0];
  }
  const auto targets = condition_flags(flags);
  // Each flag is assigned, not just set, so earlier values do not survive. With bits 0x05,
  // switch_a (bit 0) and variable (bit 2) become true and the other five false.
  for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = (bits >> i) & 1;
  return {};
}

LcfResult<void> read_xml_condition_flags(EventPageConditionFlags& flags, XmlPullReader& reader) {
  // The XML flag reader works on an array while the flags are separate members, so they are copied
  // out, read and copied back.
  const auto targets = condition_flags(flags);
  std::array<bool, kConditionFlagCount> values{};
  // Starting from the current flags means that an entry the XML reader leaves alone goes back
  // unchanged.
  for (std::size_t i = 0; i < targets.size(); ++i) values[i] = *targets[i];
  CORVALEN_RETURN_IF_ERROR(read_xml_flags(reader, "EventPageCondition_Flags", values, kConditionFlagNames));
  // Reached only after a successful read: on an error the flags keep their old values, even if
  // part of the array was already filled.
  for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = values[i];
  return {};
}

// The flags row names its own pair of readers because the flags share one byte in LCF but are
// child elements in XML.
constexpr RecordField<EventPageCondition> kEventPageConditionFields[] = {
    {1, "flags", nested_field<&EventPageCondition::flags, read_lcf_condition_flags, read_xml_condition_flags>},
    {2, "switch_a_id", &EventPageCondition::switch_a_id},
    {3, "switch_b_id", &EventPageCondition::switch_b_id},
    {4, "variable_id", &EventPageCondition::variable_id},
    {5, "variable_value", &EventPageCondition::variable_value},
    {6, "item_id", &EventPageCondition::item_id},
    {7, "actor_id", &EventPageCondition::actor_id},
    {8, "timer_sec", &EventPageCondition::timer_sec},
    {9, "timer2_sec", &EventPageCondition::timer2_sec},
    {10, "compare_operator", &EventPageCondition::compare_operator},
};

// EventPage::id has no row, so nothing read through this table sets it. The move route and the
// commands bring their own readers for each format.
constexpr RecordField<EventPage> kEventPageFields[] = {
    // Not reset first: the condition keeps the page's defaults for the
    // fields its chunks leave out.
    {2, "condition", nested_record_field<&EventPage::condition, "EventPageCondition">},
    {21, "character_name", &EventPage::character_name},
    {22, "character_index", &EventPage::character_index},
    {23, "character_direction", &EventPage::character_direction},
    {24, "character_pattern", &EventPage::character_pattern},
    {25, "translucent", &EventPage::translucent},
    {31, "move_type", &EventPage::move_type},
    {32, "move_frequency", &EventPage::move_frequency},
    {33, "trigger", &EventPage::trigger},
    {34, "layer", &EventPage::layer},
    {35, "overlap_forbidden", &EventPage::overlap_forbidden},
    {36, "animation_type", &EventPage::animation_type},
    {37, "move_speed", &EventPage::move_speed},
    {41, "move_route", nested_field<&EventPage::move_route, read_lcf_move_route, read_xml_move_route>},
    {51, "", DroppedInteger{}},
    {52, "event_commands", nested_field<&EventPage::event_commands, read_lcf_event_commands, read_xml_event_commands>},
};

constexpr RecordField<Event> kEventFields[] = {
    {1, "name", &Event::name},
    {2, "x", &Event::x},
    {3, "y", &Event::y},
    {5, "pages", record_list_field<&Event::pages>},
};

// Map::header has no row; the file reader stores it before the chunks are read.
constexpr RecordField<Map> kMapFields[] = {
    {1, "chipset_id", &Map::chipset_id},
    {2, "width", &Map::width},
    {3, "height", &Map::height},
    {11, "scroll_type", &Map::scroll_type},
    {31, "parallax_flag", &Map::parallax_flag},
    {32, "parallax_name", &Map::parallax_name},
    {33, "parallax_loop_x", &Map::parallax_loop_x},
    {34, "parallax_loop_y", &Map::parallax_loop_y},
    {35, "parallax_auto_loop_x", &Map::parallax_auto_loop_x},
    {36, "parallax_sx", &Map::parallax_sx},
    {37, "parallax_auto_loop_y", &Map::parallax_auto_loop_y},
    {38, "parallax_sy", &Map::parallax_sy},
    {40, "generator_flag", &Map::generator_flag},
    {41, "generator_mode", &Map::generator_mode},
    {42, "top_level", &Map::top_level},
    {48, "generator_tiles", &Map::generator_tiles},
    {49, "generator_width", &Map::generator_width},
    {50, "generator_height", &Map::generator_height},
    {51, "generator_surround", &Map::generator_surround},
    {52, "generator_upper_wall", &Map::generator_upper_wall},
    {53, "generator_floor_b", &Map::generator_floor_b},
    {54, "generator_floor_c", &Map::generator_floor_c},
    {55, "generator_extra_b", &Map::generator_extra_b},
    {56, "generator_extra_c", &Map::generator_extra_c},
    {60, "generator_x", &Map::generator_x},
    {61, "generator_y", &Map::generator_y},
    {62, "generator_tile_ids", &Map::generator_tile_ids},
    {71, "lower_layer", &Map::lower_layer},
    {72, "upper_layer", &Map::upper_layer},
    {81, "events", record_list_field<&Map::events>},
    {90, "save_count_2k3e", &Map::save_count_2k3e},
    {91, "save_count", &Map::save_count},
};

}  // namespace

// The bool tells the caller whether the field was taken; a failed read travels as the error
// instead.
LcfResult<bool> EventPageCondition::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kEventPageConditionFields, *this, id, size, reader);
}

LcfResult<bool> EventPageCondition::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kEventPageConditionFields, *this, name, reader);
}

LcfResult<bool> EventPage::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kEventPageFields, *this, id, size, reader);
}

LcfResult<bool> EventPage::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kEventPageFields, *this, name, reader);
}

LcfResult<bool> Event::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kEventFields, *this, id, size, reader);
}

LcfResult<bool> Event::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kEventFields, *this, name, reader);
}

// The map file reader passes this method by pointer to read_lcf_chunks, so the signature must fit
// that call. Fields change in place: after an error the earlier ones stay set, and the file reader
// returns the error instead of the map.
LcfResult<bool> Map::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kMapFields, *this, id, size, reader);
}

LcfResult<bool> Map::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kMapFields, *this, name, reader);
}

}  // namespace corvalen::lcf
