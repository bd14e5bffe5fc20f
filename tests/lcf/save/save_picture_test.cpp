/*
 * Checks that a saved picture reads the same from LCF and XML, and that the writer leaves out
 * default values and, without the 2003 setting, the fields tied to it. The flags get their own
 * cases: an empty chunk clears them, while an absent chunk or an XML element keeps those it does
 * not name. Chunks cut short must fail with a known message and offset.
 */
#include "lcf/save/save_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_party_fixtures.hpp"
#include "support/lcf/save/save_system_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::write_save_record;

TEST(SavePictureTest, BothFormsReadEveryField) {
  test::expect_fixture_reads_equal<SavePicture>(test::save_picture_fields());
}

TEST(SavePictureTest, The2003WriterLaysOutEveryFieldAsTheFixture) {
  EXPECT_EQ(write_save_record(test::nondefault_save_picture(), true),
            test::record_fixture(test::save_picture_fields()).lcf);
}

TEST(SavePictureTest, WithoutThe2003SettingItsOnlyFieldsAreDroppedAndTheFlagsReadBackFalse) {
  const SavePicture picture = test::nondefault_save_picture();
  const Bytes bytes = write_save_record(picture, false);
  const auto read = test::read_lcf_fixture<SavePicture>(bytes);
  ASSERT_TRUE(read) << read.error().format_message();

  SavePicture expected = picture;
  expected.id = 0;  // the list writes the id
  const SavePicture defaults;
  // Their chunks are not written, so on reading these fields keep the values of a fresh picture.
  expected.spritesheet_cols = defaults.spritesheet_cols;
  expected.spritesheet_rows = defaults.spritesheet_rows;
  expected.spritesheet_frame = defaults.spritesheet_frame;
  expected.spritesheet_speed = defaults.spritesheet_speed;
  expected.frames = defaults.frames;
  expected.spritesheet_play_once = defaults.spritesheet_play_once;
  expected.cext_flip = defaults.cext_flip;
  expected.cext_blend_mode = defaults.cext_blend_mode;
  expected.cext_type = defaults.cext_type;
  // The flags chunk is still written, but with size 0, and that clears even the flags that are on
  // by default.
  expected.flags = {};
  EXPECT_EQ(*read, expected);
  // All-false flags still differ from the defaults, so the second write produces the empty flags
  // chunk again.
  EXPECT_EQ(write_save_record(*read, false), bytes);
}

struct WriterCase {
  std::string_view name;
  std::function<void(SavePicture&)> change;
  bool engine_2003;
  std::vector<std::uint8_t> expected;
  std::string_view encoding = "";
};

TEST(SavePictureTest, WriterLeavesOutDefaultsAndHonoursThe2003Setting) {
  // Turns on one flag on top of the picture's defaults. The battle-end case therefore gives 0x63,
  // bits 0, 1, 5 and 6: the new flag and three that were already on.
  const auto set_flag = [](SavePictureFlag flag) {
    return [flag](SavePicture& picture) { picture.flags[static_cast<std::size_t>(flag)] = true; };
  };
  // A default picture is only the closing 0. Reals are compared with their default as numbers, so
  // -0.0 is left out and NaN is written. 100.5 is 0x4059200000000000, stored low byte first. The
  // target zoom and map layer are written at 0 because their defaults are not 0. The name is one
  // character that takes 2 bytes in code page 932, against 3 in UTF-8.
  const WriterCase cases[] = {
      {"default 2003", [](SavePicture&) {}, true, {0x00}},
      {"default 2000", [](SavePicture&) {}, false, {0x00}},
      {"sheet and type 2003",
       [](SavePicture& p) {
         p.spritesheet_cols = 4;
         p.cext_type = 2;
       },
       true,
       {0x13, 0x01, 0x04, 0x81, 0x4A, 0x01, 0x02, 0x00}},
      {"sheet and type 2000",
       [](SavePicture& p) {
         p.spritesheet_cols = 4;
         p.cext_type = 2;
       },
       false,
       {0x00}},
      {"battle-end flag 2003", set_flag(SavePictureFlag::erase_on_battle_end), true, {0x1B, 0x01, 0x63, 0x00}},
      {"battle-end flag 2000", set_flag(SavePictureFlag::erase_on_battle_end), false, {0x1B, 0x00, 0x00}},
      {"zoom 100.0", [](SavePicture& p) { p.current_magnify = 100.0; }, true, {0x00}},
      {"zoom 100.5",
       [](SavePicture& p) { p.current_magnify = 100.5; },
       true,
       {0x07, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x59, 0x40, 0x00}},
      {"minus zero", [](SavePicture& p) { p.start_x = -0.0; }, true, {0x00}},
      {"NaN",
       [](SavePicture& p) { p.start_x = std::numeric_limits<double>::quiet_NaN(); },
       false,
       {0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F, 0x00}},
      {"target zoom 0", [](SavePicture& p) { p.finish_magnify = 0; }, false, {0x21, 0x01, 0x00, 0x00}},
      {"map layer 0", [](SavePicture& p) { p.map_layer = 0; }, false, {0x19, 0x01, 0x00, 0x00}},
      {"name measured after encoding",
       [](SavePicture& p) { p.name = "\u65e5"; },
       false,
       {0x01, 0x02, 0x93, 0xFA, 0x00},
       "932"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavePicture picture;
    c.change(picture);
    EXPECT_EQ(write_save_record(picture, c.engine_2003, c.encoding), c.expected);
  }
}

TEST(SavePictureTest, FlagsChunkReplacesEveryFlag) {
  const auto read_flags = [](const LcfBuilder& chunk) {
    const auto picture = test::read_lcf_fixture<SavePicture>(LcfBuilder(chunk).ber(0).bytes());
    EXPECT_TRUE(picture) << picture.error().format_message();
    return picture.value_or(SavePicture{}).flags;
  };
  // With no byte to take flags from, all of them become false rather than keeping their defaults.
  EXPECT_EQ(read_flags(LcfBuilder().chunk(27, LcfBuilder())), SavePictureFlags{});
  // Bit 7 is not a flag.
  EXPECT_EQ(read_flags(LcfBuilder().chunk(27, LcfBuilder().raw({0xD2}))),
            (SavePictureFlags{false, true, false, false, true, false, true}));
  EXPECT_EQ(read_flags(LcfBuilder()), kSavePictureDefaultFlags);

  const auto xml = test::read_xml_fixture<SavePicture>(
      "<flags><SavePicture_Flags><affected_by_tint>T</affected_by_tint></SavePicture_Flags></flags>");
  ASSERT_TRUE(xml) << xml.error().format_message();
  // XML sets flags one by one, so those without an element keep their defaults.
  SavePictureFlags expected = kSavePictureDefaultFlags;
  expected[static_cast<std::size_t>(SavePictureFlag::affected_by_tint)] = true;
  EXPECT_EQ(xml->flags, expected);
}

TEST(SavePictureTest, ChunksRunningPastTheDataFail) {
  // Offsets count from the start of the input. In the image case the chunk 19 01 00 and the header
  // 1C 04 fill offsets 0 to 4, so the data should begin at 5. The integer fails at 3, not 2, since
  // 0x81 is present but announces another byte.
  const struct {
    std::string_view name;
    std::vector<std::uint8_t> bytes;
    std::string_view message;
  } cases[] = {
      {"real", {0x02, 0x08, 0x01, 0x02, 0x03, 0x04}, "unexpected EOF at offset 2"},
      {"text", {0x01, 0x05, 'a', 'b'}, "unexpected EOF at offset 2"},
      {"image data", {0x19, 0x01, 0x00, 0x1C, 0x04, 0x01}, "unexpected EOF at offset 5"},
      {"flags without a byte", {0x1B, 0x01}, "unexpected EOF at offset 2"},
      {"integer cut off", {0x0F, 0x02, 0x81}, "malformed BER/VLQ integer at offset 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = test::read_lcf_fixture<SavePicture>(c.bytes);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().format_message(), c.message);
  }
}

}  // namespace
}  // namespace corvalen::lcf
