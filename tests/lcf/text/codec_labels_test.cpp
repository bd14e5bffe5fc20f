// Encoding names, label lookup and output encodings.
#include <gtest/gtest.h>

#include <string>

#include "lcf/text/codec/text_codec.hpp"

namespace corvalen::lcf::codec {
namespace {

using enum EncodingId;

// One row pairs an id with the exact spelling that name() must return, capitals included.
struct Named {
  EncodingId id;
  std::string_view name;
};

// Two tests walk this table: the one for names and the one for output encodings. A row left out
// would drop its encoding from both.
constexpr Named kNames[] = {
    {Utf8, "UTF-8"},           {Ibm866, "IBM866"},           {Iso8859_2, "ISO-8859-2"},
    {Iso8859_3, "ISO-8859-3"}, {Iso8859_4, "ISO-8859-4"},     {Iso8859_5, "ISO-8859-5"},
    {Iso8859_6, "ISO-8859-6"}, {Iso8859_7, "ISO-8859-7"},     {Iso8859_8, "ISO-8859-8"},
    {Iso8859_8I, "ISO-8859-8-I"}, {Iso8859_10, "ISO-8859-10"}, {Iso8859_13, "ISO-8859-13"},
    {Iso8859_14, "ISO-8859-14"}, {Iso8859_15, "ISO-8859-15"}, {Iso8859_16, "ISO-8859-16"},
    {Koi8R, "KOI8-R"},         {Koi8U, "KOI8-U"},             {Macintosh, "macintosh"},
    {Windows874, "windows-874"}, {Windows1250, "windows-1250"}, {Windows1251, "windows-1251"},
    {Windows1252, "windows-1252"}, {Windows1253, "windows-1253"}, {Windows1254, "windows-1254"},
    {Windows1255, "windows-1255"}, {Windows1256, "windows-1256"}, {Windows1257, "windows-1257"},
    {Windows1258, "windows-1258"}, {XMacCyrillic, "x-mac-cyrillic"}, {Gbk, "GBK"},
    {Gb18030, "gb18030"},      {Big5, "Big5"},               {EucJp, "EUC-JP"},
    {Iso2022Jp, "ISO-2022-JP"}, {ShiftJis, "Shift_JIS"},      {EucKr, "EUC-KR"},
    {Replacement, "replacement"}, {Utf16Be, "UTF-16BE"},     {Utf16Le, "UTF-16LE"},
    {XUserDefined, "x-user-defined"},
};
// A new encoding raises kEncodingCount and stops the build until it gets a row here. Only the
// length is compared, so a row entered twice in place of another would still pass.
static_assert(std::size(kNames) == kEncodingCount);

TEST(CodecLabels, EveryEncodingHasItsStandardNameWhichIsAlsoALabel) {
  for (const auto& [id, name] : kNames) {
    SCOPED_TRACE(name);
    const Encoding& enc = encoding(id);
    EXPECT_EQ(enc.id(), id);
    EXPECT_EQ(enc.name(), name);
    // The address is compared, not the name: the lookup must return the very object that
    // encoding() refers to, so callers may compare encodings by pointer.
    EXPECT_EQ(encoding_for_label(name), &enc);
  }
}

TEST(CodecLabels, LabelsResolveToTheirEncoding) {
  // A label often names a different encoding from the one it spells: "iso-8859-1" and "us-ascii"
  // both give windows-1252, "iso-8859-9" gives windows-1254 and "utf-16" gives the little-endian
  // form. Labels such as "iso-2022-kr" lead to the replacement encoding instead of to no encoding.
  const struct {
    std::string_view label;
    EncodingId id;
  } cases[] = {
      {"utf8", Utf8},
      {"unicode-1-1-utf-8", Utf8},
      {"unicode11utf8", Utf8},
      {"x-unicode20utf8", Utf8},
      {"866", Ibm866},
      {"csibm866", Ibm866},
      {"latin2", Iso8859_2},
      {"iso_8859-3:1988", Iso8859_3},
      {"l4", Iso8859_4},
      {"cyrillic", Iso8859_5},
      {"asmo-708", Iso8859_6},
      {"iso-8859-6-i", Iso8859_6},
      {"sun_eu_greek", Iso8859_7},
      {"visual", Iso8859_8},
      {"iso-8859-8-e", Iso8859_8},
      {"logical", Iso8859_8I},
      {"csiso88598i", Iso8859_8I},
      {"latin6", Iso8859_10},
      {"iso885913", Iso8859_13},
      {"iso8859-14", Iso8859_14},
      {"l9", Iso8859_15},
      {"koi", Koi8R},
      {"koi8-ru", Koi8U},
      {"x-mac-roman", Macintosh},
      {"tis-620", Windows874},
      {"iso-8859-11", Windows874},
      {"x-cp1250", Windows1250},
      {"cp1251", Windows1251},
      {"iso-8859-1", Windows1252},
      {"us-ascii", Windows1252},
      {"ansi_x3.4-1968", Windows1252},
      {"cp1253", Windows1253},
      {"iso-8859-9", Windows1254},
      {"latin5", Windows1254},
      {"cp1255", Windows1255},
      {"cp1256", Windows1256},
      {"cp1257", Windows1257},
      {"cp1258", Windows1258},
      {"x-mac-ukrainian", XMacCyrillic},
      {"gb2312", Gbk},
      {"chinese", Gbk},
      {"iso-ir-58", Gbk},
      {"big5-hkscs", Big5},
      {"x-x-big5", Big5},
      {"cseucpkdfmtjapanese", EucJp},
      {"csiso2022jp", Iso2022Jp},
      {"sjis", ShiftJis},
      {"windows-31j", ShiftJis},
      {"ms932", ShiftJis},
      {"windows-949", EucKr},
      {"ks_c_5601-1987", EucKr},
      {"iso-2022-kr", Replacement},
      {"csiso2022kr", Replacement},
      {"hz-gb-2312", Replacement},
      {"iso-2022-cn-ext", Replacement},
      {"utf-16", Utf16Le},
      {"ucs-2", Utf16Le},
      {"unicode", Utf16Le},
      {"unicodefeff", Utf16Le},
      {"unicodefffe", Utf16Be},
  };
  for (const auto& [label, id] : cases) {
    SCOPED_TRACE(label);
    EXPECT_EQ(encoding_for_label(label), &encoding(id));
  }
}

TEST(CodecLabels, LookupTrimsAsciiWhiteSpaceAndIgnoresAsciiCase) {
  // Space, tab, line feed, form feed and carriage return are dropped at both ends. White space
  // inside a label counts, as "shift jis" in the next test shows.
  const struct {
    std::string_view label;
    EncodingId id;
  } cases[] = {
      {"SHIFT_JIS", ShiftJis},
      {" \t\n\f\rShift_JIS \t\n\f\r", ShiftJis},
      {"Windows-1252", Windows1252},
      {"  ISO-8859-8-I", Iso8859_8I},
      {"X-USER-DEFINED\n", XUserDefined},
      {"CSeucPkdFmtJapanese", EucJp},  // the longest label
  };
  for (const auto& [label, id] : cases) {
    SCOPED_TRACE(label);
    EXPECT_EQ(encoding_for_label(label), &encoding(id));
  }
}

TEST(CodecLabels, TextsThatAreNoLabelGiveNone) {
  // These are near misses: a cut-off or lengthened label, a wrong separator, or white space left
  // in the middle. The explicit length 6 keeps the NUL in the view after "utf-8"; built from the
  // plain literal, the view would end before it and match.
  const std::string_view cases[] = {
      "",
      " \t\n",
      "utf-9",
      "utf",
      "utf-8x",
      "utf_8",
      "shift jis",
      "cp932",            // a code page number, not a label
      "iso-8859-1 1",
      "\vutf-8",          // vertical tab is no ASCII white space
      "\xC2\xA0utf-8",    // nor is U+00A0
      "\xC4\xB0so-8859-1",  // a non-ASCII capital is not folded
      std::string_view("utf-8\0", 6),
      "cseucpkdfmtjapanesex",  // longer than every label
      "zzz",
      "0",
  };
  for (const auto label : cases) {
    SCOPED_TRACE(label);
    EXPECT_EQ(encoding_for_label(label), nullptr);
  }
  // 65536 letters, against 19 in the longest label, check that the length of the input has no
  // bound the caller must keep.
  const std::string huge(1 << 16, 'a');
  EXPECT_EQ(encoding_for_label(huge), nullptr);
}

TEST(CodecLabels, OutputEncodingIsUtf8ForUtf16AndReplacementOnly) {
  for (const auto& [id, name] : kNames) {
    SCOPED_TRACE(name);
    const Encoding& enc = encoding(id);
    // The UTF-16 forms and replacement must hand out the UTF-8 object itself. Each other encoding
    // returns its own object, and UTF-8 falls under that rule too.
    const bool writes_utf8 = id == Utf16Be || id == Utf16Le || id == Replacement;
    EXPECT_EQ(&enc.output_encoding(), writes_utf8 ? &encoding(Utf8) : &enc);
  }
}

}  // namespace
}  // namespace corvalen::lcf::codec
