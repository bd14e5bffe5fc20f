// Byte builders for the tag blocks audio files carry their loop points in:
// Vorbis comment lists (Ogg and FLAC) and ID3v2 tags with TXXX frames.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::test {

using ByteVector = std::vector<std::uint8_t>;

// Vendor length and vendor, the count, then each comment with its length.
ByteVector vorbis_comment_list(std::string_view vendor, std::initializer_list<std::string_view> comments);

struct Id3Frame {
  std::string id;  // four characters
  ByteVector body;
};

// An ID3v2 tag of the major version (3: big-endian frame sizes, 4:
// synchsafe) with no flags, followed by nothing.
ByteVector id3v2_tag(std::uint8_t major, std::span<const Id3Frame> frames);

// A synchsafe 28-bit size, four bytes of seven bits.
void append_synchsafe(ByteVector& out, std::uint32_t value);

// A TXXX body in text encoding 0 or 3 (the UTF-8 texts as they are), each
// text followed by a zero byte.
ByteVector txxx_body(std::uint8_t encoding, std::string_view description, std::string_view value);

// A TXXX body in encoding 1 or 2: the UTF-8 texts as UTF-16 in the byte
// order given, with a byte-order mark in front when asked, each followed by
// a zero unit.
ByteVector txxx_utf16_body(std::uint8_t encoding, std::string_view description, std::string_view value,
                           bool little_endian, bool byte_order_mark);

}  // namespace corvalen::test
