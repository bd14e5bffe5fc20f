/*
 * Converts move routes and their steps between the in-memory structs, the LCF binary form and the
 * XML form. A step is a bare run of items chosen by its command id, so reading, sizing and writing
 * all ask the same two helpers, carries_text and carried_integers, which items follow. A route is
 * a chunk record: one field table serves both of its readers, and one template yields both its
 * size and its bytes. A size must match the bytes exactly, because it is written in front of them.
 */
#include "lcf/map/move_route.hpp"

#include <array>
#include <utility>

#include "lcf/map/event_command.hpp"
#include "lcf/propagate.hpp"
#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/record_fields.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {

// Steps carry no id: an id attribute on a "MoveCommand" element is ignored.
template <>
struct XmlListItem<MoveCommand> {
  static constexpr std::string_view kElementName = "MoveCommand";
  static MoveCommand make_default() { return {}; }
  static void set_id(MoveCommand&, std::int32_t) {}
  static LcfResult<bool> read_field(MoveCommand& step, std::string_view name, XmlPullReader& reader) {
    return step.read_xml_field(name, reader);
  }
};

namespace {

constexpr std::int32_t kSwitchOn = 32;
constexpr std::int32_t kSwitchOff = 33;
constexpr std::int32_t kChangeGraphic = 34;
constexpr std::int32_t kPlaySound = 35;

constexpr std::uint32_t kStepsLengthId = 11;
constexpr std::uint32_t kStepsId = 12;
constexpr std::uint32_t kRepeatId = 21;
constexpr std::uint32_t kSkippableId = 22;

// In the LCF form the text stands between the id and the integers, so this is tested before the
// integers are handled.
bool carries_text(std::int32_t command_id) {
  return command_id == kChangeGraphic || command_id == kPlaySound;
}

// How many of parameter_a, _b, _c the id carries, in that order.
std::size_t carried_integers(std::int32_t command_id) {
  // The count selects a prefix of a, b, c. An id outside 32 to 35 carries nothing, so its step is
  // the id alone.
  switch (command_id) {
    case kSwitchOn:
    case kSwitchOff:
    case kChangeGraphic:
      return 1;
    case kPlaySound:
      return 3;
    default:
      return 0;
  }
}

// The steps as a chunk body: one after another, no count, no terminator.
struct StepsBody {
  // Borrowed from the route's vector: the body must not outlive the route or a change to its list.
  std::span<const MoveCommand> steps;

  // Must equal the number of bytes write_lcf puts out, since chunk 11 stores this value.
  std::uint32_t lcf_size(const LcfWriter& writer) const {
    std::uint32_t size = 0;
    for (const MoveCommand& step : steps) size += step.lcf_size(writer);
    return size;
  }
  void write_lcf(LcfWriter& writer) const {
    for (const MoveCommand& step : steps) step.write_lcf(writer);
  }
};

}  // namespace

LcfResult<void> MoveCommand::read_lcf(LcfReader& reader) {
  // The id comes first because it decides which items follow.
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(command_id, reader));
  if (carries_text(command_id)) {
    CORVALEN_RETURN_IF_ERROR(read_lcf_text_item(parameter_string, reader));
  }
  // Listed in file order, so the loop takes the first few: id 34 fills only parameter_a, id 35 all
  // three. Fields the id does not carry are left untouched, which is why the caller passes a fresh
  // step.
  const std::array<std::int32_t*, 3> integers = {&parameter_a, &parameter_b, &parameter_c};
  for (std::size_t i = 0; i < carried_integers(command_id); ++i) {
    CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(*integers[i], reader));
  }
  return {};
}

LcfResult<bool> MoveCommand::read_xml_field(std::string_view name, XmlPullReader& reader) {
  // Reading before the name is compared consumes the text of an unknown child too, so the method
  // can report every name as handled.
  CORVALEN_ASSIGN_OR_RETURN(const auto text, read_xml_text(reader));
  if (name == "command_id") {
    parse_xml_i32(command_id, text);
  } else if (name == "parameter_string") {
    parameter_string = text;
  } else if (name == "parameter_a") {
    parse_xml_i32(parameter_a, text);
  } else if (name == "parameter_b") {
    parse_xml_i32(parameter_b, text);
  } else if (name == "parameter_c") {
    parse_xml_i32(parameter_c, text);
  }
  return true;
}

std::uint32_t MoveCommand::lcf_size(const LcfWriter& writer) const {
  // The cast sizes a negative value by its 32-bit pattern, so -1 takes five BER bytes. A switch-on
  // step with switch 200 is 1 byte for the id and 2 for the switch, 3 in all.
  std::uint32_t size = ber_length(static_cast<std::uint32_t>(command_id));
  if (carries_text(command_id)) size += text_item_lcf_size(parameter_string, writer);
  const std::array integers = {parameter_a, parameter_b, parameter_c};
  for (std::size_t i = 0; i < carried_integers(command_id); ++i) {
    size += ber_length(static_cast<std::uint32_t>(integers[i]));
  }
  return size;
}

// The order of items mirrors read_lcf, and each item written here has its counterpart in lcf_size;
// change the three together.
void MoveCommand::write_lcf(LcfWriter& writer) const {
  writer.write_ber(static_cast<std::uint32_t>(command_id));
  if (carries_text(command_id)) write_lcf_text_item(parameter_string, writer);
  const std::array integers = {parameter_a, parameter_b, parameter_c};
  for (std::size_t i = 0; i < carried_integers(command_id); ++i) {
    writer.write_ber(static_cast<std::uint32_t>(integers[i]));
  }
}

LcfResult<void> read_lcf_move_commands(std::vector<MoveCommand>& steps, LcfReader& reader, std::int64_t chunk_size) {
  steps.clear();
  // The end is an absolute position, compared only between steps: a step that begins before it is
  // read whole.
  const std::size_t end = reader.chunk_end(reader.position(), chunk_size);
  // Every step consumes at least its id's byte, so the list is bounded by
  // the data.
  while (reader.position() < end && !reader.at_end()) {
    MoveCommand step;
    CORVALEN_RETURN_IF_ERROR(step.read_lcf(reader));
    steps.push_back(std::move(step));
  }
  return {};
}

LcfResult<void> read_xml_move_commands(std::vector<MoveCommand>& steps, XmlPullReader& reader) {
  // The list reader takes the element name and the field reader from the XmlListItem
  // specialisation above, which must be declared before this call instantiates the template.
  return read_xml_list(steps, reader);
}

namespace {

// The steps' byte length (11) is only a hint when read, since chunk 12
// gives its own size; it is written before the steps when there are any.
constexpr RecordField<MoveRoute> kRouteFields[] = {
    {kStepsLengthId, "", DroppedInteger{}},
    {kStepsId, "move_commands", nested_field<&MoveRoute::move_commands, read_lcf_move_commands, read_xml_move_commands>},
    {kRepeatId, "repeat", &MoveRoute::repeat},
    {kSkippableId, "skippable", &MoveRoute::skippable},
};

// Run with a ChunkSizer for the size and a ChunkEmitter for the bytes, so both make the same
// choice of chunks. An empty route with default flags comes out as chunk 12 without steps, then
// the closing 0.
template <typename Out>
void put_route_chunks(const MoveRoute& route, Out& out) {
  const StepsBody steps{route.move_commands};
  if (!route.move_commands.empty()) {
    // The text's size depends on the writer, so the steps are measured with the writer the output
    // holds. A step with id 5 and a switch-on step for switch 200 give 1 + 3 = 4 here.
    out.integer(kStepsLengthId, static_cast<std::int32_t>(steps.lcf_size(out.writer())));
  }
  out.record(kStepsId, steps);
  // The table's chunks 11 and 12 are read only; 21 and 22 follow.
  out.fields(kRouteFields, route);
  out.end();
}

}  // namespace

LcfResult<bool> MoveRoute::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kRouteFields, *this, id, size, reader);
}

LcfResult<bool> MoveRoute::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kRouteFields, *this, name, reader);
}

std::uint32_t MoveRoute::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_route_chunks(*this, sizer);
  return sizer.size();
}

void MoveRoute::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_route_chunks(*this, emitter);
}

LcfResult<void> read_lcf_move_route(MoveRoute& route, LcfReader& reader) {
  return read_lcf_chunks(route, &MoveRoute::read_lcf_field, reader);
}

LcfResult<void> read_xml_move_route(MoveRoute& route, XmlPullReader& reader) {
  return read_xml_nested_record(route, "MoveRoute", reader, &MoveRoute::read_xml_field);
}

}  // namespace corvalen::lcf
