// The single-byte encodings and x-user-defined: bytes 0x00..0x7F are ASCII,
// bytes 0x80..0xFF go through a 128-entry index. Decoding runs for every
// text field of every game record, so each index is turned once into
// ready-made UTF-8 forms, and encoding into a table sorted by code point.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "lcf/text/codec/codec_impl.hpp"
#include "lcf/text/codec/indexes.hpp"

namespace corvalen::lcf::codec::detail {
namespace {

using Index = std::array<std::uint16_t, 128>;

// x-user-defined maps 0x80..0xFF to U+F780..U+F7FF: an index like the others.
constexpr Index kXUserDefined = [] {
  Index index{};
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = static_cast<std::uint16_t>(0xF780 + i);
  return index;
}();

// The encodings in EncodingId order, x-user-defined last.
constexpr EncodingId kFirst = EncodingId::Ibm866;
constexpr std::size_t kTableCount = static_cast<std::size_t>(EncodingId::XMacCyrillic) -
                                    static_cast<std::size_t>(kFirst) + 2;

std::size_t slot(EncodingId id) {
  if (id == EncodingId::XUserDefined) return kTableCount - 1;
  return static_cast<std::size_t>(id) - static_cast<std::size_t>(kFirst);
}

const Index& index_of(std::size_t slot) {
  static constexpr std::array<const Index*, kTableCount> kIndexes = {
      &index::ibm866,       &index::iso_8859_2,   &index::iso_8859_3,   &index::iso_8859_4,
      &index::iso_8859_5,   &index::iso_8859_6,   &index::iso_8859_7,   &index::iso_8859_8,
      &index::iso_8859_8,  // ISO-8859-8-I shares the index of ISO-8859-8
      &index::iso_8859_10,  &index::iso_8859_13,  &index::iso_8859_14,  &index::iso_8859_15,
      &index::iso_8859_16,  &index::koi8_r,       &index::koi8_u,       &index::macintosh,
      &index::windows_874,  &index::windows_1250, &index::windows_1251, &index::windows_1252,
      &index::windows_1253, &index::windows_1254, &index::windows_1255, &index::windows_1256,
      &index::windows_1257, &index::windows_1258, &index::x_mac_cyrillic, &kXUserDefined,
  };
  return *kIndexes[slot];
}

// The UTF-8 form of one index entry; length 0 where the index has none.
// Every entry lies in the BMP, so three bytes suffice.
struct Utf8Form {
  std::uint8_t length = 0;
  std::array<char, 3> bytes{};
};

struct CodePointByte {
  std::uint16_t code_point;
  std::uint8_t byte;
};

struct Table {
  std::array<Utf8Form, 128> forms;
  // Mapped entries by code point, the lowest pointer first among equals (the
  // standard's encoder takes the first pointer).
  std::vector<CodePointByte> by_code_point;

  std::optional<std::uint8_t> byte_for(char32_t cp) const {
    const auto it = std::ranges::lower_bound(by_code_point, cp, {}, &CodePointByte::code_point);
    if (it == by_code_point.end() || it->code_point != cp) return std::nullopt;
    return it->byte;
  }
};

Table make_table(const Index& index) {
  Table table;
  for (std::size_t pointer = 0; pointer < index.size(); ++pointer) {
    const char32_t cp = index[pointer];
    if (cp == 0) continue;
    std::string utf8;
    append_utf8(utf8, cp);
    Utf8Form& form = table.forms[pointer];
    form.length = static_cast<std::uint8_t>(utf8.size());
    std::ranges::copy(utf8, form.bytes.begin());
    table.by_code_point.push_back({static_cast<std::uint16_t>(cp), static_cast<std::uint8_t>(0x80 + pointer)});
  }
  std::ranges::stable_sort(table.by_code_point, {}, &CodePointByte::code_point);
  return table;
}

const Table& table_for(EncodingId id) {
  static const std::array<Table, kTableCount> tables = [] {
    std::array<Table, kTableCount> built;
    for (std::size_t i = 0; i < kTableCount; ++i) built[i] = make_table(index_of(i));
    return built;
  }();
  return tables[slot(id)];
}

std::size_t ascii_run(std::span<const std::uint8_t> bytes, std::size_t from) {
  std::size_t end = from;
  while (end < bytes.size() && bytes[end] < 0x80) ++end;
  return end - from;
}

}  // namespace

void decode_single_byte(EncodingId id, std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  const Table& table = table_for(id);
  // The exact size, U+FFFD counted for unmapped bytes, so the output is
  // allocated once.
  std::size_t size = sink.out().size();
  for (std::uint8_t b : bytes) {
    if (b < 0x80) {
      size += 1;
    } else {
      const std::size_t length = table.forms[b - 0x80].length;
      size += length != 0 ? length : 3;
    }
  }
  sink.out().reserve(size);

  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t run = ascii_run(bytes, pos);
    sink.out().append(reinterpret_cast<const char*>(bytes.data() + pos), run);
    pos += run;
    if (pos == bytes.size()) break;
    const Utf8Form& form = table.forms[bytes[pos++] - 0x80];
    if (form.length == 0) {
      if (!sink.error()) return;
    } else {
      sink.out().append(form.bytes.data(), form.length);
    }
  }
}

Encoder::Step encode_single_byte(EncodingId id, std::string_view text, std::string& out) {
  const Table& table = table_for(id);
  const auto bytes = as_bytes(text);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t run = ascii_run(bytes, pos);
    out.append(text.substr(pos, run));
    pos += run;
    if (pos == bytes.size()) break;
    std::size_t length = 0;
    char32_t cp = next_code_point(bytes.subspan(pos), length);
    if (cp == kMalformed) cp = kReplacementCharacter;
    pos += length;
    const auto byte = table.byte_for(cp);
    if (!byte) return {pos, cp};
    out.push_back(static_cast<char>(*byte));
  }
  return {pos, std::nullopt};
}

}  // namespace corvalen::lcf::codec::detail
