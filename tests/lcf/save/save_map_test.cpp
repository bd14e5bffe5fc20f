/*
 * Checks reading and writing of a save's map info and panorama records, against shared fixtures
 * and against bytes built by hand. The cases cover the default output, the XML forms of the event
 * list and tile tables, several panorama elements merging into one record, and damaged data that
 * must fail or stay bounded.
 */
#include "lcf/save/save_map.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_party_fixtures.hpp"
#include "support/lcf/save/save_system_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::write_save_record;

// A failed read is reported and gives a default record, so the calling test still reaches its own
// comparison.
SaveMapInfo read_xml_map_info(std::string_view children) {
  const auto info = test::read_xml_fixture<SaveMapInfo>(children);
  EXPECT_TRUE(info) << info.error().format_message();
  return info.value_or(SaveMapInfo{});
}

TEST(SaveMapTest, BothFormsReadEveryField) {
  {
    SCOPED_TRACE("map info");
    test::expect_fixture_reads_equal<SaveMapInfo>(test::save_map_info_fields());
  }
  {
    SCOPED_TRACE("panorama");
    test::expect_fixture_reads_equal<SavePanorama>(test::save_panorama_fields());
  }
}

TEST(SaveMapTest, WritersLayOutEveryFieldAsTheFixtures) {
  for (const bool engine_2003 : {false, true}) {
    SCOPED_TRACE(engine_2003);
    EXPECT_EQ(write_save_record(test::nondefault_save_map_info(), engine_2003),
              test::record_fixture(test::save_map_info_fields()).lcf);
    EXPECT_EQ(write_save_record(test::nondefault_save_panorama(), engine_2003),
              test::record_fixture(test::save_panorama_fields()).lcf);
  }
}

TEST(SaveMapTest, DefaultsAreWrittenAsTheirAlwaysWrittenChunks) {
  // Each default tile table maps entry n to n. The 298 bytes are 3 for the empty event list, twice
  // 3 + 144 for the tables, whose size 81 10 is 128 + 16 = 144, and 1 for the closing 0.
  LcfBuilder identity;
  for (std::uint8_t n = 0; n < kSaveTileTableSize; ++n) identity.raw({n});
  const auto expected = LcfBuilder()
                            .raw({0x0B, 0x01, 0x00, 0x15, 0x81, 0x10})
                            .raw(identity)
                            .raw({0x16, 0x81, 0x10})
                            .raw(identity)
                            .raw({0x00})
                            .bytes();
  ASSERT_EQ(expected.size(), 298u);
  EXPECT_EQ(write_save_record(SaveMapInfo{}, false), expected);
  EXPECT_EQ(write_save_record(SavePanorama{}, false), std::vector<std::uint8_t>{0x00});

  SavePanorama panorama;
  // A negative integer is written as its 32-bit pattern in five groups: 8F carries the top 4 bits
  // and the other four bytes 7 bits each, hence size 5.
  panorama.pan_y = -1;
  EXPECT_EQ(write_save_record(panorama, false),
            (std::vector<std::uint8_t>{0x02, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}));
}

TEST(SaveMapTest, XmlEventsAndTileTables) {
  const std::string event = "<SaveMapEvent><position_x>3</position_x></SaveMapEvent>";
  SaveMapInfo with_event;
  with_event.events.emplace_back().position_x = 3;  // no id attribute: id 0

  // An events element with an end tag starts the list afresh even when it holds nothing, while a
  // self-closing one leaves the earlier events in place.
  const struct {
    std::string_view name;
    std::string children;
    std::vector<SaveMapEvent> events;
  } cases[] = {
      {"read in order, other children skipped",
       fmt::format("<events><Other/>{}<SaveMapEvent id=\"6\"/></events>", event),
       {with_event.events[0], [] {
          SaveMapEvent e;
          e.id = 6;
          return e;
        }()}},
      {"an element with an end tag empties the list", fmt::format("<events>{}</events><events></events>", event), {}},
      {"a self-closing element keeps it", fmt::format("<events>{}</events><events/>", event), with_event.events},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_xml_map_info(c.children).events, c.events);
  }

  const SaveMapInfo tiles = read_xml_map_info("<lower_tiles> 1 2\nx 300 </lower_tiles>");
  // Values are split at spaces and newlines; x becomes 0 and 300 keeps its low byte, 300 - 256 =
  // 44. The table shrinks to the four values given, and the upper table, not mentioned, keeps its
  // default.
  EXPECT_EQ(tiles.lower_tiles, (Bytes{1, 2, 0, 44}));
  EXPECT_EQ(tiles.upper_tiles, identity_tile_table());
}

TEST(SaveMapTest, XmlPanoramaReadsEveryRecordChild) {
  const std::string document =
      "<panorama><SavePanorama><pan_x>5</pan_x><pan_y>6</pan_y><other>1</other></SavePanorama>"
      "<Unknown><pan_x>9</pan_x></Unknown><SavePanorama><pan_y>-2</pan_y></SavePanorama></panorama>";
  XmlPullReader reader(document);
  ASSERT_TRUE(expect_xml_root(reader, "panorama"));
  SavePanorama panorama;
  const auto read = panorama.read_xml(reader);
  ASSERT_TRUE(read) << read.error().format_message();
  // Both record elements fill the same panorama: the second replaces pan_y 6 with -2 and leaves
  // pan_x at 5.
  EXPECT_EQ(panorama, (SavePanorama{.pan_x = 5, .pan_y = -2}));
}

TEST(SaveMapTest, DamagedEventsFailOrStayBounded) {
  // A count far beyond the data builds no more than the read's allowance
  // of default events.
  const auto huge = test::read_lcf_fixture<SaveMapInfo>(
      LcfBuilder().chunk(11, LcfBuilder().ber(0x7FFFFFFF).ber(1).ber(0)).bytes());
  ASSERT_TRUE(huge) << huge.error().format_message();
  // The added 1 is the event that is really in the data, id 1 followed by its closing 0.
  EXPECT_LE(huge->events.size(), limits::kDefaultElementsPastEnd + 1);

  // An error inside an event ends the read.
  const auto cut = test::read_lcf_fixture<SaveMapInfo>(
      LcfBuilder().chunk(11, LcfBuilder().ber(1).ber(1).raw({0x54, 0x08, 0x00})).bytes());
  // The input is 0B 05 01 01 54 08 00. The count and event id fill offsets 2 and 3, the header 54
  // 08 the next two, so the real's 8 bytes should begin at 6, where one byte is left.
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().format_message(), "unexpected EOF at offset 6");

  const auto tiles = test::read_lcf_fixture<SaveMapInfo>(std::vector<std::uint8_t>{0x15, 0x81, 0x10, 0x00});
  ASSERT_FALSE(tiles);
  EXPECT_EQ(tiles.error().format_message(), "unexpected EOF at offset 3");
}

}  // namespace
}  // namespace corvalen::lcf
