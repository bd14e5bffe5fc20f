/*
 * Reads and writes music and sound-effect settings, each through one table that ties a chunk id
 * and an XML name to a member. The LCF reader looks a field up by id and the XML reader by name,
 * while sizing and writing use the same table, so a new row reaches all four paths. The free
 * functions at the end run the field readers over a nested record.
 */
#include "lcf/map/music.hpp"

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/record_fields.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {

namespace {

// The name is always written, also when empty or "(OFF)"; the integers only
// when they differ from their defaults. A sound has no fade-in, so its id 2
// and "fadein" stay unknown.
constexpr RecordField<Music> kMusicFields[] = {
    {1, "name", &Music::name, FieldWrite::always},
    {2, "fadein", &Music::fadein},
    {3, "volume", &Music::volume},
    {4, "tempo", &Music::tempo},
    {5, "balance", &Music::balance},
};

// The ids keep the music numbering despite the gap, so volume is chunk 3 in both records.
constexpr RecordField<Sound> kSoundFields[] = {
    {1, "name", &Sound::name, FieldWrite::always},
    {3, "volume", &Sound::volume},
    {4, "tempo", &Sound::tempo},
    {5, "balance", &Sound::balance},
};

}  // namespace

LcfResult<bool> Music::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kMusicFields, *this, id, size, reader);
}

LcfResult<bool> Sound::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kSoundFields, *this, id, size, reader);
}

LcfResult<bool> Music::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kMusicFields, *this, name, reader);
}

LcfResult<bool> Sound::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kSoundFields, *this, name, reader);
}

// Uses the table that write_lcf uses, so size and bytes agree. Music that differs from its
// defaults only in a tempo of 120 counts chunks 1 and 4 and the closing 0.
std::uint32_t Music::lcf_size(const LcfWriter& writer) const { return table_record_lcf_size(kMusicFields, *this, writer); }
std::uint32_t Sound::lcf_size(const LcfWriter& writer) const { return table_record_lcf_size(kSoundFields, *this, writer); }

void Music::write_lcf(LcfWriter& writer) const { write_table_record(kMusicFields, *this, writer); }
void Sound::write_lcf(LcfWriter& writer) const { write_table_record(kSoundFields, *this, writer); }

// Data holding only chunk 1 changes just the name: a fresh Music keeps its volume of 100.
LcfResult<void> read_lcf_music(Music& music, LcfReader& reader) {
  return read_lcf_chunks(music, &Music::read_lcf_field, reader);
}

LcfResult<void> read_lcf_sound(Sound& sound, LcfReader& reader) {
  return read_lcf_chunks(sound, &Sound::read_lcf_field, reader);
}

LcfResult<void> read_xml_music(Music& music, XmlPullReader& reader) {
  return read_xml_nested_record(music, "Music", reader, &Music::read_xml_field);
}

LcfResult<void> read_xml_sound(Sound& sound, XmlPullReader& reader) {
  return read_xml_nested_record(sound, "Sound", reader, &Sound::read_xml_field);
}

}  // namespace corvalen::lcf
