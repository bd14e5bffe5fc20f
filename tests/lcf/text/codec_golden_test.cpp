// Replays the committed golden vectors, made once with an independent
// implementation of the Encoding Standard (tools/encoding-indexes).
#include <gtest/gtest.h>

#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"
#include "support/lcf/golden_vectors.hpp"

namespace corvalen::lcf::codec {
namespace {

using test::GoldenVector;

std::string utf8_of(const std::vector<char32_t>& code_points) {
  std::string text;
  for (char32_t cp : code_points) append_utf8(text, cp);
  return text;
}

// The ASSERT checks return from this function only, so one bad vector does not keep the rest from
// being replayed.
void check(const GoldenVector& v) {
  SCOPED_TRACE(v.location);
  const Encoding* enc = encoding_for_label(v.encoding);
  ASSERT_NE(enc, nullptr) << v.encoding;
  switch (v.op) {
    case GoldenVector::Op::Decode:
      EXPECT_EQ(enc->decode(v.bytes), utf8_of(v.code_points));
      break;
    case GoldenVector::Op::DecodeFatal: {
      // Unlike decode, the strict form returns no text for refused input, so there is only its
      // absence to check.
      const auto decoded = enc->decode_strict(v.bytes);
      if (v.refused) {
        EXPECT_FALSE(decoded.has_value());
      } else {
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, utf8_of(v.code_points));
      }
      break;
    }
    case GoldenVector::Op::Encode: {
      std::string out;
      // A new encoder for each vector keeps state left by one text from changing the bytes of the
      // next.
      auto encoder = enc->new_encoder();
      const auto step = encoder.encode(utf8_of(v.code_points), out);
      if (v.refused) {
        // For a refused vector only the report of an unmappable character counts; bytes already
        // put in out are not compared.
        EXPECT_TRUE(step.unmappable.has_value());
      } else {
        EXPECT_FALSE(step.unmappable.has_value());
        EXPECT_EQ(out, std::string(v.bytes.begin(), v.bytes.end()));
      }
      break;
    }
  }
}

TEST(CodecGolden, EveryCommittedVectorMatches) {
  const auto files = test::golden_vector_files();
  // Without this, a missing or empty vector directory would let the test pass with nothing
  // checked.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    for (const auto& v : test::read_golden_vectors(file)) check(v);
  }
}

}  // namespace
}  // namespace corvalen::lcf::codec
