/*
 * Checks how choose_game_encoding() settles on a text encoding. An encoding named in RPG_RT.ini
 * decides; otherwise candidates are detected from the database text, and the one whose decoded
 * asset names match files on disk is preferred. Without a database the locale decides. Each test
 * writes a tiny database into a temporary folder and computes the candidates itself, so
 * expectations follow the detector and name no fixed code page.
 */
#include "vfs/discovery/game_encoding.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lcf/database/database.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/encoding_detection.hpp"
#include "lcf/text/encoding_samples.hpp"
#include "lcf/text/unicode.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

// A database whose only non-ASCII text is the system graphic's name.
lcf::Bytes database_naming_system_graphic(std::string_view name) {
  return corvalen::test::LcfBuilder()
      .header("LcfDataBase")
      .record_chunk(22, corvalen::test::LcfBuilder().text_chunk(19, name))
      .ber(0)
      .bytes();
}

// Each call builds a new NativeFs, so files written between two calls are looked up afresh.
FileSystemView view_of(const test::TempDir& dir) {
  return FileSystemView::from_filesystem(std::make_shared<NativeFs>(dir.path()));
}

const lcf::FixedEnvironment kNoLocale;

// Shift_JIS bytes of "システム", a plausible text in several code pages.
constexpr std::string_view kSystemName = "\x83\x56\x83\x58\x83\x65\x83\x80";

TEST(GameEncoding, AssetNamesPickTheCandidateThatFindsTheFiles) {
  const lcf::Bytes database = database_naming_system_graphic(kSystemName);
  const auto raw = lcf::read_ldb_raw(database);
  ASSERT_TRUE(raw);
  const auto candidates = lcf::detect_database_encoding(*raw, {}, {});
  // The test needs a runner-up, since choosing it over the favourite is what proves that files
  // matter.
  ASSERT_GE(candidates.size(), 2u);
  const std::string name_bytes(kSystemName);

  const test::TempDir dir;
  dir.write("RPG_RT.ldb", std::string(database.begin(), database.end()));
  // No file under any decoding: the best candidate.
  EXPECT_EQ(choose_game_encoding(view_of(dir), {}, kNoLocale), candidates[0]);

  const std::string second_name = lcf::decode_with_encoding_name(lcf::as_bytes(name_bytes), candidates[1]);
  // If both candidates decoded the name alike, the file would be found under either and the choice
  // would show nothing.
  ASSERT_NE(second_name, lcf::decode_with_encoding_name(lcf::as_bytes(name_bytes), candidates[0]));
  // Only the second decoding leads to this file, which lifts that candidate above the first.
  dir.write("System/" + second_name + ".png", "");
  EXPECT_EQ(choose_game_encoding(view_of(dir), {}, kNoLocale), candidates[1]);
}

TEST(GameEncoding, IniNamesTheEncodingUnlessItSaysAuto) {
  const lcf::Bytes database = database_naming_system_graphic(kSystemName);
  const auto candidates = lcf::detect_database_encoding(*lcf::read_ldb_raw(database), {}, {});
  ASSERT_FALSE(candidates.empty());
  const test::TempDir dir;
  dir.write("RPG_RT.ldb", std::string(database.begin(), database.end()));
  dir.write("RPG_RT.ini", "[Corvalen]\nEncoding=1251\n");
  // The expected value is parsed from the same ini text, so the test does not depend on how the
  // encoding is spelled.
  EXPECT_EQ(choose_game_encoding(view_of(dir), {}, kNoLocale), lcf::encoding_from_ini_bytes(lcf::as_bytes(
                                                                    std::string_view("[Corvalen]\nEncoding=1251\n"))));
  // In capitals, the word still means detection, so the database decides again.
  dir.write("RPG_RT.ini", "[Corvalen]\nEncoding=AUTO\n");
  EXPECT_EQ(choose_game_encoding(view_of(dir), {}, kNoLocale), candidates[0]);
}

TEST(GameEncoding, RenamedDataFilesAreReadUnderTheirAliases) {
  const lcf::Bytes database = database_naming_system_graphic(kSystemName);
  const auto candidates = lcf::detect_database_encoding(*lcf::read_ldb_raw(database), {}, {});
  ASSERT_FALSE(candidates.empty());
  const test::TempDir dir;
  // There is no RPG_RT.ldb here, so the database can be reached only through the alias.
  dir.write("RPG_RT.dat", std::string(database.begin(), database.end()));
  const FileAliases aliases{{"ldb", "dat"}};
  EXPECT_EQ(choose_game_encoding(view_of(dir), aliases, kNoLocale), candidates[0]);
  // Without the alias there is no database: the locale's default.
  EXPECT_EQ(choose_game_encoding(view_of(dir), {}, kNoLocale), lcf::encoding_from_locale(kNoLocale));
}

}  // namespace
}  // namespace corvalen::vfs
