/*
 * Checks how move routes and their steps are read from LCF chunks and XML, and which bytes the
 * writer produces. In the binary form a step is an id followed by just the items that id carries,
 * so the layout cases pair raw bytes with the steps they stand for. Small helpers build steps and
 * routes, run one reader and hand back the result, and the write helper compares the size a route
 * reports with the bytes it produces. The last tests of the binary and XML groups show what
 * survives a round trip and what the binary form drops.
 */
#include "lcf/map/move_route.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/xml/xml.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using Steps = std::vector<MoveCommand>;
using Bytes8 = std::vector<std::uint8_t>;

// The arguments go to MoveCommand by position: id, text, then the three parameters. Left-out ones
// are empty or 0, which equals a default-constructed step.
MoveCommand step(std::int32_t id, std::string text = "", std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0) {
  return MoveCommand{id, std::move(text), a, b, c};
}

// The default flags are those of a new MoveRoute, so cases name a flag only if it departs from
// them or a later one does.
MoveRoute make_route(Steps steps, bool repeat = true, bool skippable = false) {
  return MoveRoute{std::move(steps), repeat, skippable};
}

struct LcfRead {
  LcfResult<void> result;
  Steps steps;
  std::size_t position = 0;
};

// Returns the result, the steps and the final position together, so that a failed read can still
// be checked for the steps it kept. `chunk_size` is passed separately from the data and may
// disagree with its length.
LcfRead read_steps(const Bytes8& bytes, std::int64_t chunk_size, std::string_view encoding = "") {
  LcfReader reader(bytes, encoding);
  LcfRead read;
  read.steps = {step(99)};  // replaced by the read
  read.result = read_lcf_move_commands(read.steps, reader, chunk_size);
  read.position = reader.position();
  return read;
}

// `route` is taken by value and read into, so a caller can pass one that already has content and
// see what the read replaces.
MoveRoute read_route(const Bytes8& bytes, MoveRoute route = {}, std::string_view encoding = "") {
  LcfReader reader(bytes, encoding);
  const auto result = read_lcf_move_route(route, reader);
  // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
  // function that returns something. The message is evaluated only on failure, when error() is
  // valid.
  EXPECT_TRUE(result) << result.error().format_message();
  return route;
}

// `body` is the content of an event page's route element.
LcfResult<MoveRoute> read_xml(std::string_view body) {
  const std::string document = fmt::format("<move_route>{}</move_route>", body);
  XmlPullReader reader(document);
  // The route reader reads the children of the element the reader stands in, so the root has to be
  // entered first.
  CORVALEN_RETURN_IF_ERROR(expect_xml_root(reader, "move_route"));
  MoveRoute route;
  CORVALEN_RETURN_IF_ERROR(read_xml_move_route(route, reader));
  return route;
}

MoveRoute read_xml_ok(std::string_view body) {
  auto route = read_xml(body);
  EXPECT_TRUE(route) << route.error().format_message();
  // After a failed read the default route is returned, so the caller's comparison can still run;
  // the failure itself is already recorded.
  return route.value_or(MoveRoute{});
}

Bytes write(const MoveRoute& route, std::string_view encoding = "") {
  LcfWriter writer(false, encoding);
  route.write_lcf(writer);
  Bytes bytes = std::move(writer).into_bytes();
  // The size is computed by a second, empty writer with the same encoding, since the encoding
  // decides how many bytes a text takes. This check runs for each route passed through here.
  EXPECT_EQ(route.lcf_size(LcfWriter(false, encoding)), bytes.size());
  return bytes;
}

TEST(MoveRouteRecord, DefaultsAndEveryFieldReadEqualFromLcfAndXml) {
  EXPECT_EQ(MoveCommand{}, step(0));
  EXPECT_TRUE(MoveRoute{}.move_commands.empty());
  EXPECT_TRUE(MoveRoute{}.repeat);
  EXPECT_FALSE(MoveRoute{}.skippable);

  // Steps whose ids carry every field they set, so both forms hold them all.
  const MoveRoute route = make_route(
      {step(35, "Door 1", 80, 150, -1), step(34, "Hero", 7), step(32, "", 2000), step(33, "", 1), step(11)}, false,
      true);

  LcfBuilder steps;
  std::string xml_steps;
  // Rebuilds the binary layout by id: 34 and 35 carry a text, 32 to 35 parameter_a, and 35 alone
  // parameter_b and parameter_c. The XML holds all five fields whatever the id.
  for (const auto& move : route.move_commands) {
    steps.ber(static_cast<std::uint32_t>(move.command_id));
    if (move.command_id == 34 || move.command_id == 35) {
      steps.ber(static_cast<std::uint32_t>(move.parameter_string.size())).text(move.parameter_string);
    }
    if (move.command_id >= 32 && move.command_id <= 35) steps.ber(static_cast<std::uint32_t>(move.parameter_a));
    if (move.command_id == 35) {
      steps.ber(static_cast<std::uint32_t>(move.parameter_b)).ber(static_cast<std::uint32_t>(move.parameter_c));
    }
    xml_steps += fmt::format(
        "<MoveCommand><command_id>{}</command_id><parameter_string>{}</parameter_string><parameter_a>{}</parameter_a>"
        "<parameter_b>{}</parameter_b><parameter_c>{}</parameter_c></MoveCommand>",
        move.command_id, move.parameter_string, move.parameter_a, move.parameter_b, move.parameter_c);
  }
  // 12345 in chunk 11 does not match the size of the steps in chunk 12, and the read must succeed
  // all the same.
  const auto lcf =
      LcfBuilder().int_chunk(11, 12345).chunk(12, steps).flag_chunk(21, false).flag_chunk(22, true).ber(0).bytes();
  EXPECT_EQ(read_route(lcf), route);
  EXPECT_EQ(read_xml_ok(fmt::format("<MoveRoute><move_commands>{}</move_commands><repeat>F</repeat>"
                                    "<skippable>T</skippable></MoveRoute>",
                                    xml_steps)),
            route);
}

TEST(MoveRouteLcf, StepLayoutDependsOnTheId) {
  struct Case {
    std::string_view label;
    Bytes8 bytes;
    Steps expected;
  };
  // 0x20 to 0x23 are the ids 32 to 35. A BER number holds seven bits per byte, high group first,
  // so 0x81 0x00 is 1 * 128 + 0 = 128, and the five bytes 0x8F 0xFF 0xFF 0xFF 0x7F give -1. Ids 31
  // and 36, on either side of the range, take no items. A text length of -1 reads no text, so the
  // next byte is already parameter_a. A step that ends between two items keeps 0 for the remaining
  // ones.
  const Case cases[] = {
      {"change graphic", {0x22, 0x05, 'a', 'b', 'c', 'd', 'e', 0x03}, {step(34, "abcde", 3)}},
      {"play a sound", {0x23, 0x01, 'x', 0x50, 0x81, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F},
       {step(35, "x", 80, 128, -1)}},
      {"switches and plain steps", {0x20, 0x05, 0x00, 0x21, 0x81, 0x00, 0x1F, 0x24},
       {step(32, "", 5), {}, step(33, "", 128), step(31), step(36)}},
      {"negative text length", {0x22, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x02}, {step(34, "", 2)}},
      {"step cut off between items", {0x23, 0x00, 0x07}, {step(35, "", 7)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const LcfRead read = read_steps(c.bytes, static_cast<std::int64_t>(c.bytes.size()), "1252");
    ASSERT_TRUE(read.result) << read.result.error().format_message();
    EXPECT_EQ(read.steps, c.expected);
    EXPECT_EQ(read.position, c.bytes.size());
  }
}

TEST(MoveRouteLcf, StepsFillTheChunkOrEndWithTheData) {
  const Bytes8 bytes = {0x01, 0x02, 0x03, 0x04};
  const LcfRead short_chunk = read_steps(bytes, 2);
  ASSERT_TRUE(short_chunk.result);
  EXPECT_EQ(short_chunk.steps, (Steps{step(1), step(2)}));
  EXPECT_EQ(short_chunk.position, 2u);
  // A chunk size beyond the data and a size of -1 both let the steps run to the end of the data
  // without an error.
  for (const std::int64_t size : {std::int64_t{0x7FFFFFFF}, std::int64_t{-1}}) {
    const LcfRead long_chunk = read_steps(bytes, size);
    ASSERT_TRUE(long_chunk.result);
    EXPECT_EQ(long_chunk.steps.size(), 4u);
  }
  EXPECT_TRUE(read_steps(bytes, 0).steps.empty());

  // A step's text runs past the data: Eof where it would start, the steps
  // before kept.
  const LcfRead text_cut = read_steps({0x01, 0x22, 0x04, 'a'}, 4);
  ASSERT_FALSE(text_cut.result);
  EXPECT_EQ(text_cut.result.error(), (LcfError{LcfError::Eof{3, 4}}));
  EXPECT_EQ(text_cut.steps, (Steps{step(1)}));
  // 0x85 calls for a further byte; the error offset 2 is the end of the data.
  const LcfRead ber_cut = read_steps({0x20, 0x85}, 2);
  EXPECT_EQ(ber_cut.result.error(), (LcfError{LcfError::Ber{2}}));
}

TEST(MoveRouteLcf, RouteChunks) {
  struct Case {
    std::string_view label;
    LcfBuilder chunks;
    MoveRoute expected;
  };
  // For the repeat flag, a chunk without content counts as false, 2 as true, and 2^31, which is
  // negative as a signed 32-bit number, as false. Chunk 13 is skipped and the flag behind it is
  // still read.
  const Case cases[] = {
      {"empty route", LcfBuilder(), {}},
      {"chunk 11 is ignored", LcfBuilder().int_chunk(11, 999), {}},
      {"chunk 11 disagreeing with chunk 12", LcfBuilder().int_chunk(11, 5).chunk(12, LcfBuilder().raw({0x01})),
       make_route({step(1)})},
      {"repeat of size 0", LcfBuilder().chunk(21, LcfBuilder()), make_route({}, false)},
      {"repeat of 2^31", LcfBuilder().chunk(21, LcfBuilder().ber(0x80000000)), make_route({}, false)},
      {"repeat of 2", LcfBuilder().chunk(21, LcfBuilder().ber(2)), {}},
      {"unknown chunks", LcfBuilder().chunk(13, LcfBuilder().raw({1, 2})).flag_chunk(22, true),
       make_route({}, true, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Read over a route that holds other steps: chunk 12 replaces them,
    // and without it they stay.
    const MoveRoute before = make_route({step(7)});
    MoveRoute expected = c.expected;
    // Empty expected steps stand for a case without chunk 12. This holds because no case has an
    // empty chunk 12; one that did would expect the old steps to be gone and could not be written
    // this way.
    if (expected.move_commands.empty()) expected.move_commands = before.move_commands;
    EXPECT_EQ(read_route(LcfBuilder().record(c.chunks).bytes(), before), expected);
  }
}

TEST(MoveRouteWriter, Bytes) {
  struct Case {
    std::string_view label;
    MoveRoute route;
    Bytes expected;
  };
  // Chunk 12 is written even for an empty route, chunk 11 only when there are steps, and the flags
  // only when they differ from repeat on and skippable off. Chunk 11 holds the byte size of the
  // steps, not their number: one step of id 35 takes 1 + 1 + 2 + 1 + 2 + 5 = 12 bytes.
  const Case cases[] = {
      {"empty", {}, {12, 0, 0}},
      {"one step", make_route({step(1)}), {11, 1, 1, 12, 1, 1, 0}},
      {"no repeat", make_route({}, false), {12, 0, 21, 1, 0, 0}},
      {"skippable", make_route({}, true, true), {12, 0, 22, 1, 1, 0}},
      // Fields the id does not carry are not written.
      {"step 0 with parameter_a", make_route({step(0, "", 7)}), {11, 1, 1, 12, 1, 0, 0}},
      {"every item",
       make_route({step(35, "ab", 100, 200, -1)}),
       {11, 1, 12, 12, 12, 35, 2, 'a', 'b', 100, 0x81, 0x48, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0}},
      {"switch with the text unused", make_route({step(32, "gone", 3, 4)}), {11, 1, 2, 12, 2, 32, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(write(c.route), c.expected);
  }

  // A step list of 128 bytes or more has a two-byte size in both chunks.
  const MoveRoute long_route = make_route(Steps(130, step(1)));
  const Bytes bytes = write(long_route);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 7), (Bytes{11, 2, 0x81, 0x02, 12, 0x81, 0x02}));
  EXPECT_EQ(bytes.size(), 7u + 130 + 1);
}

TEST(MoveRouteWriter, ReadsBackEqual) {
  // Each step sets only fields that its id carries, otherwise the comparison would fail. The
  // numbers include both ends of the signed 32-bit range, and the ids include a negative one and
  // one that takes two BER bytes.
  const MoveRoute route = make_route({step(35, "\u6249", 0, 2147483647, -2147483647 - 1), step(34, "", -5),
                                      step(32, "", 5000), step(33), step(0), step(-1), step(200)},
                                     false, true);
  EXPECT_EQ(read_route(write(route, "932"), {}, "932"), route);
}

TEST(MoveRouteXml, FlagsStepsAndOtherElements) {
  struct Case {
    std::string_view label;
    std::string_view body;
    MoveRoute expected;
  };
  // A flag is true for T with or without surrounding space, and other text such as "true" makes it
  // false, but an empty element leaves the flag as it was. Text in parameter_string keeps its
  // spaces, a number that does not parse stays 0, and the id attribute of a MoveCommand is not
  // taken as its command_id.
  const Case cases[] = {
      {"nothing", "", {}},
      {"flags need exactly T", "<MoveRoute><repeat>true</repeat><skippable> T\n</skippable></MoveRoute>",
       make_route({}, false, true)},
      {"later routes win", "<MoveRoute><repeat>F</repeat><skippable>T</skippable></MoveRoute><MoveRoute/>"
                           "<MoveRoute><repeat>T</repeat><other>x</other><skippable/></MoveRoute>",
       make_route({}, true, true)},
      {"other children skipped", "<Route><MoveRoute><repeat>F</repeat></MoveRoute></Route>", {}},
      {"steps of any id keep every field",
       "<MoveRoute><move_commands><MoveCommand><command_id>0</command_id><parameter_a>7</parameter_a>"
       "<parameter_string> s </parameter_string><parameter_b>x</parameter_b><unknown/><note>y</note></MoveCommand>"
       "<MoveCommand/><Other><MoveCommand/></Other><MoveCommand id='3'><parameter_c>-4</parameter_c></MoveCommand>"
       "</move_commands></MoveRoute>",
       make_route({step(0, " s ", 7), {}, step(0, "", 0, 0, -4)})},
      {"a later list replaces the steps",
       "<MoveRoute><move_commands><MoveCommand/></move_commands><move_commands></move_commands></MoveRoute>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(read_xml_ok(c.body), c.expected);
  }
  // The command_id element is closed by the wrong tag, which has to fail the read instead of
  // giving a partial route.
  EXPECT_FALSE(read_xml("<MoveRoute><move_commands><MoveCommand><command_id>1</MoveCommand></move_commands>"));
}

TEST(MoveRouteXml, FieldsTheIdDoesNotCarryAreLostInLcf) {
  const MoveRoute from_xml = read_xml_ok(
      "<MoveRoute><move_commands><MoveCommand><command_id>0</command_id><parameter_a>7</parameter_a></MoveCommand>"
      "</move_commands></MoveRoute>");
  ASSERT_EQ(from_xml.move_commands.size(), 1u);
  LcfWriter writer(false, "");
  // Id 0 carries no items, so the step is a single byte and the 7 is not counted. Asking for the
  // size adds nothing to the writer, which is why the same one can be used for the write below.
  EXPECT_EQ(from_xml.move_commands[0].lcf_size(writer), 1u);
  from_xml.move_commands[0].write_lcf(writer);
  EXPECT_EQ(std::move(writer).into_bytes(), Bytes{0});
  EXPECT_EQ(read_route(write(from_xml)), make_route({MoveCommand{}}));
}

}  // namespace
}  // namespace corvalen::lcf
