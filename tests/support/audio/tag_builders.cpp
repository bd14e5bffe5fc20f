/*
 * Appends raw bytes to a growing ByteVector to assemble tag blocks in file order. The helpers
 * write integers, text and UTF-16 units at the end of the buffer, and the public builders combine
 * them. A tag's size precedes its content, so the ID3v2 body is built first and measured before
 * the header goes out. Ids and encoding bytes are written as given, without checks.
 */
#include "support/audio/tag_builders.hpp"

#include "lcf/text/unicode.hpp"

namespace corvalen::test {
namespace {

void append_u32_le(ByteVector& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_u32_be(ByteVector& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_text(ByteVector& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void append_unit(ByteVector& out, std::uint16_t unit, bool little_endian) {
  const auto high = static_cast<std::uint8_t>(unit >> 8);
  const auto low = static_cast<std::uint8_t>(unit);
  out.push_back(little_endian ? low : high);
  out.push_back(little_endian ? high : low);
}

// Consumes the text one code point at a time; `length` must come back above zero, or the loop
// would never end. An empty text yields just the closing zero unit.
void append_utf16(ByteVector& out, std::string_view text, bool little_endian) {
  while (!text.empty()) {
    std::size_t length = 0;
    char32_t cp = lcf::next_code_point(text, length);
    text.remove_prefix(length);
    // Code points past 0xFFFF need a surrogate pair. U+1F600 less 0x10000 is 0xF600, whose upper
    // ten bits give 0xD83D and lower ten 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      append_unit(out, static_cast<std::uint16_t>(0xD800 + (cp >> 10)), little_endian);
      append_unit(out, static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)), little_endian);
    } else {
      append_unit(out, static_cast<std::uint16_t>(cp), little_endian);
    }
  }
  append_unit(out, 0, little_endian);
}

}  // namespace

ByteVector vorbis_comment_list(std::string_view vendor, std::initializer_list<std::string_view> comments) {
  ByteVector out;
  append_u32_le(out, static_cast<std::uint32_t>(vendor.size()));
  append_text(out, vendor);
  append_u32_le(out, static_cast<std::uint32_t>(comments.size()));
  for (const auto comment : comments) {
    append_u32_le(out, static_cast<std::uint32_t>(comment.size()));
    append_text(out, comment);
  }
  return out;
}

// Highest seven bits come first and the top bit of each byte stays clear: 300 becomes 00 00 02 2C.
// Bits from the 28th up are dropped.
void append_synchsafe(ByteVector& out, std::uint32_t value) {
  for (int shift = 21; shift >= 0; shift -= 7) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0x7F));
}

ByteVector id3v2_tag(std::uint8_t major, std::span<const Id3Frame> frames) {
  ByteVector body;
  for (const auto& frame : frames) {
    append_text(body, frame.id);
    const auto size = static_cast<std::uint32_t>(frame.body.size());
    if (major >= 4) {
      append_synchsafe(body, size);
    } else {
      append_u32_be(body, size);
    }
    // Two zero flag bytes complete the ten-byte frame header, which the frame size does not count.
    body.push_back(0);
    body.push_back(0);
    body.insert(body.end(), frame.body.begin(), frame.body.end());
  }
  ByteVector out{'I', 'D', '3', major, 0, 0};
  // The tag size covers the frames with their headers, but not these ten bytes of tag header.
  append_synchsafe(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

ByteVector txxx_body(std::uint8_t encoding, std::string_view description, std::string_view value) {
  ByteVector out{encoding};
  append_text(out, description);
  out.push_back(0);
  append_text(out, value);
  out.push_back(0);
  return out;
}

ByteVector txxx_utf16_body(std::uint8_t encoding, std::string_view description, std::string_view value,
                           bool little_endian, bool byte_order_mark) {
  ByteVector out{encoding};
  // Writing the mark as an ordinary unit puts it in the chosen byte order: FF FE for
  // little-endian, FE FF for big-endian.
  if (byte_order_mark) append_unit(out, 0xFEFF, little_endian);
  append_utf16(out, description, little_endian);
  append_utf16(out, value, little_endian);
  return out;
}

}  // namespace corvalen::test
