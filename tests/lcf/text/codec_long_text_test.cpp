// Decoding texts far longer than a single character step: characters,
// ASCII runs and malformed bytes keep their order however the decoder
// collects its output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf::codec {
namespace {

using enum EncodingId;

struct Piece {
  std::string bytes;
  std::string decoded;
};

struct LongTextCase {
  EncodingId id;
  // Pieces that decode on their own whatever stands around them.
  std::vector<Piece> pieces;
};

TEST(CodecLongText, ThousandsOfMixedPiecesDecodeInOrder) {
  const std::string fffd = "\uFFFD";
  const std::vector<LongTextCase> cases = {
      {ShiftJis, {{"Abc ", "Abc "}, {"\x82\xA0", "\u3042"}, {"\xFD", fffd}, {"\xB1", "\uFF71"}, {"\x88\x9F", "\u4E9C"}}},
      {Utf8, {{"Abc ", "Abc "}, {"\xE3\x81\x82", "\u3042"}, {"\xFF", fffd}, {"\xC3\xA9", "\u00E9"}}},
      {Iso8859_3, {{"Abc ", "Abc "}, {"\xA5", fffd}, {"\xE0", "\u00E0"}, {"\xC4", "\u00C4"}}},
      {Utf16Le, {{std::string("A\0", 2), "A"}, {"\x42\x30", "\u3042"}, {std::string("\x00\xDC", 2), fffd}}},
      {Gb18030, {{"Abc ", "Abc "}, {"\xC4\xE3", "\u4F60"}, {"\xFF", fffd}}},
  };
  for (const auto& c : cases) {
    const Encoding& enc = encoding(c.id);
    SCOPED_TRACE(std::string(enc.name()));
    std::string bytes;
    std::string expected;
    // Uneven runs of each piece, so that every kind of step meets every
    // position in the output.
    for (std::size_t i = 0; i < 3000; ++i) {
      const Piece& piece = c.pieces[(i * 7 + i / 5) % c.pieces.size()];
      bytes += piece.bytes;
      expected += piece.decoded;
    }
    EXPECT_EQ(enc.decode(as_bytes(bytes)), expected);
  }
}

}  // namespace
}  // namespace corvalen::lcf::codec
