/*
 * Gives the party, the vehicles and the map's events their readers, sizes and writers around the
 * field set they share. A reader tries the record's own fields first and hands what it does not
 * know to SaveMapEventBase, which tests for the move route, the clone ids and the flags and then
 * searches three tables. For writing, one function puts the base chunks and calls back for the
 * record's own in the middle, which keeps the ids ascending. It runs with a ChunkSizer for the
 * size and with a ChunkEmitter for the bytes.
 */
#include "lcf/save/save_map_event.hpp"

#include <array>
#include <span>

#include "lcf/propagate.hpp"
#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

using BaseField = RecordField<SaveMapEventBase>;

// The base fields of plain kinds, in chunk-id order. The move route (41)
// stands between the first two tables; the clone ids (202, 203) and the
// flags record (204) follow the last.
constexpr BaseField kBaseFieldsBeforeRoute[] = {
    {1, "active", &SaveMapEventBase::active},
    {11, "map_id", &SaveMapEventBase::map_id, kAlways},
    {12, "position_x", &SaveMapEventBase::position_x, kAlways},
    {13, "position_y", &SaveMapEventBase::position_y, kAlways},
    {21, "direction", &SaveMapEventBase::direction, kAlways},
    {22, "facing", &SaveMapEventBase::facing, kAlways},
    {23, "anim_frame", &SaveMapEventBase::anim_frame},
    {24, "transparency", &SaveMapEventBase::transparency},
    {31, "remaining_step", &SaveMapEventBase::remaining_step},
    {32, "move_frequency", &SaveMapEventBase::move_frequency},
    {33, "layer", &SaveMapEventBase::layer, kAlways},
    {34, "overlap_forbidden", &SaveMapEventBase::overlap_forbidden},
    {35, "animation_type", &SaveMapEventBase::animation_type, kAlways},
    {36, "lock_facing", &SaveMapEventBase::lock_facing},
    {37, "move_speed", &SaveMapEventBase::move_speed, kAlways},
};

// No entry here is kAlways, so each field is compared with its default: a flash_red of 0 is
// written, because its default is -1.
constexpr BaseField kBaseFieldsAfterRoute[] = {
    {42, "move_route_overwrite", &SaveMapEventBase::move_route_overwrite},
    {43, "move_route_index", &SaveMapEventBase::move_route_index},
    {44, "move_route_finished", &SaveMapEventBase::move_route_finished},
    {46, "sprite_hidden", &SaveMapEventBase::sprite_hidden},
    {47, "move_route_through", &SaveMapEventBase::move_route_through},
    {48, "anim_paused", &SaveMapEventBase::anim_paused},
    {51, "through", &SaveMapEventBase::through},
    {52, "stop_count", &SaveMapEventBase::stop_count},
    {53, "anim_count", &SaveMapEventBase::anim_count},
    {54, "max_stop_count", &SaveMapEventBase::max_stop_count},
    {61, "jumping", &SaveMapEventBase::jumping},
    {62, "begin_jump_x", &SaveMapEventBase::begin_jump_x},
    {63, "begin_jump_y", &SaveMapEventBase::begin_jump_y},
    {71, "pause", &SaveMapEventBase::pause},
    {72, "flying", &SaveMapEventBase::flying},
    {73, "sprite_name", &SaveMapEventBase::sprite_name},
    {74, "sprite_id", &SaveMapEventBase::sprite_id},
    {75, "processed", &SaveMapEventBase::processed},
    {81, "flash_red", &SaveMapEventBase::flash_red},
    {82, "flash_green", &SaveMapEventBase::flash_green},
    {83, "flash_blue", &SaveMapEventBase::flash_blue},
    {84, "flash_current_level", &SaveMapEventBase::flash_current_level},
    {85, "flash_time_left", &SaveMapEventBase::flash_time_left},
};

// Written after the record's own fields.
constexpr BaseField kBaseEngineFields[] = {
    {201, "cext_move_failure_count", &SaveMapEventBase::cext_move_failure_count},
};

// The tables both base readers search. The writer names the three tables itself, because other
// chunks stand between them, so a new base table must be entered here to be read and in
// put_character_chunks to be written. The search order does not matter while no id or name occurs
// twice.
constexpr std::span<const BaseField> kBaseTables[] = {kBaseFieldsBeforeRoute, kBaseFieldsAfterRoute,
                                                      kBaseEngineFields};

constexpr std::uint32_t kMoveRouteId = 41;
constexpr std::uint32_t kCloneMapId = 202;
constexpr std::uint32_t kCloneEventId = 203;
constexpr std::uint32_t kEventRuntimeFlagsId = 204;

constexpr std::array<std::string_view, 1> kEventRuntimeFlagNames = {"reserved_1"};

// These ids lie between 85 and 201, so the party's chunks fit between the base tables in ascending
// order. What is left out depends on the defaults, which are not all zero: pan_current_x is
// omitted at 2304 and written at 0.
constexpr RecordField<SavePartyLocation> kPartyFields[] = {
    {101, "boarding", &SavePartyLocation::boarding},
    {102, "aboard", &SavePartyLocation::aboard},
    {103, "vehicle", &SavePartyLocation::vehicle},
    {104, "unboarding", &SavePartyLocation::unboarding},
    {105, "preboard_move_speed", &SavePartyLocation::preboard_move_speed},
    {108, "menu_calling", &SavePartyLocation::menu_calling},
    {111, "pan_state", &SavePartyLocation::pan_state},
    {112, "pan_current_x", &SavePartyLocation::pan_current_x},
    {113, "pan_current_y", &SavePartyLocation::pan_current_y},
    {114, "pan_finish_x", &SavePartyLocation::pan_finish_x},
    {115, "pan_finish_y", &SavePartyLocation::pan_finish_y},
    {121, "pan_speed", &SavePartyLocation::pan_speed},
    {124, "total_encounter_rate", &SavePartyLocation::total_encounter_rate},
    {125, "encounter_calling", &SavePartyLocation::encounter_calling},
    {131, "map_save_count", &SavePartyLocation::map_save_count},
    {132, "database_save_count", &SavePartyLocation::database_save_count},
    {141, "maniac_horizontal_pan_speed", &SavePartyLocation::maniac_horizontal_pan_speed},
    {142, "maniac_vertical_pan_speed", &SavePartyLocation::maniac_vertical_pan_speed},
};

// Ids 101, 111 and 112 also occur in kPartyFields for other fields: 111 is a text here and an
// integer there. Each table is therefore used only with its own record.
constexpr RecordField<SaveVehicleLocation> kVehicleFields[] = {
    {101, "vehicle", &SaveVehicleLocation::vehicle},
    {106, "remaining_ascent", &SaveVehicleLocation::remaining_ascent},
    {107, "remaining_descent", &SaveVehicleLocation::remaining_descent},
    {111, "orig_sprite_name", &SaveVehicleLocation::orig_sprite_name},
    {112, "orig_sprite_id", &SaveVehicleLocation::orig_sprite_id},
};

// The parallel interpreter's state (108) follows them.
constexpr RecordField<SaveMapEvent> kEventFields[] = {
    {101, "waiting_execution", &SaveMapEvent::waiting_execution},
    {102, "original_move_route_index", &SaveMapEvent::original_move_route_index},
    {103, "triggered_by_decision_key", &SaveMapEvent::triggered_by_decision_key},
};

// The same id is menu_calling in kPartyFields, so the test for it belongs in SaveMapEvent and not
// in the shared base reader.
constexpr std::uint32_t kExecStateId = 108;

// Four bytes little-endian at the chunk start, whatever the chunk's size;
// the chunk loop then moves to the chunk's end.
LcfResult<void> read_lcf_u32_le_field(std::uint32_t& field, LcfReader& reader) {
  // The read comes before the field is cleared, so a failed read returns with the old value in
  // place.
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(4));
  field = 0;
  // The lowest byte comes first: 2A 01 00 00 gives 0x2A + 0x100 = 298. Each byte is widened to
  // unsigned before the shift, because a top byte of 0x80 or more would otherwise reach the sign
  // bit of an int.
  for (std::size_t i = 0; i < 4; ++i) field |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return {};
}

// A record's chunks: the base head, the record's own chunks (`put_own`),
// the base tail and the closing 0.
template <typename Out, typename PutOwn>
void put_character_chunks(const SaveMapEventBase& base, Out& out, PutOwn&& put_own) {
  // At the defaults the eight kAlways fields take 3 bytes each (id, size, one BER byte), 24 in
  // all. The move route's 5 and the closing 0 make up the 30 bytes of a default party or vehicle;
  // an event has chunk 108 on top.
  out.fields(kBaseFieldsBeforeRoute, base);
  out.record(kMoveRouteId, base.move_route);
  out.fields(kBaseFieldsAfterRoute, base);
  // The callback captures the full record, since `base` gives access to the shared fields only.
  put_own();
  out.fields(kBaseEngineFields, base);
  // Zero is the default of both clone ids, so this is the when-changed rule written by hand. Each
  // is tested alone, so one chunk can be present without the other.
  if (base.cext_clone_map_id != 0) out.u32_le(kCloneMapId, base.cext_clone_map_id);
  if (base.cext_clone_event_id != 0) out.u32_le(kCloneEventId, base.cext_clone_event_id);
  // The array has one element, so this tests the whole flags record. A further flag has to join
  // the condition, or a record with only that flag set would lose the chunk.
  if (base.corvalen_runtime_flags[0]) {
    out.flags(kEventRuntimeFlagsId, base.corvalen_runtime_flags, kSaveMapEventBaseCExtEventRuntimeFlags2003Only);
  }
  out.end();
}

template <typename Out>
void put_party_chunks(const SavePartyLocation& party, Out& out) {
  put_character_chunks(party, out, [&] { out.fields(kPartyFields, party); });
}

template <typename Out>
void put_vehicle_chunks(const SaveVehicleLocation& vehicle, Out& out) {
  put_character_chunks(vehicle, out, [&] { out.fields(kVehicleFields, vehicle); });
}

template <typename Out>
void put_event_chunks(const SaveMapEvent& event, Out& out) {
  put_character_chunks(event, out, [&] {
    out.fields(kEventFields, event);
    out.record(kExecStateId, event.parallel_event_execstate);
  });
}

}  // namespace

LcfResult<bool> SaveMapEventBase::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  // Of these four only the flags record is given the chunk's size: a clone id is a fixed four
  // bytes, and the move route is read without a length.
  switch (chunk_id) {
    case kMoveRouteId: return lcf_field_handled(read_lcf_move_route(move_route, reader));
    case kCloneMapId: return lcf_field_handled(read_lcf_u32_le_field(cext_clone_map_id, reader));
    case kCloneEventId: return lcf_field_handled(read_lcf_u32_le_field(cext_clone_event_id, reader));
    case kEventRuntimeFlagsId: return lcf_field_handled(read_lcf_flags_record_field(corvalen_runtime_flags, reader, size));
    default: break;
  }
  for (const auto table : kBaseTables) {
    auto handled = read_lcf_table_field(table, *this, chunk_id, size, reader);
    // An error or a handled chunk ends the search, and only false goes on to the next table. The
    // error test comes first because the value exists only without an error.
    if (!handled || *handled) return handled;
  }
  return false;
}

LcfResult<bool> SaveMapEventBase::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "move_route") return xml_field_handled(read_xml_move_route(move_route, reader));
  // read_xml_value itself returns whether the element was handled, so the clone ids need no
  // xml_field_handled around them.
  if (name == "cext_clone_map_id") return read_xml_value(cext_clone_map_id, reader, parse_xml_u32);
  if (name == "cext_clone_event_id") return read_xml_value(cext_clone_event_id, reader, parse_xml_u32);
  if (name == "corvalen_runtime_flags") {
    return xml_field_handled(read_xml_flags(reader, "SaveMapEventBase_CExtEventRuntime_Flags",
                                            corvalen_runtime_flags, kEventRuntimeFlagNames));
  }
  for (const auto table : kBaseTables) {
    auto handled = read_xml_table_field(table, *this, name, reader);
    if (!handled || *handled) return handled;
  }
  return false;
}

LcfResult<bool> SavePartyLocation::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  auto handled = read_lcf_table_field<SavePartyLocation>(kPartyFields, *this, chunk_id, size, reader);
  if (!handled || *handled) return handled;
  // The qualified name is needed: an unqualified call would find this struct's own read_lcf_field
  // and recurse without end. A base chunk such as 12 (position_x) gets here after kPartyFields has
  // reported it not handled.
  return SaveMapEventBase::read_lcf_field(chunk_id, size, reader);
}

LcfResult<bool> SavePartyLocation::read_xml_field(std::string_view name, XmlPullReader& reader) {
  auto handled = read_xml_table_field<SavePartyLocation>(kPartyFields, *this, name, reader);
  if (!handled || *handled) return handled;
  return SaveMapEventBase::read_xml_field(name, reader);
}

std::uint32_t SavePartyLocation::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_party_chunks(*this, sizer);
  return sizer.size();
}

void SavePartyLocation::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_party_chunks(*this, emitter);
}

LcfResult<void> SaveVehicleLocation::read_lcf(LcfReader& reader) {
  // The pointer names the vehicle's own reader, which passes base ids on; the base's reader would
  // leave chunks 101 to 112 not handled.
  return read_lcf_chunks(*this, &SaveVehicleLocation::read_lcf_field, reader);
}

LcfResult<void> SaveVehicleLocation::read_xml(XmlPullReader& reader) {
  return read_xml_nested_record(*this, "SaveVehicleLocation", reader, &SaveVehicleLocation::read_xml_field);
}

LcfResult<bool> SaveVehicleLocation::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  auto handled = read_lcf_table_field<SaveVehicleLocation>(kVehicleFields, *this, chunk_id, size, reader);
  if (!handled || *handled) return handled;
  return SaveMapEventBase::read_lcf_field(chunk_id, size, reader);
}

LcfResult<bool> SaveVehicleLocation::read_xml_field(std::string_view name, XmlPullReader& reader) {
  auto handled = read_xml_table_field<SaveVehicleLocation>(kVehicleFields, *this, name, reader);
  if (!handled || *handled) return handled;
  return SaveMapEventBase::read_xml_field(name, reader);
}

std::uint32_t SaveVehicleLocation::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_vehicle_chunks(*this, sizer);
  return sizer.size();
}

void SaveVehicleLocation::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_vehicle_chunks(*this, emitter);
}

LcfResult<bool> SaveMapEvent::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  if (chunk_id == static_cast<std::int32_t>(kExecStateId)) {
    return lcf_field_handled(read_lcf_exec_state(parallel_event_execstate, reader));
  }
  auto handled = read_lcf_table_field<SaveMapEvent>(kEventFields, *this, chunk_id, size, reader);
  if (!handled || *handled) return handled;
  return SaveMapEventBase::read_lcf_field(chunk_id, size, reader);
}

LcfResult<bool> SaveMapEvent::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "parallel_event_execstate") {
    return xml_field_handled(read_xml_exec_state(parallel_event_execstate, reader));
  }
  auto handled = read_xml_table_field<SaveMapEvent>(kEventFields, *this, name, reader);
  if (!handled || *handled) return handled;
  return SaveMapEventBase::read_xml_field(name, reader);
}

// The event's id is not counted here: SaveMapInfo hands &SaveMapEvent::id to the list, which
// writes it ahead of these chunks. Counting it would make the size larger than what write_lcf puts
// out.
std::uint32_t SaveMapEvent::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_event_chunks(*this, sizer);
  return sizer.size();
}

void SaveMapEvent::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_event_chunks(*this, emitter);
}

}  // namespace corvalen::lcf
