/*
 * Reads battle animations from the binary LCF form and from XML through one table per record type,
 * so a chunk number and an element name lead to the same member. An animation's row for frames
 * reads a list of frames, whose own table reads the cells; timings are a second list beside them.
 * The read methods hold no logic of their own: they hand their table and the record to the shared
 * table readers. A member without a row, such as id, is not filled here.
 */
#include "lcf/database/animation.hpp"

#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// The sound is a record of its own, so its row names the "Sound" element that holds it in XML. A
// cue whose data gives just a frame keeps its defaults, among them 31 for the three flash colours
// and the flash power.
constexpr RecordField<AnimationTiming> kAnimationTimingFields[] = {
    {1, "frame", &AnimationTiming::frame},
    {2, "se", nested_record_field<&AnimationTiming::se, "Sound">},
    {3, "flash_scope", &AnimationTiming::flash_scope},
    {4, "flash_red", &AnimationTiming::flash_red},
    {5, "flash_green", &AnimationTiming::flash_green},
    {6, "flash_blue", &AnimationTiming::flash_blue},
    {7, "flash_power", &AnimationTiming::flash_power},
    {8, "screen_shake", &AnimationTiming::screen_shake},
};

// A cell stored with chunks 2, 3 and 4 alone keeps zoom and tones at 100 and transparency at 0.
constexpr RecordField<AnimationCellData> kAnimationCellDataFields[] = {
    {1, "valid", &AnimationCellData::valid},
    {2, "cell_id", &AnimationCellData::cell_id},
    {3, "x", &AnimationCellData::x},
    {4, "y", &AnimationCellData::y},
    {5, "zoom", &AnimationCellData::zoom},
    {6, "tone_red", &AnimationCellData::tone_red},
    {7, "tone_green", &AnimationCellData::tone_green},
    {8, "tone_blue", &AnimationCellData::tone_blue},
    {9, "tone_gray", &AnimationCellData::tone_gray},
    {10, "transparency", &AnimationCellData::transparency},
};

constexpr RecordField<AnimationFrame> kAnimationFrameFields[] = {
    {1, "cells", record_list_field<&AnimationFrame::cells>},
};

// The numbers are the file format's and have gaps: 4, 5, 7, 8 and 11 have no row, so rows must not
// be renumbered to close them.
constexpr RecordField<Animation> kAnimationFields[] = {
    {1, "name", &Animation::name},
    {2, "animation_name", &Animation::animation_name},
    {3, "large", &Animation::large},
    {6, "timings", record_list_field<&Animation::timings>},
    {9, "scope", &Animation::scope},
    {10, "position", &Animation::position},
    {12, "frames", record_list_field<&Animation::frames>},
};

}  // namespace

// The parameter id is the number of the chunk being read and hides the member id, the record's own
// number.
LcfResult<bool> AnimationTiming::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kAnimationTimingFields, *this, id, size, reader);
}

LcfResult<bool> AnimationTiming::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kAnimationTimingFields, *this, name, reader);
}

LcfResult<bool> AnimationCellData::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kAnimationCellDataFields, *this, id, size, reader);
}

LcfResult<bool> AnimationCellData::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kAnimationCellDataFields, *this, name, reader);
}

LcfResult<bool> AnimationFrame::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kAnimationFrameFields, *this, id, size, reader);
}

LcfResult<bool> AnimationFrame::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kAnimationFrameFields, *this, name, reader);
}

LcfResult<bool> Animation::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kAnimationFields, *this, id, size, reader);
}

LcfResult<bool> Animation::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kAnimationFields, *this, name, reader);
}

}  // namespace corvalen::lcf
