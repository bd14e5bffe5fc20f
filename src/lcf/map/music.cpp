#include "lcf/map/music.hpp"

#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {

namespace {

constexpr std::uint32_t kNameId = 1;
constexpr std::uint32_t kFadeinId = 2;
constexpr std::uint32_t kVolumeId = 3;
constexpr std::uint32_t kTempoId = 4;
constexpr std::uint32_t kBalanceId = 5;

// Music and Sound share every field but the fade-in, so one template serves
// both; without the field, id 2 and "fadein" stay unknown.
template <typename Setting>
constexpr bool kHasFadein = requires(Setting setting) { setting.fadein; };

template <typename Setting>
LcfResult<bool> read_lcf_setting_field(Setting& setting, std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case kNameId:
      return lcf_field_handled(read_lcf_string_field(setting.name, reader, size));
    case kFadeinId:
      if constexpr (kHasFadein<Setting>) return lcf_field_handled(read_lcf_int_field(setting.fadein, reader, size));
      return false;
    case kVolumeId:
      return lcf_field_handled(read_lcf_int_field(setting.volume, reader, size));
    case kTempoId:
      return lcf_field_handled(read_lcf_int_field(setting.tempo, reader, size));
    case kBalanceId:
      return lcf_field_handled(read_lcf_int_field(setting.balance, reader, size));
    default:
      return false;
  }
}

template <typename Setting>
LcfResult<bool> read_xml_setting_field(Setting& setting, std::string_view name, XmlPullReader& reader) {
  if (name == "name") return read_xml_value(setting.name, reader, parse_xml_string);
  if constexpr (kHasFadein<Setting>) {
    if (name == "fadein") return read_xml_value(setting.fadein, reader, parse_xml_i32);
  }
  if (name == "volume") return read_xml_value(setting.volume, reader, parse_xml_i32);
  if (name == "tempo") return read_xml_value(setting.tempo, reader, parse_xml_i32);
  if (name == "balance") return read_xml_value(setting.balance, reader, parse_xml_i32);
  return false;
}

// The integers are written only when they differ from the defaults; the
// name always, also when empty or "(OFF)". Size and writer walk the fields
// through the same visitor so they cannot disagree.
template <typename Setting, typename Visit>
void visit_written_fields(const Setting& setting, Visit&& visit) {
  const Setting defaults;
  if constexpr (kHasFadein<Setting>) {
    if (setting.fadein != defaults.fadein) visit(kFadeinId, setting.fadein);
  }
  if (setting.volume != defaults.volume) visit(kVolumeId, setting.volume);
  if (setting.tempo != defaults.tempo) visit(kTempoId, setting.tempo);
  if (setting.balance != defaults.balance) visit(kBalanceId, setting.balance);
}

template <typename Setting>
std::uint32_t setting_lcf_size(const Setting& setting, const LcfWriter& writer) {
  std::uint32_t size = text_chunk_size(writer, kNameId, setting.name);
  visit_written_fields(setting, [&](std::uint32_t id, std::int32_t value) { size += int_chunk_size(id, value); });
  return size + 1;  // the closing 0
}

template <typename Setting>
void write_setting_lcf(const Setting& setting, LcfWriter& writer) {
  write_text_chunk(writer, kNameId, setting.name);
  visit_written_fields(setting, [&](std::uint32_t id, std::int32_t value) { write_int_chunk(writer, id, value); });
  writer.write_byte(0);
}

}  // namespace

LcfResult<bool> Music::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_setting_field(*this, id, size, reader);
}

LcfResult<bool> Sound::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_setting_field(*this, id, size, reader);
}

LcfResult<bool> Music::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_setting_field(*this, name, reader);
}

LcfResult<bool> Sound::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_setting_field(*this, name, reader);
}

std::uint32_t Music::lcf_size(const LcfWriter& writer) const { return setting_lcf_size(*this, writer); }
std::uint32_t Sound::lcf_size(const LcfWriter& writer) const { return setting_lcf_size(*this, writer); }

void Music::write_lcf(LcfWriter& writer) const { write_setting_lcf(*this, writer); }
void Sound::write_lcf(LcfWriter& writer) const { write_setting_lcf(*this, writer); }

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
