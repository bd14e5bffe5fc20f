/*
 * Maps a saved picture to and from its LCF chunks, and from its XML form, through one table that
 * ties a chunk id and an element name to a member. The flags are the exception: they are a bit
 * record, not a plain field, so both readers test for them before searching the table, and the
 * writer slots them in between two halves of it. Sizing and writing run the same template over
 * different sinks, so the two passes follow one chunk sequence.
 */
#include "lcf/save/save_picture.hpp"

#include <array>
#include <cstddef>
#include <span>

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

using PictureField = RecordField<SavePicture>;

// In chunk-id order, which is the writer's.
constexpr std::array<PictureField, 43> kPictureFields = {{
    {1, "name", &SavePicture::name},
    {2, "start_x", &SavePicture::start_x},
    {3, "start_y", &SavePicture::start_y},
    {4, "current_x", &SavePicture::current_x},
    {5, "current_y", &SavePicture::current_y},
    {6, "fixed_to_map", &SavePicture::fixed_to_map},
    {7, "current_magnify", &SavePicture::current_magnify},
    {8, "current_top_trans", &SavePicture::current_top_trans},
    {9, "use_transparent_color", &SavePicture::use_transparent_color},
    {10, "maniac_current_magnify_height", &SavePicture::maniac_current_magnify_height},
    {11, "current_red", &SavePicture::current_red},
    {12, "current_green", &SavePicture::current_green},
    {13, "current_blue", &SavePicture::current_blue},
    {14, "current_sat", &SavePicture::current_sat},
    {15, "effect_mode", &SavePicture::effect_mode},
    {16, "current_effect_power", &SavePicture::current_effect_power},
    {18, "current_bot_trans", &SavePicture::current_bot_trans},
    {19, "spritesheet_cols", &SavePicture::spritesheet_cols, k2003},
    {20, "spritesheet_rows", &SavePicture::spritesheet_rows, k2003},
    {21, "spritesheet_frame", &SavePicture::spritesheet_frame, k2003},
    {22, "spritesheet_speed", &SavePicture::spritesheet_speed, k2003},
    {23, "frames", &SavePicture::frames, k2003},
    {24, "spritesheet_play_once", &SavePicture::spritesheet_play_once, k2003},
    {25, "map_layer", &SavePicture::map_layer},
    {26, "battle_layer", &SavePicture::battle_layer},
    {28, "maniac_image_data", &SavePicture::maniac_image_data},
    {31, "finish_x", &SavePicture::finish_x},
    {32, "finish_y", &SavePicture::finish_y},
    {33, "finish_magnify", &SavePicture::finish_magnify},
    {34, "finish_top_trans", &SavePicture::finish_top_trans},
    {35, "finish_bot_trans", &SavePicture::finish_bot_trans},
    {36, "maniac_finish_magnify_height", &SavePicture::maniac_finish_magnify_height},
    {41, "finish_red", &SavePicture::finish_red},
    {42, "finish_green", &SavePicture::finish_green},
    {43, "finish_blue", &SavePicture::finish_blue},
    {44, "finish_sat", &SavePicture::finish_sat},
    {46, "finish_effect_power", &SavePicture::finish_effect_power},
    {51, "time_left", &SavePicture::time_left},
    {52, "current_rotation", &SavePicture::current_rotation},
    {53, "current_waver", &SavePicture::current_waver},
    {200, "cext_flip", &SavePicture::cext_flip, k2003},
    {201, "cext_blend_mode", &SavePicture::cext_blend_mode, k2003},
    {202, "cext_type", &SavePicture::cext_type, k2003},
}};

// The flags record is written between the fields before and from this
// position of the table.
constexpr std::uint32_t kFlagsId = 27;
// An index into the table, not a chunk id: ids 1 to 16 give 16 rows and 18 to 26 give 9, so row 24
// is id 26 and row 25 is id 28.
constexpr std::size_t kFlagsAt = 25;
// Stops the build when a row is added before the split without moving it. Adding id 17, for
// example, would push id 26 to row 25, and 27 < 26 fails.
static_assert(kPictureFields[kFlagsAt - 1].id < kFlagsId && kFlagsId < kPictureFields[kFlagsAt].id);
constexpr std::span<const PictureField> kFieldsBeforeFlags = std::span(kPictureFields).first(kFlagsAt);
constexpr std::span<const PictureField> kFieldsAfterFlags = std::span(kPictureFields).subspan(kFlagsAt);

// Indexed like the flags array, so the order has to follow SavePictureFlag: entry 5 names the flag
// in bit 5.
constexpr std::array<std::string_view, kSavePictureFlagCount> kFlagNames = {
    "erase_on_map_change", "erase_on_battle_end", "unused_bit",        "unused_bit2",
    "affected_by_tint",    "affected_by_flash",   "affected_by_shake",
};

// Out is a ChunkSizer or a ChunkEmitter. A chunk added here reaches both the computed size and the
// written bytes.
template <typename Out>
void put_picture_chunks(const SavePicture& picture, Out& out) {
  out.fields(kFieldsBeforeFlags, picture);
  // The defaults set bits 0, 5 and 6. Flags equal to them produce no chunk, and a freshly
  // constructed picture already holds them when it is read back.
  if (picture.flags != kSavePictureDefaultFlags) out.flags(kFlagsId, picture.flags, kSavePictureFlags2003Only);
  out.fields(kFieldsAfterFlags, picture);
  out.end();
}

}  // namespace

// Id 27 has no row in the table, so it must be caught before the lookup. The result is true for a
// chunk that was consumed, false for an id that is not the record's, or an error.
LcfResult<bool> SavePicture::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  if (chunk_id == static_cast<std::int32_t>(kFlagsId)) {
    return lcf_field_handled(read_lcf_flags_record_field(flags, reader, size));
  }
  return read_lcf_table_field<SavePicture>(kPictureFields, *this, chunk_id, size, reader);
}

// The flags element has nested children rather than a single value, so it takes its own path ahead
// of the table.
LcfResult<bool> SavePicture::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "flags") return xml_field_handled(read_xml_flags(reader, "SavePicture_Flags", flags, kFlagNames));
  return read_xml_table_field<SavePicture>(kPictureFields, *this, name, reader);
}

// The writer is needed even though nothing is written, because its engine setting decides which
// chunks count. The size matches write_lcf for a writer with the same setting.
std::uint32_t SavePicture::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_picture_chunks(*this, sizer);
  return sizer.size();
}

void SavePicture::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_picture_chunks(*this, emitter);
}

}  // namespace corvalen::lcf
