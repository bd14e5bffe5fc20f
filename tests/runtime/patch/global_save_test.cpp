/*
 * Checks the byte layout that GlobalSave::serialize writes and how GlobalSave::parse reads it
 * back, damaged input included. LcfBuilder composes the expected or input bytes, and the small
 * helpers build the objects to compare. A chunk is an id, a length and a payload: id 1 holds one
 * byte per switch, id 2 little-endian 32-bit variables. Parse works on an existing object, so the
 * cases state what that object must hold afterwards as well as whether the data was accepted.
 */
#include "runtime/patch/global_save.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/lcf/lcf_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::LcfBuilder;

lcf::FlagSet flags(std::initializer_list<bool> values) {
  lcf::FlagSet set;
  for (const bool value : values) set.push_back(value);
  return set;
}

GlobalSave global_save(std::initializer_list<bool> switches, std::vector<std::int32_t> variables) {
  return GlobalSave{flags(switches), std::move(variables), false};
}

LcfBuilder file() { return LcfBuilder().header("LcfGlobalSave"); }

TEST(GlobalSave, SerializeWritesBothChunksInShortestForm) {
  struct Case {
    GlobalSave save;
    std::vector<std::uint8_t> body;  // after the header
  };
  GlobalSave many_switches;
  // 128 is the smallest length that needs two length bytes, since each carries 7 bits: 0x81 0x00
  // reads as 1 * 128 + 0. A length of 127 would still fit in one.
  many_switches.switches = lcf::FlagSet(128);
  std::vector<std::uint8_t> many_body = {0x01, 0x81, 0x00};
  many_body.insert(many_body.end(), 128, 0);
  many_body.insert(many_body.end(), {0x02, 0x00});
  const Case cases[] = {
      // A new game's file: 18 bytes in all.
      {GlobalSave{}, {0x01, 0x00, 0x02, 0x00}},
      {global_save({true, false, true}, {1, -2, 0x01020304}),
       {0x01, 0x03, 1, 0, 1, 0x02, 0x0C, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}},
      {many_switches, many_body},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.body));
    EXPECT_EQ(c.save.serialize(), file().raw(c.body).bytes());
  }
  // One length byte, 13 bytes of header text and two empty chunks of 2 bytes each give 1 + 13 + 4
  // = 18.
  EXPECT_EQ(GlobalSave{}.serialize().size(), 18u);
}

TEST(GlobalSave, ParseReadsWhatSerializeWrote) {
  const GlobalSave saved = global_save({true, false, false, true}, {0, -2147483647 - 1, 2147483647, 99});
  GlobalSave read;
  // The open member is not part of the file, so parse has to leave it alone. It is false in the
  // saved object, so the check below would notice if it were overwritten.
  read.open = true;
  ASSERT_TRUE(read.parse(saved.serialize()));
  EXPECT_EQ(read.switches, saved.switches);
  EXPECT_EQ(read.variables, saved.variables);
  EXPECT_TRUE(read.open);
}

TEST(GlobalSave, ParseReplacesOnlyTheChunksPresentAndStopsAtDamage) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool accepted;
    GlobalSave expected;  // read over global_save({false, true}, {9})
  };
  const GlobalSave before = global_save({false, true}, {9});
  // Refusal does not roll back: when the variable chunk overruns the data the result is false, yet
  // the switches read before it stay replaced. An id with no length after it counts as length 0
  // and empties its list, whereas a length cut off midway (0x80 and then nothing) leaves the list
  // as it was. The length bytes 8F FF FF FF 7F decode to -1, and a 6-byte variable chunk gives 6 /
  // 4 = 1 variable.
  const Case cases[] = {
      {"empty", {}, false, before},
      {"a normal save file", LcfBuilder().header("LcfSaveData").chunk(1, LcfBuilder().raw({1})).bytes(), false,
       before},
      {"header cut short", LcfBuilder().ber(13).text("LcfGlobal").bytes(), false, before},
      {"header length of five continued bytes", {0x80, 0x80, 0x80, 0x80, 0x8D, 0x0D}, false, before},
      {"header only", file().bytes(), true, before},
      {"switch bytes other than 1 are ON", file().chunk(1, LcfBuilder().raw({2, 0, 0xFF})).bytes(), true,
       global_save({true, false, true}, {9})},
      {"variable chunk of 6 bytes holds one", file().chunk(2, LcfBuilder().le32({-5}).raw({7, 7})).bytes(), true,
       global_save({false, true}, {-5})},
      {"later chunks win", file().chunk(2, LcfBuilder().le32({1})).chunk(2, LcfBuilder().le32({2, 3})).bytes(),
       true, global_save({false, true}, {2, 3})},
      {"ends inside the variable chunk's length",
       file().chunk(1, LcfBuilder().raw({1})).raw({0x02, 0x80}).bytes(), true, global_save({true}, {9})},
      {"ends inside a chunk id", file().chunk(1, LcfBuilder()).raw({0x81}).bytes(), true, global_save({}, {9})},
      {"variable chunk longer than the data",
       file().chunk(1, LcfBuilder().raw({1, 1})).chunk_sized(2, 8, LcfBuilder().le32({4})).bytes(), false,
       global_save({true, true}, {9})},
      {"switch chunk longer than the data", file().chunk_sized(1, 3, LcfBuilder().raw({1})).bytes(), false, before},
      {"a chunk id as the last byte empties its list", file().raw({0x02}).bytes(), true,
       global_save({false, true}, {})},
      {"a negative length counts as 0", file().raw({0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x04}).le32({6}).bytes(),
       true, global_save({}, {6})},
      {"unknown chunks are skipped",
       file().chunk(7, LcfBuilder().raw({1, 2, 3})).chunk(2, LcfBuilder().le32({8})).bytes(), true,
       global_save({false, true}, {8})},
      {"an unknown chunk past the end moves to the end", file().chunk_sized(7, 50, LcfBuilder().raw({1})).bytes(),
       true, before},
      {"id 0 before the end is a chunk like any other",
       file().chunk(0, LcfBuilder().raw({1})).chunk(1, LcfBuilder().raw({1})).bytes(), true, global_save({true}, {9})},
      {"id 0 at the end", file().chunk(1, LcfBuilder()).raw({0x00}).bytes(), true, global_save({}, {9})},
      {"an over-long id reads as 0 and its run is passed over",
       file().raw({0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 0x00}).chunk(1, LcfBuilder().raw({1})).bytes(),
       true, global_save({true}, {9})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GlobalSave read = before;
    EXPECT_EQ(read.parse(c.bytes), c.accepted);
    EXPECT_EQ(read, c.expected);
  }
}

}  // namespace
}  // namespace corvalen::runtime
