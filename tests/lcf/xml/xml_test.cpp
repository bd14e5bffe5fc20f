/*
 * Checks the layer that reads records out of XML: finding the root, stepping through children, and
 * turning their text into fields, lists, flags and strings. A test wraps a body in a small
 * document; expect_xml_root enters the root, and read_xml_record offers each child's name to a
 * field reader, which either consumes the element and answers true or answers false so that it is
 * skipped. All levels share one XmlPullReader, so each helper must leave it right after the end
 * tag of its own element, or the next level would take the wrong tags for its own. Values that do
 * not parse are tolerated, whereas malformed markup and ill-formed UTF-8 end the read with an
 * error.
 */
#include "lcf/propagate.hpp"
#include "lcf/xml/xml.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/limits.hpp"

namespace corvalen::lcf {
namespace {

// A small record with one field of each kind a record reader meets.
struct TestAction {
  std::int32_t id = 0;
  // Not zero, so an item without a <kind> element can be told from one whose kind was read as 0.
  std::int32_t kind = 1;
};

struct TestMusic {
  std::string name = "(OFF)";
  std::int32_t volume = 100;
};

constexpr std::array<std::string_view, 3> kTestFlagNames = {"alpha", "beta", "gamma"};

// The defaults are mostly neither empty nor zero, so a test can tell a field that was left alone
// from one that was cleared: values stays {1, 2} after <values/> and becomes empty after
// <values></values>.
struct TestRecord {
  std::int32_t number = 7;
  std::string name = "Slime";
  bool flag = false;
  std::uint8_t level = 1;
  std::vector<std::int32_t> values{1, 2};
  TestMusic music;
  std::vector<TestAction> actions{TestAction{}};
  std::array<bool, 3> flags{false, true, false};
  std::vector<std::string> strings{"kept"};
  std::int32_t speed = 0;
};

// False means the name is unknown and the reader has not been moved, which lets the caller skip
// the element as a whole. True means the element has been consumed.
LcfResult<bool> read_action_field(TestAction& action, std::string_view name, XmlPullReader& reader) {
  if (name == "kind") return read_xml_value(action.kind, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> read_music_field(TestMusic& music, std::string_view name, XmlPullReader& reader) {
  if (name == "name") return read_xml_value(music.name, reader, parse_xml_string);
  if (name == "volume") return read_xml_value(music.volume, reader, parse_xml_i32);
  return false;
}

}  // namespace

// The unnamed namespace is closed around this, since a template can be specialised only in a
// namespace that encloses it. It has to stand before read_test_field, where read_xml_list first
// needs it.
template <>
struct XmlListItem<TestAction> {
  // Only elements of this name become items; others inside the list are skipped with all their
  // content.
  static constexpr std::string_view kElementName = "TestAction";
  static TestAction make_default() { return TestAction{}; }
  // An item whose id is missing or does not parse keeps the 0 from make_default.
  static void set_id(TestAction& action, std::int32_t id) { action.id = id; }
  static LcfResult<bool> read_field(TestAction& action, std::string_view name, XmlPullReader& reader) {
    return read_action_field(action, name, reader);
  }
};

namespace {

LcfResult<bool> read_test_field(TestRecord& record, std::string_view name, XmlPullReader& reader) {
  if (name == "number") return read_xml_value(record.number, reader, parse_xml_i32);
  if (name == "name") return read_xml_value(record.name, reader, parse_xml_string);
  if (name == "flag") return read_xml_value(record.flag, reader, parse_xml_flag);
  if (name == "level") return read_xml_value(record.level, reader, parse_xml_u8);
  if (name == "values") return read_xml_value(record.values, reader, parse_xml_i32_list);
  // The nested readers consume their whole element, so their success is turned into the answer
  // true and their errors are passed on.
  if (name == "music") return xml_field_handled(read_xml_nested_record(record.music, "Music", reader, read_music_field));
  if (name == "actions") return xml_field_handled(read_xml_list(record.actions, reader));
  if (name == "flags") return xml_field_handled(read_xml_flags(reader, "Test_Flags", record.flags, kTestFlagNames));
  if (name == "strings") return xml_field_handled(read_xml_indexed_strings(record.strings, reader));
  // An element written as <loamkin_speed> arrives here under this name as well, since
  // next_xml_child maps the prefix before the name is compared.
  if (name == "cext_speed") return read_xml_value(record.speed, reader, parse_xml_i32);
  return false;
}

// Reads `body` as the content of a test record in a document, as a file
// entry point would.
LcfResult<TestRecord> read_record(std::string_view body) {
  // The text before the body is 41 bytes long: 22 for the declaration line, 7 for the root line
  // and 12 for the <TestRecord> tag. Byte positions in expected errors include it, so a change to
  // this frame shifts them.
  const auto document = fmt::format("<?xml version=\"1.0\"?>\n<LTST>\n<TestRecord>{}</TestRecord>\n</LTST>", body);
  XmlPullReader reader(document);
  CORVALEN_RETURN_IF_ERROR(expect_xml_root(reader, "LTST"));
  TestRecord record;
  const auto read = read_xml_children(reader, [&](const XmlStartTag& child) -> LcfResult<bool> {
    // An empty element has no content and no end tag, so reading a record from it would run on
    // into whatever follows.
    if (child.name != "TestRecord" || child.empty) return false;
    return xml_field_handled(read_xml_record(record, reader, read_test_field));
  });
  CORVALEN_RETURN_IF_ERROR(read);
  return record;
}

TestRecord read_record_ok(std::string_view body) {
  auto record = read_record(body);
  // The streamed message is evaluated only when the check fails, so error() is not called on a
  // good result.
  EXPECT_TRUE(record) << record.error().format_message();
  // After a failure the test goes on with a default record, and its later checks can still report.
  return record.value_or(TestRecord{});
}

std::string error_of(const LcfResult<TestRecord>& result) {
  return result ? std::string("no error") : result.error().format_message();
}

// Whether next_xml_child reports the end of the current element.
bool at_element_end(XmlPullReader& reader) {
  // Two levels are tested: no error outside, and no child inside. The end of input counts as the
  // end of an element too.
  const auto child = next_xml_child(reader);
  return child && !*child;
}

TEST(XmlRoot, FindsTheRootOrNamesWhatItFound) {
  struct Case {
    std::string_view document, error;
  };
  // The first start tag with content decides; text, references and empty elements before it are
  // passed over. That is why <LDB/> alone leads to the EOF error, though it has the right name.
  // The comparison respects case, and the name in the message is decoded, so the byte FF shows as
  // U+FFFD.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- by hand -->\n<!DOCTYPE LDB>\n \t<LDB>", ""},
      {"\xEF\xBB\xBFtext &amp; <?pi?><other/><LDB/><LDB></LDB>", ""},
      {"<LMT></LMT>", "XML error: expected root <LDB>, got <LMT>"},
      {"<ldb>", "XML error: expected root <LDB>, got <ldb>"},
      {"<loamkin_x>", "XML error: expected root <LDB>, got <loamkin_x>"},
      {"<\xFFLDB>", "XML error: expected root <LDB>, got <\uFFFDLDB>"},
      {"<LDB/>", "XML error: unexpected EOF waiting for root <LDB>"},
      {"<!-- only a comment -->", "XML error: unexpected EOF waiting for root <LDB>"},
      {"</LDB>", "XML error: end tag </LDB> without an open element at byte 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    XmlPullReader reader(c.document);
    const auto result = expect_xml_root(reader, "LDB");
    EXPECT_EQ(result ? "" : result.error().format_message(), c.error);
  }
}

TEST(XmlChild, DecodesAndMapsNamesAndEndsAtTheEndTag) {
  // The literal is split after \xFE because the "c" that follows is a hexadecimal digit and would
  // be read as part of the escape.
  XmlPullReader reader("<r> x <!--c--> <a id=' 5 '/>&amp;<?p?><loamkin_b/>"
                       "<![CDATA[y]]><\xFF\xFE" "c/><d></d></r><after/>");
  ASSERT_TRUE(expect_xml_root(reader, "r"));
  const std::vector<XmlStartTag> expected = {
      {"a", 5, true}, {"cext_b", std::nullopt, true}, {"\uFFFD\uFFFDc", std::nullopt, true}, {"d", std::nullopt, false}};
  for (const auto& tag : expected) {
    const auto child = next_xml_child(reader);
    ASSERT_TRUE(child && *child);
    EXPECT_EQ(**child, tag);
    // Only an element with content has an end tag to skip to. Skipping after an empty one would
    // run on to the end tag of "r" and lose the remaining children.
    if (!tag.empty) {
      ASSERT_TRUE(skip_xml_element(reader));
    }
  }
  EXPECT_TRUE(at_element_end(reader));
  // The reader stands right after the end tag of "r".
  EXPECT_EQ(reader.next()->bytes, "after");
  // <after/> was the last markup, so this is the end of the input, reported in the same way as an
  // end tag.
  EXPECT_TRUE(at_element_end(reader));
}

TEST(XmlChild, TagPrefixMapping) {
  struct Case {
    std::string_view name, mapped;
  };
  // The prefix is replaced only at the very start, in lower case and with its underscore, so
  // "loamkin" and "loamkinx_a" stay as they are. A name already in the mapped form is not changed.
  const Case cases[] = {
      {"loamkin_speed", "cext_speed"}, {"loamkin_", "cext_"},       {"loamkin_a_b", "cext_a_b"},
      {"loamkin", "loamkin"},          {"loamkinx_a", "loamkinx_a"}, {"Loamkin_a", "Loamkin_a"},
      {"LOAMKIN_A", "LOAMKIN_A"},      {"cext_a", "cext_a"},         {"x_loamkin_a", "x_loamkin_a"},
  };
  for (const auto& c : cases) EXPECT_EQ(map_xml_tag_prefix(c.name), c.mapped) << c.name;
}

TEST(XmlChild, IdAttribute) {
  struct Case {
    std::string_view attributes;
    std::optional<std::int32_t> id;
    std::string_view error;
  };
  // An id that is absent, out of range or not a number gives no id and no error; only malformed
  // attributes and ill-formed UTF-8 fail. References are not resolved here, so "&#53;" does not
  // count as 5. The attributes begin at byte 10 of the document, which puts the second id of the
  // repeated pair at 17.
  const Case cases[] = {
      {R"(id=" 5 ")", 5, ""},
      {"id='\u3000+5\n'", 5, ""},
      {R"(id="-2147483648")", std::numeric_limits<std::int32_t>::min(), ""},
      {R"(other="x" id="7")", 7, ""},
      {"", std::nullopt, ""},
      {R"(id="2147483648")", std::nullopt, ""},
      {R"(id="x")", std::nullopt, ""},
      {R"(id="")", std::nullopt, ""},
      {R"(id="&#53;")", std::nullopt, ""},
      {R"(ID="5" x:id="6")", std::nullopt, ""},
      // The first id that parses wins; nothing after it is looked at.
      {R"(id="1" id="2")", 1, ""},
      {R"(id="1" 3)", 1, ""},
      // A first id that does not parse lets the scan reach the second.
      {R"(id="x" id="2")", std::nullopt, "XML error: repeated attribute id at byte 17"},
      {R"(x="1" ="2")", std::nullopt, "XML error: expected an attribute name at byte 16"},
      {"id=\"\xFF\"", std::nullopt, "XML error: invalid utf-8 sequence of 1 bytes from index 0"},
      {"id=\"5\xE3\x81\"", std::nullopt, "XML error: incomplete utf-8 byte sequence from index 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto document = fmt::format("<r><child {}/></r>", c.attributes);
    XmlPullReader reader(document);
    ASSERT_TRUE(expect_xml_root(reader, "r"));
    const auto child = next_xml_child(reader);
    if (c.error.empty()) {
      ASSERT_TRUE(child && *child) << child.error().format_message();
      EXPECT_EQ((*child)->id, c.id);
    } else {
      ASSERT_FALSE(child);
      EXPECT_EQ(child.error().format_message(), c.error);
    }
  }
}

// Reads the text of <t>, which holds `content`, and checks that the reader
// then stands after </t>.
std::string text_of(std::string_view content) {
  const auto document = fmt::format("<t>{}</t><after/>", content);
  XmlPullReader reader(document);
  // Takes the start tag of <t>, since read_xml_text begins with the content behind it.
  EXPECT_TRUE(reader.next());
  auto text = read_xml_text(reader);
  // The error text is returned like a result, so tables of texts and tables of errors can use the
  // same helper.
  if (!text) return text.error().format_message();
  EXPECT_EQ(reader.next()->bytes, "after");
  return *text;
}

TEST(XmlText, ReferencesAndRawText) {
  struct Case {
    std::string_view content;
    std::string_view text;
  };
  // One "+" is accepted before the digits, but no "-". A number that is no Unicode scalar value,
  // such as a surrogate or anything above 10FFFF, leaves the reference as written. U+E000 to
  // U+E01F become the controls 00 to 1F, so "&#xE001;" gives the byte 01, while U+E020 stays.
  // Expected texts that contain a zero byte need an explicit length, or they would end there.
  const Case cases[] = {
      {"", ""},
      {"  Slime \r\n\t", "  Slime \r\n\t"},
      {"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
      {"&#x41;&#X4a;&#x+4b;", "AJK"},
      {"&#66;&#+67;&#0000068;", "BCD"},
      {"&#x10FFFF;&#x3042;", "\U0010FFFF\u3042"},
      {"a&#0;b", std::string_view("a\0b", 3)},
      // Anything else stays as written.
      {"&nbsp;&LT;&#;&#x;&#+;&#x+;&#-1;&#++1;&#x1G;&#12a;",
       "&nbsp;&LT;&#;&#x;&#+;&#x+;&#-1;&#++1;&#x1G;&#12a;"},
      {"&#xD800;&#xDFFF;&#x110000;&#4294967296;&#x100000000;&#1114112;",
       "&#xD800;&#xDFFF;&#x110000;&#4294967296;&#x100000000;&#1114112;"},
      {"&a b;", "&a b;"},
      {"<![CDATA[<&amp;>]]>", "<&amp;>"},
      // Controls kept as U+E000..U+E01F come back, from any source.
      {"&#xE001;\uE01F<![CDATA[\uE000]]>", std::string_view("\x01\x1F\0", 3)},
      {"\uE020\uF01F\uE41F", "\uE020\uF01F\uE41F"},
      // Nested elements give their text; their tags and ignorable markup
      // are dropped.
      {"one <b>two<c>three</c></b> four", "one twothree four"},
      {"a<b/>b<!--c-->c<?p?>d", "abcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(text_of(c.content), c.text);
  }
}

TEST(XmlText, Utf8ErrorsCountWithinEachPiece) {
  struct Case {
    std::string_view content;
    std::string_view detail;
  };
  // Each reference or CDATA section starts a new piece, and the index begins again with it: in
  // "ok&lt;\xC3" the bad byte is at index 0 of the third piece. A sequence is "incomplete" when
  // the piece ends before it could be finished, and "invalid" when a wrong byte follows: E3 81 is
  // incomplete at the end and invalid before "x".
  const Case cases[] = {
      {"ab\xFF", "invalid utf-8 sequence of 1 bytes from index 2"},
      {"\xE3\x81x", "invalid utf-8 sequence of 2 bytes from index 0"},
      {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"x\xE3\x81", "incomplete utf-8 byte sequence from index 1"},
      {"\xF0\x90\x80", "incomplete utf-8 byte sequence from index 0"},
      {"\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"ok&lt;\xC3", "incomplete utf-8 byte sequence from index 0"},
      {"ok<![CDATA[a\xC0]]>", "invalid utf-8 sequence of 1 bytes from index 1"},
      {"&ab\xFF;", "invalid utf-8 sequence of 1 bytes from index 2"},
      {"<b>nested \xFF</b>", "invalid utf-8 sequence of 1 bytes from index 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(text_of(c.content), fmt::format("XML error: cannot decode input using UTF-8: {}", c.detail));
  }
}

TEST(XmlText, EndOfInputEndsTheTextAndReaderErrorsPassUp) {
  // The input stops inside a nested element, and the text gathered up to there is still returned
  // without an error.
  XmlPullReader cut("<t>abc&amp;<b>d");
  ASSERT_TRUE(cut.next());
  EXPECT_EQ(read_xml_text(cut), "abc&d");

  // The position counts from the start of the document, so the 3 bytes of "<t>" come first and the
  // "&" is at byte 5.
  EXPECT_EQ(text_of("a & b<c/>"), "XML error: reference not closed by ';' at byte 5");
  EXPECT_EQ(text_of("a</b>"), "XML error: end tag </b> does not match <t> at byte 4");
}

TEST(XmlSkip, SkipsAnyDepthAndStopsAtTheEndOfInput) {
  XmlPullReader reader("<r><u a='1'><x><y>t &amp;</y><z/></x></u><next/></r>");
  ASSERT_TRUE(expect_xml_root(reader, "r"));
  ASSERT_EQ(next_xml_child(reader)->value().name, "u");
  // Called after the start tag of "u" was taken. That the next child is "next" shows that it
  // stopped right behind </u> and not at an inner end tag.
  ASSERT_TRUE(skip_xml_element(reader));
  EXPECT_EQ(next_xml_child(reader)->value().name, "next");

  XmlPullReader cut("<u><x>");
  ASSERT_TRUE(cut.next());
  // Reaching the end of the input before the end tag counts as success.
  EXPECT_TRUE(skip_xml_element(cut));
}

TEST(XmlSkip, DeepNestingNeedsNoRecursion) {
  // With one call per level, this many open elements could exhaust the call stack, so both paths
  // have to track the depth in another way.
  constexpr int kDepth = 100'000;
  std::string deep;
  for (int i = 0; i < kDepth; ++i) deep += "<u>";
  deep += "x";
  for (int i = 0; i < kDepth; ++i) deep += "</u>";
  // The same nest is used twice: under <unknown> it goes through the skipping code, under <name>
  // through the text code.
  const auto record = read_record_ok(fmt::format("<unknown>{0}</unknown><name>{0}</name>", deep));
  EXPECT_EQ(record.name, "x");
}

TEST(XmlValue, SignedIntegers) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  // The whole text, once trimmed, has to be a number, unlike get_int in the INI reader, which
  // accepts "12abc" as 12. A single "+" is allowed, but not a second sign.
  const Case cases[] = {
      {"12", 12},
      {" 12\t", 12},
      {"\u3000+12\n", 12},
      {"-0012", -12},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"12abc", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
      {"\u0661", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A text that does not parse must leave the field alone, so the preset 77 is expected for rows
    // without a value.
    std::int32_t field = 77;
    parse_xml_i32(field, c.text);
    EXPECT_EQ(field, c.value.value_or(77));
  }
}

TEST(XmlValue, NarrowAndUnsignedIntegers) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> i16, u8, u32;
  };
  // The three types treat range differently. 16 bits refuse what does not fit, so 32768 leaves the
  // field alone. 8 bits accept any 32-bit signed number and keep its low byte: 300 gives 300 - 256
  // = 44 and -1 gives 255, but 4294967295 is refused. Unsigned 32 bits refuse every minus sign,
  // even in "-0".
  const Case cases[] = {
      {"32767", 32767, 255, 32767},
      {"-32768", -32768, 0, std::nullopt},
      {"32768", std::nullopt, 0, 32768},
      {"300", 300, 44, 300},
      {"-1", -1, 255, std::nullopt},
      {" +255 ", 255, 255, 255},
      {"4294967295", std::nullopt, std::nullopt, 4294967295},
      {"4294967296", std::nullopt, std::nullopt, std::nullopt},
      {"-0", 0, 0, std::nullopt},
      {"x", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::int16_t i16 = 77;
    std::uint8_t u8 = 77;
    std::uint32_t u32 = 77;
    parse_xml_i16(i16, c.text);
    parse_xml_u8(u8, c.text);
    parse_xml_u32(u32, c.text);
    EXPECT_EQ(i16, c.i16.value_or(77));
    EXPECT_EQ(u8, c.u8.value_or(77));
    EXPECT_EQ(u32, c.u32.value_or(77));
  }
}

TEST(XmlValue, FloatingPoint) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string_view text;
    std::optional<double> value;
  };
  // Too large a number becomes infinity and too small a one zero; neither is refused. The size of
  // the whole value counts, not the exponent alone: 0.001e309 is 1e306 and still fits. Words for
  // infinity are taken in any case, but not cut short as in "infinit".
  const Case cases[] = {
      {"1.5", 1.5},
      {" -2.5e3 ", -2500.0},
      {"+.5", 0.5},
      {"5.", 5.0},
      {"1E+2", 100.0},
      {"007", 7.0},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"+INF", kInf},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"0.001e309", 1e306},
      {"1e-400", 0.0},
      {"100000e-400", 0.0},
      {"", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {"--1", std::nullopt},
      {"0x1p3", std::nullopt},
      {"nan(1)", std::nullopt},
      {"infinit", std::nullopt},
      {"1 e5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double field = 77.0;
    parse_xml_f64(field, c.text);
    EXPECT_EQ(field, c.value.value_or(77.0));
  }
  // NaN is not equal even to itself, so these texts cannot be rows of the table above.
  for (std::string_view text : {"NaN", " nan", "-NAN"}) {
    double field = 0.0;
    parse_xml_f64(field, text);
    EXPECT_TRUE(std::isnan(field)) << text;
  }
}

TEST(XmlValue, FlagIsSetByTOnly) {
  struct Case {
    std::string_view text;
    bool set;
  };
  // Any text other than a trimmed capital T clears the flag, whereas a number that does not parse
  // keeps its old value.
  const Case cases[] = {
      {"T", true}, {" T\n", true}, {"t", false}, {"true", false}, {"1", false}, {"", false}, {"TT", false}, {"T T", false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a parser that wrote nothing would fail in
    // every row.
    bool field = !c.set;
    parse_xml_flag(field, c.text);
    EXPECT_EQ(field, c.set) << c.text;
  }
}

TEST(XmlValue, ListsReplaceTheFieldWithOneEntryPerToken) {
  std::vector<std::int32_t> i32s{9, 9, 9, 9};
  // A token that does not parse becomes 0 and is not dropped, so the entries after it keep their
  // positions. The field starts longer than the result, which would expose entries left over.
  parse_xml_i32_list(i32s, "1 x\t3\n");
  EXPECT_EQ(i32s, (std::vector<std::int32_t>{1, 0, 3}));
  // U+3000 separates tokens as well, and a number out of range counts as one that does not parse.
  parse_xml_i32_list(i32s, "2147483648\u3000-1");
  EXPECT_EQ(i32s, (std::vector<std::int32_t>{0, -1}));
  parse_xml_i32_list(i32s, " \r\n ");
  EXPECT_TRUE(i32s.empty());

  std::vector<std::int16_t> i16s{9};
  parse_xml_i16_list(i16s, "40000 -5 +6");
  EXPECT_EQ(i16s, (std::vector<std::int16_t>{0, -5, 6}));

  std::vector<std::uint8_t> u8s;
  // Bytes wrap as in a single value, 300 to 44 and -1 to 255; only "z" gives the 0 of a bad token.
  parse_xml_u8_list(u8s, "300 -1 7 z");
  EXPECT_EQ(u8s, (std::vector<std::uint8_t>{44, 255, 7, 0}));

  // Starts with 20 flags, so any that survived the replacement would show in the comparison.
  FlagSet flags(20);
  parse_xml_bool_list(flags, "T F T T");
  FlagSet expected;
  for (bool set : {true, false, true, true}) expected.push_back(set);
  EXPECT_EQ(flags, expected);
  parse_xml_bool_list(flags, "t TRUE\u2003T");
  EXPECT_EQ(flags.size(), 3u);
  // The first flag is the lowest bit. Of the three tokens only the last is exactly "T", so only
  // bit 2 is set.
  EXPECT_EQ(flags.packed()[0], 0b100);
  parse_xml_bool_list(flags, "");
  EXPECT_TRUE(flags.empty());
}

TEST(XmlRecord, EmptyElementsKeepValuesAndTextIsKeptWhole) {
  // An element in the short form <name/> leaves its field alone. With a start and an end tag its
  // text is empty, and that empties strings and lists.
  const auto kept = read_record_ok("<name/><number/><values/><flag/>");
  EXPECT_EQ(kept.name, "Slime");
  EXPECT_EQ(kept.number, 7);
  EXPECT_EQ(kept.values, (std::vector<std::int32_t>{1, 2}));

  const auto emptied = read_record_ok("<name></name><values></values>");
  EXPECT_EQ(emptied.name, "");
  EXPECT_TRUE(emptied.values.empty());

  // Strings keep their blanks and line ends, while numbers and flags are trimmed before they are
  // read.
  EXPECT_EQ(read_record_ok("<name>  Bat\n</name>").name, "  Bat\n");
}

TEST(XmlRecord, ValuesFromText) {
  const auto record = read_record_ok(
      "  junk &amp; <!-- between fields -->\n"
      "<number> 12 </number><flag> T </flag><level>300</level><values>1 x 3</values>");
  EXPECT_EQ(record.number, 12);
  EXPECT_TRUE(record.flag);
  EXPECT_EQ(record.level, 44);
  EXPECT_EQ(record.values, (std::vector<std::int32_t>{1, 0, 3}));

  // The first is no number as a whole, the second is empty and the third exceeds 32 bits; the
  // default 7 stays in each case.
  for (std::string_view bad : {"12abc", "", "99999999999"}) {
    EXPECT_EQ(read_record_ok(fmt::format("<number>{}</number>", bad)).number, 7) << bad;
  }
}

TEST(XmlRecord, RepeatedFieldsAreReadInOrder) {
  EXPECT_EQ(read_record_ok("<number>5</number><number>6</number>").number, 6);
  // The second text does not parse, so the value read from the first element stays.
  EXPECT_EQ(read_record_ok("<number>5</number><number>x</number>").number, 5);
  // A repeated list replaces the earlier one and does not add to it.
  EXPECT_EQ(read_record_ok("<values>1 2 3</values><values>4</values>").values, (std::vector<std::int32_t>{4}));
  // A nested record is read in place each time.
  const auto record = read_record_ok(
      "<music><Music><name>Battle</name></Music></music>"
      "<music><Music><volume>50</volume></Music></music>");
  EXPECT_EQ(record.music.name, "Battle");
  EXPECT_EQ(record.music.volume, 50);
}

TEST(XmlRecord, NestedRecordReadsOnlyItsTypeElement) {
  // Inside <music> only a <Music> element with content is read. <Other> is skipped whole, so its
  // <name> does not reach the record, and <Music/> changes nothing; the unknown <tempo> is skipped
  // within the record.
  const auto record = read_record_ok(
      "<music><Other><name>Wrong</name></Other><Music/>text<Music><name>Field</name><tempo>9</tempo></Music></music>");
  EXPECT_EQ(record.music.name, "Field");
  EXPECT_EQ(record.music.volume, 100);
}

TEST(XmlRecord, UnknownElementsAreSkippedWhole) {
  // <number> and <kind> also occur inside unknown elements here. If only the outer tags were
  // skipped, number would briefly become 1, a second action would appear and kind would end as 8.
  const auto record = read_record_ok(
      "<unknown a='1'><number>1</number><x><y>t</y><z/></x></unknown><odd/><number>5</number>"
      "<actions><Other><TestAction id='9'/></Other><TestAction id='3'><kind>4</kind><extra><kind>8</kind></extra>"
      "</TestAction></actions>");
  EXPECT_EQ(record.number, 5);
  // An assertion, because the lines after it index the list and must not run when it is empty.
  ASSERT_EQ(record.actions.size(), 1u);
  EXPECT_EQ(record.actions[0].id, 3);
  EXPECT_EQ(record.actions[0].kind, 4);
}

TEST(XmlRecord, EngineFamilyPrefixReachesExtensionFields) {
  EXPECT_EQ(read_record_ok("<loamkin_speed>9</loamkin_speed>").speed, 9);
  EXPECT_EQ(read_record_ok("<cext_speed>8</cext_speed>").speed, 8);
  // Without the underscore or with a capital letter the prefix is not mapped, so both elements are
  // unknown and speed keeps its 0.
  EXPECT_EQ(read_record_ok("<loamkinspeed>7</loamkinspeed><Loamkin_speed>6</Loamkin_speed>").speed, 0);
}

TEST(XmlList, ItemsInDocumentOrderWithTheirIds) {
  // Items keep the order of the document and are not sorted by id. No id is made up from the
  // position either: the third item has none and the fourth has one that does not parse, and both
  // stay 0.
  const auto record = read_record_ok(
      "<actions>\n"
      "  <TestAction id='5'><kind>50</kind></TestAction>\n"
      "  <TestAction id='2'/>\n"
      "  <TestAction><kind>30</kind></TestAction>\n"
      "  <TestAction id='two'/>\n"
      "</actions>");
  ASSERT_EQ(record.actions.size(), 4u);
  EXPECT_EQ(record.actions[0].id, 5);
  EXPECT_EQ(record.actions[0].kind, 50);
  EXPECT_EQ(record.actions[1].id, 2);
  EXPECT_EQ(record.actions[1].kind, 1);
  EXPECT_EQ(record.actions[2].id, 0);
  EXPECT_EQ(record.actions[2].kind, 30);
  EXPECT_EQ(record.actions[3].id, 0);
}

TEST(XmlList, EmptyElementKeepsTheListAndAnEmptyListEmptiesIt) {
  // The record starts with one action, which the short form leaves in place; an element with
  // content begins a new list even if that content is blank.
  EXPECT_EQ(read_record_ok("<actions/>").actions.size(), 1u);
  EXPECT_TRUE(read_record_ok("<actions></actions>").actions.empty());
  EXPECT_TRUE(read_record_ok("<actions> </actions>").actions.empty());
  // A second list replaces the first.
  EXPECT_EQ(read_record_ok("<actions><TestAction/><TestAction/></actions><actions><TestAction/></actions>")
                .actions.size(),
            1u);
}

TEST(XmlList, CutOffFileKeepsTheItemsReadSoFar) {
  // The input breaks off inside a tag of the second item. The reader takes that as the end of the
  // input, so every open level finishes normally and the item stays in the list with the id it
  // already had.
  XmlPullReader reader("<LTST><TestRecord><number>3</number><actions><TestAction id='1'><kind>2</kind></TestAction>"
                       "<TestAction id='2'><ki");
  ASSERT_TRUE(expect_xml_root(reader, "LTST"));
  const auto child = next_xml_child(reader);
  ASSERT_TRUE(child && *child);
  TestRecord record;
  ASSERT_TRUE(read_xml_record(record, reader, read_test_field));
  EXPECT_EQ(record.number, 3);
  ASSERT_EQ(record.actions.size(), 2u);
  EXPECT_EQ(record.actions[0].kind, 2);
  EXPECT_EQ(record.actions[1].id, 2);
  EXPECT_TRUE(at_element_end(reader));
}

TEST(XmlFlags, NamedFlagsFollowTheirTexts) {
  // beta is not named and keeps its default of true, and the unknown <delta> is ignored. The flags
  // are changed one by one and not reset as a group.
  const auto record = read_record_ok(
      "<flags><Test_Flags><alpha>T</alpha><gamma> T </gamma><delta>T</delta></Test_Flags></flags>");
  EXPECT_EQ(record.flags, (std::array<bool, 3>{true, true, true}));

  // <Other_Flags> must not set alpha. The later <Test_Flags> elements add up: one clears beta, the
  // next sets alpha and clears it again, since "t" is not "T".
  const auto cleared = read_record_ok(
      "<flags><Other_Flags><alpha>T</alpha></Other_Flags><Test_Flags/>"
      "<Test_Flags><beta>F</beta><gamma/></Test_Flags><Test_Flags><alpha>T</alpha><alpha>t</alpha></Test_Flags>"
      "</flags>");
  EXPECT_EQ(cleared.flags, (std::array<bool, 3>{false, false, false}));
}

TEST(XmlIndexedStrings, TextsByPosition) {
  // Ids count from 1, so id 3 fills the third place and the missing id 2 leaves an empty string
  // there. Items with id 0, a negative id or none are ignored, as are elements not named item.
  const auto record = read_record_ok(
      "<strings><item id='3'>c</item><item id='1'>a</item><item id='0'>zero</item><item>none</item>"
      "<item id='-1'>minus</item><other id='2'>other</other></strings>");
  EXPECT_EQ(record.strings, (std::vector<std::string>{"a", "", "c"}));

  // An empty item still makes the list long enough for its id, here two places. For a repeated id
  // the last text wins, with its blanks kept.
  EXPECT_EQ(read_record_ok("<strings><item id='2'/><item id='1'>x</item><item id='1'> y </item></strings>").strings,
            (std::vector<std::string>{" y ", ""}));
  EXPECT_TRUE(read_record_ok("<strings></strings>").strings.empty());
  EXPECT_EQ(read_record_ok("<strings/>").strings, (std::vector<std::string>{"kept"}));
}

TEST(XmlIndexedStrings, IdsBeyondTheCapAreSkipped) {
  // The list grows to the highest id it accepts, so without a cap one id of 2147483647 would ask
  // for that many strings. Ids above the cap are dropped, and later items are still read.
  const auto record = read_record_ok(fmt::format(
      "<strings><item id='2147483647'>far</item><item id='{}'>over</item><item id='2'>b</item></strings>",
      limits::kMaxIndexedStrings + 1));
  EXPECT_EQ(record.strings, (std::vector<std::string>{"", "b"}));

  // The cap itself is still allowed, so the list may hold exactly that many strings.
  const auto last = read_record_ok(fmt::format("<strings><item id='{}'>last</item></strings>", limits::kMaxIndexedStrings));
  ASSERT_EQ(last.strings.size(), limits::kMaxIndexedStrings);
  EXPECT_EQ(last.strings.back(), "last");
}

TEST(XmlRecord, ErrorsEndTheRead) {
  // The body starts at byte 41, and the wrong end tag follows the 9 bytes of "<number>5", which
  // gives 50.
  EXPECT_EQ(error_of(read_record("<number>5</numbr>")),
            "XML error: end tag </numbr> does not match <number> at byte 50");
  EXPECT_EQ(error_of(read_record("<actions><TestAction id='x' id='1'/></actions>")),
            "XML error: repeated attribute id at byte 69");
  // Unlike markup errors, a decoding error gives its index within the piece of text, so the place
  // of the element in the document does not matter.
  EXPECT_EQ(error_of(read_record("<flags><Test_Flags><alpha>\xFF</alpha></Test_Flags></flags>")),
            "XML error: cannot decode input using UTF-8: invalid utf-8 sequence of 1 bytes from index 0");
  EXPECT_EQ(error_of(read_record("<strings><item id='1'>a & b</item></strings>")),
            "XML error: reference not closed by ';' at byte 65");
}

}  // namespace
}  // namespace corvalen::lcf
