/*
 * Writes a Save to LCF bytes, splits them into top-level sections and reads them back, to pin down
 * which sections appear, in what order, and what the reader does with sections that are reordered,
 * repeated, unknown or cut off. A section is a BER id, a BER size and a body of that size. The
 * helpers form a chain: written gives the bytes, sections_of splits them without going through
 * Save, and read_sections parses them into a fresh Save. LcfBuilder supplies sequences put
 * together by hand.
 */
#include "lcf/propagate.hpp"
#include "lcf/save/save.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;

struct Section {
  std::uint32_t id;
  Bytes bytes;  // id, size and body as written

  friend bool operator==(const Section&, const Section&) = default;
};

// Splits the sections the writer appended; every size must end exactly
// where the next section starts, the last at the end of the data.
std::vector<Section> sections_of(const Bytes& bytes) {
  std::vector<Section> sections;
  LcfReader reader(bytes, "");
  while (!reader.at_end()) {
    // Taken before the id is read, so that the stored bytes include the id and size and can be
    // joined again into readable data.
    const std::size_t start = reader.position();
    const std::uint32_t id = reader.read_ber().value();
    const std::uint32_t size = reader.read_ber().value();
    EXPECT_LE(size, reader.remaining()) << "section " << id;
    reader.seek(reader.position() + size);
    sections.push_back({id, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(reader.position()))});
  }
  return sections;
}

std::vector<std::uint32_t> ids_of(const std::vector<Section>& sections) {
  std::vector<std::uint32_t> ids;
  for (const auto& section : sections) ids.push_back(section.id);
  return ids;
}

Bytes written(const Save& save, bool engine_2003) {
  LcfWriter writer(engine_2003, "");
  save.write_lcf(writer);
  // The writer gives up its buffer here, hence the move; each call needs a writer of its own.
  return std::move(writer).into_bytes();
}

// Starts from a default Save, so a section missing from the bytes leaves its defaults in the
// result. On an error the caller gets only the error, not the part already read.
LcfResult<Save> read_sections(std::span<const std::uint8_t> bytes) {
  LcfReader reader(bytes, "");
  Save save;
  CORVALEN_RETURN_IF_ERROR(save.read_lcf(reader));
  return save;
}

// Sections 100 (title) and 200 (engine) are missing here because they are written only when they
// differ from their defaults.
const std::vector<std::uint32_t> kAlwaysWritten = {101, 102, 103, 104, 105, 106, 107,
                                                   108, 109, 110, 111, 112, 113, 114};

TEST(Save, DefaultWritesEverySectionButTitleAndEngine) {
  for (const bool engine_2003 : {false, true}) {
    SCOPED_TRACE(engine_2003);
    const Bytes bytes = written(Save{}, engine_2003);
    const auto sections = sections_of(bytes);
    // The ids run from 101 without a gap, so index i holds section 101 + i: index 2 is 103 (0x67)
    // and index 11 is 112 (0x70).
    EXPECT_EQ(ids_of(sections), kAlwaysWritten);
    // Empty lists are a count of 0; the panorama holds only its 0.
    for (const auto& [index, expected] : {std::pair<std::size_t, Bytes>{2, {0x67, 0x01, 0x00}},
                                          {7, {0x6C, 0x01, 0x00}},
                                          {9, {0x6E, 0x01, 0x00}},
                                          {11, {0x70, 0x01, 0x00}},
                                          {13, {0x72, 0x01, 0x00}}}) {
      ASSERT_LT(index, sections.size());
      EXPECT_EQ(sections[index].bytes, expected);
    }
    const auto read = read_sections(bytes);
    ASSERT_TRUE(read) << read.error().format_message();
    EXPECT_EQ(*read, Save{});
  }
}

TEST(Save, TitleAndEngineSectionsAreWrittenWhenTheyDiffer) {
  Save save;
  save.cext_data.version = 810;
  save.title.hero_level = 5;
  const auto sections = sections_of(written(save, false));
  std::vector<std::uint32_t> ids = {100};
  ids.insert(ids.end(), kAlwaysWritten.begin(), kAlwaysWritten.end());
  ids.push_back(200);
  EXPECT_EQ(ids_of(sections), ids);
  // 0x81 0x48 is 1 * 128 + 72 = 200, the section id. The body has 5 bytes: chunk 1 of size 2,
  // holding 0x86 0x2A = 6 * 128 + 42 = 810, then the 0 that ends the record.
  EXPECT_EQ(sections.back().bytes, (Bytes{0x81, 0x48, 0x05, 0x01, 0x02, 0x86, 0x2A, 0x00}));
  // Section 100 with 4 bytes: chunk 12, size 1, hero level 5, and the closing 0.
  EXPECT_EQ(sections.front().bytes, (Bytes{0x64, 0x04, 0x0C, 0x01, 0x05, 0x00}));
  EXPECT_EQ(read_sections(written(save, false)).value(), save);
}

TEST(Save, EveryNonDefaultSectionRoundTrips) {
  const Save save = test::nondefault_save();
  for (const bool engine_2003 : {true, false}) {
    SCOPED_TRACE(engine_2003);
    const Bytes bytes = written(save, engine_2003);
    const auto sections = sections_of(bytes);
    std::vector<std::uint32_t> ids = {100};
    ids.insert(ids.end(), kAlwaysWritten.begin(), kAlwaysWritten.end());
    ids.push_back(200);
    EXPECT_EQ(ids_of(sections), ids);

    const auto read = read_sections(bytes);
    ASSERT_TRUE(read) << read.error().format_message();
    // Equality with the original save is required only under the 2003 setting. Under the other
    // one, the check is that a second write repeats the bytes of the first.
    if (engine_2003) {
      EXPECT_EQ(*read, save);
    }
    // Written again, the save gives the same bytes: reals and all.
    EXPECT_EQ(written(*read, engine_2003), bytes);
  }
}

TEST(Save, SectionsMayComeInAnyOrderAndMoreThanOnce) {
  const Save save = test::nondefault_save();
  auto sections = sections_of(written(save, true));
  std::ranges::reverse(sections);
  Bytes reversed;
  for (const auto& section : sections) reversed.insert(reversed.end(), section.bytes.begin(), section.bytes.end());
  EXPECT_EQ(read_sections(reversed).value(), save);

  // A repeated record section reads into the same record; a repeated list
  // replaces the list. An unknown section is skipped whole.
  const Bytes repeated = LcfBuilder()
                             .record_chunk(112, LcfBuilder().int_chunk(1, 4))
                             .chunk(150, LcfBuilder().raw({0x01, 0x02, 0x70, 0x01, 0x00}))
                             .record_chunk(112, LcfBuilder().int_chunk(2, 6))
                             .list_chunk(110, {{1, {}}, {2, {}}})
                             .list_chunk(110, {{7, {}}})
                             .bytes();
  // Both records of section 112 count, giving pan_x from the first and pan_y from the second,
  // while only target 7 of the last list remains. The body of section 150 ends in 0x70 0x01 0x00,
  // which would pass for a section 112 if the reader stepped inside instead of skipping by size.
  Save expected;
  expected.panorama.pan_x = 4;
  expected.panorama.pan_y = 6;
  expected.targets = {SaveTarget{.id = 7}};
  EXPECT_EQ(read_sections(repeated).value(), expected);
}

TEST(Save, SectionIdZeroEndsTheReadAndErrorsEndIt) {
  const Bytes ended = LcfBuilder().record_chunk(112, LcfBuilder().int_chunk(1, 4)).ber(0)
                          .record_chunk(112, LcfBuilder().int_chunk(2, 6)).bytes();
  // The id 0 stands between the two records, so pan_y = 6 is never reached and keeps its default.
  Save expected;
  expected.panorama.pan_x = 4;
  EXPECT_EQ(read_sections(ended).value(), expected);

  // A text of the title that runs past the data ends the whole read.
  const Bytes damaged = LcfBuilder().record_chunk(112, LcfBuilder().int_chunk(1, 4))
                            .raw({0x64, 0x05, 0x0B, 0x09, 'a'}).bytes();
  const auto read = read_sections(damaged);
  ASSERT_FALSE(read);
  // Chunk 11 asks for 9 bytes, but only the 'a' is there. The error holds the offset where the
  // text starts, which is the last byte of the data, and the length wanted.
  EXPECT_EQ(read.error(), (LcfError{LcfError::Eof{damaged.size() - 1, 9}}));
}

}  // namespace
}  // namespace corvalen::lcf
