/*
 * Builds PE executables in memory and checks what ExeReader gets out of them: header data, the
 * glyph sheet as a BMP file, version numbers, the engine release and the limits of patched builds.
 * Several tests start from game_exe(), change one part of the PeSpec, turn it into bytes with
 * build_pe() and open those with reader_of(). The engine release takes two steps:
 * read_version_info() yields an ExeInfo, which the free function detect_engine_version() then
 * judges. Damaged or cut input is expected to give empty answers (0, an empty string, no sheet, no
 * limits) and not an error.
 */
#include "vfs/discovery/exe_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/base/allocation_counter.hpp"
#include "support/vfs/archive_writer.hpp"
#include "support/vfs/pe_builder.hpp"
#include "vfs/archive/archive_io.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace corvalen::vfs {
namespace {

using test::PeResource;
using test::PeResourceType;
using test::PeSection;
using test::PeSpec;

// Several tests pass a temporary and keep using the returned reader, so this relies on the stream
// not referring back to `file` later.
ExeReader reader_of(const Bytes& file) { return ExeReader(std::make_unique<MemoryReadStream>(file)); }

// `length` must not exceed the size of `bytes`: nothing clamps it, and a larger value would form
// an iterator past the end.
Bytes prefix(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Type 2 is the number Windows gives bitmap resources. The explicit std::uint32_t picks the
// numeric form of the id, as opposed to a type named by a string.
PeResourceType bitmaps(std::vector<PeResource> entries) { return {std::uint32_t{2}, std::move(entries)}; }

// Type 16 is the Windows version resource, here with the single numbered entry 1. The last member,
// empty here, is the recorded size; the test for false sizes fills it in.
PeResourceType version(std::array<std::uint16_t, 4> product,
                       const std::vector<std::pair<std::u16string, std::u16string>>& strings = {}) {
  return {std::uint32_t{16}, {{std::uint32_t{1}, test::version_resource(product, strings), {}}}};
}

// The type of the built-in images, holding `count` named entries.
PeResourceType xyz_images(int count) {
  // Entries get one-letter names from A on and one byte of content each, so three images are A, B
  // and C. The tests vary their number, not what they hold.
  PeResourceType type{std::u16string(u"XYZ"), {}};
  for (int i = 0; i < count; ++i) type.entries.push_back({std::u16string(1, static_cast<char16_t>(u'A' + i)), {1}, {}});
  return type;
}

// The three sections whose sizes the engine detection reads.
PeSection section(std::string name, std::uint32_t size, Bytes data = {}) { return {std::move(name), std::move(data), size}; }

// A 40-byte header, 8 bits per pixel, no explicit colour count and 156 * 48 = 7488 bytes of
// pixels.
Bytes exfont_dib() { return test::dib(40, 8, 0, 156 * 48); }

// A game executable as the tests below vary it: code sections, the glyph
// sheet, the built-in images and a version resource.
PeSpec game_exe() {
  PeSpec spec;
  // CODE is given the size 0xB0000 but only 16 bytes of content; the header test looks for exactly
  // that text at the code offset.
  spec.sections = {section("CODE", 0xB0000, test::bytes_of("code starts here")), section("DATA", 0x1000)};
  // Tests replace resources by position: 0 is the bitmaps, 1 the images and 2 the version. The
  // order here has to stay as it is.
  spec.resources = {bitmaps({{std::u16string(u"EXFONT"), exfont_dib(), {}}}), xyz_images(1),
                    version({1, 0, 5, 0}, {{u"ProductName", u"RPG Maker 2003"}})};
  return spec;
}

// Each refused file still gets the full set of queries, so callers may ask an unusable reader
// anything without looking at the architecture first.
TEST(ExeReader, ReadsTheHeadersOfUsablePeFilesOnly) {
  PeSpec x64 = game_exe();
  // A 64-bit image needs both values, the machine and the optional header magic 0x20B. The next
  // two variants change just one field each, so a refusal can be traced to that field.
  x64.machine = 0x8664;
  x64.magic = 0x20B;
  PeSpec other_machine = game_exe();
  other_machine.machine = 0x1C0;
  PeSpec other_magic = game_exe();
  other_magic.magic = 0x107;
  Bytes far_header = test::build_pe(game_exe());
  // The four bytes at 0x3C hold the little-endian offset of the PE header. Setting the low two to
  // F0 FF makes it at least 0xFFF0 = 65520, and the case depends on the file being shorter than
  // that.
  far_header[0x3C] = 0xF0;
  far_header[0x3D] = 0xFF;
  struct Case {
    const char* what;
    Bytes file;
    ExeArchitecture architecture;
  };
  const Case cases[] = {
      {"i386", test::build_pe(game_exe()), ExeArchitecture::I386},
      {"x86-64", test::build_pe(x64), ExeArchitecture::X86_64},
      {"another machine", test::build_pe(other_machine), ExeArchitecture::Unusable},
      {"another optional header", test::build_pe(other_magic), ExeArchitecture::Unusable},
      {"header offset past the end", far_header, ExeArchitecture::Unusable},
      {"empty file", {}, ExeArchitecture::Unusable},
      {"text file", test::bytes_of("MZ but nothing else"), ExeArchitecture::Unusable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExeReader reader = reader_of(c.file);
    const ExeInfo& info = reader.info();
    EXPECT_EQ(info.architecture, c.architecture);
    if (c.architecture == ExeArchitecture::Unusable) {
      EXPECT_EQ(info.code_size, 0u);
      EXPECT_EQ(info.resource_offset, 0u);
      EXPECT_FALSE(reader.read_exfont());
      EXPECT_EQ(detect_engine_version(reader.read_version_info()).engine, 0u);
      EXPECT_TRUE(reader.detect_patches().empty());
      continue;
    }
    EXPECT_EQ(info.code_size, 0xB0000u);
    // Stops the test before the memcmp below could read outside the file if the offset were wrong.
    ASSERT_LT(info.code_offset + 16, c.file.size());
    EXPECT_EQ(std::memcmp(c.file.data() + info.code_offset, "code starts here", 16), 0);
    EXPECT_NE(info.resource_offset, 0u);
    EXPECT_TRUE(reader.read_exfont());
    EXPECT_EQ(reader.read_version_info().version_text, "1.0.5.0");
  }
}

// The architecture comes from the headers alone, so it is still known here. The section sizes stay
// 0 although CODE and a large CHER are present, and with neither sizes nor version to go by, the
// engine is 0.
TEST(ExeReader, WithoutResourcesTheSectionsAreNotRead) {
  PeSpec spec = game_exe();
  spec.resources.clear();
  spec.sections.push_back(section("CHER", 0x20000));
  ExeReader reader = reader_of(test::build_pe(spec));
  EXPECT_EQ(reader.info().architecture, ExeArchitecture::I386);
  EXPECT_EQ(reader.info().code_size, 0u);
  EXPECT_EQ(reader.info().cher_size, 0u);
  EXPECT_FALSE(reader.read_exfont());
  const ExeInfo& info = reader.read_version_info();
  EXPECT_TRUE(info.version_text.empty());
  EXPECT_EQ(info.xyz_count, 0);
  EXPECT_EQ(detect_engine_version(info).engine, 0u);
  EXPECT_TRUE(reader.detect_patches().empty());
}

// The resource holds a bitmap without its file header, so the reader has to put 14 bytes in front
// and work out where the pixels begin.
TEST(ExeReader, TurnsTheGlyphSheetIntoABmpFile) {
  struct Case {
    const char* what;
    Bytes dib;
    // 0: no sheet.
    std::uint32_t pixel_offset;
  };
  // The pixel offset is file header plus bitmap header plus palette. With 8 bits and no colour
  // count the palette has 256 entries of 4 bytes: 14 + 40 + 1024 = 1078. Two colours used shrink
  // it to 2 * 4 = 8 bytes, and a 12-byte core header has 3-byte entries, 256 * 3 = 768. Other bit
  // depths are refused. So are cut sheets: 11 bytes are one short of a core header, 35 end before
  // the 40-byte header does, and 600 end before the palette, which needs 40 + 1024 = 1064.
  const Case cases[] = {
      {"8 bits, info header, palette by bit count", test::dib(40, 8, 0, 64), 14 + 40 + 1024},
      {"8 bits, 2 colours used", test::dib(40, 8, 2, 64), 14 + 40 + 8},
      {"8 bits, larger header", test::dib(108, 8, 0, 64), 14 + 108 + 1024},
      {"8 bits, core header", test::dib(12, 8, 0, 64), 14 + 12 + 768},
      {"4 bits", test::dib(40, 4, 0, 64), 0},
      {"24 bits", test::dib(40, 24, 0, 64), 0},
      {"core header, 4 bits", test::dib(12, 4, 0, 64), 0},
      {"shorter than a core header", Bytes(11, 12), 0},
      {"info header cut short", prefix(test::dib(40, 8, 0, 0), 35), 0},
      {"palette past the end", prefix(test::dib(40, 8, 0, 0), 600), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PeSpec spec = game_exe();
    spec.resources[0] = bitmaps({{std::u16string(u"EXFONT"), c.dib, {}}});
    ExeReader reader = reader_of(test::build_pe(spec));
    const auto sheet = reader.read_exfont();
    if (c.pixel_offset == 0) {
      EXPECT_FALSE(sheet);
      continue;
    }
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->differs_from_stock);
    const Bytes& bmp = sheet->bmp;
    // Only the header is added; the last check below confirms that the resource bytes follow it
    // unchanged.
    ASSERT_EQ(bmp.size(), c.dib.size() + 14);
    EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
    EXPECT_EQ(load_le32(bmp, 2), bmp.size());
    // Bytes 6 to 9 are the reserved fields of a BMP header. The reader marks its own output there.
    EXPECT_EQ(std::string(bmp.begin() + 6, bmp.begin() + 10), "ExFn");
    EXPECT_EQ(load_le32(bmp, 10), c.pixel_offset);
    EXPECT_TRUE(std::equal(c.dib.begin(), c.dib.end(), bmp.begin() + 14));
  }
}

// The match covers the whole name and respects letter case, so neither a longer name, a shorter
// one nor a lower-case one will do. The first case also shows that the search goes on past other
// names and numbered entries.
TEST(ExeReader, FindsTheSheetOnlyUnderItsExactName) {
  const Bytes sheet = exfont_dib();
  struct Case {
    const char* what;
    std::vector<PeResource> entries;
    bool found;
  };
  const Case cases[] = {
      {"after other names and numbers",
       {{std::u16string(u"EXFONTS"), sheet, {}}, {std::u16string(u"LOGO"), sheet, {}}, {std::uint32_t{7}, sheet, {}},
        {std::u16string(u"EXFONT"), sheet, {}}},
       true},
      {"in lower case", {{std::u16string(u"exfont"), sheet, {}}}, false},
      {"a prefix of the name", {{std::u16string(u"EXFON"), sheet, {}}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PeSpec spec = game_exe();
    spec.resources[0] = bitmaps(c.entries);
    EXPECT_EQ(reader_of(test::build_pe(spec)).read_exfont().has_value(), c.found);
  }
  // A sheet under another resource type is no glyph sheet.
  PeSpec spec = game_exe();
  // The entry keeps the name EXFONT; only the number of the type above it changes.
  spec.resources[0].id = std::uint32_t{3};
  EXPECT_FALSE(reader_of(test::build_pe(spec)).read_exfont());
}

// The sheet is synthetic and merely has the stock CRC-32, so the digest decides and not a
// comparison of the content. A stock sheet is still returned in full, with the flag cleared.
TEST(ExeReader, TheStockSheetIsMarkedAsSuch) {
  PeSpec spec = game_exe();
  // The digest of the sheet the official run-times ship.
  spec.resources[0] = bitmaps({{std::u16string(u"EXFONT"), test::with_crc32(exfont_dib(), 0x86BC6C68), {}}});
  const auto sheet = reader_of(test::build_pe(spec)).read_exfont();
  ASSERT_TRUE(sheet);
  EXPECT_FALSE(sheet->differs_from_stock);
  EXPECT_FALSE(sheet->bmp.empty());
}

TEST(ExeReader, RefusesResourceSizesTheFileCannotHold) {
  PeSpec spec = game_exe();
  // Close to 4 GiB, this size also wraps when added to an offset in 32 bits: 0x1000 + 0xFFFFFFF0
  // gives 0xFF0, which would seem to lie inside the file.
  spec.resources[0] = bitmaps({{std::u16string(u"EXFONT"), exfont_dib(), 0xFFFFFFF0}});
  spec.resources[2].entries[0].recorded_size = 0x7FFFFFFF;
  const Bytes file = test::build_pe(spec);
  // Created after the file is built, so that building it does not count towards the limit below.
  const test::AllocationCounter counter;
  ExeReader reader = reader_of(file);
  EXPECT_FALSE(reader.read_exfont());
  EXPECT_TRUE(reader.read_version_info().version_text.empty());
  // Trusting either recorded size would ask for 2 GiB or more. The bound leaves room for a few
  // buffers the size of the file and nothing near that.
  EXPECT_LT(counter.allocated_bytes(), 4 * file.size());
}

// One row of the engine table. `engine` is 0 when no release is recognised; `maniac` is 0 without
// a patch and otherwise the level expected in maniac_patch.
struct Detection {
  const char* what;
  PeSpec spec;
  std::uint32_t engine;
  std::int32_t maniac;
};

PeSpec with(std::vector<PeSection> sections, std::vector<PeResourceType> resources) {
  PeSpec spec;
  spec.sections = std::move(sections);
  spec.resources = std::move(resources);
  return spec;
}

TEST(ExeReader, DetectsTheEngineRelease) {
  // Just the size is set, with no content, because the detection goes by sizes, names and version
  // data.
  const auto code = [](std::uint32_t size) { return section("CODE", size); };
  const std::vector<std::pair<std::u16string, std::u16string>> maniac = {{u"FileDescription", u"Maniacs, v200128"}};
  const Detection cases[] = {
      // Without a version resource the built-in images and the code size tell.
      {"2000 updated", with({code(0xB0000)}, {xyz_images(1)}), 5, 0},
      {"2003", with({code(0xB0001)}, {xyz_images(1)}), 2, 0},
      {"2003 below the updated size", with({code(0xC73FF)}, {xyz_images(1)}), 2, 0},
      {"2003 updated", with({code(0xC7400)}, {xyz_images(1)}), 6, 0},
      {"2000", with({code(0xB0000)}, {xyz_images(3)}), 1, 0},
      {"two images", with({code(0xB0000)}, {xyz_images(2)}), 0, 0},
      {"images beside another named type",
       with({code(0xB0000)}, {xyz_images(1), {std::u16string(u"OTHER"), {{std::uint32_t{1}, {1}, {}}}}}), 0, 0},
      // With a version resource.
      {"1.0.5.0", with({code(0xB0000)}, {xyz_images(1), version({1, 0, 5, 0})}), 6, 0},
      {"1.0.4.0", with({code(0xB0000)}, {xyz_images(1), version({1, 0, 4, 0})}), 2, 0},
      {"1.6.2.3", with({code(0xB0000)}, {xyz_images(1), version({1, 6, 2, 3})}), 13, 0},
      {"1.1.0.0", with({code(0xB0000)}, {xyz_images(1), version({1, 1, 0, 0})}), 14, 0},
      {"1.2.0.0", with({code(0xB0000)}, {xyz_images(1), version({1, 2, 0, 0})}), 0, 0},
      {"2.0.5.0", with({code(0xB0000)}, {xyz_images(1), version({2, 0, 5, 0})}), 0, 0},
      {"only the low 8 bits count", with({code(0xB0000)}, {xyz_images(1), version({257, 256, 5, 0})}), 6, 0},
      {"version with three images", with({code(0xB0000)}, {xyz_images(3), version({1, 0, 5, 0})}), 0, 0},
      {"1.1.2.1 with GEEP", with({code(0xB0000), section("GEEP", 1)}, {xyz_images(1), version({1, 1, 2, 1})}), 14, 1},
      {"1.1.2.1 with a large CHER",
       with({code(0xB0000), section("CHER", 0x10001)}, {xyz_images(1), version({1, 1, 2, 1})}), 14, 1},
      {"1.1.2.1 with a small CHER",
       with({code(0xB0000), section("CHER", 0x10000)}, {xyz_images(1), version({1, 1, 2, 1})}), 14, 0},
      {"1.1.2.1 without images or code", with({section("DATA", 0x100)}, {version({1, 1, 2, 1})}), 14, 1},
      {"1.1.2.1 without images, with code", with({code(0x100)}, {version({1, 1, 2, 1})}), 0, 0},
      // The Maniac patch level comes with any engine value.
      {"Maniac on 2003 updated", with({code(0xB0000)}, {xyz_images(1), version({1, 0, 5, 0}, maniac)}), 6, 200128},
      {"Maniac on 1.1.2.1 with GEEP",
       with({code(0xB0000), section("GEEP", 1)}, {xyz_images(1), version({1, 1, 2, 1}, maniac)}), 14, 200128},
      {"Maniac without images", with({section("DATA", 0x100)}, {version({1, 1, 2, 1}, maniac)}), 14, 200128},
      {"Maniac on an unknown version", with({code(0xB0000)}, {version({3, 0, 0, 0}, maniac)}), 0, 200128},
      {"Maniac text that is no number",
       with({code(0xB0000)}, {xyz_images(1), version({1, 0, 5, 0}, {{u"FileDescription", u"Maniacs, v2001x8"}})}), 6,
       0},
      // This engine's own player is never taken for the maker's.
      {"own player",
       with({code(0xB0000)},
            {xyz_images(1), version({1, 0, 5, 0}, {{u"ProductName", u"CORVALEN"}, {u"Comments", u"Maniacs, v200128"}})}),
       0, 0},
      {"family player", with({code(0xB0000)}, {xyz_images(1), version({1, 0, 5, 0}, {{u"ProductName", u"Loamkin Player"}})}),
       0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExeReader reader = reader_of(test::build_pe(c.spec));
    // The engine is judged from the ExeInfo alone, so the version has to be read first.
    const EngineDetection detected = detect_engine_version(reader.read_version_info());
    EXPECT_EQ(detected.engine, c.engine);
    EXPECT_EQ(detected.maniac_patch, c.maniac);
  }
}

// Each of the four numbers keeps its full 16 bits here, unlike in the engine detection, which
// looks at the low 8.
TEST(ExeReader, ReadsTheVersionNumbers) {
  ExeReader reader = reader_of(test::build_pe(with({section("CODE", 0x100)}, {version({1, 10, 300, 65535})})));
  const ExeInfo& info = reader.read_version_info();
  EXPECT_EQ(info.version_text, "1.10.300.65535");
  // The first number takes the highest 16 bits: 10 is 0x000A, 300 is 0x012C and 65535 is 0xFFFF.
  EXPECT_EQ(info.product_version, 0x0001'000A'012C'FFFFu);
}

// A code section of `size` bytes with the given texts at offsets into it.
PeSpec patched_build(std::uint32_t size, const std::vector<std::pair<std::size_t, std::string>>& marks) {
  // The filler 0x90 is no ASCII letter, so a marker can match only where a text is placed. Each
  // text must fit, as the copy does not check the end of the vector.
  Bytes code(size, 0x90);
  for (const auto& [offset, text] : marks) std::copy(text.begin(), text.end(), code.begin() + offset);
  // The code bytes are really present here, since the markers are read from the file and not
  // derived from a recorded size.
  return with({{"CODE", std::move(code), 0}}, {version({1, 0, 5, 0})});
}

// A patched build is recognised by the exact size of its code section together with a marker text
// at a fixed offset for that size.
TEST(ExeReader, DetectsTheLimitsOfPatchedBuilds) {
  using enum lcf::LimitKind;
  const PatchLimits table_a = {{VariableMin, -999'999'999}, {VariableMax, 999'999'999}, {ActorMaxHp, 99'999},
                               {ActorMaxSp, 9'999},         {BaseParameter, 9'999},      {Damage, 99'999},
                               {Gold, 9'999'999}};
  const PatchLimits table_b = {
      {ActorMaxHp, 9'999'999}, {ActorMaxSp, 9'999'999}, {BaseParameter, 999'999}, {BattleParameter, 999'999}};
  // With both markers the tables are merged and table_b wins where they overlap: ActorMaxHp is
  // 9,999,999 and not 99,999. The variable, damage and gold limits come from table_a,
  // BattleParameter from table_b.
  const PatchLimits both = {{VariableMin, -999'999'999}, {VariableMax, 999'999'999}, {ActorMaxHp, 9'999'999},
                            {ActorMaxSp, 9'999'999},     {BaseParameter, 999'999},    {BattleParameter, 999'999},
                            {Damage, 99'999},            {Gold, 9'999'999}};
  struct Case {
    const char* what;
    PeSpec spec;
    PatchLimits limits;
  };
  // Two of three letters are not a match, and a known size without its marker yields nothing. The
  // last case carries markers at offsets that work for other sizes, yet gives no limits because
  // 0xC9200 is not a known size.
  const Case cases[] = {
      {"0x9CC00 marked", patched_build(0x9CC00, {{514'726, "XXX"}}), table_b},
      {"0x9CC00 marked in part", patched_build(0x9CC00, {{514'726, "XX"}}), {}},
      {"0xC8E00 with its title marker", patched_build(0xC8E00, {{584'672, "NoTitolo"}}), table_a},
      {"0xC8E00 with both markers", patched_build(0xC8E00, {{584'672, "NoTitolo"}, {643'705, "XXX"}}), both},
      {"0xC8E00 with the second marker", patched_build(0xC8E00, {{643'705, "XXX"}}), table_b},
      {"0xC9000 marked", patched_build(0xC9000, {{640'429, "XXX"}}), table_b},
      {"0xC9000 unmarked", patched_build(0xC9000, {}), {}},
      {"another size", patched_build(0xC9200, {{514'726, "XXX"}, {584'672, "NoTitolo"}, {640'429, "XXX"}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reader_of(test::build_pe(c.spec)).detect_patches(), c.limits);
  }
}

TEST(ExeReader, MarkersPastTheEndOfTheFileDoNotMatch) {
  Bytes file = test::build_pe(patched_build(0xC8E00, {{584'672, "NoTitolo"}, {643'705, "XXX"}}));
  ExeReader whole = reader_of(file);
  // Marker offsets count from the start of the code section, so the position in the file needs the
  // code offset of the whole copy.
  const std::uint32_t marker = whole.info().code_offset + 643'705;
  // Keeps two of the three letters of the second marker. The title marker at 584,672 lies before
  // the cut and still matches, which is why ActorMaxHp has the 99,999 of the first table.
  file.resize(marker + 2);
  EXPECT_EQ(reader_of(file).detect_patches().count(lcf::LimitKind::BattleParameter), 0u);
  EXPECT_EQ(reader_of(file).detect_patches().at(lcf::LimitKind::ActorMaxHp), 99'999);
}

// Every prefix of a complete executable: what a cut file yields is either
// nothing or exactly what the whole file yields, never something else.
TEST(ExeReader, TruncatedCopiesGiveNothingOrTheWholeAnswer) {
  PeSpec spec = game_exe();
  spec.resources[2] = version({1, 0, 5, 0}, {{u"FileDescription", u"Maniacs, v200128"}});
  const Bytes file = test::build_pe(spec);
  ExeReader whole = reader_of(file);
  const auto sheet = whole.read_exfont();
  ASSERT_TRUE(sheet);
  const ExeInfo full = whole.read_version_info();
  // Makes sure the whole file has answers to give; otherwise the comparisons in the loop could
  // pass on empty values.
  ASSERT_EQ(full.maniac_version, 200128);
  ASSERT_EQ(detect_engine_version(full).engine, 6u);
  // Steps of 7, an odd number, let the cuts fall at varying alignments, in the middle of fields as
  // well as between them.
  for (std::size_t length = 0; length < file.size(); length += 7) {
    SCOPED_TRACE(length);
    ExeReader reader = reader_of(prefix(file, length));
    const auto cut = reader.read_exfont();
    EXPECT_TRUE(!cut || cut->bmp == sheet->bmp);
    const ExeInfo& info = reader.read_version_info();
    EXPECT_TRUE(info.version_text.empty() || info.version_text == full.version_text) << info.version_text;
    EXPECT_TRUE(info.maniac_version == 0 || info.maniac_version == full.maniac_version) << info.maniac_version;
    // The code size 0xB0000 belongs to no patched build, so no length may produce limits.
    EXPECT_TRUE(reader.detect_patches().empty());
  }
}

}  // namespace
}  // namespace corvalen::vfs
