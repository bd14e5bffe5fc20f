/*
 * Parses meta files, picks the section that belongs to a game by file checksums, and derives the
 * extensions that stand in for ldb and lmt. Most tests are tables whose rows are compared with an
 * expected result, with real files in a temporary folder where checksums matter. The two known
 * checksums link the parts: a section name built from them matches a folder whose map tree and
 * database hold the check strings. Aliases come from the section chosen this way or, when it names
 * none, from the sizes of the two candidates.
 */
#include "vfs/discovery/meta.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lcf/limits.hpp"
#include "vfs/discovery/ext_guesser.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

// Known CRC-32 values of zlib's checksum.
constexpr std::string_view kCheckInput = "123456789";
// Eight lowercase hex digits, the exact text file_crc_hex must return.
constexpr std::string_view kCheckCrc = "cbf43926";
constexpr std::string_view kFoxInput = "The quick brown fox jumps over the lazy dog";
constexpr std::string_view kFoxCrc = "414fa339";

FileSystemView folder_view(const test::TempDir& dir) {
  return FileSystemView::from_filesystem(std::make_shared<NativeFs>(dir.path()));
}

TEST(MetaIni, ParsesLinesLikeTheMetaFileFormat) {
  // The byte order mark must be dropped, or the first key would not match "top". The line a=b:c
  // splits at the equals sign and keeps the colon in its value. "[Open" has no closing bracket, so
  // it starts no section and "after" still lands in Game. [GAME] reopens that same section in
  // another letter case, and its KEY overwrites the earlier value.
  const MetaIni ini = parse_meta_ini(
      "\xEF\xBB\xBF"
      "top = level\r\n"
      "# comment = no\r\n"
      "; other = no\n"
      "[ Game ] trailing text\n"
      "Key: value\n"
      "a=b:c\n"
      "quoted = \"x\" ; kept\n"
      "=no key\n"
      "no separator\n"
      "[Open\n"
      "after = open\n"
      "[GAME]\n"
      "KEY = replaced\n");
  struct Case {
    std::string_view section;
    std::string_view key;
    std::string_view value;  // "<absent>" when missing
  };
  const std::vector<Case> cases = {
      {"", "top", "level"},
      {"", "# comment", "<absent>"},
      {"", "; other", "<absent>"},
      {"game", "key", "replaced"},
      {"Game", "a", "b:c"},
      {"game", "quoted", "\"x\" ; kept"},
      {"game", "", "<absent>"},
      {"game", "no separator", "<absent>"},
      {"game", "after", "open"},
      {"Open", "after", "<absent>"},
  };
  for (const Case& c : cases) {
    // The marker is also passed as the default, so a missing key makes get return it, and has_key
    // must then be false.
    EXPECT_EQ(ini.get(c.section, c.key, "<absent>"), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ini.has_key(c.section, c.key), c.value != "<absent>") << c.section << "/" << c.key;
  }
}

TEST(GameMeta, AcceptsOnlyFormatVersionOne) {
  struct Case {
    std::string content;
    bool accepted;
  };
  // The version has to be the text 1 inside the Corvalen section, so 1.0 and a key before any
  // section are refused. The last row is well formed, but its padding pushes the file past
  // limits::kMetaFileBytes.
  const std::vector<Case> cases = {
      {"[corvalen]\nfileformatversion = 1\n", true},
      {"\xEF\xBB\xBF[Corvalen]\r\nFileFormatVersion=1\r\n", true},
      {"[Corvalen]\nFileFormatVersion=1.0\n", false},
      {"[Corvalen]\nOther=1\n", false},
      {"FileFormatVersion=1\n", false},
      {"[Corvalen]\nFileFormatVersion=1\n" + std::string(limits::kMetaFileBytes, '#'), false},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.write("Meta.ini", c.content);
    const GameMeta meta = read_game_meta(folder_view(dir), "Meta.ini");
    EXPECT_EQ(meta.ini.has_value(), c.accepted) << c.content.substr(0, 40);
    // The folder has no map tree to checksum, so no section is chosen even when the file is
    // accepted.
    EXPECT_EQ(meta.section, "");
  }
  test::TempDir empty;
  EXPECT_FALSE(read_game_meta(folder_view(empty), "Meta.ini").ini);
}

TEST(GameMeta, ChecksumsFilesWithZlibsCrc) {
  test::TempDir dir;
  dir.write("empty", "");
  dir.write("check", kCheckInput);
  const FileSystemView view = folder_view(dir);
  // The CRC-32 of no bytes is 0, printed with all its digits, which keeps an empty file apart from
  // a missing one.
  EXPECT_EQ(file_crc_hex(view, "empty"), "00000000");
  EXPECT_EQ(file_crc_hex(view, "check"), kCheckCrc);
  EXPECT_EQ(file_crc_hex(view, "missing"), "");
  EXPECT_EQ(file_crc_hex(view, ""), "");
}

// The game's section is named by the map tree's checksum, then "/" and
// either "*" or the database's checksum; it counts only with a "Name".
TEST(GameMeta, SelectsTheSectionOfTheGameByChecksums) {
  const std::string any = std::string(kCheckCrc) + "/*";
  const std::string both = std::string(kCheckCrc) + "/" + std::string(kFoxCrc);
  struct Case {
    std::string sections;
    std::string chosen;
  };
  const std::vector<Case> cases = {
      {"[" + both + "]\nName=B\n[" + any + "]\nName=A\n", any},
      {"[" + any + "]\nLdbFileAlias=dat\n[" + both + "]\nName=B\n", both},
      {"[" + any + "]\nLdbFileAlias=dat\n[deadbeef/*]\nName=C\n", ""},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // The names mix upper and lower case, so finding them must not depend on it.
    dir.write("rpg_rt.LMT", kCheckInput);
    dir.write("Rpg_Rt.ldb", kFoxInput);
    dir.write("META.INI", "[Corvalen]\nFileFormatVersion=1\n" + c.sections);
    EXPECT_EQ(read_game_meta(folder_view(dir), "META.INI").section, c.chosen) << c.sections;
  }
}

// Two candidates RPG_RT.abc and RPG_RT.xyz of a renamed project.
struct AliasCase {
  std::string meta;  // a game section applying to every game, or empty
  std::int64_t abc_size;
  std::int64_t xyz_size;
  // Compared as a whole, so an entry left out here must be absent from the result too.
  FileAliases expected;
};

TEST(FileAliases, ComeFromTheMetaFileOrTheCandidatesSizes) {
  // Without an alias the larger candidate becomes the database: 200000 against 30000 makes abc the
  // ldb. Equal sizes make it xyz, and -1 loses to 5. One alias with a value is enough to leave the
  // sizes out, while an empty value counts as none.
  const std::vector<AliasCase> cases = {
      {"", 200000, 30000, {{"ldb", "abc"}, {"lmt", "xyz"}}},
      {"", 30000, 200000, {{"ldb", "xyz"}, {"lmt", "abc"}}},
      {"", 5, 5, {{"ldb", "xyz"}, {"lmt", "abc"}}},
      {"", 5, -1, {{"ldb", "abc"}, {"lmt", "xyz"}}},
      // Only the database's alias: the map tree keeps its extension.
      {"LdbFileAlias=dat\n", 200000, 30000, {{"ldb", "dat"}}},
      {"LdbFileAlias=\nLmtFileAlias=tre\n", 1, 2, {{"lmt", "tre"}}},
      {"Other=1\n", 1, 2, {{"ldb", "xyz"}, {"lmt", "abc"}}},
  };
  test::TempDir dir;
  const FileSystemView view = folder_view(dir);
  for (const AliasCase& c : cases) {
    GameMeta meta;
    // Lines without a header land in the section with the empty name, which is also the default of
    // meta.section, so they apply without a checksum match.
    if (!c.meta.empty()) meta.ini = parse_meta_ini(c.meta);
    const GuessedFile abc{"RPG_RT.abc", "abc", c.abc_size};
    const GuessedFile xyz{"RPG_RT.xyz", "xyz", c.xyz_size};
    EXPECT_EQ(build_file_aliases(abc, xyz, view, meta), c.expected) << c.meta << c.abc_size << "/" << c.xyz_size;
  }
}

// The map tree may be either candidate: the section is looked for both ways.
TEST(FileAliases, FindTheGameSectionWithTheCandidatesSwapped) {
  test::TempDir dir;
  dir.write("RPG_RT.abc", kFoxInput);
  dir.write("RPG_RT.xyz", kCheckInput);
  const std::string section = std::string(kCheckCrc) + "/" + std::string(kFoxCrc);
  GameMeta meta{.section = {},
                .ini = parse_meta_ini("[" + section + "]\nName=G\nLdbFileAlias=abc\nLmtFileAlias=xyz\n")};
  // 43 and 9 are the byte lengths of the two check strings.
  const GuessedFile abc{"RPG_RT.abc", "abc", 43};
  const GuessedFile xyz{"RPG_RT.xyz", "xyz", 9};
  EXPECT_EQ(build_file_aliases(abc, xyz, folder_view(dir), meta), (FileAliases{{"ldb", "abc"}, {"lmt", "xyz"}}));
  // The sizes alone would give the same aliases, so it is the section stored in meta that proves
  // the checksum match.
  EXPECT_EQ(meta.section, section);
}

TEST(FileAliases, NameFilesWithTheAliasedExtension) {
  const FileAliases aliases{{"ldb", "dat"}};
  EXPECT_EQ(aliased_file_name(aliases, "RPG_RT", "ldb"), "RPG_RT.dat");
  EXPECT_EQ(aliased_file_name(aliases, "RPG_RT", "lmt"), "RPG_RT.lmt");
  EXPECT_EQ(aliased_file_name({}, "RPG_RT", "ldb"), "RPG_RT.ldb");
}

}  // namespace
}  // namespace corvalen::vfs
