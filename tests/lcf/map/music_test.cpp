/*
 * Checks that Music and Sound settings are read alike from LCF chunks and XML, and that the
 * writer's bytes have the expected form and read back equal. One field table produces both input
 * forms, and templates run the Music and Sound functions through the same steps. The readers fill
 * an existing setting, so fields absent from the input keep their earlier values; several tests
 * depend on this to tell a skipped value from one read as 0.
 */
#include "lcf/map/music.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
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

// One field of a setting in both forms: integers have `number`, the name
// has its text.
struct FieldValue {
  std::uint32_t id;
  std::string_view element;
  std::string_view text;
  // Selects the chunk form in lcf_chunks: with a number the field becomes an integer chunk,
  // without one a text chunk. The XML form uses `text` in both cases, so the two must agree.
  std::optional<std::int32_t> number;
};

// Every field non-default, plus a fade-in that a Sound must ignore.
constexpr FieldValue kFields[] = {
    {1, "name", "Battle 2", std::nullopt}, {2, "fadein", "1500", 1500},  {3, "volume", "-5", -5},
    {4, "tempo", "150", 150},              {5, "balance", "2147483647", 2147483647},
};

LcfBuilder lcf_chunks() {
  LcfBuilder chunks;
  for (const auto& field : kFields) {
    // Tests whether a number is present, not whether it is nonzero, so a field with the value 0
    // would still become an integer chunk.
    if (field.number) {
      chunks.int_chunk(field.id, *field.number);
    } else {
      chunks.text_chunk(field.id, field.text);
    }
  }
  return chunks;
}

std::string xml_children() {
  std::string children;
  for (const auto& field : kFields) children += fmt::format("<{0}>{1}</{0}>", field.element, field.text);
  return children;
}

// The setting type appears only as the return type and cannot be deduced, so callers name it; the
// type of the read function is deduced.
template <typename Setting, typename Read>
Setting read_lcf(const std::vector<std::uint8_t>& bytes, Read read) {
  LcfReader reader(bytes, "");
  Setting setting;
  const auto result = read(setting, reader);
  // A failed read is recorded here and the setting is still returned, with whatever was read
  // before the error.
  EXPECT_TRUE(result) << result.error().format_message();
  return setting;
}

// `body` is the content of the element that holds the setting.
template <typename Setting, typename Read>
LcfResult<Setting> read_xml(std::string_view body, Read read) {
  const std::string document = fmt::format("<holder>{}</holder>", body);
  XmlPullReader reader(document);
  // The setting readers look at the children of the current element, so the holder element has to
  // be entered before the call.
  CORVALEN_RETURN_IF_ERROR(expect_xml_root(reader, "holder"));
  Setting setting;
  CORVALEN_RETURN_IF_ERROR(read(setting, reader));
  return setting;
}

template <typename Setting>
Bytes write(const Setting& setting, std::string_view encoding = "") {
  LcfWriter writer(false, encoding);
  setting.write_lcf(writer);
  Bytes bytes = std::move(writer).into_bytes();
  // Holds the reported size against the real byte count, with an empty writer of the same encoding
  // because the name's length in bytes depends on it.
  EXPECT_EQ(setting.lcf_size(LcfWriter(false, encoding)), bytes.size());
  return bytes;
}

TEST(MusicRecord, DefaultsAreThoseOfANewSetting) {
  const Music music;
  EXPECT_EQ(music.name, "(OFF)");
  EXPECT_EQ(music.fadein, 0);
  EXPECT_EQ(music.volume, 100);
  EXPECT_EQ(music.tempo, 100);
  EXPECT_EQ(music.balance, 50);
  const Sound sound;
  EXPECT_EQ(sound.name, "(OFF)");
  EXPECT_EQ(sound.volume, 100);
  EXPECT_EQ(sound.tempo, 100);
  EXPECT_EQ(sound.balance, 50);
}

TEST(MusicRecord, EveryFieldReadsEqualFromLcfAndXml) {
  Music music_expected;
  music_expected.name = "Battle 2";
  music_expected.fadein = 1500;
  music_expected.volume = -5;
  music_expected.tempo = 150;
  music_expected.balance = 2147483647;
  Sound sound_expected;
  sound_expected.name = "Battle 2";
  sound_expected.volume = -5;
  sound_expected.tempo = 150;
  sound_expected.balance = 2147483647;

  const auto lcf = LcfBuilder().record(lcf_chunks()).bytes();
  const std::string xml = xml_children();

  // Both calls read the same bytes. The Sound read has to pass over chunk 2, the fade-in, and
  // still find the chunks after it.
  EXPECT_EQ(read_lcf<Music>(lcf, read_lcf_music), music_expected);
  EXPECT_EQ(read_lcf<Sound>(lcf, read_lcf_sound), sound_expected);
  EXPECT_EQ(read_xml<Music>("<Music>" + xml + "</Music>", read_xml_music), music_expected);
  EXPECT_EQ(read_xml<Sound>("<Sound>" + xml + "</Sound>", read_xml_sound), sound_expected);
}

TEST(MusicLcf, FieldRulesAndTheChunkLoop) {
  // An integer chunk of a size other than 1 to 5 gives 0; an empty name
  // chunk gives an empty name; unknown ids are skipped; reading stops at id
  // 0 and leaves the rest.
  const auto bytes = LcfBuilder()
                         .chunk(3, LcfBuilder().raw({0x50, 0, 0, 0, 0, 0}))
                         .chunk(4, LcfBuilder())
                         .chunk(1, LcfBuilder())
                         .chunk(9, LcfBuilder().raw({0xFF, 0xFF}))
                         .int_chunk(5, 20)
                         .ber(0)
                         .int_chunk(2, 700)
                         .bytes();
  LcfReader reader(bytes, "");
  Music music;
  ASSERT_TRUE(read_lcf_music(music, reader));
  Music expected;
  expected.name = "";
  expected.volume = 0;
  expected.tempo = 0;
  expected.balance = 20;
  EXPECT_EQ(music, expected);
  // The chunk after the closing 0 takes 4 bytes: its id, its size, and two BER bytes for 700. The
  // reader stops right before them.
  EXPECT_EQ(reader.position(), bytes.size() - 4);
}

TEST(MusicLcf, NameIsDecodedAndANameCutOffFailsLeavingIt) {
  // The byte 0xE2 is the letter â in code page 1252, so the name compares equal only after
  // decoding.
  const auto good = LcfBuilder().text_chunk(1, "Ch\xE2teau").ber(0).bytes();
  LcfReader latin(good, "1252");
  Sound sound;
  ASSERT_TRUE(read_lcf_sound(sound, latin));
  EXPECT_EQ(sound.name, "Ch\u00e2teau");

  // The volume chunk fills offsets 0 to 2, the name's id is at 3 and its size 9 at 4. The text
  // would start at 5, and only four of the nine bytes are there.
  const auto cut = LcfBuilder().int_chunk(3, 10).chunk_sized(1, 9, LcfBuilder().text("Town")).bytes();
  LcfReader reader(cut, "");
  Music music;
  const auto result = read_lcf_music(music, reader);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), (LcfError{LcfError::Eof{5, 9}}));
  // The name is left alone when its text cannot be read in full, while the volume read before it
  // stays in the setting.
  EXPECT_EQ(music.name, "(OFF)");
  EXPECT_EQ(music.volume, 10);

  // The chunk states two bytes but holds only 0x81, which needs a successor. The error offset 3 is
  // the end of the data.
  const std::vector<std::uint8_t> ber_cut = {0x03, 0x02, 0x81};
  LcfReader ber_reader(ber_cut, "");
  EXPECT_EQ(read_lcf_music(music, ber_reader).error(), (LcfError{LcfError::Ber{3}}));
}

TEST(MusicXml, EveryMusicChildIsReadAndOthersSkipped) {
  // The first Music sits inside another element and is not read. The others all fill the same
  // setting: the name comes from the first of them, the empty one changes nothing, and the last
  // overwrites volume 70 with 90. The tempo that is no number and the empty balance keep their
  // defaults of 100 and 50.
  const auto music = read_xml<Music>(
      "<other><Music><volume>1</volume></Music></other>"
      "<Music><name> Field 1 </name><volume>70</volume><tempo>fast</tempo><unknown><x/>9</unknown>"
      "<balance/></Music>"
      "<Music/>"
      "<Music><volume>90</volume><fadein>250</fadein></Music>",
      read_xml_music);
  ASSERT_TRUE(music) << music.error().format_message();
  Music expected;
  expected.name = " Field 1 ";
  expected.volume = 90;
  expected.fadein = 250;
  EXPECT_EQ(*music, expected);

  // The fallback has the name "x" so that it differs from a default Music; a failed read then
  // fails the comparison instead of passing by chance.
  EXPECT_EQ(read_xml<Music>("", read_xml_music).value_or(Music{"x", 0, 100, 100, 50}), Music{});
  EXPECT_FALSE(read_xml<Sound>("<Sound><name>a</nom></Sound>", read_xml_sound));
}

TEST(MusicWriter, BytesAndSizes) {
  Music music;
  music.name = "Town";
  music.volume = 80;
  music.balance = -1;
  Sound sound;
  sound.name = "";
  sound.tempo = 300;
  struct Case {
    std::string_view label;
    Bytes bytes;
    Bytes expected;
  };
  // Fields other than the name are left out while they hold their defaults, so Town has chunks for
  // volume and balance but none for fade-in or tempo. A tempo of 300 is 0x82 0x2C, 2 * 128 + 44.
  // The two encoded characters take two bytes each, hence the name size 4. The write calls run
  // while this table is built, so a failed size check inside them carries no case label.
  const Case cases[] = {
      // The name is written also when it is the default or empty.
      {"default music", write(Music{}), {0x01, 0x05, '(', 'O', 'F', 'F', ')', 0x00}},
      {"default sound", write(Sound{}), {0x01, 0x05, '(', 'O', 'F', 'F', ')', 0x00}},
      {"music", write(music),
       {0x01, 0x04, 'T', 'o', 'w', 'n', 0x03, 0x01, 0x50, 0x05, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
      {"sound", write(sound), {0x01, 0x00, 0x04, 0x02, 0x82, 0x2C, 0x00}},
      {"encoded name", write(Music{"\u3042\u3044", 0, 100, 100, 50}, "932"),
       {0x01, 0x04, 0x82, 0xA0, 0x82, 0xA2, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.bytes, c.expected);
  }
}

TEST(MusicWriter, ReadsBackEqual) {
  // None of the numbers is a default, so each one is written. 16384 is 2^14, the smallest value
  // that needs three BER bytes.
  const Music music{"\u6226\u95d8", -1, 0, 16384, 100};
  const Sound sound{"", 2147483647, -2147483647 - 1, 0};
  const Bytes music_bytes = write(music, "932");
  const Bytes sound_bytes = write(sound, "932");
  LcfReader music_reader(music_bytes, "932");
  // Starts with a name and fade-in that are not in the data, so the comparison fails if either is
  // not overwritten. The other values are the defaults, which the writer would leave out.
  Music music_read{"stale", 9, 100, 100, 50};
  ASSERT_TRUE(read_lcf_music(music_read, music_reader));
  EXPECT_EQ(music_read, music);
  LcfReader sound_reader(sound_bytes, "932");
  Sound sound_read;
  ASSERT_TRUE(read_lcf_sound(sound_read, sound_reader));
  EXPECT_EQ(sound_read, sound);
}

}  // namespace
}  // namespace corvalen::lcf
