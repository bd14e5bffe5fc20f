#include "lcf/save/save.hpp"

#include <span>

#include "lcf/record/chunk_walk.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {
namespace {

// Whether the writer leaves a record section out when it equals its
// default. Only the title and the engine's section are left out; the
// others are written whatever they hold.
enum class WhenDefault : bool { written, left_out };

// The section table, in the order the writer emits it: calls
// visit.record(id, name, type_name, record, when_default) for each record
// section and visit.list(id, name, list) for each list section. `name` is
// the section's XML element, `type_name` that of the record inside it.
template <typename SaveRef, typename Visitor>
void for_each_section(SaveRef& save, Visitor& visit) {
  using enum WhenDefault;
  visit.record(100, "title", "SaveTitle", save.title, left_out);
  visit.record(101, "system", "SaveSystem", save.system, written);
  visit.record(102, "screen", "SaveScreen", save.screen, written);
  visit.list(103, "pictures", save.pictures);
  visit.record(104, "party_location", "SavePartyLocation", save.party_location, written);
  visit.record(105, "boat_location", "SaveVehicleLocation", save.boat_location, written);
  visit.record(106, "ship_location", "SaveVehicleLocation", save.ship_location, written);
  visit.record(107, "airship_location", "SaveVehicleLocation", save.airship_location, written);
  visit.list(108, "actors", save.actors);
  visit.record(109, "inventory", "SaveInventory", save.inventory, written);
  visit.list(110, "targets", save.targets);
  visit.record(111, "map_info", "SaveMapInfo", save.map_info, written);
  visit.record(112, "panorama", "SavePanorama", save.panorama, written);
  visit.record(113, "foreground_event_execstate", "SaveEventExecState", save.foreground_event_execstate, written);
  visit.list(114, "common_events", save.common_events);
  visit.record(200, "cext_data", "SaveCExtData", save.cext_data, left_out);
}

// Reads the body of the section with the wanted id, if it is one.
struct LcfSectionReader {
  std::int32_t id;
  LcfReader& reader;
  LcfResult<bool> result = false;

  template <typename Record>
  void record(std::int32_t section_id, std::string_view, std::string_view, Record& record, WhenDefault) {
    if (section_id == id) result = lcf_field_handled(read_lcf_chunks(record, &Record::read_lcf_field, reader));
  }

  template <typename Record>
  void list(std::int32_t section_id, std::string_view, std::vector<Record>& list) {
    if (section_id == id) {
      result = lcf_field_handled(read_lcf_record_list(list, &Record::id, &Record::read_lcf_field, reader));
    }
  }
};

// Reads the element of the section with the wanted name, if it is one.
struct XmlSectionReader {
  std::string_view name;
  XmlPullReader& reader;
  LcfResult<bool> result = false;

  template <typename Record>
  void record(std::int32_t, std::string_view section_name, std::string_view type_name, Record& record,
              WhenDefault) {
    if (section_name == name) {
      result = xml_field_handled(read_xml_nested_record(record, type_name, reader, &Record::read_xml_field));
    }
  }

  template <typename Record>
  void list(std::int32_t, std::string_view section_name, std::vector<Record>& list) {
    if (section_name == name) result = xml_field_handled(read_xml_list(list, reader));
  }
};

// Appends each section: its id, its size and its body.
struct SectionWriter {
  LcfWriter& writer;

  template <typename Record>
  void record(std::uint32_t id, std::string_view, std::string_view, const Record& record,
              WhenDefault when_default) {
    if (when_default == WhenDefault::left_out && record == Record{}) return;
    ChunkEmitter(writer).record(id, record);
  }

  template <typename Record>
  void list(std::uint32_t id, std::string_view, const std::vector<Record>& list) {
    ChunkEmitter(writer).record_list(id, std::span(list), &Record::id);
  }
};

}  // namespace

LcfResult<void> Save::read_lcf(LcfReader& reader) { return read_lcf_chunks(*this, &Save::read_lcf_section, reader); }

LcfResult<bool> Save::read_lcf_section(std::int32_t id, std::int64_t, LcfReader& reader) {
  LcfSectionReader visit{id, reader};
  for_each_section(*this, visit);
  return visit.result;
}

LcfResult<bool> Save::read_xml(std::string_view name, XmlPullReader& reader) {
  XmlSectionReader visit{name, reader};
  for_each_section(*this, visit);
  return visit.result;
}

void Save::write_lcf(LcfWriter& writer) const {
  SectionWriter visit{writer};
  for_each_section(*this, visit);
}

}  // namespace corvalen::lcf
