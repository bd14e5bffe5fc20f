/*
 * Checks how describe_save turns the bytes of a save into one JSON text for the host, and which
 * values summary_from_save takes from a save already read. The helpers build save bytes in memory,
 * and describe() passes them on with a marked buffer and hands back the return code and text: 1
 * for a described save, -1 for unsupported bytes, -2 for a buffer too small for the description.
 * The last test leaves out bytes and JSON and looks at the summary's fields directly.
 */
#include "ios/save_description.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/patch/global_save.hpp"
#include "ios/save_summary.hpp"
#include "lcf/limits.hpp"
#include "lcf/save/lsd.hpp"
#include "lcf/text/unicode.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::ios {
namespace {

using namespace std::string_view_literals;

// 24 characters long, so it needs a buffer of 25 with its NUL; the buffer test depends on both
// numbers.
constexpr std::string_view kUnsupported = R"({"status":"unsupported"})";

struct Answer {
  std::int32_t result;
  std::string text;  // up to the NUL, or the whole buffer when none was written
  friend bool operator==(const Answer&, const Answer&) = default;
};

// The buffer starts full of '#', so a call that writes nothing can be told from one that writes an
// empty text: the first gives back all the marks, the second an empty string. With capacity 0
// there is no mark to see and the text is empty either way.
Answer describe(std::span<const std::uint8_t> bytes, const char* options, std::size_t capacity = 4096) {
  std::string buffer(capacity, '#');
  const std::int32_t result = describe_save(bytes.data(), bytes.size(), options, buffer.data(), capacity);
  const auto end = buffer.find('\0');
  return {result, end == std::string::npos ? buffer : buffer.substr(0, end)};
}

lcf::Bytes bytes_of(std::string_view text) {
  const auto bytes = lcf::as_bytes(text);
  return {bytes.begin(), bytes.end()};
}

// A failed write is reported with EXPECT because gtest's ASSERT cannot stand in a function that
// returns a value; the test then goes on with empty bytes.
lcf::Bytes lsd(const lcf::Save& save, std::string_view encoding = "") {
  auto bytes = lcf::write_lsd(save, false, encoding);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(lcf::Bytes{});
}

// Alex at level 5 with 40 HP on map 12, saved 7 times in slot 2, three
// party members, one minute played, saved on 2023-03-15 06:00 UTC.
lcf::Save alex_save(std::int32_t save_slot = 2) {
  lcf::Save save;
  save.title.hero_name = "Alex";
  save.title.hero_level = 5;
  save.title.hero_hp = 40;
  // Day 25569 is 1970-01-01, so this is 19431.25 days later; times 86400 that makes 1678860000,
  // the epoch in the expected answers.
  save.title.timestamp = 45000.25;
  save.party_location.map_id = 12;
  save.system.save_count = 7;
  save.system.save_slot = save_slot;
  // Sixty frames make a second, so 3600 become the 60 seconds of playtime.
  save.system.frame_count = 3600;
  save.inventory.party = {1, 2, 3};
  return save;
}

lcf::Bytes global_save_file() {
  runtime::GlobalSave global_save;
  global_save.switches = lcf::FlagSet(2);
  global_save.variables = {1, 2, 3};
  return global_save.serialize();
}

// Faces 1 and 3 are named and there is no party list, so the party counts as 2. The spaces round
// the hero's name must be gone from the title, and with no level given the title carries no level
// either.
constexpr std::string_view kMiaXml =
    "\xEF\xBB\xBF\xEF\xBB\xBF\n\n  \t<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<LSD><Save><title><SaveTitle><hero_name>  Mia </hero_name><face1_name>Mia</face1_name>"
    "<face3_name>Bo</face3_name></SaveTitle></title></Save></LSD>\n";

TEST(SaveDescription, DescribesEachKindOfSave) {
  struct Case {
    const char* what;
    lcf::Bytes bytes;
    const char* options;
    std::string_view expected;
  };
  const lcf::Bytes alex = lsd(alex_save());
  // The texts are compared whole: keys stand in alphabetical order, and a part without a value,
  // such as an empty save's savedAt, is left out. The number in the host's file name beats the
  // stored slot, so Save03.lsd gives 3 although the save says 2. A stored slot of 0 means none,
  // while the name Save0.lsd does mean slot 0. The j delimiter is needed where a level's closing
  // bracket meets a quote, which would end a plain raw string. "\x0B" stands apart because the a
  // of "anything" would count as a hex digit.
  const Case cases[] = {
      {"a binary save named by the host", alex, R"({"fileName":"Save03.lsd"})",
       R"({"badges":["LCF Save","Save03.lsd"],"excerpt":{"text":"Lv.5 • HP 40 • Party 3 • Saves 7"},)"
       R"("kind":"slot","location":{"text":"Map 0012"},"playtime":{"seconds":60},"savedAt":{"epoch":1678860000},)"
       R"j("slot":{"name":"Save 03","number":3},"status":"ok","title":{"text":"Alex (Lv.5)"}})j"},
      {"without a name the save's own slot counts", alex, nullptr,
       R"({"badges":["LCF Save","Save02.lsd"],"excerpt":{"text":"Lv.5 • HP 40 • Party 3 • Saves 7"},)"
       R"("kind":"slot","location":{"text":"Map 0012"},"playtime":{"seconds":60},"savedAt":{"epoch":1678860000},)"
       R"j("slot":{"name":"Save 02","number":2},"status":"ok","title":{"text":"Alex (Lv.5)"}})j"},
      {"no slot at all", lsd(alex_save(0)), R"({"fileName":"backup.bin"})",
       R"({"badges":["LCF Save"],"excerpt":{"text":"Lv.5 • HP 40 • Party 3 • Saves 7"},)"
       R"("kind":"slot","location":{"text":"Map 0012"},"playtime":{"seconds":60},"savedAt":{"epoch":1678860000},)"
       R"j("slot":{"name":"backup.bin"},"status":"ok","title":{"text":"Alex (Lv.5)"}})j"},
      {"an empty name is a name", lsd(alex_save(0)), R"({"fileName":"","file_name":"Save09.lsd"})",
       R"({"badges":["LCF Save"],"excerpt":{"text":"Lv.5 • HP 40 • Party 3 • Saves 7"},)"
       R"("kind":"slot","location":{"text":"Map 0012"},"playtime":{"seconds":60},"savedAt":{"epoch":1678860000},)"
       R"j("slot":{"name":""},"status":"ok","title":{"text":"Alex (Lv.5)"}})j"},
      {"an empty save is titled by its slot", lsd(lcf::Save{}), R"({"file_name":"Save0.lsd"})",
       R"({"badges":["LCF Save","Save0.lsd"],"kind":"slot","slot":{"name":"Save 00","number":0},)"
       R"("status":"ok","title":{"text":"Save 00"}})"},
      {"a global save without a name", global_save_file(), nullptr,
       R"({"badges":["Global"],"excerpt":{"text":"2 switches • 3 variables"},"kind":"global",)"
       R"("slot":{"name":"Global Save"},"status":"ok","title":{"text":"Global Save"}})"},
      {"DynRPG data is known by its name alone", bytes_of("\x0B" "anything"), R"({"fileName":"Save05.dyn"})",
       R"({"badges":["DynRPG","Save05.lsd"],"excerpt":{"text":"DynRPG per-slot extension data"},)"
       R"("kind":"dynrpg","slot":{"name":"DynRPG Slot 05","number":5},"status":"ok",)"
       R"("title":{"text":"DynRPG Slot 05"}})"},
      {"XML after byte-order marks and blank lines", bytes_of(kMiaXml), R"({"fileName":"saves/SAVE123.NSD"})",
       R"({"badges":["XML Save","Save123.lsd"],"excerpt":{"text":"Party 2"},"kind":"slot",)"
       R"("slot":{"name":"Save 123","number":123},"status":"ok","title":{"text":"Mia"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = describe(c.bytes, c.options);
    EXPECT_EQ(answer.result, 1);
    EXPECT_EQ(answer.text, c.expected);
  }
}

TEST(SaveDescription, OptionsThatNameNothing) {
  // Each of these leaves the slot to the save itself (slot 2).
  const lcf::Bytes alex = lsd(alex_save());
  // A fileName of the wrong type still hides file_name, so the first case does not take up slot 9.
  // Options that are an array, cut short, empty or not UTF-8 are passed over without failing the
  // call. The spaces and the capital in " Auto " do not make it an unknown encoding.
  for (const char* options : {R"({"fileName":4,"file_name":"Save09.lsd"})", "[\"Save09.lsd\"]",
                              "{\"fileName\":\"Save09.lsd\"", "", "\xFF{}", R"({"encoding":" Auto "})"}) {
    SCOPED_TRACE(options);
    const Answer answer = describe(alex, options);
    EXPECT_EQ(answer.result, 1);
    EXPECT_NE(answer.text.find(R"("slot":{"name":"Save 02","number":2})"), std::string::npos) << answer.text;
  }
}

TEST(SaveDescription, EncodingOptionDecodesTheHeroName) {
  lcf::Save save = alex_save();
  save.title.hero_name = "アレックス";
  // The name is stored in code page 932, not UTF-8; the spaces round the number in the option
  // below must not matter.
  const lcf::Bytes shift_jis = lsd(save, "932");
  EXPECT_NE(describe(shift_jis, R"({"encoding":" 932 "})").text.find(R"j("title":{"text":"アレックス (Lv.5)"})j"),
            std::string::npos);
  // An unknown encoding name makes the answer unsupported, although the same bytes were described
  // just before.
  EXPECT_EQ(describe(shift_jis, R"({"encoding":"cp-nothing"})").text, kUnsupported);
}

TEST(SaveDescription, UnsupportedBytes) {
  // The hero's name claims 20 bytes; 2 follow.
  const lcf::Bytes damaged = test::LcfBuilder()
                                 .header("LcfSaveData")
                                 .chunk(100, test::LcfBuilder().chunk_sized(11, 20, test::LcfBuilder().text("ab")))
                                 .bytes();
  // Losing the last byte leaves the header whole, so the damage lies in the values behind it.
  lcf::Bytes damaged_global = global_save_file();
  damaged_global.pop_back();
  // An empty save padded with zeros to one byte over the limit. The padding does not stop the
  // read, as the last check shows, so the size alone decides here.
  lcf::Bytes oversized = lsd(lcf::Save{});
  oversized.resize(limits::kDescribedSaveBytes + 1, 0);
  // A DynRPG name does not rescue a save or global save that fails to read.
  const char* dynrpg = R"({"fileName":"Save05.dyn"})";
  const std::tuple<const char*, lcf::Bytes, const char*> cases[] = {
      {"garbage", bytes_of("hello, world"), nullptr},
      {"garbage with another name", bytes_of("hello, world"), R"({"fileName":"Save05.lsd"})"},
      {"a damaged binary save", damaged, dynrpg},
      {"a damaged global save", damaged_global, dynrpg},
      {"XML of another file", bytes_of("<?xml version=\"1.0\"?><LMU><Map/></LMU>"), dynrpg},
      {"XML that is not UTF-8", bytes_of("\xFF<LSD><Save/></LSD>"), nullptr},
      {"more than 16 MiB", oversized, nullptr},
  };
  for (const auto& [what, bytes, options] : cases) {
    SCOPED_TRACE(what);
    // The parentheses round Answer keep the macro from taking the comma inside the braces as the
    // start of another argument.
    EXPECT_EQ(describe(bytes, options), (Answer{-1, std::string(kUnsupported)}));
  }
  // Right at the size limit the save still reads.
  oversized.pop_back();
  EXPECT_EQ(describe(oversized, nullptr).result, 1);
}

TEST(SaveDescription, BufferIsWrittenWholeOrNotAtAll) {
  const lcf::Bytes alex = lsd(alex_save());
  const std::string full = describe(alex, nullptr).text;
  const std::string untouched_unsupported(24, '#');
  struct Case {
    lcf::Bytes bytes;
    std::size_t capacity;
    Answer expected;
  };
  // The NUL needs room too: the text fits from full.size() + 1 on, and one byte less gives -2 with
  // the buffer unchanged. Capacity 0 gives 1, not -2. Unsupported bytes keep their -1 even where
  // their text does not fit.
  const Case cases[] = {
      {alex, full.size() + 1, {1, full}},
      {alex, full.size(), {-2, std::string(full.size(), '#')}},
      {alex, 0, {1, ""}},
      {bytes_of("junk"), 25, {-1, std::string(kUnsupported)}},
      {bytes_of("junk"), 24, {-1, untouched_unsupported}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    EXPECT_EQ(describe(c.bytes, nullptr, c.capacity), c.expected);
  }
  // A null buffer acts like capacity 0, whatever capacity is claimed: the result still tells
  // whether the save reads.
  EXPECT_EQ(describe_save(alex.data(), alex.size(), nullptr, nullptr, 100), 1);
  // The temporary bytes live until the call has returned, so the pointer stays valid; 4 is the
  // length of "junk".
  EXPECT_EQ(describe_save(bytes_of("junk").data(), 4, nullptr, nullptr, 100), -1);
  std::string buffer(64, '#');
  // A null pointer or a size of 0 gives -1 and writes nothing, though 64 bytes would hold the
  // unsupported text that garbage bytes get.
  EXPECT_EQ(describe_save(nullptr, 10, nullptr, buffer.data(), buffer.size()), -1);
  EXPECT_EQ(describe_save(alex.data(), 0, nullptr, buffer.data(), buffer.size()), -1);
  EXPECT_EQ(buffer, std::string(64, '#'));
}

TEST(SaveSummary, TimesAndCountsFromTheSave) {
  struct Case {
    double timestamp;
    std::int64_t saved_at;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  // 25569.5 lies half a day after the epoch: 0.5 * 86400 = 43200 seconds. A timestamp of 0.0 gives
  // 0, not the negative time 25569 days before the epoch. NaN and infinity give 0 as well, while a
  // finite value too large for 64 bits is held at the maximum.
  const Case cases[] = {
      {0.0, 0},
      {25569.0, 0},
      {25569.5, 43200},
      {25569.0 + 1.0 / 86400 * 0.5, 1},  // half a second rounds up
      {45000.25, 1678860000},
      {std::nan(""), 0},
      {infinity, 0},
      {1e300, std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timestamp);
    lcf::Save save;
    save.title.timestamp = c.timestamp;
    EXPECT_EQ(summary_from_save(save, std::nullopt).saved_at, c.saved_at);
  }
  lcf::Save save;
  // Must give 0, not the -1 second that -60 / 60 would make.
  save.system.frame_count = -60;
  save.system.switches = lcf::FlagSet(5);
  save.system.variables = {1, 2};
  // Faces 2 and 4 leave gaps, so the count must go on past an empty name.
  save.title.face2_name = "Bo";
  save.title.face4_name = "Mia";
  const SaveSummary summary = summary_from_save(save, "Save07.dyn");
  EXPECT_EQ(summary.playtime, 0);
  EXPECT_EQ(summary.party_size, 2u);  // no party list: the faces count
  EXPECT_EQ(summary.switch_count, 5u);
  EXPECT_EQ(summary.variable_count, 2u);
  EXPECT_TRUE(summary.has_slot);
  EXPECT_EQ(summary.slot, 7);
  EXPECT_EQ(summary.file_name, "Save07.dyn");
}

}  // namespace
}  // namespace corvalen::ios
