#include "lcf/save/save_extension.hpp"

#include "lcf/save/save_chunk_walk.hpp"
#include "lcf/save/save_field_table.hpp"
#include "lcf/save/save_fields.hpp"

namespace corvalen::lcf {
namespace {

constexpr std::uint32_t kTextFlagsId = 8;
constexpr std::array<std::string_view, 4> kTextFlagNames = {"draw_gradient", "draw_shadow", "bold", "italic"};

constexpr SaveField<SaveCExtText> kTextFields[] = {
    {1, "text", &SaveCExtText::text},
    {2, "position_x", &SaveCExtText::position_x},
    {3, "position_y", &SaveCExtText::position_y},
    {4, "font_name", &SaveCExtText::font_name},
    {5, "font_size", &SaveCExtText::font_size},
    {6, "letter_spacing", &SaveCExtText::letter_spacing},
    {7, "line_spacing", &SaveCExtText::line_spacing},
};

constexpr std::uint32_t kWindowTextsId = 1;
constexpr std::uint32_t kWindowFlagsId = 6;
constexpr std::array<std::string_view, 2> kWindowFlagNames = {"draw_frame", "border_margin"};

constexpr SaveField<SaveCExtWindow> kWindowFields[] = {
    {2, "width", &SaveCExtWindow::width},
    {3, "height", &SaveCExtWindow::height},
    {4, "system_name", &SaveCExtWindow::system_name},
    {5, "message_stretch", &SaveCExtWindow::message_stretch},
};

constexpr std::uint32_t kWindowsId = 100;

constexpr SaveField<SaveCExtData> kDataFields[] = {
    {1, "version", &SaveCExtData::version},
    {2, "codepage", &SaveCExtData::codepage},
};

// The window's texts: BER count, then each text's chunks and 0, with no
// element ids.
std::uint32_t texts_lcf_size(const std::vector<SaveCExtText>& texts, const LcfWriter& writer) {
  std::uint32_t size = ber_length(static_cast<std::uint32_t>(texts.size()));
  for (const SaveCExtText& text : texts) size += text.lcf_size(writer);
  return size;
}

}  // namespace

LcfResult<bool> SaveCExtText::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (id == static_cast<std::int32_t>(kTextFlagsId)) {
    return lcf_field_handled(read_lcf_flags_record_field(flags, reader, size));
  }
  return read_lcf_save_field<SaveCExtText>(kTextFields, *this, id, size, reader);
}

LcfResult<bool> SaveCExtText::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "flags") return xml_field_handled(read_xml_flags(reader, "SaveCExtText_Flags", flags, kTextFlagNames));
  return read_xml_save_field<SaveCExtText>(kTextFields, *this, name, reader);
}

std::uint32_t SaveCExtText::lcf_size(const LcfWriter& writer) const {
  std::uint32_t size = save_fields_lcf_size<SaveCExtText>(kTextFields, *this, writer);
  if (flags != kDefaultFlags) size += flags_chunk_size(writer, kTextFlagsId, flags, kSaveCExtTextFlags2003Only);
  return size + 1;
}

void SaveCExtText::write_lcf(LcfWriter& writer) const {
  write_save_fields<SaveCExtText>(kTextFields, *this, writer);
  if (flags != kDefaultFlags) write_flags_chunk(writer, kTextFlagsId, flags, kSaveCExtTextFlags2003Only);
  writer.write_byte(0);
}

LcfResult<bool> SaveCExtWindow::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  if (chunk_id == static_cast<std::int32_t>(kWindowTextsId)) {
    return lcf_field_handled(read_lcf_unnumbered_record_list(texts, &SaveCExtText::read_lcf_field, reader));
  }
  if (chunk_id == static_cast<std::int32_t>(kWindowFlagsId)) {
    return lcf_field_handled(read_lcf_flags_record_field(flags, reader, size));
  }
  return read_lcf_save_field<SaveCExtWindow>(kWindowFields, *this, chunk_id, size, reader);
}

LcfResult<bool> SaveCExtWindow::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "texts") return xml_field_handled(read_xml_list(texts, reader));
  if (name == "flags") {
    return xml_field_handled(read_xml_flags(reader, "SaveCExtWindow_Flags", flags, kWindowFlagNames));
  }
  return read_xml_save_field<SaveCExtWindow>(kWindowFields, *this, name, reader);
}

std::uint32_t SaveCExtWindow::lcf_size(const LcfWriter& writer) const {
  std::uint32_t size = 0;
  if (!texts.empty()) size += chunk_size(kWindowTextsId, texts_lcf_size(texts, writer));
  size += save_fields_lcf_size<SaveCExtWindow>(kWindowFields, *this, writer);
  if (flags != kDefaultFlags) size += flags_chunk_size(writer, kWindowFlagsId, flags, kSaveCExtWindowFlags2003Only);
  return size + 1;
}

void SaveCExtWindow::write_lcf(LcfWriter& writer) const {
  if (!texts.empty()) {
    write_chunk_header(writer, kWindowTextsId, texts_lcf_size(texts, writer));
    writer.write_ber(static_cast<std::uint32_t>(texts.size()));
    for (const SaveCExtText& text : texts) text.write_lcf(writer);
  }
  write_save_fields<SaveCExtWindow>(kWindowFields, *this, writer);
  if (flags != kDefaultFlags) write_flags_chunk(writer, kWindowFlagsId, flags, kSaveCExtWindowFlags2003Only);
  writer.write_byte(0);
}

LcfResult<bool> SaveCExtData::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (id == static_cast<std::int32_t>(kWindowsId)) {
    return lcf_field_handled(read_lcf_record_list(windows, &SaveCExtWindow::id, &SaveCExtWindow::read_lcf_field, reader));
  }
  return read_lcf_save_field<SaveCExtData>(kDataFields, *this, id, size, reader);
}

LcfResult<bool> SaveCExtData::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "windows") return xml_field_handled(read_xml_list(windows, reader));
  return read_xml_save_field<SaveCExtData>(kDataFields, *this, name, reader);
}

std::uint32_t SaveCExtData::lcf_size(const LcfWriter& writer) const {
  std::uint32_t size = save_fields_lcf_size<SaveCExtData>(kDataFields, *this, writer);
  if (!windows.empty()) {
    size += chunk_size(kWindowsId, record_list_lcf_size(writer, std::span(windows), &SaveCExtWindow::id));
  }
  return size + 1;
}

void SaveCExtData::write_lcf(LcfWriter& writer) const {
  write_save_fields<SaveCExtData>(kDataFields, *this, writer);
  if (!windows.empty()) SaveChunkEmitter(writer).record_list(kWindowsId, std::span(windows), &SaveCExtWindow::id);
  writer.write_byte(0);
}

}  // namespace corvalen::lcf
