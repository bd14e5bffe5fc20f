// The JSON operations on their own: paths, the levels a set creates, the
// caps on indices and nesting, the text forms handed to the game, and the
// slots read and written as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/commands/extension/json_ops.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace corvalen::interpreter {
namespace {

// Checks the JSON operations by parsing a text into a document, applying one operation at a
// pointer path, and comparing the resulting text. Set, remove, push and extract change the
// document in place, so table cases parse a new one for each row, while some tests let changes
// build up from one call to the next. A refused set hands back the unchanged document's text; a
// refused remove, push or extract hands back nothing. The slot tests at the end use a fake bridge
// instead, and check how switches, variables and string variables turn into text and back.
JsonDocument parsed(std::string_view text) {
  auto document = JsonDocument::parse(text);
  EXPECT_TRUE(document.has_value()) << text;
  // EXPECT_TRUE does not stop the test, so a failed parse falls back to a null document rather
  // than dereferencing an empty optional.
  return document ? std::move(*document) : *JsonDocument::parse("null");
}

// The depth counts the arrays themselves, the empty innermost one included: 3 gives "[[[]]]".
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// With a segment such as "/k", the count is the number of levels the path goes down: 3 gives
// "/k/k/k".
std::string repeated(std::string_view segment, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += segment;
  return path;
}

TEST(JsonDocumentParse, RefusesInvalidTextAndNestingPastTheCap) {
  // Among the refused texts, "1 2" has a second value after the first, and the last one is a
  // quoted 0xFF byte, which is not valid UTF-8.
  for (const std::string_view text : {"", "{", "{\"a\":}", "[1,]", "hello", "{'a':1}", "1 2", "\"\xff\""}) {
    EXPECT_FALSE(JsonDocument::parse(text).has_value()) << text;
  }
  // The pair 256 and 257 fixes the cap as inclusive.
  EXPECT_TRUE(JsonDocument::parse(nested_arrays(256)).has_value());
  EXPECT_FALSE(JsonDocument::parse(nested_arrays(257)).has_value());
  // Far too deep to recurse into: refused before anything recurses.
  EXPECT_FALSE(JsonDocument::parse(nested_arrays(100000)).has_value());
  // Brackets inside strings, escaped quotes among them, are no nesting.
  const std::string in_string = "[\"\\\"" + std::string(300, '[') + "\"]";
  // The real depth is 1. A count that included the string's brackets would reach 301, and one that
  // took the escaped quote for the end of the string would go wrong in the same way.
  EXPECT_TRUE(JsonDocument::parse(in_string).has_value());
}

TEST(JsonDocumentParse, MembersComeOutOrderedByKeyBytes) {
  // Byte order puts "B" (0x42) before "a" (0x61), and "é" last because its UTF-8 form starts with
  // 0xC3. The expected texts of the other tests rely on this order, not on the order of the
  // source.
  EXPECT_EQ(parsed(R"({"b":1,"a":2,"B":[ 1 , 2 ],"é":0})").to_string(), R"({"B":[1,2],"a":2,"b":1,"é":0})");
}

TEST(JsonPointer, SplitsAndUnescapesSegments) {
  using List = std::vector<std::string>;
  // The root path and the malformed paths all split into no segments, so the list alone cannot
  // tell them apart. A lookup must also look at the path: "/" finds the whole document, "a" finds
  // nothing.
  EXPECT_EQ(split_json_pointer("/"), List{});
  EXPECT_EQ(split_json_pointer(""), List{});
  EXPECT_EQ(split_json_pointer("a/b"), List{});
  // A trailing slash adds an empty last segment, so "/a/" names the member "" inside "a" and not
  // "a" itself.
  EXPECT_EQ(split_json_pointer("/a/"), (List{"a", ""}));
  EXPECT_EQ(split_json_pointer("//x"), (List{"", "x"}));
  // "~1" is replaced before "~0", so "~01" stays a "~" and a "1".
  EXPECT_EQ(split_json_pointer("/a~1b/m~0n/~01"), (List{"a/b", "m~n", "~1"}));
}

TEST(JsonGet, FindsValuesAsTheirTexts) {
  const JsonDocument document = parsed(R"({"a":[10,"x",true,null,{"k":1.5}],"s":"abc","a/b":1,"m~n":2,"":3})");
  struct Case {
    std::string_view path;
    std::optional<std::string> text;
  };
  // Strings come out without quotes, other values as JSON text. A JSON null gives the text "null",
  // while nullopt means that nothing is there. An array index must be plain digits without sign or
  // leading zero, and a number too large for an index is a miss, not a wrapped index.
  const Case cases[] = {
      {"/", R"({"":3,"a":[10,"x",true,null,{"k":1.5}],"a/b":1,"m~n":2,"s":"abc"})"},
      {"/s", "abc"},
      {"/a/0", "10"},
      {"/a/1", "x"},
      {"/a/2", "true"},
      {"/a/3", "null"},
      {"/a/4", R"({"k":1.5})"},
      {"/a/4/k", "1.5"},
      {"/a~1b", "1"},
      {"/m~0n", "2"},
      {"//", std::nullopt},
      {"/a/5", std::nullopt},
      {"/a/01", std::nullopt},
      {"/a/+1", std::nullopt},
      {"/a/-", std::nullopt},
      {"/a/-1", std::nullopt},
      {"/a/99999999999999999999999", std::nullopt},
      {"/s/0", std::nullopt},
      {"/missing", std::nullopt},
      {"a", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(json_get_at(document, c.path), c.text) << c.path;
  // The empty key is a member like any other.
  EXPECT_EQ(json_get_at(parsed(R"({"":{"":7}})"), "//"), "7");
}

TEST(JsonGet, NumbersKeepTheirShortestForm) {
  // 12345678901234567890 is above the signed 64-bit maximum but fits an unsigned one, so it has to
  // survive digit for digit. 3.0 must keep its fraction and not turn into 3.
  const JsonDocument document = parsed("[0.1, 1e100, 12345678901234567890, 3.0, -7]");
  const std::string expected[] = {"0.1", "1e+100", "12345678901234567890", "3.0", "-7"};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(json_get_at(document, "/" + std::to_string(i)), expected[i]) << i;
  }
}

TEST(JsonSet, CreatesReplacesAndDrops) {
  // The value is read as JSON first and becomes a string only if that fails: 12 is stored as a
  // number, "12" in quotes as a string, and hello or an empty text as a string.
  struct Case {
    std::string_view document;
    std::string_view path;
    std::string_view value;
    std::string_view expected;
  };
  // A missing level becomes an array if the next segment is an index or "-", otherwise an object,
  // so "/a/b/0" on {} gives {"a":{"b":[5]}}. A scalar in the way is replaced by an object. On an
  // existing array, a last segment that is no index leaves the document unchanged, but the same
  // key with more segments after it replaces the array.
  const Case cases[] = {
      {"{}", "/a/b/0", "5", R"({"a":{"b":[5]}})"},
      {"{}", "/x/-", "true", R"({"x":[true]})"},
      {R"({"list":[]})", "/list/3", "1", R"({"list":[null,null,null,1]})"},
      {"{}", "/a", "hello", R"({"a":"hello"})"},
      {"{}", "/a", "12", R"({"a":12})"},
      {"{}", "/a", R"("12")", R"({"a":"12"})"},
      {"{}", "/a", "", R"({"a":""})"},
      {"{}", "/a", R"({"z":[1]})", R"({"a":{"z":[1]}})"},
      {R"({"a":5})", "/a/b", "1", R"({"a":{"b":1}})"},
      {R"({"a":[1,2]})", "/a/k/z", "1", R"({"a":{"k":{"z":1}}})"},
      {R"({"arr":[1]})", "/arr/x", "1", R"({"arr":[1]})"},
      {R"({"arr":[1]})", "/arr/", "1", R"({"arr":[1]})"},
      {R"({"arr":[1]})", "/arr/+", "1", R"({"arr":[1]})"},
      {R"({"arr":[1]})", "/arr/99999999999999999999", "1", R"({"arr":[1]})"},
      // A set accepts "+1" and "01" as the index 1, where a lookup does not.
      {"[0,0,0]", "/+1", "7", "[0,7,0]"},
      {"[0,0,0]", "/01", "7", "[0,7,0]"},
      {"[0]", "/-", "7", "[0,7]"},
      // A null element becomes the level the next segment needs.
      {"[null]", "/0/0", "1", "[[1]]"},
      {"[null]", "/0/k", "1", R"([{"k":1}])"},
      {"[5]", "/0/k", "1", R"([{"k":1}])"},
      // A key on an array to go through replaces the array by an object.
      {"[1,2]", "/k/z", "1", R"({"k":{"z":1}})"},
      {R"({"a":[1]})", "/a/-/b", "1", R"({"a":{"-":{"b":1}}})"},
      {"7", "/k", "1", R"({"k":1})"},
      {R"({"a":{"b":1}})", "/", "[1]", "[1]"},
      {"{}", "/a~1b", "1", R"({"a/b":1})"},
  };
  for (const Case& c : cases) {
    JsonDocument document = parsed(c.document);
    EXPECT_EQ(json_set_at(document, c.path, c.value), c.expected) << c.document << " " << c.path;
    // The returned text and the document itself must agree, also where the set was refused.
    EXPECT_EQ(document.to_string(), c.expected);
  }
}

TEST(JsonSet, IndicesFarPastTheEndAreRefusedWithoutATrace) {
  // The cap limits how far an index may lie past the array's current size, not the index itself.
  // For the one-element array "a", 65537 is 65536 past the end and allowed, 65538 is refused. For
  // a new, empty array the limits are 65536 and 65537.
  const std::string gap = std::to_string(65536);
  const std::string past_gap = std::to_string(65537);
  JsonDocument document = parsed(R"({"a":[1]})");
  EXPECT_EQ(json_set_at(document, "/a/4000000000", "1"), R"({"a":[1]})");
  EXPECT_EQ(json_set_at(document, "/a/" + std::to_string(65538), "1"), R"({"a":[1]})");
  // The levels before a refused index are not created either.
  EXPECT_EQ(json_set_at(document, "/n/0/" + past_gap + "/x", "1"), R"({"a":[1]})");
  EXPECT_EQ(json_set_at(document, "/n/" + past_gap, "1"), R"({"a":[1]})");
  // Exactly the cap past the end fills the gap with nulls.
  json_set_at(document, "/a/" + std::to_string(65537), "1");
  // The old element, 65536 nulls and the new value make 65538 elements.
  EXPECT_EQ(json_length_at(document, "/a"), 65538u);
  EXPECT_EQ(json_get_at(document, "/a/65537"), "1");
  EXPECT_EQ(json_get_at(document, "/a/65536"), "null");
  JsonDocument fresh = parsed("{}");
  json_set_at(fresh, "/n/" + gap, "1");
  EXPECT_EQ(json_length_at(fresh, "/n"), 65537u);
  // A number on a value that becomes an object is a key, not an index.
  JsonDocument scalar = parsed(R"({"a":5})");
  EXPECT_EQ(json_set_at(scalar, "/a/4000000000", "1"), R"({"a":{"4000000000":1}})");
}

TEST(JsonSet, NestingPastTheCapIsRefused) {
  // 256 levels of objects down to a number: exactly the cap.
  const std::string deepest = repeated("/k", 256);
  JsonDocument document = parsed("{}");
  // The returned text has to parse again: a set must not build a document that the parser's own
  // cap would refuse.
  EXPECT_TRUE(JsonDocument::parse(json_set_at(document, deepest, "1")).has_value());
  EXPECT_EQ(json_get_at(document, deepest), "1");
  // One level more, from the path or from the value, is refused.
  JsonDocument fresh = parsed("{}");
  // The path already uses 256 levels, so even an empty array as the value would be level 257. The
  // number above adds no level.
  EXPECT_EQ(json_set_at(fresh, deepest, "[]"), "{}");
  EXPECT_EQ(json_set_at(fresh, deepest + "/k", "1"), "{}");
  EXPECT_EQ(json_set_at(fresh, repeated("/0", 100000), "1"), "{}");
  // A value text nested too deep is no JSON: it is set as a string.
  const std::string too_deep = nested_arrays(300);
  EXPECT_EQ(json_set_at(fresh, "/v", too_deep), R"({"v":")" + too_deep + R"("})");
  // At the root the value replaces the whole document, so it may use all 256 levels itself.
  EXPECT_EQ(json_set_at(fresh, "/", nested_arrays(256)), nested_arrays(256));
}

TEST(JsonSet, ATextThatIsNotUtf8StaysReadable) {
  JsonDocument document = parsed("{}");
  // The stored string keeps the raw 0xFF byte, and only the document's text shows U+FFFD (EF BF
  // BD) in its place. Parsing that text again would therefore not bring the original string back.
  EXPECT_EQ(json_set_at(document, "/a", "x\xff"), "{\"a\":\"x\xef\xbf\xbd\"}");
  EXPECT_EQ(json_get_at(document, "/a"), "x\xff");
}

TEST(JsonRemove, RemovesMembersAndElements) {
  struct Case {
    std::string_view document;
    std::string_view path;
    std::optional<std::string> expected;
  };
  // The root cannot be taken away, so it is emptied according to its kind: [] for an array, {} for
  // an object, null for a scalar. Indices are as strict as in a lookup, so "01" removes nothing,
  // and an empty path is not the root.
  const Case cases[] = {
      {"[1,2]", "/", "[]"},
      {R"({"a":1})", "/", "{}"},
      {"5", "/", "null"},
      {R"({"a":[1,2,3]})", "/a/1", R"({"a":[1,3]})"},
      {R"({"a":{"b":1,"c":2}})", "/a/b", R"({"a":{"c":2}})"},
      {R"({"a/b":1,"c":2})", "/a~1b", R"({"c":2})"},
      {R"({"a":[1,2,3]})", "/a/01", std::nullopt},
      {R"({"a":[1]})", "/a/1", std::nullopt},
      {R"({"a":1})", "/missing", std::nullopt},
      {R"({"a":1})", "", std::nullopt},
  };
  for (const Case& c : cases) {
    JsonDocument document = parsed(c.document);
    EXPECT_EQ(json_remove_at(document, c.path), c.expected) << c.document << " " << c.path;
  }
}

TEST(JsonPushAndExtract, WorkOnArraysOnly) {
  JsonDocument document = parsed(R"({"q":[1,"x"],"e":[],"o":{}})");
  auto popped = json_extract_at(document, "/q");
  // The lines below dereference the result, so the test must stop here if it is empty.
  ASSERT_TRUE(popped.has_value());
  EXPECT_EQ(popped->element, "x");
  // Extract takes the last element and leaves the document shortened; the pushes further down work
  // on this "q" of one element.
  EXPECT_EQ(popped->document, R"({"e":[],"o":{},"q":[1]})");
  EXPECT_FALSE(json_extract_at(document, "/e"));
  EXPECT_FALSE(json_extract_at(document, "/o"));
  EXPECT_FALSE(json_extract_at(document, "/missing"));

  EXPECT_EQ(json_push_at(document, "/e", "hello"), R"({"e":["hello"],"o":{},"q":[1]})");
  EXPECT_EQ(json_push_at(document, "/q", R"({"k":null})"), R"({"e":["hello"],"o":{},"q":[1,{"k":null}]})");
  EXPECT_FALSE(json_push_at(document, "/o", "1"));
  // "/q/0" leads to the number 1, and a push needs an array at the path itself.
  EXPECT_FALSE(json_push_at(document, "/q/0", "1"));
  EXPECT_FALSE(json_push_at(document, "/missing", "1"));
  // An append that would nest past the cap is refused: the innermost of
  // 255 arrays takes an array, not an array of arrays.
  JsonDocument deep = parsed(nested_arrays(255));
  // 254 steps lead from the outermost array to the 255th. "[[1]]" would add two levels and reach
  // 257, "[1]" adds one and reaches 256.
  const std::string innermost = repeated("/0", 254);
  EXPECT_FALSE(json_push_at(deep, innermost, "[[1]]"));
  EXPECT_TRUE(json_push_at(deep, innermost, "[1]"));
}

TEST(JsonQueries, LengthKeysAndTypes) {
  const JsonDocument document =
      parsed(R"({"o":{"y":1,"x":2},"a":[5,6,7],"s":"text","n":1.5,"i":-3,"b":false,"z":null})");
  EXPECT_EQ(json_length_at(document, "/"), 7u);
  EXPECT_EQ(json_length_at(document, "/o"), 2u);
  EXPECT_EQ(json_length_at(document, "/a"), 3u);
  // A string has length 0, not its number of characters, so 0 does not tell an empty array from a
  // scalar or a missing path.
  EXPECT_EQ(json_length_at(document, "/s"), 0u);
  EXPECT_EQ(json_length_at(document, "/missing"), 0u);

  using List = std::vector<std::string>;
  EXPECT_EQ(json_keys_at(document, "/o"), (List{"x", "y"}));
  // The keys of an array are its indices as text.
  EXPECT_EQ(json_keys_at(document, "/a"), (List{"0", "1", "2"}));
  EXPECT_EQ(json_keys_at(document, "/s"), List{});
  EXPECT_EQ(json_keys_at(document, "/missing"), List{});

  const std::pair<std::string_view, std::string_view> types[] = {
      {"/", "object"}, {"/o", "object"}, {"/a", "array"},    {"/s", "string"}, {"/n", "number"},
      {"/i", "number"}, {"/b", "boolean"}, {"/z", "null"}, {"/missing", ""},
  };
  for (const auto& [path, type] : types) EXPECT_EQ(json_type_at(document, path), type) << path;
}

TEST(JsonPretty, IndentsByTwoSpaces) {
  // Empty objects and arrays stay on one line, and no newline follows the last bracket.
  EXPECT_EQ(json_to_pretty_string(parsed(R"({"b":[1,{"c":null}],"a":{},"e":[]})")),
            "{\n"
            "  \"a\": {},\n"
            "  \"b\": [\n"
            "    1,\n"
            "    {\n"
            "      \"c\": null\n"
            "    }\n"
            "  ],\n"
            "  \"e\": []\n"
            "}");
  // Unlike a lookup, this keeps the quotes of a string.
  EXPECT_EQ(json_to_pretty_string(parsed("\"x\"")), "\"x\"");
}

// --- Slots --------------------------------------------------------------------

TEST(JsonSlots, ReadAsText) {
  testing::FakeBridge bridge;
  bridge.switches.set(3, true);
  bridge.variables.set(4, -12);
  bridge.string_vars[5] = "text";
  EXPECT_EQ(read_typed_value(bridge, {slot_kind::kSwitch, 3}), "1");
  // Switch 4 was never set and reads as "0", although variable 4 holds -12: the kind picks the
  // store before the id counts.
  EXPECT_EQ(read_typed_value(bridge, {slot_kind::kSwitch, 4}), "0");
  EXPECT_EQ(read_typed_value(bridge, {slot_kind::kVariable, 4}), "-12");
  EXPECT_EQ(read_typed_value(bridge, {slot_kind::kStringVariable, 5}), "text");
  // An unknown kind reads as empty text even though string variable 5 holds one.
  EXPECT_EQ(read_typed_value(bridge, {3, 5}), "");
  EXPECT_EQ(read_typed_value(bridge, {-1, 5}), "");
}

TEST(JsonSlots, WriteTheLeadingNumber) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::string_view text;
    bool on;
    std::int32_t value;
  };
  // The number is read after leading blanks and at most one sign, and ends at the first character
  // that is no digit, so "12.7" gives 12 and "9x" gives 9. Without digits it is 0, which is why
  // "true" turns a switch off. Values outside 32 bits stop at the nearest limit instead of
  // wrapping, and leading zeros do not count towards that.
  const Case cases[] = {
      {"1", true, 1},
      {"007", true, 7},
      {"-3", true, -3},
      {"+4", true, 4},
      {" \t\n12.7", true, 12},
      {"0", false, 0},
      {"", false, 0},
      {"true", false, 0},
      {"false", false, 0},
      {"-", false, 0},
      {"--1", false, 0},
      {"- 1", false, 0},
      {"9x", true, 9},
      {"2147483648", true, kMax},
      {"-2147483649", true, kMin},
      {"99999999999999999999999999", true, kMax},
      {"-99999999999999999999999999", true, kMin},
      {"00000000000000000000000000001", true, 1},
  };
  for (const Case& c : cases) {
    testing::FakeBridge bridge;
    // Both slots start with a value the case does not expect, so a write that did nothing would
    // fail.
    bridge.switches.set(1, !c.on);
    bridge.variables.set(1, 55);
    write_typed_value(bridge, {slot_kind::kSwitch, 1}, c.text);
    write_typed_value(bridge, {slot_kind::kVariable, 1}, c.text);
    EXPECT_EQ(bridge.switches.get(1), c.on) << c.text;
    EXPECT_EQ(bridge.variables.get(1), c.value) << c.text;
  }
  testing::FakeBridge bridge;
  // A string variable takes the text as it is, blanks included.
  write_typed_value(bridge, {slot_kind::kStringVariable, 2}, " 12 ");
  EXPECT_EQ(bridge.string_vars[2], " 12 ");
  const auto calls = bridge.calls.size();
  write_typed_value(bridge, {3, 2}, "1");
  // A write to an unknown kind must not reach the bridge, so its list of calls stays the same
  // length.
  EXPECT_EQ(bridge.calls.size(), calls);
}

}  // namespace
}  // namespace corvalen::interpreter
