// A tile set of the database: the graphic a map's tiles are cut from, the
// terrain of each tile, the passage flags of the lower- and upper-layer
// tiles, and how the animated tiles play. Maps name their tile set by
// number. Read only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct Chipset {
  // Tiles of the lower and the upper layer. These are only the lengths of
  // the default arrays: a read replaces an array whole with whatever length
  // the data holds, and nothing pads or cuts it back.
  static constexpr std::size_t kLowerTiles = 162;
  static constexpr std::size_t kUpperTiles = 144;

  std::int32_t id = 0;
  std::string name{};
  // The tile-set graphic.
  std::string chipset_name{};
  // The terrain number of each tile.
  std::vector<std::int16_t> terrain_data = std::vector<std::int16_t>(kLowerTiles, 1);
  // A passage-flag byte per tile.
  Bytes passable_data_lower = Bytes(kLowerTiles, 15);
  Bytes passable_data_upper = default_passable_data_upper();
  // Stored as read; the map code interprets both.
  std::int32_t animation_type = 0;
  std::int32_t animation_speed = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Chipset&, const Chipset&) = default;

 private:
  // The first upper tile differs from the rest.
  static Bytes default_passable_data_upper();
};

template <> struct XmlListItem<Chipset> : XmlRecordListItem<Chipset, "Chipset"> {};

}  // namespace corvalen::lcf
