/*
 * Reads and writes the saved screen state through a single table of chunk ids, element names and
 * members. Each method hands that table to a shared record helper, so reading by id, reading by
 * name, sizing and writing all work from the same rows. No field here needs handling of its own,
 * which is why the table does not have to be split.
 */
#include "lcf/save/save_screen.hpp"

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// Rows stand in chunk-id order, and a new one belongs at the place its id gives it. The ids have
// gaps: 11 reaches tint_current_red, while 5 matches no row and is reported as not handled. No row
// is marked k2003.
constexpr RecordField<SaveScreen> kScreenFields[] = {
    {1, "tint_finish_red", &SaveScreen::tint_finish_red},
    {2, "tint_finish_green", &SaveScreen::tint_finish_green},
    {3, "tint_finish_blue", &SaveScreen::tint_finish_blue},
    {4, "tint_finish_sat", &SaveScreen::tint_finish_sat},
    {11, "tint_current_red", &SaveScreen::tint_current_red},
    {12, "tint_current_green", &SaveScreen::tint_current_green},
    {13, "tint_current_blue", &SaveScreen::tint_current_blue},
    {14, "tint_current_sat", &SaveScreen::tint_current_sat},
    {15, "tint_time_left", &SaveScreen::tint_time_left},
    {20, "flash_continuous", &SaveScreen::flash_continuous},
    {21, "flash_red", &SaveScreen::flash_red},
    {22, "flash_green", &SaveScreen::flash_green},
    {23, "flash_blue", &SaveScreen::flash_blue},
    {24, "flash_current_level", &SaveScreen::flash_current_level},
    {25, "flash_time_left", &SaveScreen::flash_time_left},
    {30, "shake_continuous", &SaveScreen::shake_continuous},
    {31, "shake_strength", &SaveScreen::shake_strength},
    {32, "shake_speed", &SaveScreen::shake_speed},
    {33, "shake_position", &SaveScreen::shake_position},
    {34, "shake_position_y", &SaveScreen::shake_position_y},
    {35, "shake_time_left", &SaveScreen::shake_time_left},
    {41, "pan_x", &SaveScreen::pan_x},
    {42, "pan_y", &SaveScreen::pan_y},
    {43, "battleanim_id", &SaveScreen::battleanim_id},
    {44, "battleanim_target", &SaveScreen::battleanim_target},
    {45, "battleanim_frame", &SaveScreen::battleanim_frame},
    {46, "battleanim_active", &SaveScreen::battleanim_active},
    {47, "battleanim_global", &SaveScreen::battleanim_global},
    {48, "weather", &SaveScreen::weather},
    {49, "weather_strength", &SaveScreen::weather_strength},
};

}  // namespace

// False means the id has no row here, which is different from an error while reading a field that
// does.
LcfResult<bool> SaveScreen::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field<SaveScreen>(kScreenFields, *this, id, size, reader);
}

LcfResult<bool> SaveScreen::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field<SaveScreen>(kScreenFields, *this, name, reader);
}

// Uses the same table and writer setting as write_lcf, which keeps the computed size in step with
// the bytes.
std::uint32_t SaveScreen::lcf_size(const LcfWriter& writer) const {
  return table_record_lcf_size<SaveScreen>(kScreenFields, *this, writer);
}

void SaveScreen::write_lcf(LcfWriter& writer) const { write_table_record<SaveScreen>(kScreenFields, *this, writer); }

}  // namespace corvalen::lcf
