/*
 * Reads and writes the chunks of sections 111 and 112 and reads their XML elements, driven by
 * tables that tie each chunk id to an element name and a member. The events list is no table
 * field, so both readers of SaveMapInfo test for it before they search the table, and the writer's
 * walk puts it between two parts of the table. Sizing and writing share that walk with different
 * outputs, so a change of order or fields reaches both.
 */
#include "lcf/save/save_map.hpp"

#include <array>
#include <cstddef>
#include <numeric>
#include <span>

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

using MapInfoField = RecordField<SaveMapInfo>;

// In chunk-id order, which is the writer's.
constexpr std::array<MapInfoField, 13> kMapInfoFields = {{
    {1, "position_x", &SaveMapInfo::position_x},
    {2, "position_y", &SaveMapInfo::position_y},
    {3, "encounter_steps", &SaveMapInfo::encounter_steps},
    {5, "chipset_id", &SaveMapInfo::chipset_id},
    {21, "lower_tiles", &SaveMapInfo::lower_tiles, FieldWrite::always},
    {22, "upper_tiles", &SaveMapInfo::upper_tiles, FieldWrite::always},
    {32, "parallax_name", &SaveMapInfo::parallax_name},
    {33, "parallax_horz", &SaveMapInfo::parallax_horz},
    {34, "parallax_vert", &SaveMapInfo::parallax_vert},
    {35, "parallax_horz_auto", &SaveMapInfo::parallax_horz_auto},
    {36, "parallax_horz_speed", &SaveMapInfo::parallax_horz_speed},
    {37, "parallax_vert_auto", &SaveMapInfo::parallax_vert_auto},
    {38, "parallax_vert_speed", &SaveMapInfo::parallax_vert_speed},
}};

// The events list is written between the fields before and from this
// position of the table.
constexpr std::uint32_t kEventsId = 11;
// Counts the fields with ids below 11: 1, 2, 3 and 5 stand at positions 0 to 3, and position 4 is
// chunk 21. A new field below id 11 means raising this, and the assertion stops the build until it
// is.
constexpr std::size_t kEventsAt = 4;
static_assert(kMapInfoFields[kEventsAt - 1].id < kEventsId && kEventsId < kMapInfoFields[kEventsAt].id);
constexpr std::span<const MapInfoField> kFieldsBeforeEvents = std::span(kMapInfoFields).first(kEventsAt);
constexpr std::span<const MapInfoField> kFieldsAfterEvents = std::span(kMapInfoFields).subspan(kEventsAt);

// For SaveMapInfo{} this gives 3 bytes for the empty events list (id, size, count 0), 147 for each
// tile table (id, 2 bytes for the size 144, as one BER byte ends at 127, and 144 entries) and the
// closing 0: 3 + 294 + 1 = 298.
template <typename Out>
void put_map_info_chunks(const SaveMapInfo& info, Out& out) {
  out.fields(kFieldsBeforeEvents, info);
  out.record_list(kEventsId, std::span(info.events), &SaveMapEvent::id);
  out.fields(kFieldsAfterEvents, info);
  out.end();
}

constexpr std::array<RecordField<SavePanorama>, 2> kPanoramaFields = {{
    {1, "pan_x", &SavePanorama::pan_x},
    {2, "pan_y", &SavePanorama::pan_y},
}};

}  // namespace

Bytes identity_tile_table() {
  Bytes table(kSaveTileTableSize);
  // The values run from 0 to 143, so they fit a byte without wrapping.
  std::iota(table.begin(), table.end(), std::uint8_t{0});
  return table;
}

LcfResult<bool> SaveMapInfo::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  // No table entry has id 11, so without this test the list would be reported as not handled.
  if (chunk_id == static_cast<std::int32_t>(kEventsId)) {
    return lcf_field_handled(read_lcf_record_list(events, &SaveMapEvent::id, &SaveMapEvent::read_lcf_field, reader));
  }
  return read_lcf_table_field<SaveMapInfo>(kMapInfoFields, *this, chunk_id, size, reader);
}

LcfResult<bool> SaveMapInfo::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "events") return xml_field_handled(read_xml_list(events, reader));
  return read_xml_table_field<SaveMapInfo>(kMapInfoFields, *this, name, reader);
}

std::uint32_t SaveMapInfo::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_map_info_chunks(*this, sizer);
  return sizer.size();
}

void SaveMapInfo::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_map_info_chunks(*this, emitter);
}

LcfResult<bool> SavePanorama::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field<SavePanorama>(kPanoramaFields, *this, chunk_id, size, reader);
}

LcfResult<bool> SavePanorama::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field<SavePanorama>(kPanoramaFields, *this, name, reader);
}

LcfResult<void> SavePanorama::read_xml(XmlPullReader& reader) {
  return read_xml_nested_record(*this, "SavePanorama", reader, &SavePanorama::read_xml_field);
}

// With pan_x and pan_y both 0 only the closing 0 is left, 1 byte.
std::uint32_t SavePanorama::lcf_size(const LcfWriter& writer) const {
  return table_record_lcf_size<SavePanorama>(kPanoramaFields, *this, writer);
}

void SavePanorama::write_lcf(LcfWriter& writer) const {
  write_table_record<SavePanorama>(kPanoramaFields, *this, writer);
}

}  // namespace corvalen::lcf
