/*
 * Reads a tile set from either stored form through one field table and builds the default passage
 * flags of the upper layer.
 */
#include "lcf/database/chipset.hpp"

#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

constexpr RecordField<Chipset> kChipsetFields[] = {
    {1, "name", &Chipset::name},
    {2, "chipset_name", &Chipset::chipset_name},
    {3, "terrain_data", &Chipset::terrain_data},
    {4, "passable_data_lower", &Chipset::passable_data_lower},
    {5, "passable_data_upper", &Chipset::passable_data_upper},
    {11, "animation_type", &Chipset::animation_type},
    {12, "animation_speed", &Chipset::animation_speed},
};

}  // namespace

// Static because it supplies a member's default value while the object is still being built. The
// result has 144 entries: entry 0 is 31, which is 15 with the bit of value 16 added, and entries 1
// to 143 are 15.
Bytes Chipset::default_passable_data_upper() {
  Bytes passable(kUpperTiles, 15);
  passable[0] = 31;
  return passable;
}

LcfResult<bool> Chipset::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kChipsetFields, *this, id, size, reader);
}

LcfResult<bool> Chipset::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kChipsetFields, *this, name, reader);
}

}  // namespace corvalen::lcf
