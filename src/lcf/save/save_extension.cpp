/*
 * Reads and writes the engine's own save section: a version and code page, and a list of windows
 * that each hold lines of text. The readers handle one chunk or XML element per call, first the
 * lists and flags that need special treatment, then the plain fields through a table shared by
 * both forms. Writing goes through one template per struct, run once to measure and once to emit,
 * so a change to the chunk order or to a condition belongs there.
 */
#include "lcf/save/save_extension.hpp"

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

constexpr std::uint32_t kTextFlagsId = 8;
// The order must follow the positions kDrawGradient to kItalic, since a name's index selects the
// flag it sets.
constexpr std::array<std::string_view, 4> kTextFlagNames = {"draw_gradient", "draw_shadow", "bold", "italic"};

constexpr RecordField<SaveCExtText> kTextFields[] = {
    {1, "text", &SaveCExtText::text},
    {2, "position_x", &SaveCExtText::position_x},
    {3, "position_y", &SaveCExtText::position_y},
    {4, "font_name", &SaveCExtText::font_name},
    {5, "font_size", &SaveCExtText::font_size},
    {6, "letter_spacing", &SaveCExtText::letter_spacing},
    {7, "line_spacing", &SaveCExtText::line_spacing},
};

// The texts (1) and the flags (6) enclose the table's ids 2 to 5, which is why put_window_chunks
// writes the list, then the table, then the flags.
constexpr std::uint32_t kWindowTextsId = 1;
constexpr std::uint32_t kWindowFlagsId = 6;
constexpr std::array<std::string_view, 2> kWindowFlagNames = {"draw_frame", "border_margin"};

constexpr RecordField<SaveCExtWindow> kWindowFields[] = {
    {2, "width", &SaveCExtWindow::width},
    {3, "height", &SaveCExtWindow::height},
    {4, "system_name", &SaveCExtWindow::system_name},
    {5, "message_stretch", &SaveCExtWindow::message_stretch},
};

constexpr std::uint32_t kWindowsId = 100;

constexpr RecordField<SaveCExtData> kDataFields[] = {
    {1, "version", &SaveCExtData::version},
    {2, "codepage", &SaveCExtData::codepage},
};

template <typename Out>
void put_text_chunks(const SaveCExtText& text, Out& out) {
  out.fields(kTextFields, text);
  // The comparison is with kDefaultFlags, not with all false, because a reader that finds no flags
  // chunk keeps gradient and shadow on. A text with all four flags off must therefore be written,
  // while {true, true, false, false} is left out.
  if (text.flags != SaveCExtText::kDefaultFlags) {
    out.flags(kTextFlagsId, text.flags, kSaveCExtTextFlags2003Only);
  }
  out.end();
}

// The window's texts carry no element ids.
template <typename Out>
void put_window_chunks(const SaveCExtWindow& window, Out& out) {
  // An empty list is left out, so a window at its defaults consists of the closing 0 alone.
  if (!window.texts.empty()) out.unnumbered_record_list(kWindowTextsId, std::span(window.texts));
  out.fields(kWindowFields, window);
  // Both flags default to true, so turning either one off causes the record to be written.
  if (window.flags != SaveCExtWindow::kDefaultFlags) {
    out.flags(kWindowFlagsId, window.flags, kSaveCExtWindowFlags2003Only);
  }
  out.end();
}

template <typename Out>
void put_data_chunks(const SaveCExtData& data, Out& out) {
  out.fields(kDataFields, data);
  // The member pointer supplies the number stored in front of each window; the window's own chunks
  // don't contain it.
  if (!data.windows.empty()) out.record_list(kWindowsId, std::span(data.windows), &SaveCExtWindow::id);
  out.end();
}

}  // namespace

LcfResult<bool> SaveCExtText::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (id == static_cast<std::int32_t>(kTextFlagsId)) {
    return lcf_field_handled(read_lcf_flags_record_field(flags, reader, size));
  }
  return read_lcf_table_field<SaveCExtText>(kTextFields, *this, id, size, reader);
}

LcfResult<bool> SaveCExtText::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "flags") return xml_field_handled(read_xml_flags(reader, "SaveCExtText_Flags", flags, kTextFlagNames));
  return read_xml_table_field<SaveCExtText>(kTextFields, *this, name, reader);
}

std::uint32_t SaveCExtText::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_text_chunks(*this, sizer);
  return sizer.size();
}

void SaveCExtText::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_text_chunks(*this, emitter);
}

LcfResult<bool> SaveCExtWindow::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  if (chunk_id == static_cast<std::int32_t>(kWindowTextsId)) {
    // Must stay paired with unnumbered_record_list in put_window_chunks: a reader expecting
    // element ids would take the first chunk id of a text for its number.
    return lcf_field_handled(read_lcf_unnumbered_record_list(texts, &SaveCExtText::read_lcf_field, reader));
  }
  if (chunk_id == static_cast<std::int32_t>(kWindowFlagsId)) {
    return lcf_field_handled(read_lcf_flags_record_field(flags, reader, size));
  }
  return read_lcf_table_field<SaveCExtWindow>(kWindowFields, *this, chunk_id, size, reader);
}

LcfResult<bool> SaveCExtWindow::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "texts") return xml_field_handled(read_xml_list(texts, reader));
  if (name == "flags") {
    return xml_field_handled(read_xml_flags(reader, "SaveCExtWindow_Flags", flags, kWindowFlagNames));
  }
  return read_xml_table_field<SaveCExtWindow>(kWindowFields, *this, name, reader);
}

std::uint32_t SaveCExtWindow::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_window_chunks(*this, sizer);
  return sizer.size();
}

void SaveCExtWindow::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_window_chunks(*this, emitter);
}

LcfResult<bool> SaveCExtData::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (id == static_cast<std::int32_t>(kWindowsId)) {
    // The counterpart of record_list in put_data_chunks: each element's number goes into the
    // window's id, and its chunks go to SaveCExtWindow::read_lcf_field.
    return lcf_field_handled(read_lcf_record_list(windows, &SaveCExtWindow::id, &SaveCExtWindow::read_lcf_field, reader));
  }
  return read_lcf_table_field<SaveCExtData>(kDataFields, *this, id, size, reader);
}

LcfResult<bool> SaveCExtData::read_xml_field(std::string_view name, XmlPullReader& reader) {
  // The list takes its element name and id handling from XmlListItem<SaveCExtWindow>, so a
  // window's number comes from its "id" attribute.
  if (name == "windows") return xml_field_handled(read_xml_list(windows, reader));
  return read_xml_table_field<SaveCExtData>(kDataFields, *this, name, reader);
}

std::uint32_t SaveCExtData::lcf_size(const LcfWriter& writer) const {
  // The writer is needed even for measuring, since the byte length of the nested texts and names
  // depends on its encoding.
  ChunkSizer sizer(writer);
  put_data_chunks(*this, sizer);
  return sizer.size();
}

void SaveCExtData::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_data_chunks(*this, emitter);
}

}  // namespace corvalen::lcf
