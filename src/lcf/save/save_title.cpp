/*
 * Reads, measures and writes a save's title through one table that ties each chunk id and XML name
 * to a member; the four methods only hand that table and the object to the shared record helpers.
 */
#include "lcf/save/save_title.hpp"

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// Rows stand in ascending chunk id, the order write_lcf promises for its output. A member without
// a row here is neither read nor written.
constexpr RecordField<SaveTitle> kTitleFields[] = {
    {1, "timestamp", &SaveTitle::timestamp},
    {11, "hero_name", &SaveTitle::hero_name},
    {12, "hero_level", &SaveTitle::hero_level},
    {13, "hero_hp", &SaveTitle::hero_hp},
    {21, "face1_name", &SaveTitle::face1_name},
    {22, "face1_id", &SaveTitle::face1_id},
    {23, "face2_name", &SaveTitle::face2_name},
    {24, "face2_id", &SaveTitle::face2_id},
    {25, "face3_name", &SaveTitle::face3_name},
    {26, "face3_id", &SaveTitle::face3_id},
    {27, "face4_name", &SaveTitle::face4_name},
    {28, "face4_id", &SaveTitle::face4_id},
};

}  // namespace

LcfResult<bool> SaveTitle::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field<SaveTitle>(kTitleFields, *this, id, size, reader);
}

LcfResult<bool> SaveTitle::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field<SaveTitle>(kTitleFields, *this, name, reader);
}

// Walks the same table as write_lcf, so a new row changes the size and the bytes together.
std::uint32_t SaveTitle::lcf_size(const LcfWriter& writer) const {
  return table_record_lcf_size<SaveTitle>(kTitleFields, *this, writer);
}

void SaveTitle::write_lcf(LcfWriter& writer) const { write_table_record<SaveTitle>(kTitleFields, *this, writer); }

}  // namespace corvalen::lcf
