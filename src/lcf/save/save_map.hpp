// The state of the current map that the map file does not hold: section 111
// (SaveMapInfo: the view's scroll position, what events changed of the
// encounter steps, chipset, tile substitutions and panorama, and the state
// of every event of the map) and section 112 (SavePanorama: the panorama's
// scroll offsets). The game state starts its map state from SaveMapInfo{}
// on a new game and before a load.
//
// The XML form is read only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/save/save_map_event.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// Entries of a tile substitution table: one per chipset tile.
inline constexpr std::size_t kSaveTileTableSize = 144;

// The table that substitutes nothing: entry n is n.
Bytes identity_tile_table();

struct SaveMapInfo {
  // Scroll position of the map view, in 1/16 pixels.
  std::int32_t position_x = 0;
  std::int32_t position_y = 0;
  // Set by an event; a negative value stands for the map's own setting.
  std::int32_t encounter_steps = -1;
  // Set by an event; 0 stands for the map's own chipset.
  std::int32_t chipset_id = 0;
  // The events of the current map, each with its event id as element id.
  std::vector<SaveMapEvent> events{};
  // Tile substitution tables of the lower and upper layers. Read as the
  // data gives them: no length of 144 is required.
  Bytes lower_tiles = identity_tile_table();
  Bytes upper_tiles = identity_tile_table();
  // The panorama as changed while playing.
  std::string parallax_name{};
  bool parallax_horz = false;
  bool parallax_vert = false;
  bool parallax_horz_auto = false;
  std::int32_t parallax_horz_speed = 0;
  bool parallax_vert_auto = false;
  std::int32_t parallax_vert_speed = 0;

  // One chunk of section 111's body; other ids are not handled. An error
  // inside an event ends the read.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  // One field element of the "SaveMapInfo" element. A non-empty "events"
  // element replaces the list with its "SaveMapEvent" children; other names
  // are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The chunks and the closing 0. The events list and both tile tables are
  // always written, so SaveMapInfo{} is 298 bytes.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveMapInfo&, const SaveMapInfo&) = default;
};

struct SavePanorama {
  // Scroll offsets of the panorama.
  std::int32_t pan_x = 0;
  std::int32_t pan_y = 0;

  // Chunks 1 and 2; other ids are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  // "pan_x" and "pan_y"; other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);
  // Inside the section element "panorama": every "SavePanorama" child is
  // read into this record, later values over earlier ones; other children
  // are skipped.
  LcfResult<void> read_xml(XmlPullReader& reader);

  // The two fields when not 0, then the closing 0.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SavePanorama&, const SavePanorama&) = default;
};

}  // namespace corvalen::lcf
