/*
 * Checks reading and writing of event command lists in LCF and XML. Input is built by lcf_list and
 * xml_list or given as raw bytes, and the read helpers return the outcome along with the commands
 * and, for LCF, the position where the reader stopped. The LCF layout and error cases run through
 * both the full reader and the texts reader, since the two must walk a list alike and differ only
 * in what they keep. Writer tests compare exact bytes, check the computed size against them, and
 * read the bytes back. Allocation tests bound what a read may cost.
 */
#include "lcf/map/event_command.hpp"
#include "lcf/map/event_command_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "lcf/propagate.hpp"
#include "lcf/xml/xml.hpp"
#include "support/base/allocation_counter.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::AllocationCounter;
using test::LcfBuilder;
using Commands = std::vector<EventCommand>;

EventCommand command(std::int32_t code, std::int32_t indent = 0, std::string text = "",
                     std::vector<std::int32_t> parameters = {}) {
  return EventCommand{code, indent, std::move(text), std::move(parameters)};
}

// The list body of a chunk from a command table, built apart from the
// library's writer. Texts are given as bytes.
LcfBuilder lcf_list(const Commands& commands) {
  LcfBuilder body;
  for (const auto& command : commands) {
    // Negative numbers go out as their 32-bit two's complement pattern, so -1 takes five bytes: 8F
    // FF FF FF 7F.
    body.ber(static_cast<std::uint32_t>(command.code)).ber(static_cast<std::uint32_t>(command.indent));
    // The prefix counts bytes, not characters, so a text must already be in the encoding the
    // reader will use.
    body.ber(static_cast<std::uint32_t>(command.string.size())).text(command.string);
    body.ber(static_cast<std::uint32_t>(command.parameters.size()));
    for (const auto parameter : command.parameters) body.ber(static_cast<std::uint32_t>(parameter));
  }
  // Four zero bytes close the list. The first is enough to end it, as it stands where the next
  // code would.
  return body.raw({0, 0, 0, 0});
}

// Texts are inserted without escaping, so commands passed here must not hold characters that XML
// reserves, such as an ampersand.
std::string xml_list(const Commands& commands) {
  std::string xml;
  for (const auto& command : commands) {
    xml += fmt::format("<EventCommand><code>{}</code><indent>{}</indent><string>{}</string><parameters>{}</parameters>"
                       "</EventCommand>",
                       command.code, command.indent, command.string, fmt::join(command.parameters, " "));
  }
  return xml;
}

struct LcfRead {
  LcfResult<void> result;
  EventCommandList commands;
  // Offset at which the reader stopped, showing how much of the input the read consumed.
  std::size_t position = 0;
};

// The chunk size is separate from the bytes so that a case can make the two disagree.
LcfRead read_lcf(const std::vector<std::uint8_t>& bytes, std::int64_t chunk_size, std::string_view encoding = "") {
  LcfReader reader(bytes, encoding);
  LcfRead read;
  read.commands = {command(99)};  // replaced by the read
  read.result = read_lcf_event_commands(read.commands, reader, chunk_size);
  // Taken after a failed read as well, so the result always describes where the reader stands.
  read.position = reader.position();
  return read;
}

// Keeps commands of code 10, as the texts reader is asked to.
bool is_code_10(std::int32_t code) { return code == 10; }

// read_lcf_event_command_texts keeping code 10.
LcfRead read_lcf_texts(const std::vector<std::uint8_t>& bytes, std::int64_t chunk_size) {
  LcfReader reader(bytes, "");
  LcfRead read;
  read.commands = {command(99)};  // replaced by the read
  read.result = read_lcf_event_command_texts(read.commands, reader, chunk_size, is_code_10);
  read.position = reader.position();
  return read;
}

// What the texts reader keeps of a whole read: the commands of code 10,
// without their parameters.
Commands texts_of(const Commands& commands) {
  Commands kept;
  for (const auto& c : commands) {
    if (is_code_10(c.code)) kept.push_back(command(c.code, c.indent, c.string));
  }
  return kept;
}

LcfResult<EventCommandList> read_xml(std::string_view body) {
  // The reader works on this local text, while the returned list outlives it and so must own its
  // texts.
  const std::string document = fmt::format("<event_commands>{}</event_commands><after/>", body);
  XmlPullReader reader(document);
  CORVALEN_RETURN_IF_ERROR(expect_xml_root(reader, "event_commands"));
  EventCommandList commands{command(99)};
  CORVALEN_RETURN_IF_ERROR(read_xml_event_commands(commands, reader));
  return commands;
}

// Every call also checks the size computed in advance against the bytes really produced, so each
// writer case covers both functions.
Bytes write_lcf(const Commands& commands, std::string_view encoding = "") {
  LcfWriter writer(false, encoding);
  write_lcf_event_commands(commands, writer);
  // Taking the bytes moves out of the writer, which is why the size check below makes a new one
  // with the same encoding.
  Bytes bytes = std::move(writer).into_bytes();
  EXPECT_EQ(event_commands_lcf_size(commands, LcfWriter(false, encoding)), bytes.size());
  return bytes;
}

TEST(EventCommandRecord, EveryFieldReadsEqualFromLcfAndXml) {
  // Covers both ends of the 32-bit range, a negative code and indent, and a command with neither
  // text nor parameters.
  const Commands commands = {
      command(10110, 0, "Hello, welcome"),
      command(12010, 1, "", {1, 0, -1, 2147483647, -2147483647 - 1}),
      command(10, 2),
      command(-3, -1, "x", {300}),
  };
  const auto lcf = lcf_list(commands).bytes();
  const LcfRead from_lcf = read_lcf(lcf, static_cast<std::int64_t>(lcf.size()));
  ASSERT_TRUE(from_lcf.result) << from_lcf.result.error().format_message();
  EXPECT_EQ(from_lcf.commands, commands);
  // The position equals the full length, so the closing zeros were consumed along with the
  // commands.
  EXPECT_EQ(from_lcf.position, lcf.size());

  const auto from_xml = read_xml(xml_list(commands));
  ASSERT_TRUE(from_xml) << from_xml.error().format_message();
  EXPECT_EQ(*from_xml, commands);
}

TEST(EventCommandLcf, ListLayout) {
  struct Case {
    std::string_view label;
    std::vector<std::uint8_t> bytes;
    std::int64_t chunk_size;
    Commands expected;
    std::size_t position;
  };
  // A zero byte in the code's place ends the list, and up to four bytes are consumed for it: 0,
  // 0A, 0, 0, 0 stops at 4, while 0, 0 stops at 2. The pair 80 00 also decodes to 0 but does not
  // start with a zero byte, so it is a command. Reading ends at the chunk size or the data's end,
  // whichever comes first, and a size of -1 sets no limit. Negative lengths and counts mean none,
  // and items cut off between values keep their defaults.
  const Case cases[] = {
      {"empty chunk", {}, 0, {}, 0},
      {"chunk of size 0 before other data", {0x0A, 0, 0, 0}, 0, {}, 0},
      {"terminator only", {0, 0, 0, 0}, 4, {}, 4},
      {"terminator clipped at the data's end", {0, 0}, 4, {}, 2},
      {"zero byte ends the list wherever it stands", {0, 0x0A, 0, 0, 0}, 5, {}, 4},
      {"one bare command", {0x0A, 0, 0, 0, 0, 0, 0, 0}, 8, {command(10)}, 8},
      {"code 0 in two bytes is a command",
       {0x80, 0x00, 0x0A, 0, 0, 0, 0, 0, 0, 0},
       10,
       {{}, command(10)},
       10},
      {"no terminator", {0x0A, 0x01, 0x00, 0x01, 0x05}, 5, {command(10, 1, "", {5})}, 5},
      {"chunk ends before the data", {0x0A, 0, 0, 0, 0x0B, 0, 0, 0}, 4, {command(10)}, 4},
      {"chunk runs past the data", {0x0A, 0, 0, 0}, 1000, {command(10)}, 4},
      {"negative chunk size", {0x0A, 0, 0, 0}, -1, {command(10)}, 4},
      {"command cut off between items", {0x0A, 0x02}, 2, {command(10, 2)}, 2},
      {"negative text length",
       {0x0A, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x07, 0, 0, 0, 0},
       13,
       {command(10, 0, "", {7})},
       13},
      {"negative parameter count",
       {0x0A, 0x00, 0x00, 0x88, 0x80, 0x80, 0x80, 0x00, 0x0B, 0, 0, 0},
       12,
       {command(10), command(11)},
       12},
      {"parameter of -1", {0x0A, 0x00, 0x00, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, 9,
       {command(10, 0, "", {-1})}, 9},
      {"parameters end with the data", {0x0A, 0x00, 0x00, 0x03, 0x05}, 5, {command(10, 0, "", {5})}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const LcfRead read = read_lcf(c.bytes, c.chunk_size);
    ASSERT_TRUE(read.result) << read.result.error().format_message();
    EXPECT_EQ(read.commands, c.expected);
    EXPECT_EQ(read.position, c.position);
    // Reading only the texts walks the list the same way.
    const LcfRead texts = read_lcf_texts(c.bytes, c.chunk_size);
    ASSERT_TRUE(texts.result) << texts.result.error().format_message();
    // texts_of derives the expectation from the full read: code 10 only, with empty parameters.
    EXPECT_EQ(texts.commands, texts_of(c.expected));
    EXPECT_EQ(texts.position, c.position);
  }
}

TEST(EventCommandLcf, TextsAreDecodedInTheReadersEncoding) {
  // The length 4 counts bytes, and code page 932 uses two for each of these characters. Of the
  // zeros after the text, the first is the parameter count and the other four end the list.
  const auto bytes = LcfBuilder().raw({0x0A, 0x00, 0x04}).text("\x82\xA0\x82\xA2").raw({0x00, 0, 0, 0, 0}).bytes();
  const LcfRead read = read_lcf(bytes, static_cast<std::int64_t>(bytes.size()), "932");
  ASSERT_TRUE(read.result);
  EXPECT_EQ(read.commands, (Commands{command(10, 0, "\u3042\u3044")}));
}

TEST(EventCommandLcf, ErrorsKeepTheCommandsReadBefore) {
  struct Case {
    std::string_view label;
    std::vector<std::uint8_t> bytes;
    LcfError error;
  };
  // A complete command fills offsets 0 to 3 in each case, so the second starts at 4. A cut number
  // reports the offset just past its last byte: 5 for the code, 10 for the parameter.
  const Case cases[] = {
      // The text would start at offset 7 and wants 5 bytes; none is consumed.
      {"text past the data", {0x0A, 0, 0, 0, 0x0B, 0x00, 0x05, 'a', 'b'}, {LcfError::Eof{7, 5}}},
      {"code cut off", {0x0A, 0, 0, 0, 0x81}, {LcfError::Ber{5}}},
      {"parameter cut off", {0x0A, 0, 0, 0, 0x0B, 0x00, 0x00, 0x02, 0x01, 0x83}, {LcfError::Ber{10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const LcfRead read = read_lcf(c.bytes, static_cast<std::int64_t>(c.bytes.size()));
    ASSERT_FALSE(read.result);
    EXPECT_EQ(read.result.error(), c.error);
    // The half-read second command is not kept, even where its code, indent and first parameter
    // were already decoded.
    EXPECT_EQ(read.commands, (Commands{command(10)}));
    // Texts and parameters stepped over undecoded fail the same way.
    const LcfRead texts = read_lcf_texts(c.bytes, static_cast<std::int64_t>(c.bytes.size()));
    ASSERT_FALSE(texts.result);
    EXPECT_EQ(texts.result.error(), c.error);
  }
}

TEST(EventCommandLcf, DamagedCountsCostNoMoreThanTheData) {
  // A parameter count of 2^31 - 1 over two bytes: nothing is reserved or
  // made for the values the data does not hold.
  const auto bytes = LcfBuilder().raw({0x0A, 0x00, 0x00}).ber(0x7FFFFFFF).raw({0x01, 0x02}).bytes();
  // Created after the input is built, so the builder's own allocations stay out of the count.
  AllocationCounter counter;
  const LcfRead read = read_lcf(bytes, static_cast<std::int64_t>(bytes.size()));
  ASSERT_TRUE(read.result);
  ASSERT_EQ(read.commands.size(), 1u);
  EXPECT_TRUE(std::ranges::equal(read.commands[0].parameters, std::vector<std::int32_t>{1, 2}));
  // Reserving for the claimed count would take about 8 GiB at four bytes a value, far above this
  // bound.
  EXPECT_LT(counter.allocated_bytes(), 4096u);
}

TEST(EventCommandLcf, AListTakesOneBlockForEachKindOfItem) {
  // Heads, parameters and texts: three allocations however many commands,
  // texts and parameters the list holds, in the legacy encodings too.
  for (const std::string_view encoding : {"", "932"}) {
    SCOPED_TRACE(encoding);
    Commands commands;
    // Fifty rounds give 100 commands that alternate between parameters and text, so storage per
    // command would push the count far above three.
    for (std::int32_t i = 0; i < 50; ++i) {
      commands.push_back(command(12010, 1, "", {0, 5, 0, 0, 1, 0, i, 300, -1}));
      commands.push_back(command(10110, 0, "A line long enough for a heap block of its own"));
    }
    const auto bytes = lcf_list(commands).bytes();
    const auto size = static_cast<std::int64_t>(bytes.size());
    // The first read may grow the thread's scratch; lists read after it
    // allocate only their own blocks.
    EventCommandList first;
    LcfReader first_reader(bytes, encoding);
    ASSERT_TRUE(read_lcf_event_commands(first, first_reader, size));
    LcfReader reader(bytes, encoding);
    EventCommandList read;
    AllocationCounter counter;
    ASSERT_TRUE(read_lcf_event_commands(read, reader, size));
    // Checked before the lists are compared, so nothing the comparison might allocate can count.
    EXPECT_EQ(counter.allocations(), 3u);
    EXPECT_EQ(read, commands);
  }
}

TEST(EventCommandWriter, BytesAndSizes) {
  LcfWriter plain(false, "");
  // Code, indent, text length and parameter count take one zero byte each. Three letters raise
  // that to 7, and the character below adds the two bytes it has in code page 932, not its three
  // in UTF-8.
  EXPECT_EQ(event_command_lcf_size(EventCommand{}, plain), 4u);
  EXPECT_EQ(event_command_lcf_size(command(0, 0, "abc"), plain), 7u);
  EXPECT_EQ(event_command_lcf_size(command(0, 0, "\u3042"), LcfWriter(false, "932")), 6u);

  struct Case {
    std::string_view label;
    Commands commands;
    std::string_view encoding;
    Bytes expected;
  };
  // Numbers carry seven bits a byte, high part first, with the top bit set on all but the last. So
  // 10110 = 78 * 128 + 126 becomes CE 7E, and 300 = 2 * 128 + 44 becomes 82 2C.
  const Case cases[] = {
      {"empty list", {}, "", {0, 0, 0, 0}},
      {"parameter of -1",
       {command(10, 0, "", {-1})},
       "",
       {0x0A, 0x00, 0x00, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
      {"every item",
       {command(10110, 1, "Hi", {1, 300})},
       "",
       {0xCE, 0x7E, 0x01, 0x02, 'H', 'i', 0x02, 0x01, 0x82, 0x2C, 0, 0, 0, 0}},
      // A character 1252 lacks becomes "?", and the prefix counts it.
      {"text the encoding cannot hold",
       {command(10, 0, "\u00e9\u3042")},
       "1252",
       {0x0A, 0x00, 0x02, 0xE9, '?', 0x00, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(write_lcf(c.commands, c.encoding), c.expected);
  }
}

TEST(EventCommandWriter, ReadsBackEqualUpToACommandWithCode0) {
  // 127, 128 and 16384 lie where an encoded number grows from one byte to two and then to three.
  const Commands commands = {
      command(10110, 0, "\u52c7\u8005\u306f"),
      command(12010, 3, "", {0, -1, 127, 128, 16384, 2147483647}),
      command(-1, -1, "a b", {-2147483647 - 1}),
      command(10),
  };
  const Bytes bytes = write_lcf(commands, "932");
  const LcfRead read = read_lcf(bytes, static_cast<std::int64_t>(bytes.size()), "932");
  ASSERT_TRUE(read.result);
  EXPECT_EQ(read.commands, commands);
  EXPECT_EQ(read.position, bytes.size());

  Commands with_zero = commands;
  // A code of 0 is written as a single zero byte, which the reader takes for the end of the list.
  // The two commands before it survive; it and the two after it are not read, and the read still
  // succeeds.
  with_zero.insert(with_zero.begin() + 2, command(0, 5, "lost", {1}));
  const Bytes zero_bytes = write_lcf(with_zero, "932");
  const LcfRead cut = read_lcf(zero_bytes, static_cast<std::int64_t>(zero_bytes.size()), "932");
  ASSERT_TRUE(cut.result);
  EXPECT_EQ(cut.commands, std::span(commands).first(2));
}

TEST(EventCommandXml, ElementsAndTheirDefaults) {
  struct Case {
    std::string_view label;
    std::string_view body;
    Commands expected;
  };
  // XML has no terminator, so code 0 is an ordinary command here and an empty element gives a
  // default one. A parameter that does not parse becomes 0 and keeps its place. Of two code
  // elements the later one counts, so abc followed by 11 gives 11. A command nested in another
  // element is not part of the list.
  const Case cases[] = {
      {"empty list", "", {}},
      {"numbers that do not parse",
       "<EventCommand><code>10</code><string>Hi</string><parameters>1 x 3</parameters></EventCommand>",
       {command(10, 0, "Hi", {1, 0, 3})}},
      {"code 0 is a command", "<EventCommand><code>0</code></EventCommand><EventCommand/>", {{}, {}}},
      {"text kept as written, children in any order",
       "<EventCommand id='4'><parameters>\n 7\t-8 </parameters><string>  two\nlines </string><indent>2</indent>"
       "<code>abc</code><code>11</code></EventCommand>",
       {command(11, 2, "  two\nlines ", {7, -8})}},
      {"empty and unknown children, other elements",
       "<Other><EventCommand><code>5</code></EventCommand></Other><EventCommand><code/><string/>"
       "<parameters></parameters><note><b>x</b></note><code>12</code></EventCommand>",
       {command(12)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto read = read_xml(c.body);
    ASSERT_TRUE(read) << read.error().format_message();
    EXPECT_EQ(*read, c.expected);
  }
  // The byte FF cannot occur in UTF-8, and the next body closes code with the wrong tag. Unlike
  // numbers that do not parse, both fail the whole read.
  EXPECT_FALSE(read_xml("<EventCommand><string>\xFF</string></EventCommand>"));
  EXPECT_FALSE(read_xml("<EventCommand><code>1</indent></EventCommand>"));
}

}  // namespace
}  // namespace corvalen::lcf
