// Reads any bytes as an XML game-data document holding generic records, so
// that every reading operation of the XML layer and its pull reader meets
// hostile input: each value form, a nested record, a list of records, a
// flags record and an indexed text list. Errors are expected; crashes,
// leaks and runaway memory are not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/xml/xml.hpp"

namespace {

using namespace corvalen::lcf;

struct FuzzMusic {
  std::string name;
  std::int32_t volume = 100;
};

struct FuzzItem {
  std::int32_t id = 0;
  std::string name;
  std::vector<std::int16_t> values;
};

// Each member is the target of one branch in read_record_field, so a new value form needs both a
// member and a branch. Member and element names match except for strings, which is read from
// "cext_strings".
struct FuzzRecord {
  std::int32_t i32 = 0;
  std::int16_t i16 = 0;
  std::uint8_t u8 = 0;
  std::uint32_t u32 = 0;
  double f64 = 0;
  std::string text;
  bool flag = false;
  FlagSet bools;
  std::vector<std::uint8_t> u8s;
  std::vector<std::int16_t> i16s;
  std::vector<std::int32_t> i32s;
  FuzzMusic music;
  std::vector<FuzzItem> items;
  std::array<bool, 3> flags{};
  std::vector<std::string> strings;
};

// Passed to read_xml_flags together with FuzzRecord::flags, so it holds three names for the three
// bools.
constexpr std::array<std::string_view, 3> kFlagNames = {"first", "second", "third"};

// Reads the element called name into the matching member. An unknown name gives false with nothing
// read here, which leaves the element to the caller.
LcfResult<bool> read_music_field(FuzzMusic& music, std::string_view name, XmlPullReader& reader) {
  if (name == "name") return read_xml_value(music.name, reader, parse_xml_string);
  if (name == "volume") return read_xml_value(music.volume, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> read_item_field(FuzzItem& item, std::string_view name, XmlPullReader& reader) {
  if (name == "name") return read_xml_value(item.name, reader, parse_xml_string);
  if (name == "values") return read_xml_value(item.values, reader, parse_xml_i16_list);
  return false;
}

}  // namespace

// Must stand outside the unnamed namespace, since a specialisation has to be declared in a
// namespace enclosing its template, and before read_record_field, whose read_xml_list call on a
// vector of FuzzItem needs it.
template <>
struct corvalen::lcf::XmlListItem<FuzzItem> {
  static constexpr std::string_view kElementName = "Item";
  static FuzzItem make_default() { return FuzzItem{}; }
  // The id arrives only through this call: read_item_field has no "id" branch, so a child element
  // of that name gives false.
  static void set_id(FuzzItem& item, std::int32_t id) { item.id = id; }
  static LcfResult<bool> read_field(FuzzItem& item, std::string_view name, XmlPullReader& reader) {
    return read_item_field(item, name, reader);
  }
};

namespace {

// Scalars and value lists return what read_xml_value gives; the nested record, the list, the flags
// and the indexed strings go through xml_field_handled, which brings their results to the bool
// form expected here.
LcfResult<bool> read_record_field(FuzzRecord& record, std::string_view name, XmlPullReader& reader) {
  if (name == "i32") return read_xml_value(record.i32, reader, parse_xml_i32);
  if (name == "i16") return read_xml_value(record.i16, reader, parse_xml_i16);
  if (name == "u8") return read_xml_value(record.u8, reader, parse_xml_u8);
  if (name == "u32") return read_xml_value(record.u32, reader, parse_xml_u32);
  if (name == "f64") return read_xml_value(record.f64, reader, parse_xml_f64);
  if (name == "text") return read_xml_value(record.text, reader, parse_xml_string);
  if (name == "flag") return read_xml_value(record.flag, reader, parse_xml_flag);
  if (name == "bools") return read_xml_value(record.bools, reader, parse_xml_bool_list);
  if (name == "u8s") return read_xml_value(record.u8s, reader, parse_xml_u8_list);
  if (name == "i16s") return read_xml_value(record.i16s, reader, parse_xml_i16_list);
  if (name == "i32s") return read_xml_value(record.i32s, reader, parse_xml_i32_list);
  if (name == "music") return xml_field_handled(read_xml_nested_record(record.music, "Music", reader, read_music_field));
  if (name == "items") return xml_field_handled(read_xml_list(record.items, reader));
  if (name == "flags") return xml_field_handled(read_xml_flags(reader, "Record_Flags", record.flags, kFlagNames));
  if (name == "cext_strings") return xml_field_handled(read_xml_indexed_strings(record.strings, reader));
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XmlPullReader reader(std::span<const std::uint8_t>(data, size));
  // A document with any other root ends here, so an input needs an "LFZ" root to reach the record
  // readers.
  if (!expect_xml_root(reader, "LFZ")) return 0;
  std::vector<FuzzRecord> records;
  const auto read = read_xml_children(reader, [&](const XmlStartTag& child) -> LcfResult<bool> {
    if (child.name != "Record") return false;
    // Added before the record is read, so an empty Record tag still counts as one with default
    // values. The reference from back() stays valid during the read, because read_record_field
    // never grows records.
    records.emplace_back();
    if (child.empty) return true;
    return xml_field_handled(read_xml_record(records.back(), reader, read_record_field));
  });
  // Formatting the error exercises the display texts too.
  if (!read) (void)read.error().format_message();
  return 0;
}
