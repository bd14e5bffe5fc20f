// EUC-KR: every index entry both ways.
#include <gtest/gtest.h>

#include <string>

#include "lcf/text/codec/indexes.hpp"
#include "lcf/text/codec/text_codec.hpp"
#include "support/lcf/multi_byte_checks.hpp"

namespace corvalen::lcf::codec {
namespace {

using test::decode;
using test::encode;
using test::utf8;

// Each lead byte from 0x81 covers 190 trail bytes, 0x41 to 0xFE, so the quotient picks the lead
// and the remainder the trail. Pointer 9026 is 47 * 190 + 96 and gives B0 A1.
std::string euc_kr_bytes(unsigned pointer) {
  return {static_cast<char>(pointer / 190 + 0x81), static_cast<char>(pointer % 190 + 0x41)};
}

TEST(CodecKorean, EveryEucKrPointerDecodes) {
  for (unsigned pointer = 0; pointer < index::euc_kr.size(); ++pointer) {
    const char32_t cp = index::euc_kr[pointer];
    // A zero entry marks a pointer without a character, which this test passes over.
    if (cp != 0) {
      EXPECT_EQ(decode(EncodingId::EucKr, euc_kr_bytes(pointer)), utf8(cp)) << pointer;
    }
  }
}

TEST(CodecKorean, EveryEucKrCodePointEncodesToItsPointer) {
  for (const auto& [cp, pointer] : test::expected_pointers(index::euc_kr)) {
    EXPECT_EQ(encode(EncodingId::EucKr, utf8(cp)), euc_kr_bytes(pointer)) << std::hex << static_cast<std::uint32_t>(cp);
  }
}

}  // namespace
}  // namespace corvalen::lcf::codec
