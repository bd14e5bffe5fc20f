// The summary of a saved game that the save and load screens list for a
// slot (section 100): when it was saved, the lead hero's name, level and hit
// points, and up to four face graphics. The game state fills it from the
// party when saving; the player sets the time.
//
// Every field defaults to 0 or empty and the writer leaves out each field
// equal to its default; a title at its default is left out of the file
// altogether by the save's writer. The XML form is read only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct SaveTitle {
  // Days since 1899-12-30 with the fraction of the day; 25569.0 is
  // 1970-01-01 00:00.
  double timestamp = 0.0;
  std::string hero_name{};
  std::int32_t hero_level = 0;
  std::int32_t hero_hp = 0;
  // Face graphic files and the index of the face within each.
  std::string face1_name{};
  std::int32_t face1_id = 0;
  std::string face2_name{};
  std::int32_t face2_id = 0;
  std::string face3_name{};
  std::int32_t face3_id = 0;
  std::string face4_name{};
  std::int32_t face4_id = 0;

  // Chunk ids 1, 11 to 13 and 21 to 28; other ids are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // The field names above; other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The exact byte count write_lcf appends, texts measured in the writer's
  // encoding, the closing 0 included.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  // The fields that differ from their defaults, in chunk-id order, then 0.
  void write_lcf(LcfWriter& writer) const;

  // The timestamp compares by value, as the writer's leave-out test does;
  // round trips check it bit for bit through the bytes written.
  friend bool operator==(const SaveTitle&, const SaveTitle&) = default;
};

}  // namespace corvalen::lcf
