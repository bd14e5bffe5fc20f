// A saved game: one record per section of the save file. The game state
// builds a Save from the running game and fills a running game from one;
// the file entry points (lsd.hpp) turn it into bytes and back.
//
// The binary body is a run of sections, each a BER id, a BER size and the
// section's body: a record's chunks and closing 0, or a list (BER count,
// then per element its id and record). Sections may come in any order and
// more than once: a repeated record section reads into the same record, a
// repeated list replaces the list; unknown sections are skipped. The
// writer emits the sections in id order, leaves out the title and the
// engine's section when they are at their defaults, and writes every other
// section also when it holds only defaults.
//
// In XML, each section is an element named after the member below; a
// record section holds one element named after its record type, a list
// section one element per list element.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/save/save_actor.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "lcf/save/save_extension.hpp"
#include "lcf/save/save_map.hpp"
#include "lcf/save/save_map_event.hpp"
#include "lcf/save/save_picture.hpp"
#include "lcf/save/save_screen.hpp"
#include "lcf/save/save_system.hpp"
#include "lcf/save/save_title.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct Save {
  SaveTitle title{};                                // section 100
  SaveSystem system{};                              // 101
  SaveScreen screen{};                              // 102
  std::vector<SavePicture> pictures{};              // 103
  SavePartyLocation party_location{};               // 104
  SaveVehicleLocation boat_location{};              // 105
  SaveVehicleLocation ship_location{};              // 106
  SaveVehicleLocation airship_location{};           // 107
  std::vector<SaveActor> actors{};                  // 108
  SaveInventory inventory{};                        // 109
  std::vector<SaveTarget> targets{};                // 110
  SaveMapInfo map_info{};                           // 111
  SavePanorama panorama{};                          // 112
  SaveEventExecState foreground_event_execstate{};  // 113
  std::vector<SaveCommonEvent> common_events{};     // 114
  SaveCExtData cext_data{};                         // 200

  // Sections from the reader's position (the first byte after the file's
  // header) over the values already here, until section id 0 or the end of
  // the data. On an error the save is partly read and must be dropped.
  LcfResult<void> read_lcf(LcfReader& reader);
  // One section's body, the reader at its first byte: reports whether the
  // id is a section's (an unknown one is left for the caller to skip).
  LcfResult<bool> read_lcf_section(std::int32_t id, std::int64_t size, LcfReader& reader);
  // One child of the XML "Save" element, its start tag just read: reports
  // whether the name is a section's, having read the element whole, or
  // consumes nothing for any other name.
  LcfResult<bool> read_xml(std::string_view name, XmlPullReader& reader);

  // Appends every section (without the file's header); texts in the
  // writer's encoding, 2003-only fields as the writer's setting says.
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const Save&, const Save&) = default;
};

}  // namespace corvalen::lcf
