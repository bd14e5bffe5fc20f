/*
 * Checks the reading of LZH archives, from the bit stream of one entry up to a mounted view,
 * against archives built in memory. Small builders make header bytes, bit fields and sample data,
 * sound or deliberately damaged, and a few helpers turn a result into text so that one comparison
 * covers both success and failure. The LzhDecode tests pass packed data straight to the decoder,
 * while the LzhFs tests go through the header walk, name decoding and path lookup first. The last
 * tests take path keys, entry sorting and the memory stream on their own. Random data comes from
 * fixed seeds, so a failure repeats on the next run.
 */
#include "vfs/archive/lzh_fs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>

#include "support/base/allocation_counter.hpp"
#include "support/vfs/lzh_encoder.hpp"
#include "vfs/archive/archive_index.hpp"
#include "vfs/archive/lzh_decoder.hpp"
#include "vfs/fs/memory_stream.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using corvalen::test::lzh_archive;
using corvalen::test::lzh_compress;
using corvalen::test::lzh_file;
using corvalen::test::lzh_member_bytes;
using corvalen::test::LzhBitWriter;
using corvalen::test::LzhMember;

// The methods whose data comes in Huffman-coded blocks. Stored data (-lh0-) has no such blocks, so
// the loops over block shapes and damaged streams leave it out.
constexpr std::string_view kStaticMethods[] = {"-lh4-", "-lh5-", "-lh6-", "-lh7-"};

// The standard fixes the output of mt19937 for a given seed, so the same size and seed give the
// same bytes on any platform; the cast keeps the low 8 bits of each number.
Bytes random_bytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// Words and noise: gives the encoder literals, short and long matches.
std::string sample_text(std::size_t size, std::uint32_t seed) {
  // The third word holds bytes above 0x7F, and the run of 24 letters gives matches that overlap
  // their own source.
  static constexpr std::string_view kWords[] = {"Map0001 ", "switch ", "\x83\x65\x83\x58 ", "actor ",
                                                "variable ", "\n", "aaaaaaaaaaaaaaaaaaaaaaaa"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) {
    // About one step in four adds a single random byte, which breaks up the repeats; the others
    // add a whole word.
    if (random() % 4 == 0) {
      text += static_cast<char>(random());
    } else {
      text += kWords[random() % std::size(kWords)];
    }
  }
  // The last word may run past the size asked for, so the text is cut to it exactly.
  text.resize(size);
  return text;
}

std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }
Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Mounts without a parent view. An empty encoding leaves the file system to find one from the
// stored names.
VfsResult<std::shared_ptr<LzhFs>> mount(const Bytes& archive, std::string_view encoding = {}) {
  return LzhFs::from_stream("game.lzh", std::nullopt, std::make_unique<MemoryReadStream>(archive), encoding);
}

// Success gives a text too, so a damaged archive that mounts after all shows up as a plain
// mismatch against the expected message.
std::string mount_error(const Bytes& archive) {
  const auto fs = mount(archive);
  return fs ? "mounted" : fs.error().format_message();
}

// The "error: " prefix keeps a failure apart from file content, so tests can compare either with
// one expected string.
std::string read_text(const LzhFs& fs, std::string_view path) {
  const auto bytes = fs.read_file(path);
  return bytes ? text_of(*bytes) : "error: " + bytes.error().format_message();
}

// The expectation inside matters for folders that should be empty: a failed listing also returns
// an empty vector, and would otherwise pass for one.
std::vector<DirEntry> listing(const LzhFs& fs, std::string_view path) {
  auto listed = fs.list_directory(path);
  EXPECT_TRUE(listed.has_value()) << path;
  return listed ? *listed : std::vector<DirEntry>{};
}

// Levels 0 and 1 carry an 8-bit sum of the header bytes from offset 2.
Bytes with_checksum(Bytes member) {
  // The first byte counts the header without its first two bytes, the size and the sum itself. A
  // size byte of 27 therefore means that offsets 2 to 28 are summed.
  const std::size_t end = std::size_t{member[0]} + 2;
  unsigned sum = 0;
  for (std::size_t i = 2; i < end; ++i) sum += member[i];
  // The cast keeps the sum modulo 256. Tests that change a header byte and want to get beyond the
  // checksum test must pass the member through here afterwards.
  member[1] = static_cast<std::uint8_t>(sum);
  return member;
}

// A stored folder ("-lhd-"), named as levels 1 and 2 name it.
LzhMember folder_member(int level, std::string name, std::string directory) {
  // The directory is given as stored, with 0xFF between and after its components. With an empty
  // name the directory alone is the folder's path.
  LzhMember member;
  member.level = level;
  member.method = "-lhd-";
  member.name = std::move(name);
  member.directory = std::move(directory);
  return member;
}

// A zero byte where the next header's size would stand ends the walk. Given no bytes at all, this
// makes an archive that is nothing but its end mark.
Bytes with_end_mark(Bytes member) {
  member.push_back(0);
  return member;
}

// Takes pairs of bit width and value, written in order, so a test can spell out block headers that
// a proper encoder would not produce.
Bytes bit_fields(std::initializer_list<std::pair<int, std::uint32_t>> fields) {
  LzhBitWriter writer;
  for (const auto& [count, value] : fields) writer.put(count, value);
  return writer.finish();
}

// Like mount_error, gives a fixed text on success, so an error case that decodes fails its
// comparison.
std::string decode_error(std::string_view method, const Bytes& packed, std::uint64_t unpacked_size) {
  const auto decoded = decode_lzh_data(method, packed, unpacked_size);
  return decoded ? "decoded" : decoded.error().format_message();
}

// The 6000 bytes exceed the 4096-byte window of -lh4-, so decoding must carry on past the window's
// end. The second entry is found only if the walk steps over the first one's packed data
// correctly, and the folders listed are not stored but follow from the entry's path.
TEST(LzhFs, ReadsEveryMethodAtEveryHeaderLevel) {
  const std::string content = sample_text(6000, 1);
  for (const int level : {0, 1, 2}) {
    for (const std::string_view method : {"-lh0-", "-lh4-", "-lh5-", "-lh6-", "-lh7-"}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " " << method);
      const auto fs = mount(lzh_archive({lzh_file(level, method, "Data/Sub/Map0001.lmu", content),
                                         lzh_file(level, method, "RPG_RT.ldb", "db")}));
      ASSERT_TRUE(fs.has_value()) << fs.error().format_message();
      EXPECT_EQ(read_text(**fs, "Data/Sub/Map0001.lmu"), content);
      EXPECT_EQ(read_text(**fs, "RPG_RT.ldb"), "db");
      EXPECT_EQ((*fs)->file_size("Data/Sub/Map0001.lmu"), content.size());
      EXPECT_EQ(listing(**fs, ""), (std::vector<DirEntry>{{"Data", true}, {"RPG_RT.ldb", false}}));
      EXPECT_EQ(listing(**fs, "Data/Sub"), (std::vector<DirEntry>{{"Map0001.lmu", false}}));
    }
  }
}

// Data of the window's size, then its start again: the last match reaches
// exactly one window back, which only the method's full window holds.
TEST(LzhDecode, EachMethodUsesItsWholeWindow) {
  // The windows are 2^12, 2^13, 2^15 and 2^16 bytes. A decoder that used a smaller one would copy
  // the wrong bytes for the final 3000.
  for (const auto& [method, window] : {std::pair{"-lh4-", 4096}, {"-lh5-", 8192}, {"-lh6-", 32768}, {"-lh7-", 65536}}) {
    SCOPED_TRACE(method);
    Bytes data = random_bytes(static_cast<std::size_t>(window), 7);
    data.insert(data.end(), data.begin(), data.begin() + 3000);
    const Bytes packed = lzh_compress(method, data);
    // Random bytes hardly pack, so without matches the result would be near the full input size.
    // For -lh4- that is 7096 bytes, and staying below 5096 shows that the repeat was coded as
    // references one window back.
    EXPECT_LT(packed.size(), static_cast<std::size_t>(window) + 1000);  // the repeat became matches
    const auto decoded = decode_lzh_data(method, packed, data.size());
    ASSERT_TRUE(decoded.has_value()) << decoded.error().format_message();
    EXPECT_TRUE(*decoded == data);
  }
}

// One code per block makes every table a one-symbol table; runs of one
// byte copy from overlapping matches; large blocks give long codes that
// go through the lookup tree.
TEST(LzhDecode, DecodesEveryTableShapeAndBlockSize) {
  const Bytes text = bytes_of(sample_text(800, 2));
  // Rare bytes among common ones get codes longer than the 12-bit table.
  Bytes skewed = random_bytes(30000, 6);
  // Positions divisible by 1000 get the values 200 to 229, once each (3000 gives 203), and all
  // others stay below 200. Thirty symbols thus occur once among 30000 bytes, which pushes them to
  // the longest codes.
  for (std::size_t i = 0; i < skewed.size(); ++i)
    skewed[i] = static_cast<std::uint8_t>(i % 1000 == 0 ? 200 + i / 1000 % 56 : skewed[i] % 200);
  // Random bytes are mostly literals of one code each, so 66000 of them go past the 65535 codes
  // that a block's 16-bit count can state.
  const Bytes noise = random_bytes(66000, 3);
  struct Case {
    std::string_view name;
    Bytes data;
    // Upper limit of codes the encoder puts in a block; 0xFFFF is the largest value that fits the
    // block's count field.
    std::size_t codes_per_block;
  };
  const Case cases[] = {
      {"one code per block", text, 1},
      {"small blocks", text, 37},
      {"one byte repeated", Bytes(5000, 'a'), 0xFFFF},
      {"skewed frequencies", skewed, 0xFFFF},
      {"several full blocks", noise, 0xFFFF},
  };
  for (const auto& c : cases) {
    for (const std::string_view method : kStaticMethods) {
      SCOPED_TRACE(testing::Message() << c.name << " " << method);
      const auto decoded = decode_lzh_data(method, lzh_compress(method, c.data, c.codes_per_block), c.data.size());
      ASSERT_TRUE(decoded.has_value()) << decoded.error().format_message();
      EXPECT_TRUE(*decoded == c.data);
    }
  }
}

// `codes` matches of 256 bytes at distance 1, in 9 bytes.
Bytes repeating_block(std::uint32_t codes) {
  // After the 16-bit code count come three tables: code lengths, literals and match lengths, and
  // positions. A table count of 0 means that the next field names the one symbol in use, which
  // then costs no bits, so any number of codes takes the same room. Symbol 509 is a match of 509 -
  // 253 = 256 bytes, and position symbol 0 is distance 1.
  return bit_fields({{16, codes}, {5, 0}, {5, 0}, {9, 0}, {9, 509}, {4, 0}, {4, 0}});
}

// The recorded size, not the end of the packed data, decides where decoding stops; input left over
// is no error.
TEST(LzhDecode, StopsAtTheRecordedSize) {
  // Three matches give 768 bytes, so the fourth must be cut after 232. Nothing was written before
  // the first match, so it copies what the window held at the start.
  const auto spaces = decode_lzh_data("-lh5-", repeating_block(65535), 1000);
  ASSERT_TRUE(spaces.has_value());
  EXPECT_EQ(text_of(*spaces), std::string(1000, ' '));  // the window starts as spaces

  const Bytes text = bytes_of(sample_text(1000, 4));
  const auto prefix = decode_lzh_data("-lh6-", lzh_compress("-lh6-", text), 10);
  ASSERT_TRUE(prefix.has_value());
  EXPECT_TRUE(*prefix == Bytes(text.begin(), text.begin() + 10));

  // With nothing to produce, no block header is read, so an empty stream is complete here; with a
  // size of 5 the same stream is an error.
  EXPECT_EQ(decode_lzh_data("-lh5-", {}, 0), Bytes{});
  EXPECT_EQ(decode_lzh_data("-lh0-", bytes_of("abcdef"), 4), bytes_of("abcd"));
}

// The hand-made blocks are valid up to the field under test, so the message names that field and
// not an earlier one.
TEST(LzhDecode, ErrorTexts) {
  struct Case {
    std::string_view method;
    Bytes packed;
    std::uint64_t unpacked_size;
    std::string_view message;
  };
  const std::string prefix = "invalid archive (lzh): ";
  // In the unary case the 3-bit length 7 continues with ten 1 bits, giving 17, one more than the
  // longest code. In the invalid table, code lengths 1 and 2 fill only 1/2 + 1/4 of the code
  // space. Two matches of 256 bytes make 512, one short of the 513 asked for. The fields for
  // positions are 4 bits wide in -lh5- and 5 bits in -lh7-, which is why the last row can hold the
  // symbol 31.
  const Case cases[] = {
      {"-lh0-", bytes_of("abc"), 4, "truncated -lh0- stream"},
      {"-lh1-", {}, 1, "unsupported LZH compression method -lh1-"},
      {"-lzs-", {}, 1, "unsupported LZH compression method -lzs-"},
      {"-lh5-", {}, 5, "decompressed size mismatch (got 0, expected 5)"},
      {"-lh5-", repeating_block(2), 513, "decompressed size mismatch (got 512, expected 513)"},
      {"-lh5-", bit_fields({{16, 1}, {5, 20}}), 1, "pt_len count exceeds table size"},
      {"-lh5-", bit_fields({{16, 1}, {5, 1}, {3, 7}, {10, 0x3FF}}), 1, "pt_len unary length > 16"},
      {"-lh5-", bit_fields({{16, 1}, {5, 2}, {3, 1}, {3, 2}}), 1, "invalid Huffman table"},
      {"-lh5-", bit_fields({{16, 1}, {5, 0}, {5, 0}, {9, 511}}), 1, "c_len count exceeds NC"},
      {"-lh5-", bit_fields({{16, 1}, {5, 0}, {5, 0}, {9, 0}, {9, 509}, {4, 15}}), 1, "pt_len count exceeds table size"},
      // Symbols at or above the table's size, which would index past the
      // tables; a position symbol of 31 would ask for a 2^30-byte distance.
      {"-lh5-", bit_fields({{16, 1}, {5, 0}, {5, 19}}), 1, "constant Huffman symbol 19 exceeds table size 19"},
      {"-lh5-", bit_fields({{16, 1}, {5, 0}, {5, 0}, {9, 0}, {9, 510}}), 1,
       "constant Huffman symbol 510 exceeds table size 510"},
      {"-lh7-", bit_fields({{16, 1}, {5, 0}, {5, 0}, {9, 0}, {9, 509}, {5, 0}, {5, 31}}), 1,
       "constant Huffman symbol 31 exceeds table size 17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(decode_error(c.method, c.packed, c.unpacked_size), prefix + std::string(c.message));
  }
}

// Damaged streams end in an error or in exactly the recorded size, never
// outside the buffers (the sanitizers watch).
TEST(LzhDecode, DamagedStreamsFailCleanly) {
  const Bytes text = bytes_of(sample_text(4000, 5));
  for (const std::string_view method : kStaticMethods) {
    const Bytes packed = lzh_compress(method, text, 500);
    std::mt19937 random(9);
    for (int round = 0; round < 60; ++round) {
      Bytes damaged = packed;
      // The XOR value can be zero and two hits can fall on the same byte, so a round may change
      // little or nothing.
      for (int flips = 0; flips < 4; ++flips) damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(random());
      // Cuts 0 to 63 bytes off the end. The subtraction cannot wrap, as the packed text is far
      // longer than that.
      damaged.resize(damaged.size() - random() % 64);
      const auto decoded = decode_lzh_data(method, damaged, text.size());
      // Success is allowed, because damage may leave a readable stream with other content; then
      // only the size is certain.
      if (decoded) {
        EXPECT_EQ(decoded->size(), text.size());
      }
    }
  }
}

// Mounting and asking for the size just pass on what the header records. The limit applies when
// the entry is opened, and has to come before a buffer of the recorded size is made.
TEST(LzhFs, RefusesHugeEntriesBeforeAllocating) {
  LzhMember member = lzh_file(2, "-lh5-", "Huge.bin", "small");
  member.unpacked_size = 0xFFFFFFFF;
  const auto fs = mount(lzh_archive({member}));
  ASSERT_TRUE(fs.has_value());
  EXPECT_EQ((*fs)->file_size("Huge.bin"), 0xFFFFFFFFu);
  const corvalen::test::AllocationCounter counter;
  const auto opened = (*fs)->open_read("Huge.bin");
  ASSERT_FALSE(opened.has_value());
  // 64 KiB leaves room for the error and other small allocations, but not for the 4 GiB the header
  // claims.
  EXPECT_LT(counter.allocated_bytes(), 64u * 1024);
  ASSERT_NE(opened.error().io_error(), nullptr);
  EXPECT_EQ(opened.error().io_error()->kind, IoErrorKind::FileTooLarge);
  EXPECT_EQ(opened.error().format_message(),
            "I/O error: archive entry of 4294967295 bytes exceeds the limit of 268435456 bytes");
  // The decoder checks the limit itself, so direct callers are covered too. 2^32 does not fit in
  // 32 bits, and a size cut to that width would be 0 and pass.
  EXPECT_EQ(decode_lzh_data("-lh5-", {}, std::uint64_t{1} << 32).error().format_message(),
            "I/O error: archive entry of 4294967296 bytes exceeds the limit of 268435456 bytes");
  EXPECT_LT(counter.allocated_bytes(), 64u * 1024);
}

// A packed size past the archive's end: the walk stops there, and opening
// the entry fails before its bytes are allocated.
TEST(LzhFs, PackedDataPastTheEndIsAnIoError) {
  Bytes member = lzh_member_bytes(lzh_file(0, "-lh0-", "A.txt", "abc"));
  // The packed size is little-endian from offset 7, and its low byte is already 3 for "abc".
  // Setting the next byte to 0x86 gives 0x8603, or 34307 bytes. The header's sum no longer fits
  // after this, hence with_checksum below.
  member[8] = 0x86;  // packed size 0x8603 bytes
  const auto fs = mount(with_checksum(member));
  ASSERT_TRUE(fs.has_value());
  const corvalen::test::AllocationCounter counter;
  EXPECT_EQ(read_text(**fs, "A.txt"), "error: I/O error: LZH entry data runs past the end of the archive");
  // A buffer for the claimed packed data alone would reach this count.
  EXPECT_LT(counter.allocated_bytes(), 0x8603u);
}

TEST(LzhFs, HeaderErrorTexts) {
  const Bytes level0 = lzh_member_bytes(lzh_file(0, "-lh0-", "A.txt", "abc"));
  const Bytes level1 = lzh_member_bytes(lzh_file(1, "-lh0-", "A.txt", "abc"));
  LzhMember bare = lzh_file(2, "-lh0-", "", "abc");
  const Bytes level2 = lzh_member_bytes(bare);
  // Takes the member by value, so the shared samples stay intact and calls can be nested to change
  // two bytes.
  const auto changed = [](Bytes member, std::size_t offset, std::uint8_t value) {
    member[offset] = value;
    return member;
  };
  // Cut members get no end mark, since a byte added after the cut would count as part of the
  // header.
  const auto cut = [](const Bytes& member, std::size_t size) { return Bytes(member.begin(), member.begin() + static_cast<std::ptrdiff_t>(size)); };
  struct Case {
    std::string_view detail;
    Bytes archive;
  };
  // Method, level and smallest size are checked before the checksum, so those rows leave the old
  // sum in place; the name length is checked after it and needs a new one. At level 0 the name
  // starts at offset 22, so a length of size - 19 ends at size + 3, one byte past the header's end
  // at size + 2. At level 2, offsets 24 and 25 hold the first extended header's size: 1 and 2
  // leave no room for its type byte, and 0x10 in the high byte asks for at least 4096 bytes.
  const Case cases[] = {
      {"unknown LZH method -lh\uFFFD-", with_end_mark(changed(level0, 5, 0xFF))},
      {"unknown LZH method -lzx-", with_end_mark(changed(changed(level0, 4, 'z'), 5, 'x'))},
      {"unsupported LZH header level 3", with_end_mark(changed(level0, 20, 3))},
      {"level 0 header too small", with_end_mark(changed(level0, 0, 19))},
      {"truncated level 0 header", cut(level0, 25)},
      {"level 0 header checksum mismatch", with_end_mark(changed(level0, 1, level0[1] ^ 1))},
      {"level 0 filename exceeds header", with_end_mark(with_checksum(changed(level0, 21, level0[0] - 19)))},
      {"level 1 header too small", with_end_mark(changed(level1, 0, 24))},
      {"truncated level 1 header", cut(level1, 30)},
      {"level 1 header checksum mismatch", with_end_mark(changed(level1, 1, level1[1] ^ 1))},
      {"level 1 filename exceeds header", with_end_mark(with_checksum(changed(level1, 21, level1[0] - 24)))},
      {"level 2 header too small", with_end_mark(changed(level2, 0, 25))},
      {"truncated level 2 header", cut(level2, 23)},
      {"LZH extended header too short", with_end_mark(changed(level2, 24, 1))},
      {"LZH extended header too short", with_end_mark(changed(level2, 24, 2))},
      {"truncated LZH extended header", with_end_mark(changed(level2, 25, 0x10))},
      {"archive contains no valid LZH entries", {}},
      {"archive contains no valid LZH entries", with_end_mark(Bytes{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    EXPECT_EQ(mount_error(c.archive), "invalid archive (lzh): " + std::string(c.detail));
  }
}

TEST(LzhFs, TheWalkEndsAtEndMarksAndCutHeaders) {
  const Bytes first = lzh_member_bytes(lzh_file(0, "-lh0-", "A.txt", "a"));
  // A level-2 header of 256 bytes has 0 as its first byte: an end mark.
  LzhMember padded = lzh_file(2, "-lh0-", "B.txt", "b");
  // 26 fixed bytes, 8 for the name header, 2 for this header's size field and 220 of content make
  // 256, or 0x0100, whose low byte is stored first. The content's first byte, 0x7F, serves as the
  // type.
  padded.extended.push_back(Bytes(256 - 26 - 8 - 2, 0x7F));  // after the 8-byte name header
  // Guards the premise: if the encoder laid the header out differently, the test would no longer
  // meet a zero first byte.
  ASSERT_EQ(lzh_member_bytes(padded)[0], 0);
  Bytes ended = first;
  for (const auto byte : lzh_archive({padded})) ended.push_back(byte);
  Bytes cut_short = first;
  // The 20 bytes stop just before the level byte at offset 20, so there is no header to judge and
  // the walk ends quietly. A cut after that byte is an error instead, as the truncated cases in
  // HeaderErrorTexts show.
  cut_short.insert(cut_short.end(), first.begin(), first.begin() + 20);

  for (const Bytes& archive : {ended, cut_short}) {
    const auto fs = mount(archive);
    ASSERT_TRUE(fs.has_value());
    EXPECT_EQ(listing(**fs, ""), (std::vector<DirEntry>{{"A.txt", false}}));
  }
}

TEST(LzhFs, PathsFromEachHeaderLevel) {
  LzhMember named = lzh_file(2, "-lh5-", "", "two");
  // The first byte of each extended header is its type: 1 for the file name, 2 for the directory,
  // and 0x41 is one the reader skips. The directory may use 0xFF or a backslash as separator. The
  // second literal is split because "D" and "a" are hex digits and would be read as part of the
  // escape.
  named.extended = {bytes_of("\x01Map0002.lmu"), bytes_of("\x02" "Data\xFFLevel2\\"), bytes_of("\x41unknown")};
  const LzhMember folder = folder_member(1, "", "Empty\xFFInner\xFF");
  const LzhMember top_folder = folder_member(2, "Named", "Top\xFF");
  // The last name reduces step by step: "." and the empty component drop out, ".." removes the
  // first "Odd", and "Odd/Name.txt" remains. The leading slash of "/Rooted.txt" drops out in the
  // same way.
  const auto fs = mount(lzh_archive({lzh_file(0, "-lh0-", "Data/Level0/Map0001.lmu", "one"), named, folder,
                                     top_folder, lzh_file(1, "-lh6-", "Data/Level1/Map0003.lmu", "three"),
                                     lzh_file(1, "-lh0-", "/Rooted.txt", "rooted"),
                                     lzh_file(0, "-lh0-", "./Odd//../Odd/Name.txt", "odd")}));
  ASSERT_TRUE(fs.has_value()) << fs.error().format_message();
  EXPECT_EQ(listing(**fs, ""), (std::vector<DirEntry>{
                                   {"Data", true}, {"Empty", true}, {"Odd", true}, {"Rooted.txt", false}, {"Top", true}}));
  EXPECT_EQ(listing(**fs, "Data"),
            (std::vector<DirEntry>{{"Level0", true}, {"Level1", true}, {"Level2", true}}));
  EXPECT_EQ(read_text(**fs, "Data/Level0/Map0001.lmu"), "one");
  EXPECT_EQ(read_text(**fs, "Data/Level2/Map0002.lmu"), "two");
  EXPECT_EQ(read_text(**fs, "Data/Level1/Map0003.lmu"), "three");
  // A stored folder is listed, and so is every folder above it.
  EXPECT_EQ(listing(**fs, "Empty"), (std::vector<DirEntry>{{"Inner", true}}));
  // A stored folder without entries lists as empty, where an unknown path would be an error.
  EXPECT_EQ(listing(**fs, "Empty/Inner"), std::vector<DirEntry>{});
  EXPECT_EQ(listing(**fs, "Top"), (std::vector<DirEntry>{{"Named", true}}));
  // Stored names are normalised: no ".", ".." or empty component is listed.
  EXPECT_EQ(listing(**fs, "Odd"), (std::vector<DirEntry>{{"Name.txt", false}}));
  EXPECT_EQ(read_text(**fs, "Odd/Name.txt"), "odd");
  // Lookups take other spellings of the same path.
  EXPECT_EQ(read_text(**fs, "./Data/Level0/Map0001.lmu"), "one");
  EXPECT_EQ(read_text(**fs, "\\Data\\Level0\\Map0001.lmu"), "one");
  EXPECT_EQ(read_text(**fs, "Data//Level0/./Map0001.lmu"), "one");
}

// The entries come from different header levels and methods, so it is the order in the archive
// that decides. "Clash" is first a file and later a folder, and must not be listed twice.
TEST(LzhFs, LaterEntriesReplaceEarlierOnesAndFoldersReplaceFiles) {
  const LzhMember folder = folder_member(2, "", "Clash\xFF");
  const auto fs = mount(lzh_archive({lzh_file(2, "-lh5-", "Same.txt", "first"), lzh_file(0, "-lh0-", "Clash", "file"),
                                     lzh_file(1, "-lh0-", "Same.txt", "second"), folder}));
  ASSERT_TRUE(fs.has_value());
  EXPECT_EQ(read_text(**fs, "Same.txt"), "second");
  EXPECT_TRUE((*fs)->is_directory("Clash"));
  EXPECT_EQ(listing(**fs, ""), (std::vector<DirEntry>{{"Clash", true}, {"Same.txt", false}}));
}

TEST(LzhFs, QuestionsAndReadOnlyAnswers) {
  const auto fs = mount(lzh_archive({lzh_file(2, "-lh5-", "Data/Map0001.lmu", "map"), lzh_file(2, "-lh0-", "Empty.txt", "")}));
  ASSERT_TRUE(fs.has_value());
  const LzhFs& lzh = **fs;
  // The name ends with the encoding in use; plain ASCII names settle on UTF-8.
  EXPECT_EQ(lzh.name(), "[LZH] game.lzh (UTF-8)");
  EXPECT_EQ(lzh.root_path(), "game.lzh");
  EXPECT_FALSE(lzh.parent_view().has_value());
  EXPECT_TRUE(lzh.is_valid());
  EXPECT_TRUE(lzh.is_file("Data/Map0001.lmu"));
  EXPECT_FALSE(lzh.is_file("Data"));
  EXPECT_TRUE(lzh.is_directory("Data"));
  EXPECT_TRUE(lzh.is_directory_ext("Data", false));
  EXPECT_TRUE(lzh.is_directory(""));
  EXPECT_TRUE(lzh.exists("Data/Map0001.lmu"));
  EXPECT_FALSE(lzh.exists("Data/Map0002.lmu"));
  EXPECT_FALSE(lzh.exists("data/map0001.lmu"));  // case is the views' business
  // A folder has size 0, while a missing path has no size at all, so callers can tell the two
  // apart.
  EXPECT_EQ(lzh.file_size("Data"), 0u);
  EXPECT_EQ(lzh.file_size("Missing"), std::nullopt);
  EXPECT_EQ(read_text(lzh, "Empty.txt"), "");

  auto in = lzh.open_read_in("Data", "Map0001.lmu");
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ((*in)->read_to_end(), bytes_of("map"));

  EXPECT_EQ(read_text(lzh, "Data"), "error: path not found: Data");
  // The error repeats the path as the caller wrote it, not the normalised key used for the lookup.
  EXPECT_EQ(read_text(lzh, "./Missing"), "error: path not found: ./Missing");
  EXPECT_EQ(lzh.list_directory("Empty.txt").error().format_message(), "path not found: Empty.txt");
  EXPECT_EQ(lzh.list_directory("Missing").error().format_message(), "path not found: Missing");
  EXPECT_EQ(lzh.write_file("New.txt", {}).error().format_message(), "unsupported operation: read-only filesystem");
  EXPECT_FALSE(lzh.is_writable());
}

// -lh1- is a known method without a decoder, so it fails only the entry that uses it, and only on
// opening. An unknown name such as -lzx- fails the whole mount.
TEST(LzhFs, UndecodableMethodsAreListedButNotOpened) {
  LzhMember old = lzh_file(2, "-lh0-", "Old.bin", "12345");
  old.method = "-lh1-";
  const auto fs = mount(lzh_archive({old}));
  ASSERT_TRUE(fs.has_value());
  EXPECT_TRUE((*fs)->is_file("Old.bin"));
  EXPECT_EQ((*fs)->file_size("Old.bin"), 5u);
  EXPECT_EQ(read_text(**fs, "Old.bin"), "error: invalid archive (lzh): unsupported LZH compression method -lh1-");
}

TEST(LzhFs, DecodesNamesWithTheGivenOrGuessedEncoding) {
  // テスト.txt and マップ in Shift_JIS.
  const std::string test_txt = "\x83\x65\x83\x58\x83\x67.txt";
  const std::string folder = "\x83\x7D\x83\x62\x83\x76";
  const auto archive = lzh_archive({lzh_file(0, "-lh0-", folder + "/" + test_txt, "sjis")});
  // A given encoding is used without guessing, and its label appears in the name as passed in.
  const auto given = mount(archive, "932");
  ASSERT_TRUE(given.has_value());
  EXPECT_EQ((*given)->name(), "[LZH] game.lzh (932)");
  EXPECT_EQ(read_text(**given, "\u30DE\u30C3\u30D7/\u30C6\u30B9\u30C8.txt"), "sjis");

  const auto guessed = mount(archive);
  ASSERT_TRUE(guessed.has_value());
  // The guessed label itself is left open; the file being found under its decoded name shows that
  // the guess fits.
  EXPECT_NE((*guessed)->encoding(), "UTF-8");
  EXPECT_EQ(read_text(**guessed, "\u30DE\u30C3\u30D7/\u30C6\u30B9\u30C8.txt"), "sjis");
}

TEST(LzhFs, OpensThroughItsParentView) {
  test::TempDir dir;
  const Bytes archive = lzh_archive({lzh_file(1, "-lh5-", "Data/Map0001.lmu", "map")});
  dir.write("Game/game.lzh", text_of(archive));
  const auto parent = FileSystemView::from_filesystem(std::make_shared<NativeFs>(dir.path()));
  const auto fs = LzhFs::open("Game/game.lzh", parent, "");
  ASSERT_TRUE(fs.has_value());
  // Opened through a parent, the archive is named by its full path within that view.
  EXPECT_EQ((*fs)->name(), "[LZH] Game/game.lzh (UTF-8)");
  ASSERT_TRUE((*fs)->parent_view().has_value());
  EXPECT_EQ((*fs)->parent_view()->backend(), parent.backend());
  EXPECT_EQ(read_text(**fs, "Data/Map0001.lmu"), "map");
  // Mounted, it is a view like any other.
  const auto view = FileSystemView::from_filesystem(*fs);
  FileQuery query;
  // The query differs in case and leaves out the extension. The view resolves both and answers
  // with the stored spelling, although the file system below it compares names exactly.
  query.name = "data/MAP0001";
  query.extensions = {".lmu"};
  EXPECT_EQ(view.find(query), "Data/Map0001.lmu");

  const auto missing = LzhFs::open("Game/none.lzh", parent, "");
  ASSERT_FALSE(missing.has_value());
  // The parent's error must come through unchanged, not wrapped as an archive error.
  EXPECT_EQ(missing.error(), parent.open_read("Game/none.lzh").error());
}

TEST(ArchiveIndex, KeysOfLookupPaths) {
  // A ".." with nothing left to remove is dropped, so no key leads above the archive's root: in
  // "../x/.." the first has no effect, the second removes "x", and the key is empty.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},         {".", ""},          {"/", ""},           {"./Data/A", "Data/A"}, {"\\Data\\A", "Data/A"},
      {"Data//A/", "Data/A"}, {"Data/../B", "B"}, {"../x/..", ""}, {".hidden", ".hidden"}, {"/./x", "x"},
      // Inside an archive a scheme or drive is only a name.
      {"a://b", "a:/b"}, {"C:/", "C:"}, {"/C:/x", "C:/x"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(archive_key(path), key) << path;
}

TEST(ArchiveIndex, SortKeepsTheLastOfEqualPaths) {
  // The numbers give the input order and so show which duplicate survived: 5 for "a" and 4 for
  // "b". Paths sort by unsigned bytes, which puts 0xC3 after the ASCII letters.
  std::vector<std::pair<std::string, int>> entries = {{"b", 1}, {"a/b", 2}, {"a", 3}, {"b", 4}, {"a", 5}, {"\xC3\xA9", 6}};
  sort_archive_entries(entries, &std::pair<std::string, int>::first);
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"a", 5}, {"a/b", 2}, {"b", 4}, {"\xC3\xA9", 6}}));
}

TEST(MemoryReadStream, ReadsAndSeeksLikeAFile) {
  MemoryReadStream stream(bytes_of("abcdef"));
  std::array<std::uint8_t, 4> buffer{};
  EXPECT_EQ(stream.read(buffer), 4u);
  EXPECT_EQ(stream.seek(-1, SeekFrom::End), 5u);
  // Only one byte is left after position 5, so the read is short and the rest of the buffer is not
  // filled.
  EXPECT_EQ(stream.read(buffer), 1u);
  EXPECT_EQ(buffer[0], 'f');
  // Seeking past the end is allowed, and a read from there gives 0 bytes instead of an error.
  EXPECT_EQ(stream.seek(10, SeekFrom::Start), 10u);
  EXPECT_EQ(stream.read(buffer), 0u);
  // From position 10 this would lead to -1.
  EXPECT_FALSE(stream.seek(-11, SeekFrom::Current).has_value());
  ASSERT_EQ(stream.seek(1, SeekFrom::Start), 1u);
  // 1 + INT64_MAX does not fit in a signed 64-bit number. The seek must fail and leave the
  // position at 1, which the next two lines confirm.
  EXPECT_FALSE(stream.seek(INT64_MAX, SeekFrom::Current).has_value());
  EXPECT_EQ(stream.seek(0, SeekFrom::Current), 1u);
  EXPECT_EQ(stream.read_to_end(), bytes_of("bcdef"));
}

}  // namespace
}  // namespace corvalen::vfs
