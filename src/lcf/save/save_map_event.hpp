// The saved state of everything that moves on the map: the party (section
// 104), the three vehicles (sections 105 to 107) and each event of the
// current map (the "events" list of SaveMapInfo). All three share one field
// set, SaveMapEventBase, with the same chunk ids, XML names, defaults and
// writer rules; each adds fields of its own, whose ids (101 and up) mean
// different things in each record.
//
// Writer order: the base chunks 1 to 85, the record's own chunks, then the
// base chunks 201 to 204 and the closing 0. The chunks 11, 12, 13, 21, 22,
// 33, 35, 37 and 41 (the move route) are written whatever their values, so
// a record at its defaults is 30 bytes; every other field is left out when
// it equals its default. Writing cannot fail.
//
// Reals compare by value in ==. Values that differ by value also differ
// bitwise, and the only reals for which value and bits disagree are NaN
// (never equal to itself) and -0.0 (written as 0.0 is, so it reads back as
// 0.0); tests that need those compare the bits.
//
// The XML form is read only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/map/move_route.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct SaveMapEventBase {
  // The only flag that defaults to true: written only for an inactive
  // character.
  bool active = true;
  std::int32_t map_id = 0;
  std::int32_t position_x = 0;
  std::int32_t position_y = 0;
  std::int32_t direction = 2;
  std::int32_t facing = 2;
  std::int32_t anim_frame = 1;
  std::int32_t transparency = 0;
  std::int32_t remaining_step = 0;
  std::int32_t move_frequency = 2;
  // Drawing layer relative to the hero.
  std::int32_t layer = 1;
  bool overlap_forbidden = false;
  std::int32_t animation_type = 0;
  bool lock_facing = false;
  std::int32_t move_speed = 4;
  // The forced move route and how far it has run.
  MoveRoute move_route{};
  bool move_route_overwrite = false;
  std::int32_t move_route_index = 0;
  bool move_route_finished = false;
  bool sprite_hidden = false;
  bool move_route_through = false;
  // An integer, not a flag.
  std::int32_t anim_paused = 0;
  bool through = false;
  std::int32_t stop_count = 0;
  std::int32_t anim_count = 0;
  std::int32_t max_stop_count = 0;
  bool jumping = false;
  std::int32_t begin_jump_x = 0;
  std::int32_t begin_jump_y = 0;
  bool pause = false;
  bool flying = false;
  std::string sprite_name{};
  std::int32_t sprite_id = 0;
  bool processed = false;
  // Flash colour parts: -1 is the default, 0 is a colour like any other.
  std::int32_t flash_red = -1;
  std::int32_t flash_green = -1;
  std::int32_t flash_blue = -1;
  double flash_current_level = 0.0;
  std::int32_t flash_time_left = 0;
  std::int32_t cext_move_failure_count = 0;
  // For an event copied by the engine's clone command: where it came from.
  // Stored as 4 little-endian bytes, not BER.
  std::uint32_t cext_clone_map_id = 0;
  std::uint32_t cext_clone_event_id = 0;
  // "reserved_1", carried unchanged.
  std::array<bool, 1> corvalen_runtime_flags{};

  // The base chunks (1 to 85, 201 to 204); other ids are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  // The base field elements; other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const SaveMapEventBase&, const SaveMapEventBase&) = default;
};

// Section 104: the party, its vehicle state, the screen pan, the encounter
// counters and the save counters.
struct SavePartyLocation : SaveMapEventBase {
  bool boarding = false;
  bool aboard = false;
  std::int32_t vehicle = 0;
  bool unboarding = false;
  std::int32_t preboard_move_speed = 4;
  bool menu_calling = false;
  // The screen pan, positions in 1/16 pixels.
  std::int32_t pan_state = 1;
  std::int32_t pan_current_x = 2304;
  std::int32_t pan_current_y = 1792;
  std::int32_t pan_finish_x = 2304;
  std::int32_t pan_finish_y = 1792;
  std::int32_t pan_speed = 16;
  std::int32_t total_encounter_rate = 0;
  bool encounter_calling = false;
  std::int32_t map_save_count = 0;
  std::int32_t database_save_count = 0;
  double maniac_horizontal_pan_speed = 0.0;
  double maniac_vertical_pan_speed = 0.0;

  // The base fields and the party's own.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SavePartyLocation&, const SavePartyLocation&) = default;
};

// Sections 105 to 107: one vehicle each.
struct SaveVehicleLocation : SaveMapEventBase {
  // Vehicle kind number.
  std::int32_t vehicle = 0;
  std::int32_t remaining_ascent = 0;
  std::int32_t remaining_descent = 0;
  // The vehicle's own graphic, kept while another one is shown.
  std::string orig_sprite_name{};
  std::int32_t orig_sprite_id = 0;

  // The chunk loop of a vehicle section's body, up to id 0 or the end of
  // the data, over the values already in the record.
  LcfResult<void> read_lcf(LcfReader& reader);
  // Inside the section element: every "SaveVehicleLocation" child is read
  // into the same record, later values over earlier ones; other children
  // are skipped.
  LcfResult<void> read_xml(XmlPullReader& reader);

  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveVehicleLocation&, const SaveVehicleLocation&) = default;
};

// One event of the current map, with its parallel page's interpreter.
struct SaveMapEvent : SaveMapEventBase {
  // The event's id on the map; the list writes it before the chunks.
  std::int32_t id = 0;
  bool waiting_execution = false;
  // Position in the event's own move route.
  std::int32_t original_move_route_index = 0;
  bool triggered_by_decision_key = false;
  // Chunk 108, always written.
  SaveEventExecState parallel_event_execstate{};

  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveMapEvent&, const SaveMapEvent&) = default;
};

template <> struct XmlListItem<SaveMapEvent> : XmlRecordListItem<SaveMapEvent, "SaveMapEvent"> {};

}  // namespace corvalen::lcf
