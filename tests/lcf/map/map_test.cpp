/*
 * Checks that a map record reads the same from LCF chunks and from XML, and pins down defaults,
 * flags, number lists and damaged input. A Field bundles both stored forms of one value with the
 * change it makes to an expected record; small factories build it, and nested_field and list_field
 * combine fields into larger ones. chunks_of, xml_of and apply then turn one field list into LCF
 * input, XML input and the expected record. Other tests write their bytes or XML by hand and read
 * them as a Map or as a single record.
 */
#include "lcf/map/map.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "support/base/allocation_counter.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::AllocationCounter;
using test::LcfBuilder;

// One field of a record in both stored forms, made from one value: the LCF
// chunk, the XML element, and what the value does to the expected record.
template <typename Record>
struct Field {
  // Appends to the builder it is given, so several fields can write into one record one after
  // another.
  std::function<void(LcfBuilder&)> lcf;
  std::string xml;
  // Touches only the field's own member, which lets apply run a list of them over one record.
  std::function<void(Record&)> set;
};

// The order matters for input: chunks and elements are written in the order of this vector.
template <typename Record>
using Fields = std::vector<Field<Record>>;

// Adds no closing 0 after the chunks. A caller that wants one appends it, as the whole-map read
// does with ber(0).
template <typename Record>
LcfBuilder chunks_of(const Fields<Record>& fields) {
  LcfBuilder chunks;
  for (const auto& field : fields) field.lcf(chunks);
  return chunks;
}

template <typename Record>
std::string xml_of(const Fields<Record>& fields) {
  std::string xml;
  for (const auto& field : fields) xml += field.xml;
  return xml;
}

template <typename Record>
void apply(const Fields<Record>& fields, Record& record) {
  for (const auto& field : fields) field.set(record);
}

// Inserts the content unescaped, so that nested elements can be passed as content. Text values
// given to the field factories must therefore hold no XML markup characters.
std::string element(std::string_view name, std::string_view content) {
  return fmt::format("<{0}>{1}</{0}>", name, content);
}

// The lambdas capture id, member and value by copy because they run after this call has returned.
// The name is used only here, while the XML is built, so a view of it is enough.
template <typename Record>
Field<Record> int_field(std::uint32_t id, std::string_view name, std::int32_t Record::*member, std::int32_t value) {
  return {[=](LcfBuilder& lcf) { lcf.int_chunk(id, value); }, element(name, std::to_string(value)),
          [=](Record& record) { record.*member = value; }};
}

template <typename Record>
Field<Record> flag_field(std::uint32_t id, std::string_view name, bool Record::*member, bool value) {
  // XML flags are written as T or F; the reader takes no other spelling as true, as
  // XmlFlagIsSetOnlyByT shows.
  return {[=](LcfBuilder& lcf) { lcf.flag_chunk(id, value); }, element(name, value ? "T" : "F"),
          [=](Record& record) { record.*member = value; }};
}

template <typename Record>
Field<Record> text_field(std::uint32_t id, std::string_view name, std::string Record::*member, std::string value) {
  return {[=](LcfBuilder& lcf) { lcf.text_chunk(id, value); }, element(name, value),
          [=](Record& record) { record.*member = value; }};
}

// Little-endian values of the element type's width; white-space separated
// decimal numbers in XML.
template <typename Record, typename Value>
Field<Record> array_field(std::uint32_t id, std::string_view name, std::vector<Value> Record::*member,
                          std::vector<Value> values) {
  LcfBuilder body;
  for (const Value value : values) {
    // Widening to 32 unsigned bits first makes the shift well defined for negative values, and
    // only the low sizeof(Value) bytes are written. As int16, -2 becomes 0xFFFFFFFE and gives FE
    // FF; 5000 is 0x1388 and gives 88 13. Element types wider than 32 bits would lose their upper
    // half.
    for (std::size_t i = 0; i < sizeof(Value); ++i) {
      body.raw({static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i))});
    }
  }
  return {[=](LcfBuilder& lcf) { lcf.chunk(id, body); }, element(name, fmt::format("{}", fmt::join(values, " "))),
          [=](Record& record) { record.*member = values; }};
}

template <typename Record, typename Nested>
Field<Record> nested_field(std::uint32_t id, std::string_view name, Nested Record::*member, std::string_view type,
                           Fields<Nested> fields) {
  // The XML form has one level more than the LCF form: the field's element holds an element named
  // after the record type, and that holds the nested fields. The chunk holds the nested chunks
  // directly.
  return {[=](LcfBuilder& lcf) { lcf.record_chunk(id, chunks_of(fields)); },
          element(name, element(type, xml_of(fields))),
          [=](Record& record) { apply(fields, record.*member); }};
}

// The id is kept apart from the fields because it is not stored as a chunk or child element: LCF
// puts it before the element's chunks, XML in an id attribute.
template <typename Item>
struct Element {
  std::int32_t id = 0;
  Fields<Item> fields;
};

// Builds the body, the XML and the expected items once, in one loop, so the three cannot differ in
// order or ids; the lambdas then only copy them out. Item needs an id member besides the fields
// listed.
template <typename Record, typename Item>
Field<Record> list_field(std::uint32_t id, std::string_view name, std::vector<Item> Record::*member,
                         std::string_view type, std::vector<Element<Item>> elements) {
  LcfBuilder body;
  // The count comes first, then each element as id and chunks. The events {4, ...}, {2, {}} give
  // 2, 4, the chunks of event 4, 2, and a record without fields.
  body.ber(static_cast<std::uint32_t>(elements.size()));
  std::string xml;
  std::vector<Item> items;
  for (const auto& each : elements) {
    body.ber(static_cast<std::uint32_t>(each.id)).record(chunks_of(each.fields));
    xml += fmt::format("<{0} id=\"{1}\">{2}</{0}>", type, each.id, xml_of(each.fields));
    Item item;
    item.id = each.id;
    apply(each.fields, item);
    items.push_back(std::move(item));
  }
  return {[=](LcfBuilder& lcf) { lcf.chunk(id, body); }, element(name, xml),
          [=](Record& record) { record.*member = items; }};
}

// The flags in bit order.
constexpr std::array<bool EventPageConditionFlags::*, 7> kConditionFlags = {
    &EventPageConditionFlags::switch_a, &EventPageConditionFlags::switch_b, &EventPageConditionFlags::variable,
    &EventPageConditionFlags::item,     &EventPageConditionFlags::actor,    &EventPageConditionFlags::timer,
    &EventPageConditionFlags::timer2};
// Must stay parallel to kConditionFlags: one index serves as bit number, member and XML name.
constexpr std::array<std::string_view, 7> kConditionFlagNames = {"switch_a", "switch_b", "variable", "item",
                                                                 "actor",    "timer",    "timer2"};

// Bit i sets flag i, and bit 7 is ignored. 0x35 has bits 0, 2, 4 and 5, which gives switch_a,
// variable, actor and timer.
EventPageConditionFlags flags_of_bits(std::uint8_t bits) {
  EventPageConditionFlags flags;
  for (std::size_t i = 0; i < kConditionFlags.size(); ++i) flags.*kConditionFlags[i] = (bits >> i) & 1;
  return flags;
}

Field<EventPageCondition> condition_flags_field(std::uint8_t bits) {
  std::string xml;
  for (std::size_t i = 0; i < kConditionFlagNames.size(); ++i) {
    // Cleared flags are written too, as F, because a flag the XML does not name would keep its old
    // value.
    xml += element(kConditionFlagNames[i], (bits >> i) & 1 ? "T" : "F");
  }
  return {[=](LcfBuilder& lcf) { lcf.chunk(1, LcfBuilder().raw({bits})); },
          element("flags", element("EventPageCondition_Flags", xml)),
          [=](EventPageCondition& condition) { condition.flags = flags_of_bits(bits); }};
}

// Sound steps (id 35) carry every item of a step in the LCF form.
Field<MoveRoute> sound_steps_field(std::vector<MoveCommand> steps) {
  LcfBuilder body;
  std::string xml;
  for (const auto& step : steps) {
    // A step is its id, the text length, the text and three numbers. "Bell" with 80, 120 and 40
    // takes nine bytes: 35, 4, four letters, 80, 120, 40.
    body.ber(35).ber(static_cast<std::uint32_t>(step.parameter_string.size())).text(step.parameter_string);
    body.ber(static_cast<std::uint32_t>(step.parameter_a)).ber(static_cast<std::uint32_t>(step.parameter_b));
    body.ber(static_cast<std::uint32_t>(step.parameter_c));
    xml += element("MoveCommand", element("command_id", "35") + element("parameter_string", step.parameter_string) +
                                      element("parameter_a", std::to_string(step.parameter_a)) +
                                      element("parameter_b", std::to_string(step.parameter_b)) +
                                      element("parameter_c", std::to_string(step.parameter_c)));
  }
  return {[=](LcfBuilder& lcf) { lcf.chunk(12, body); }, element("move_commands", xml),
          [=](MoveRoute& route) { route.move_commands = steps; }};
}

Field<EventPage> commands_field(std::vector<EventCommand> commands) {
  LcfBuilder body;
  std::string xml;
  // A command is stored as code, indent, text length, text, parameter count and parameters.
  // Negative parameters go through the unsigned cast, so -1 is written as 0xFFFFFFFF and has to
  // come back as -1.
  for (const auto& command : commands) {
    body.ber(static_cast<std::uint32_t>(command.code)).ber(static_cast<std::uint32_t>(command.indent));
    body.ber(static_cast<std::uint32_t>(command.string.size())).text(command.string);
    body.ber(static_cast<std::uint32_t>(command.parameters.size()));
    for (const auto parameter : command.parameters) body.ber(static_cast<std::uint32_t>(parameter));
    xml += element("EventCommand", element("code", std::to_string(command.code)) +
                                       element("indent", std::to_string(command.indent)) +
                                       element("string", command.string) +
                                       element("parameters", fmt::format("{}", fmt::join(command.parameters, " "))));
  }
  // Four zeros close the script. They have the shape of a command with code, indent, text length
  // and parameter count 0, yet add nothing to the expected list.
  body.raw({0, 0, 0, 0});
  return {[=](LcfBuilder& lcf) { lcf.chunk(52, body); }, element("event_commands", xml),
          [=](EventPage& page) { page.event_commands = commands; }};
}

// The header put in front takes 11 bytes, so error offsets from this helper count from there: the
// id of the first chunk is at 11.
LcfResult<Map> read_lcf_map(const LcfBuilder& chunks) {
  return read_lmu(LcfBuilder().header("LcfMapUnit").raw(chunks).bytes(), "");
}

LcfResult<Map> read_xml_map(std::string_view map_children) {
  const auto document = fmt::format("<?xml version=\"1.0\"?>\n<LMU>{}</LMU>", element("Map", map_children));
  return read_lmu_xml(as_bytes(document));
}

// A record read from its chunks alone, over `record`.
template <typename Record>
LcfResult<Record> read_lcf_record(const LcfBuilder& chunks, Record record = {}) {
  // No header is read here, so offsets start at 0 with the first chunk id. The given record is the
  // starting state, and members the data does not name keep their values.
  LcfReader reader(chunks.bytes(), "");
  CORVALEN_RETURN_IF_ERROR(read_lcf_chunks(record, &Record::read_lcf_field, reader));
  return record;
}

// A record read from the children of its element, over `record`.
template <typename Record>
LcfResult<Record> read_xml_record_of(std::string_view children, Record record = {}) {
  const auto document = element("Record", children);
  XmlPullReader reader(document);
  // The root has to be consumed before read_xml_record, which reads the children of the element
  // the reader stands in. The name "Record" is this helper's own; it only has to match the element
  // built above.
  CORVALEN_RETURN_IF_ERROR(expect_xml_root(reader, "Record"));
  CORVALEN_RETURN_IF_ERROR(read_xml_record(record, reader, &Record::read_xml_field));
  return record;
}

EventCommand command(std::int32_t code, std::int32_t indent, std::string text, std::vector<std::int32_t> parameters) {
  EventCommand command;
  command.code = code;
  command.indent = indent;
  command.string = std::move(text);
  command.parameters = std::move(parameters);
  return command;
}

MoveCommand sound_step(std::string name, std::int32_t volume, std::int32_t tempo, std::int32_t balance) {
  MoveCommand step;
  // sound_steps_field writes 35 without looking at command_id, so the expected step must carry the
  // same id to compare equal.
  step.command_id = 35;
  step.parameter_string = std::move(name);
  step.parameter_a = volume;
  step.parameter_b = tempo;
  step.parameter_c = balance;
  return step;
}

std::string error_of(const auto& result) { return result ? "no error" : result.error().format_message(); }

// Builds the map from the inside out, condition and route first, then page, event and map, so that
// one list covers the nested records as well. Many values are picked to differ from the defaults,
// since a reader that ignored the chunk would otherwise still match: generator_surround and repeat
// start true and are set false here, width starts at 20 and is set to 2.
TEST(MapRecord, EveryFieldReadsEqualFromLcfAndXml) {
  const Fields<EventPageCondition> condition = {
      condition_flags_field(0x35),  // switch_a, variable, actor, timer
      int_field(2, "switch_a_id", &EventPageCondition::switch_a_id, 11),
      int_field(3, "switch_b_id", &EventPageCondition::switch_b_id, 12),
      int_field(4, "variable_id", &EventPageCondition::variable_id, 13),
      int_field(5, "variable_value", &EventPageCondition::variable_value, -14),
      int_field(6, "item_id", &EventPageCondition::item_id, 15),
      int_field(7, "actor_id", &EventPageCondition::actor_id, 16),
      int_field(8, "timer_sec", &EventPageCondition::timer_sec, 17),
      int_field(9, "timer2_sec", &EventPageCondition::timer2_sec, 18),
      int_field(10, "compare_operator", &EventPageCondition::compare_operator, 5),
  };
  const Fields<MoveRoute> route = {
      sound_steps_field({sound_step("Bell", 80, 120, 40)}),
      flag_field(21, "repeat", &MoveRoute::repeat, false),
      flag_field(22, "skippable", &MoveRoute::skippable, true),
  };
  const Fields<EventPage> page = {
      nested_field(2, "condition", &EventPage::condition, "EventPageCondition", condition),
      text_field(21, "character_name", &EventPage::character_name, "Chara1"),
      int_field(22, "character_index", &EventPage::character_index, 5),
      int_field(23, "character_direction", &EventPage::character_direction, 8),
      int_field(24, "character_pattern", &EventPage::character_pattern, 2),
      flag_field(25, "translucent", &EventPage::translucent, true),
      int_field(31, "move_type", &EventPage::move_type, 4),
      int_field(32, "move_frequency", &EventPage::move_frequency, 6),
      int_field(33, "trigger", &EventPage::trigger, 3),
      int_field(34, "layer", &EventPage::layer, 2),
      flag_field(35, "overlap_forbidden", &EventPage::overlap_forbidden, true),
      int_field(36, "animation_type", &EventPage::animation_type, 4),
      int_field(37, "move_speed", &EventPage::move_speed, 6),
      nested_field(41, "move_route", &EventPage::move_route, "MoveRoute", route),
      commands_field({command(10110, 0, "Hello", {}), command(10220, 1, "", {3, -1, 200000})}),
  };
  // The second page completes the flags: every one set on one of the pages.
  const Fields<EventPage> second_page = {nested_field(2, "condition", &EventPage::condition, "EventPageCondition",
                                                      Fields<EventPageCondition>{condition_flags_field(0x4A)})};
  const Fields<Event> event = {
      text_field(1, "name", &Event::name, "Gate \xC3\xA9"),
      int_field(2, "x", &Event::x, 7),
      int_field(3, "y", &Event::y, 9),
      list_field(5, "pages", &Event::pages, "EventPage", std::vector<Element<EventPage>>{{3, page}, {1, second_page}}),
  };
  const Fields<Map> map = {
      int_field(1, "chipset_id", &Map::chipset_id, 3),
      int_field(2, "width", &Map::width, 2),
      int_field(3, "height", &Map::height, 1),
      int_field(11, "scroll_type", &Map::scroll_type, 3),
      flag_field(31, "parallax_flag", &Map::parallax_flag, true),
      text_field(32, "parallax_name", &Map::parallax_name, "Sky"),
      flag_field(33, "parallax_loop_x", &Map::parallax_loop_x, true),
      flag_field(34, "parallax_loop_y", &Map::parallax_loop_y, true),
      flag_field(35, "parallax_auto_loop_x", &Map::parallax_auto_loop_x, true),
      int_field(36, "parallax_sx", &Map::parallax_sx, -4),
      flag_field(37, "parallax_auto_loop_y", &Map::parallax_auto_loop_y, true),
      int_field(38, "parallax_sy", &Map::parallax_sy, 5),
      flag_field(40, "generator_flag", &Map::generator_flag, true),
      int_field(41, "generator_mode", &Map::generator_mode, 2),
      flag_field(42, "top_level", &Map::top_level, true),
      int_field(48, "generator_tiles", &Map::generator_tiles, 1),
      int_field(49, "generator_width", &Map::generator_width, 6),
      int_field(50, "generator_height", &Map::generator_height, 3),
      flag_field(51, "generator_surround", &Map::generator_surround, false),
      flag_field(52, "generator_upper_wall", &Map::generator_upper_wall, false),
      flag_field(53, "generator_floor_b", &Map::generator_floor_b, false),
      flag_field(54, "generator_floor_c", &Map::generator_floor_c, false),
      flag_field(55, "generator_extra_b", &Map::generator_extra_b, false),
      flag_field(56, "generator_extra_c", &Map::generator_extra_c, false),
      array_field(60, "generator_x", &Map::generator_x, std::vector<std::uint32_t>{1, 4294967295u}),
      array_field(61, "generator_y", &Map::generator_y, std::vector<std::uint32_t>{2147483648u}),
      array_field(62, "generator_tile_ids", &Map::generator_tile_ids, std::vector<std::int16_t>{5000, -2}),
      array_field(71, "lower_layer", &Map::lower_layer, std::vector<std::int16_t>{1, 2}),
      array_field(72, "upper_layer", &Map::upper_layer, std::vector<std::int16_t>{10000, 32767}),
      // Not sorted: the data's order stands.
      list_field(81, "events", &Map::events, "Event", std::vector<Element<Event>>{{4, event}, {2, {}}}),
      int_field(90, "save_count_2k3e", &Map::save_count_2k3e, 12),
      int_field(91, "save_count", &Map::save_count, 34),
  };
  // Field by field first, so that a failure names the field.
  for (const auto& field : map) {
    SCOPED_TRACE(field.xml);
    Map single;
    field.set(single);
    LcfBuilder chunk;
    field.lcf(chunk);
    // The chunk goes in without a closing 0, so this also covers a record that simply ends with
    // the data.
    auto from_lcf = read_lcf_map(chunk);
    const auto from_xml = read_xml_map(field.xml);
    ASSERT_TRUE(from_lcf) << error_of(from_lcf);
    ASSERT_TRUE(from_xml) << error_of(from_xml);
    // The XML form has no header and the expected map has none either, so the one LCF filled in
    // must go before comparing.
    from_lcf->header.clear();
    EXPECT_TRUE(*from_lcf == single);
    EXPECT_TRUE(*from_xml == single);
  }

  Map expected;
  apply(map, expected);

  // With the fields in one record, a reader that took too few or too many bytes for one chunk
  // would upset those after it, which the single reads above cannot show. The 0 appended here ends
  // the chunk list.
  auto from_lcf = read_lcf_map(chunks_of(map).ber(0));
  ASSERT_TRUE(from_lcf) << error_of(from_lcf);
  EXPECT_EQ(from_lcf->header, "LcfMapUnit");
  from_lcf->header.clear();
  EXPECT_EQ(*from_lcf, expected);

  const auto from_xml = read_xml_map(xml_of(map));
  ASSERT_TRUE(from_xml) << error_of(from_xml);
  EXPECT_EQ(*from_xml, expected);
}

TEST(MapRecord, DefaultsAreThoseOfANewMap) {
  const Map map;
  // Written as numbers because expected maps elsewhere start from Map itself and would follow a
  // changed default unnoticed.
  EXPECT_EQ(std::tie(map.chipset_id, map.width, map.height, map.generator_width, map.generator_height),
            std::tuple(1, 20, 15, 4, 1));
  EXPECT_TRUE(map.generator_surround && map.generator_upper_wall && map.generator_floor_b && map.generator_floor_c &&
              map.generator_extra_b && map.generator_extra_c);

  // A page made from an element or a list entry with nothing but its id.
  const auto from_xml = read_xml_record_of<Event>("<pages><EventPage id=\"3\"/></pages>");
  // Chunk 5 is the event's page list; its one entry has id 3 and no chunks. Both forms must
  // construct the page with the same defaults before filling it.
  const auto from_lcf = read_lcf_record<Event>(LcfBuilder().list_chunk(5, {{3, LcfBuilder()}}));
  ASSERT_TRUE(from_xml) << error_of(from_xml);
  ASSERT_TRUE(from_lcf) << error_of(from_lcf);
  ASSERT_EQ(from_xml->pages.size(), 1u);
  EXPECT_EQ(from_xml->pages, from_lcf->pages);
  const auto& page = from_xml->pages[0];
  EXPECT_EQ(page.id, 3);
  EXPECT_EQ(std::tie(page.character_direction, page.character_pattern, page.move_type, page.move_frequency,
                     page.move_speed),
            std::tuple(2, 1, 1, 3, 3));
  EXPECT_TRUE(page.move_route.repeat);
  EXPECT_FALSE(page.move_route.skippable);
  const auto& condition = page.condition;
  EXPECT_EQ(std::tie(condition.switch_a_id, condition.switch_b_id, condition.variable_id, condition.item_id,
                     condition.actor_id, condition.compare_operator),
            std::tuple(1, 1, 1, 1, 1, 1));
  EXPECT_EQ(condition.flags, EventPageConditionFlags{});
}

TEST(EventPageCondition, FlagsAreTheLowSevenBitsOfOneByte) {
  struct Case {
    LcfBuilder chunks;
    EventPageConditionFlags flags;
    // Starts at 1, the record's own default, so only the case that stores a switch_a_id has to
    // name it.
    std::int32_t switch_a_id = 1;
  };
  // In 0x45 bits 0, 2 and 6 are set, and 0x80 has only the unused bit 7. In the case with three
  // bytes the following chunk must still give 9, which shows that reading resumes at the end of
  // the chunk and not after its first byte. In the last case the second flags chunk replaces what
  // the first one set.
  const Case cases[] = {
      {LcfBuilder().chunk(1, LcfBuilder().raw({0x45})), {.switch_a = true, .variable = true, .timer2 = true}},
      {LcfBuilder().chunk(1, LcfBuilder().raw({0x80})), {}},
      {LcfBuilder().chunk(1, LcfBuilder().raw({0xFF})), flags_of_bits(0x7F)},
      // The first byte counts, the rest of the chunk is passed over.
      {LcfBuilder().chunk(1, LcfBuilder().raw({0x02, 0x7F, 0x7F})).int_chunk(2, 9), {.switch_b = true}, 9},
      // An empty chunk clears them all.
      {LcfBuilder().chunk(1, LcfBuilder().raw({0x7F})).chunk(1, LcfBuilder()), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chunks.bytes()));
    const auto condition = read_lcf_record<EventPageCondition>(c.chunks);
    ASSERT_TRUE(condition) << error_of(condition);
    EXPECT_EQ(condition->flags, c.flags);
    EXPECT_EQ(condition->switch_a_id, c.switch_a_id);
  }

  // The flags byte missing from the data.
  const auto cut = read_lcf_record<EventPageCondition>(LcfBuilder().chunk_sized(1, 1, LcfBuilder()));
  // The chunk id and size take offsets 0 and 1, so the missing byte is at 2.
  EXPECT_EQ(cut, std::unexpected(LcfError{LcfError::Eof{2, 1}}));
}

TEST(EventPageCondition, XmlFlagIsSetOnlyByT) {
  EventPageCondition old;
  // Two flags start set to tell the outcomes apart: item is named with "true", which is not T, and
  // gets cleared, while timer is not named and stays set.
  old.flags = {.item = true, .timer = true};
  const auto condition = read_xml_record_of<EventPageCondition>(
      "<flags><EventPageCondition_Flags><switch_a> T </switch_a><item>true</item><timer2>T</timer2>"
      "<other>T</other></EventPageCondition_Flags></flags>",
      old);
  ASSERT_TRUE(condition) << error_of(condition);
  // Flags not named keep their values.
  EXPECT_EQ(condition->flags, (EventPageConditionFlags{.switch_a = true, .timer = true, .timer2 = true}));

  // The same rule holds for a plain flag field: white space around T is dropped, and "true" reads
  // as false.
  const auto flag =
      read_xml_record_of<EventPage>("<translucent>\n T\t</translucent><overlap_forbidden>true</overlap_forbidden>");
  ASSERT_TRUE(flag) << error_of(flag);
  EXPECT_TRUE(flag->translucent);
  EXPECT_FALSE(flag->overlap_forbidden);
}

TEST(MapRecord, GeneratorCoordinatesAreUnsigned32BitValues) {
  const auto six_bytes = read_lcf_map(LcfBuilder().chunk(60, LcfBuilder().raw({1, 2, 3, 4, 5, 6})));
  ASSERT_TRUE(six_bytes) << error_of(six_bytes);
  // Bytes 1 to 4 make 0x04030201. The two left over still count as a value, but it is 0 and not
  // built from 5 and 6.
  EXPECT_EQ(six_bytes->generator_x, (std::vector<std::uint32_t>{0x04030201, 0}));

  // The data ends inside the second value: the first is kept, then the
  // read fails at the second.
  const auto two_values = LcfBuilder().le32({0xFFFFFFFF, 7}).bytes();
  LcfReader reader(two_values, "");
  std::vector<std::uint32_t> values{9};
  // A size of 12 announces three values while the eight bytes hold two. The read therefore fails
  // at offset 8 for want of 4 bytes, with both values already in the list and the old 9 gone.
  const auto cut = read_lcf_i32_array_field(values, reader, 12);
  EXPECT_EQ(cut, std::unexpected(LcfError{LcfError::Eof{8, 4}}));
  EXPECT_EQ(values, (std::vector<std::uint32_t>{0xFFFFFFFF, 7}));

  struct Case {
    std::string_view text;
    std::vector<std::uint32_t> values;
  };
  // An entry that is negative, not a number or above 4294967295 becomes 0 and keeps its place, so
  // later values do not shift. The literal is split before the 7 because the hex escape would
  // otherwise take that digit in.
  const Case cases[] = {
      {"1 +2 -3 x 4294967296", {1, 2, 0, 0, 0}},
      {" 4294967295\xE3\x80\x80" "7\n", {4294967295u, 7}},  // U+3000 separates too
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with a value to show that parsing replaces the list; for an empty text it ends up
    // empty.
    std::vector<std::uint32_t> list{5};
    parse_xml_u32_list(list, c.text);
    EXPECT_EQ(list, c.values);
  }
}

TEST(MapRecord, LayersAreStoredAsTheDataGivesThem) {
  // An odd byte adds a 0; no comparison with width x height.
  const auto map =
      read_lcf_map(LcfBuilder().chunk(71, LcfBuilder().le16({5, -1}).raw({9})).chunk(72, LcfBuilder().le16({3})));
  ASSERT_TRUE(map) << error_of(map);
  // Five bytes give two whole values and a third for the odd byte, which is 0 and not 9. The
  // default size of 20 x 15 would call for 300 tiles, yet three and one are accepted.
  EXPECT_EQ(map->lower_layer, (std::vector<std::int16_t>{5, -1, 0}));
  EXPECT_EQ(map->upper_layer, (std::vector<std::int16_t>{3}));

  const auto xml = read_xml_map("<lower_layer>1 x -2</lower_layer>");
  ASSERT_TRUE(xml) << error_of(xml);
  EXPECT_EQ(xml->lower_layer, (std::vector<std::int16_t>{1, 0, -2}));
}

TEST(EventPage, ScriptSizeChunkIsReadAndDropped) {
  // One command with code 10, no text and no parameters, then the four closing zeros: eight bytes
  // in all.
  const auto script = LcfBuilder().ber(10).ber(0).ber(0).ber(0).raw({0, 0, 0, 0});
  // Neither 999 nor 1 is the script's size, and chunk 51 comes once before and once after the
  // script, so the result cannot depend on its value or its place.
  for (const auto& chunks :
       {LcfBuilder().int_chunk(51, 999).chunk(52, script), LcfBuilder().chunk(52, script).int_chunk(51, 1)}) {
    const auto page = read_lcf_record<EventPage>(chunks);
    ASSERT_TRUE(page) << error_of(page);
    EXPECT_EQ(*page, (EventPage{.event_commands = {command(10, 0, "", {})}}));
  }
}

TEST(MapRecord, XmlListsTakeTheirIdsAndSkipOtherChildren) {
  // Other and Page are skipped along with their contents, since only elements of the list's type
  // count. A missing id and the unreadable "x" both leave the default id, and the Event elements
  // still add an entry each.
  const auto map = read_xml_map(
      "<events><Event><name>A</name></Event><Other id=\"9\"><name>B</name></Other><Event id=\"x\"/>"
      "<Event id=\"6\"><pages><EventPage id=\"2\"/><Page id=\"3\"/></pages></Event></events>");
  ASSERT_TRUE(map) << error_of(map);
  ASSERT_EQ(map->events.size(), 3u);
  EXPECT_EQ(map->events[0], (Event{.name = "A"}));
  EXPECT_EQ(map->events[1], Event{});
  EXPECT_EQ(map->events[2], (Event{.id = 6, .pages = {EventPage{.id = 2}}}));
}

TEST(MapRecord, DamagedDataFailsOrStaysWithinTheData) {
  // A text or a list element cut off by the end of the data.
  const auto cut_name =
      read_lcf_map(LcfBuilder().list_chunk(81, {{1, LcfBuilder().chunk_sized(1, 40, LcfBuilder().text("Ga"))}}));
  // After the 11 header bytes come chunk id 81, its size, the count, the event id, the name's
  // chunk id and its size, at offsets 11 to 16. The text starts at 17 and lacks most of its 40
  // bytes.
  EXPECT_EQ(cut_name, std::unexpected(LcfError{LcfError::Eof{17, 40}}));
  const auto cut_id = read_lcf_map(LcfBuilder().chunk(81, LcfBuilder().ber(2).raw({0x81})));
  // The count 2 is at offset 13 and 0x81 at 14. Its continuation bit asks for another byte, which
  // is missing at 15.
  EXPECT_EQ(cut_id, std::unexpected(LcfError{LcfError::Ber{15}}));
  // Event 1, page 1, a condition chunk whose flags chunk has no byte.
  const auto page_without_flags_byte = LcfBuilder().ber(1).ber(1).raw({0x02, 0x02, 0x01, 0x01});
  const auto cut_condition =
      read_lcf_map(LcfBuilder().chunk(81, LcfBuilder().ber(1).ber(1).chunk_sized(5, 9, page_without_flags_byte)));
  // Offsets 11 to 16 hold the event list up to the size of its page chunk, 17 and 18 the page
  // count and id, 19 to 22 the condition and flags chunk ids with their sizes. The flags byte
  // would be at 23.
  EXPECT_EQ(cut_condition, std::unexpected(LcfError{LcfError::Eof{23, 1}}));

  // Counts of 2^31-1 with one event of one page: the lists stop at the end
  // of the data after a bounded number of default elements.
  constexpr std::uint32_t kHuge = 0x7FFFFFFF;
  const auto page_list = LcfBuilder().ber(kHuge).ber(1).text_chunk(21, "Hero");
  const auto events = LcfBuilder().ber(kHuge).ber(1).chunk_sized(5, kHuge, page_list);
  const auto data = LcfBuilder().header("LcfMapUnit").chunk_sized(81, kHuge, events).bytes();
  // Created after the input is built, so that only the allocations of the read itself count
  // towards the limit of 16 MiB.
  const AllocationCounter counter;
  const auto map = read_lmu(data, "");
  EXPECT_LT(counter.allocated_bytes(), 16u * 1024 * 1024);
  ASSERT_TRUE(map) << error_of(map);
  ASSERT_EQ(map->events.size(), 1u);
  const auto& pages = map->events[0].pages;
  // One page comes from the data; the rest are defaults added after its end, up to the fixed limit
  // and not up to the announced count.
  ASSERT_EQ(pages.size(), 1 + limits::kDefaultElementsPastEnd);
  EXPECT_EQ(pages[0], (EventPage{.id = 1, .character_name = "Hero"}));
  EXPECT_EQ(pages.back(), EventPage{});
}

}  // namespace
}  // namespace corvalen::lcf
