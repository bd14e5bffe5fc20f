// The engine's own section of a save (section 200, XML "cext_data"): the
// number of the save layout that wrote the file, the Windows code page of
// the file's texts, and the text windows that pictures show, each with its
// lines of text. No reader interprets the version; the code page is applied
// by the save-file entry points (lsd.hpp). The running game turns its text
// windows into SaveCExtWindow records and back.
//
// Every field is left out by the writer when it equals its default, and the
// save's writer leaves the whole section out when it is at its default. The
// two flags records have no RPG Maker 2003-only flag. The XML form is read
// only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// One line of text in a window.
struct SaveCExtText {
  // Positions in `flags`, which is also their bit order.
  static constexpr std::size_t kDrawGradient = 0;
  static constexpr std::size_t kDrawShadow = 1;
  static constexpr std::size_t kBold = 2;
  static constexpr std::size_t kItalic = 3;
  static constexpr std::array<bool, 4> kDefaultFlags = {true, true, false, false};

  std::string text{};
  std::int32_t position_x = 0;  // pixels within the window
  std::int32_t position_y = 0;
  // Empty: the default font.
  std::string font_name{};
  std::int32_t font_size = 12;
  std::int32_t letter_spacing = 0;
  std::int32_t line_spacing = 4;
  std::array<bool, 4> flags = kDefaultFlags;

  // Chunk ids 1 to 8; the flags chunk (8) replaces all four flags, size 0
  // clearing them.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveCExtText&, const SaveCExtText&) = default;
};

// The text window of the picture with the same number.
struct SaveCExtWindow {
  static constexpr std::size_t kDrawFrame = 0;
  static constexpr std::size_t kBorderMargin = 1;
  static constexpr std::array<bool, 2> kDefaultFlags = {true, true};

  // The window's number, from 1; stored in front of the element in LCF and
  // in the "id" attribute in XML.
  std::int32_t id = 0;
  // Stored as a list without element ids.
  std::vector<SaveCExtText> texts{};
  std::int32_t width = 0;  // pixels
  std::int32_t height = 0;
  // The system graphic the window is drawn with.
  std::string system_name{};
  // How the system graphic's background is drawn.
  std::int32_t message_stretch = 0;
  std::array<bool, 2> flags = kDefaultFlags;

  // Chunk ids 1 to 6; the flags chunk (6) replaces both flags, size 0
  // clearing them.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveCExtWindow&, const SaveCExtWindow&) = default;
};

struct SaveCExtData {
  // The number of the save layout that wrote the file; carried, never
  // interpreted.
  std::int32_t version = 0;
  // The Windows code page of every text of the binary file; 0 or below:
  // none stored.
  std::int32_t codepage = 0;
  std::vector<SaveCExtWindow> windows{};

  // Chunk ids 1, 2 and 100 (the window list); other ids are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // "version", "codepage", "windows"; other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveCExtData&, const SaveCExtData&) = default;
};

template <> struct XmlListItem<SaveCExtWindow> : XmlRecordListItem<SaveCExtWindow, "SaveCExtWindow"> {};

// Texts have no number: an "id" attribute is ignored.
template <>
struct XmlListItem<SaveCExtText> {
  static constexpr std::string_view kElementName = "SaveCExtText";
  static SaveCExtText make_default() { return SaveCExtText{}; }
  static void set_id(SaveCExtText&, std::int32_t) {}
  static LcfResult<bool> read_field(SaveCExtText& text, std::string_view name, XmlPullReader& reader) {
    return text.read_xml_field(name, reader);
  }
};

}  // namespace corvalen::lcf
