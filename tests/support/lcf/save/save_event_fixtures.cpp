/*
 * Supplies matching pairs for the save event records: a table of fields that builds both stored
 * forms, and the record that reading them has to give. Larger tables are put together from smaller
 * ones: the frame goes into the execution state's stack, the state into the common event and the
 * map event, and the character records wrap their own fields in a shared head and tail. The two
 * halves of a pair are written out separately and share only the command table and the state's
 * runtime flags, so any other changed value has to be changed in both.
 */
#include "support/lcf/save/save_event_fixtures.hpp"

#include <cstdint>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace corvalen::test {
namespace {

using lcf::EventCommand;
using lcf::MoveCommand;
using lcf::SaveEventExecStateRuntimeFlag;

// The 4-byte little-endian kind of the clone ids, which only these records
// have.
FixtureField u32_le_field(std::uint32_t chunk_id, std::string_view xml_name, std::uint32_t value) {
  // The value is widened to 64 bits because le32 takes signed elements; 9 is stored as 09 00 00
  // 00, where BER would take one byte. The XML form is the unsigned decimal.
  return {chunk_id, std::string(xml_name), LcfBuilder().le32({std::int64_t{value}}), fmt::format("{}", value)};
}

// Adds the fields of `more` at the end in their order. They are moved out one by one even when the
// caller passes a non-const lvalue, so a list given here must not be used afterwards.
template <typename Fields>
void append(std::vector<FixtureField>& fields, Fields&& more) {
  for (auto& field : more) fields.push_back(std::move(field));
}

// A frame's command list: chunk 1 (its byte length) and chunk 2, named
// "commands" in XML.
std::vector<FixtureField> frame_commands_fields(std::span<const FixtureCommand> commands) {
  auto fields = event_commands_fields(1, 2, commands);
  // Only the element name is replaced; the chunk ids 1 and 2 passed above stay as they are.
  fields[1].xml_name = "commands";
  return {std::move(fields[0]), std::move(fields[1])};
}

// The one source of the commands for both the field table and the expected frame. FixtureCommand
// holds its text as a string_view, which is fine here because it points to string literals. The
// second command covers an empty text, an indent other than 0 and a negative parameter.
const std::vector<FixtureCommand>& frame_commands() {
  static const std::vector<FixtureCommand> commands = {
      {10110, 0, "アレックスだ", {}},
      {11410, 1, "", {30, -1}},
  };
  return commands;
}

// Name and value of the single flag used by the frame table and the base tail. The two arrays go
// to bit_flags_field together and must keep the same length and order; one set flag in the low bit
// makes the byte 01.
constexpr std::array<std::string_view, 1> kReservedFlagName = {"reserved_1"};
constexpr std::array<bool, 1> kReservedFlagSet = {true};

// Three flags spread over the three bytes.
lcf::SaveEventExecStateRuntimeFlags state_runtime_flags() {
  // Starts with all flags false and uses each enumerator's value as its index, so that index has
  // to be the flag's place in the bit order of kSaveEventExecStateRuntimeFlagNames too.
  lcf::SaveEventExecStateRuntimeFlags flags{};
  for (const auto flag :
       {SaveEventExecStateRuntimeFlag::conf_override_active, SaveEventExecStateRuntimeFlag::patch_maniac_off,
        SaveEventExecStateRuntimeFlag::use_rpg2k_battle_system_off}) {
    flags[static_cast<std::size_t>(flag)] = true;
  }
  return flags;
}

std::vector<FixtureField> move_route_fields() {
  LcfBuilder steps;
  // Two steps in a row with nothing between them: command 1 is its id alone, while command 34 is
  // followed by a length, the five bytes of the text and one parameter. The XML below names just
  // the same values, so the remaining members of each step stay at their defaults in both forms.
  steps.ber(1).ber(34).ber(5).text("Chara").ber(2);
  const std::string xml =
      xml_element("MoveCommand", xml_element("command_id", "1")) +
      xml_element("MoveCommand", xml_element("command_id", "34") + xml_element("parameter_string", "Chara") +
                                     xml_element("parameter_a", "2"));
  std::vector<FixtureField> fields;
  // The byte length of the steps, 1 + 1 + 1 + 5 + 1 = 9, not the number of commands. It has to be
  // taken before the next line moves `steps` away.
  fields.push_back(count_field(11, static_cast<std::uint32_t>(steps.size())));
  fields.push_back({12, "move_commands", std::move(steps), xml});
  fields.push_back(flag_field(21, "repeat", false));
  fields.push_back(flag_field(22, "skippable", true));
  return fields;
}

// The route that move_route_fields describes, repeated by hand. It is a member of each character
// record through fill_nondefault_base, so a change to the steps or flags must be made in both
// functions.
lcf::MoveRoute nondefault_move_route() {
  lcf::MoveRoute route;
  route.move_commands.push_back(MoveCommand{.command_id = 1, .parameter_string = ""});
  route.move_commands.push_back(MoveCommand{.command_id = 34, .parameter_string = "Chara", .parameter_a = 2});
  route.repeat = false;
  route.skippable = true;
  return route;
}

// The base chunks written before a record's own ones.
std::vector<FixtureField> base_head_fields() {
  const auto route = move_route_fields();
  std::vector<FixtureField> fields;
  // expect_fixture_reads_equal drops the fields one at a time and wants a different record each
  // time, so a table given to it needs values that differ from the member's default. That holds
  // for the false and 0 entries here as well: check the default before changing one.
  fields.push_back(flag_field(1, "active", false));
  fields.push_back(int_field(11, "map_id", 4));
  fields.push_back(int_field(12, "position_x", 10));
  fields.push_back(int_field(13, "position_y", 11));
  fields.push_back(int_field(21, "direction", 1));
  fields.push_back(int_field(22, "facing", 3));
  fields.push_back(int_field(23, "anim_frame", 0));
  fields.push_back(int_field(24, "transparency", 3));
  fields.push_back(int_field(31, "remaining_step", 16));
  fields.push_back(int_field(32, "move_frequency", 4));
  fields.push_back(int_field(33, "layer", 0));
  fields.push_back(flag_field(34, "overlap_forbidden", true));
  fields.push_back(int_field(35, "animation_type", 2));
  fields.push_back(flag_field(36, "lock_facing", true));
  fields.push_back(int_field(37, "move_speed", 5));
  // The whole route table becomes the body of this one chunk, ended by its own 0, so its ids 11,
  // 12, 21 and 22 do not clash with the same ids in this table.
  fields.push_back(record_field(41, "move_route", "MoveRoute", route));
  fields.push_back(flag_field(42, "move_route_overwrite", true));
  fields.push_back(int_field(43, "move_route_index", 1));
  fields.push_back(flag_field(44, "move_route_finished", true));
  fields.push_back(flag_field(46, "sprite_hidden", true));
  fields.push_back(flag_field(47, "move_route_through", true));
  fields.push_back(int_field(48, "anim_paused", 1));
  fields.push_back(flag_field(51, "through", true));
  fields.push_back(int_field(52, "stop_count", 7));
  fields.push_back(int_field(53, "anim_count", 8));
  fields.push_back(int_field(54, "max_stop_count", 9));
  fields.push_back(flag_field(61, "jumping", true));
  // A negative coordinate next to a positive one, so that a lost sign shows up.
  fields.push_back(int_field(62, "begin_jump_x", -3));
  fields.push_back(int_field(63, "begin_jump_y", 4));
  fields.push_back(flag_field(71, "pause", true));
  fields.push_back(flag_field(72, "flying", true));
  fields.push_back(text_field(73, "sprite_name", "アレックス"));
  fields.push_back(int_field(74, "sprite_id", 6));
  fields.push_back(flag_field(75, "processed", true));
  fields.push_back(int_field(81, "flash_red", 0));
  fields.push_back(int_field(82, "flash_green", 31));
  fields.push_back(int_field(83, "flash_blue", 15));
  fields.push_back(real_field(84, "flash_current_level", 0.75));
  fields.push_back(int_field(85, "flash_time_left", 12));
  return fields;
}

// The base chunks written after a record's own ones.
std::vector<FixtureField> base_tail_fields() {
  std::vector<FixtureField> fields;
  fields.push_back(int_field(201, "cext_move_failure_count", 3));
  // 4000000000 is above 2147483647, the largest signed 32-bit value, so reading the id as signed
  // would change it in the record.
  fields.push_back(u32_le_field(202, "cext_clone_map_id", 4000000000u));
  fields.push_back(u32_le_field(203, "cext_clone_event_id", 9));
  fields.push_back(bit_flags_field(204, "corvalen_runtime_flags", "SaveMapEventBase_CExtEventRuntime_Flags",
                                   kReservedFlagName, kReservedFlagSet));
  return fields;
}

// Sets the shared members to the values of base_head_fields and base_tail_fields, in the same
// order, which makes the lists easy to compare. It works through a reference to the base, so the
// party, vehicle and map event builders call it on their own record and then set only the members
// they add.
void fill_nondefault_base(lcf::SaveMapEventBase& base) {
  base.active = false;
  base.map_id = 4;
  base.position_x = 10;
  base.position_y = 11;
  base.direction = 1;
  base.facing = 3;
  base.anim_frame = 0;
  base.transparency = 3;
  base.remaining_step = 16;
  base.move_frequency = 4;
  base.layer = 0;
  base.overlap_forbidden = true;
  base.animation_type = 2;
  base.lock_facing = true;
  base.move_speed = 5;
  base.move_route = nondefault_move_route();
  base.move_route_overwrite = true;
  base.move_route_index = 1;
  base.move_route_finished = true;
  base.sprite_hidden = true;
  base.move_route_through = true;
  base.anim_paused = 1;
  base.through = true;
  base.stop_count = 7;
  base.anim_count = 8;
  base.max_stop_count = 9;
  base.jumping = true;
  base.begin_jump_x = -3;
  base.begin_jump_y = 4;
  base.pause = true;
  base.flying = true;
  base.sprite_name = "アレックス";
  base.sprite_id = 6;
  base.processed = true;
  base.flash_red = 0;
  base.flash_green = 31;
  base.flash_blue = 15;
  // 0.75 has an exact binary form, so comparing with == does not depend on rounding.
  base.flash_current_level = 0.75;
  base.flash_time_left = 12;
  base.cext_move_failure_count = 3;
  base.cext_clone_map_id = 4000000000u;
  base.cext_clone_event_id = 9;
  // The counterpart of kReservedFlagSet.
  base.corvalen_runtime_flags = {true};
}

// A record's table: the base head, its own fields, the base tail.
std::vector<FixtureField> map_character_fields(std::vector<FixtureField> own) {
  // The head uses ids 1 to 85, the own fields lie between 101 and 142 and the tail uses 201 to
  // 204, so the joined table stays in ascending id order. A new field has to go into the part that
  // its id belongs to.
  std::vector<FixtureField> fields = base_head_fields();
  append(fields, std::move(own));
  append(fields, base_tail_fields());
  return fields;
}

}  // namespace

// The table has no entry for the frame's id, because in a list the id stands before the element's
// chunks; save_event_exec_state_fields supplies it as 1, the value the expected frame carries.
std::vector<FixtureField> save_event_exec_frame_fields() {
  std::vector<FixtureField> fields = frame_commands_fields(frame_commands());
  fields.push_back(int_field(11, "current_command", 2));
  fields.push_back(int_field(12, "event_id", 5));
  fields.push_back(flag_field(13, "triggered_by_decision_key", true));
  fields.push_back(int_field(14, "maniac_event_info", 17));
  fields.push_back(int_field(15, "maniac_event_id", 5));
  fields.push_back(int_field(16, "maniac_event_page_id", 2));
  fields.push_back(int_field(17, "maniac_loop_info_size", 1));
  // Unlike the path below, the size of this array is not announced by a count_field: the 1 in
  // chunk 17 has an XML name and is a value of the record itself.
  fields.push_back(i32_array_field(18, "maniac_loop_info", {3, -10}));
  // Counts the two bytes of the path in the next chunk and must be changed along with them. It has
  // no XML element, so the XML form shows the path alone.
  fields.push_back(count_field(21, 2));
  // The two ends of the byte range; 255 would turn into -1 if it were read as a signed byte.
  fields.push_back(bytes_field(22, "subcommand_path", {0, 255}));
  fields.push_back(bit_flags_field(204, "corvalen_runtime_flags", "SaveEventExecFrame_CExtFrameRuntime_Flags",
                                   kReservedFlagName, kReservedFlagSet));
  return fields;
}

// Builds the state around a stack of two frames, one full and one nearly empty, so reading has to
// stop at the first frame's 0 and start the second from fresh defaults. The common event and the
// map event both nest this table whole.
std::vector<FixtureField> save_event_exec_state_fields() {
  // The second frame is at its defaults but for its id: the chunks every
  // frame writes.
  std::vector<FixtureField> empty_frame = frame_commands_fields({});
  // The path chunk is there but holds no data, and no count chunk goes before it.
  empty_frame.push_back(bytes_field(22, "subcommand_path", {}));
  // The ids 1 and 2 belong to the elements and not to their field tables; the expected stack has
  // to carry the same two.
  const std::vector<FixtureElement> frames = {{1, save_event_exec_frame_fields()}, {2, std::move(empty_frame)}};
  const auto runtime_flags = state_runtime_flags();

  std::vector<FixtureField> fields;
  fields.push_back(list_field(1, "stack", "SaveEventExecFrame", frames));
  fields.push_back(flag_field(4, "show_message", true));
  fields.push_back(flag_field(11, "abort_on_escape", true));
  fields.push_back(flag_field(13, "wait_movement", true));
  fields.push_back(flag_field(21, "keyinput_wait", true));
  // Stored as the single byte C8. The BER form of 200 would be two bytes, 81 48, so this must stay
  // a byte_field; the value also lies above 127, where a signed byte would turn negative.
  fields.push_back(byte_field(22, "keyinput_variable", 200));
  fields.push_back(flag_field(23, "keyinput_all_directions", true));
  fields.push_back(int_field(24, "keyinput_decision", 3));
  fields.push_back(int_field(25, "keyinput_cancel", 1));
  fields.push_back(int_field(26, "keyinput_2kshift_2k3numbers", 2));
  // The one negative number among the key fields, so a reader that loses the sign gives a
  // different record.
  fields.push_back(int_field(27, "keyinput_2kdown_2k3operators", -1));
  fields.push_back(int_field(28, "keyinput_2kleft_2k3shift", 4));
  fields.push_back(int_field(29, "keyinput_2kright", 5));
  fields.push_back(int_field(30, "keyinput_2kup", 6));
  fields.push_back(int_field(31, "wait_time", 600));
  fields.push_back(int_field(32, "keyinput_time_variable", 300));
  fields.push_back(int_field(35, "keyinput_2k3down", 7));
  fields.push_back(int_field(36, "keyinput_2k3left", 8));
  fields.push_back(int_field(37, "keyinput_2k3right", 9));
  fields.push_back(int_field(38, "keyinput_2k3up", 10));
  fields.push_back(flag_field(41, "keyinput_timed", true));
  fields.push_back(flag_field(42, "wait_key_enter", true));
  fields.push_back(flag_field(201, "cext_active", true));
  // The angle brackets have to be escaped in XML and come back unchanged. The text has 6
  // characters but 10 bytes in UTF-8, so a length counted in characters would cut it short.
  fields.push_back(text_field(202, "cext_string", "待機 <1>"));
  // 70000 does not fit in 16 bits, so reading the array with the wrong element width cannot give
  // the same values.
  fields.push_back(i32_array_field(203, "cext_parameters", {1, -2, 70000}));
  // Names and flags are matched by position, so both have to follow the bit order of the runtime
  // flags.
  fields.push_back(bit_flags_field(204, "corvalen_runtime_flags", "SaveEventExecState_CExtStateRuntime_Flags",
                                   lcf::kSaveEventExecStateRuntimeFlagNames, runtime_flags));
  return fields;
}

// A single nested chunk holding the complete state. The event's own id is not in the table.
std::vector<FixtureField> save_common_event_fields() {
  std::vector<FixtureField> fields;
  fields.push_back(
      record_field(1, "parallel_event_execstate", "SaveEventExecState", save_event_exec_state_fields()));
  return fields;
}

// The party's own fields between the shared head and tail. Own ids are reused from record to
// record: 101 is a flag here and in the map event but a number in the vehicle, so entries cannot
// be copied between these tables without checking the id.
std::vector<FixtureField> save_party_location_fields() {
  std::vector<FixtureField> own;
  own.push_back(flag_field(101, "boarding", true));
  own.push_back(flag_field(102, "aboard", true));
  own.push_back(int_field(103, "vehicle", 2));
  own.push_back(flag_field(104, "unboarding", true));
  own.push_back(int_field(105, "preboard_move_speed", 3));
  own.push_back(flag_field(108, "menu_calling", true));
  own.push_back(int_field(111, "pan_state", 0));
  own.push_back(int_field(112, "pan_current_x", 100));
  own.push_back(int_field(113, "pan_current_y", 200));
  own.push_back(int_field(114, "pan_finish_x", 300));
  own.push_back(int_field(115, "pan_finish_y", 400));
  own.push_back(int_field(121, "pan_speed", 8));
  own.push_back(int_field(124, "total_encounter_rate", 50));
  own.push_back(flag_field(125, "encounter_calling", true));
  own.push_back(int_field(131, "map_save_count", 12));
  own.push_back(int_field(132, "database_save_count", 13));
  // Both speeds are exact in binary, and the second one is negative to cover the sign of a real.
  own.push_back(real_field(141, "maniac_horizontal_pan_speed", 1.5));
  own.push_back(real_field(142, "maniac_vertical_pan_speed", -2.25));
  return map_character_fields(std::move(own));
}

// The vehicle's own fields. Its original sprite name and id differ from the head's sprite_name and
// sprite_id, so a reader that mixes up the two pairs is noticed.
std::vector<FixtureField> save_vehicle_location_fields() {
  std::vector<FixtureField> own;
  own.push_back(int_field(101, "vehicle", 3));
  own.push_back(int_field(106, "remaining_ascent", 4));
  own.push_back(int_field(107, "remaining_descent", 5));
  own.push_back(text_field(111, "orig_sprite_name", "飛行船"));
  own.push_back(int_field(112, "orig_sprite_id", 2));
  return map_character_fields(std::move(own));
}

// The map event's own fields. The execution state is the same table the common event uses, stored
// here under chunk 108 instead of 1. The decision key flag occurs twice, as chunk 103 of the event
// and as chunk 13 of the frame deep inside the state.
std::vector<FixtureField> save_map_event_fields() {
  std::vector<FixtureField> own;
  own.push_back(flag_field(101, "waiting_execution", true));
  own.push_back(int_field(102, "original_move_route_index", 3));
  own.push_back(flag_field(103, "triggered_by_decision_key", true));
  own.push_back(
      record_field(108, "parallel_event_execstate", "SaveEventExecState", save_event_exec_state_fields()));
  return map_character_fields(std::move(own));
}

// The frame that save_event_exec_frame_fields describes, with the id that its place in the stack
// gives it.
lcf::SaveEventExecFrame nondefault_save_event_exec_frame() {
  lcf::SaveEventExecFrame frame;
  frame.id = 1;
  for (const auto& command : frame_commands()) {
    // Filled by position, so code, indent, text and parameters must stay in the order of
    // EventCommand's members. The text is copied into a string of its own.
    frame.commands.push_back(EventCommand{command.code, command.indent, std::string(command.text), command.parameters});
  }
  frame.current_command = 2;
  frame.event_id = 5;
  frame.triggered_by_decision_key = true;
  frame.maniac_event_info = 17;
  frame.maniac_event_id = 5;
  frame.maniac_event_page_id = 2;
  frame.maniac_loop_info_size = 1;
  frame.maniac_loop_info = {3, -10};
  frame.subcommand_path = {0, 255};
  frame.corvalen_runtime_flags = {true};
  return frame;
}

// The state that save_event_exec_state_fields describes. Common event and map event embed it, so a
// change here reaches both expected records and needs the same change in the table.
lcf::SaveEventExecState nondefault_save_event_exec_state() {
  lcf::SaveEventExecState state;
  // The second frame names only its id. Its empty command list and empty path in the table must
  // therefore read the same as a frame left at its defaults.
  state.stack = {nondefault_save_event_exec_frame(), lcf::SaveEventExecFrame{.id = 2}};
  state.show_message = true;
  state.abort_on_escape = true;
  state.wait_movement = true;
  state.keyinput_wait = true;
  state.keyinput_variable = 200;
  state.keyinput_all_directions = true;
  state.keyinput_decision = 3;
  state.keyinput_cancel = 1;
  state.keyinput_2kshift_2k3numbers = 2;
  state.keyinput_2kdown_2k3operators = -1;
  state.keyinput_2kleft_2k3shift = 4;
  state.keyinput_2kright = 5;
  state.keyinput_2kup = 6;
  state.wait_time = 600;
  state.keyinput_time_variable = 300;
  state.keyinput_2k3down = 7;
  state.keyinput_2k3left = 8;
  state.keyinput_2k3right = 9;
  state.keyinput_2k3up = 10;
  state.keyinput_timed = true;
  state.wait_key_enter = true;
  state.cext_active = true;
  state.cext_string = "待機 <1>";
  state.cext_parameters = {1, -2, 70000};
  // Comes from the same helper that fills the table, so the chosen flags cannot drift apart.
  state.corvalen_runtime_flags = state_runtime_flags();
  return state;
}

lcf::SaveCommonEvent nondefault_save_common_event() {
  // No chunk in save_common_event_fields holds this 3; a list gets it from the element's id.
  return {.id = 3, .parallel_event_execstate = nondefault_save_event_exec_state()};
}

// The shared members are filled first, then the party's own in the order of
// save_party_location_fields.
lcf::SavePartyLocation nondefault_save_party_location() {
  lcf::SavePartyLocation party;
  fill_nondefault_base(party);
  party.boarding = true;
  party.aboard = true;
  party.vehicle = 2;
  party.unboarding = true;
  party.preboard_move_speed = 3;
  party.menu_calling = true;
  party.pan_state = 0;
  party.pan_current_x = 100;
  party.pan_current_y = 200;
  party.pan_finish_x = 300;
  party.pan_finish_y = 400;
  party.pan_speed = 8;
  party.total_encounter_rate = 50;
  party.encounter_calling = true;
  party.map_save_count = 12;
  party.database_save_count = 13;
  party.maniac_horizontal_pan_speed = 1.5;
  party.maniac_vertical_pan_speed = -2.25;
  return party;
}

// Pairs with save_vehicle_location_fields. The vehicle number is 3 here and 2 in the party, so the
// two records stay distinct in this member as well.
lcf::SaveVehicleLocation nondefault_save_vehicle_location() {
  lcf::SaveVehicleLocation vehicle;
  fill_nondefault_base(vehicle);
  vehicle.vehicle = 3;
  vehicle.remaining_ascent = 4;
  vehicle.remaining_descent = 5;
  vehicle.orig_sprite_name = "飛行船";
  vehicle.orig_sprite_id = 2;
  return vehicle;
}

lcf::SaveMapEvent nondefault_save_map_event() {
  lcf::SaveMapEvent event;
  fill_nondefault_base(event);
  // Like the common event's id, the 7 is absent from the field table and has to come from the list
  // element around the chunks.
  event.id = 7;
  event.waiting_execution = true;
  event.original_move_route_index = 3;
  event.triggered_by_decision_key = true;
  event.parallel_event_execstate = nondefault_save_event_exec_state();
  return event;
}

}  // namespace corvalen::test
