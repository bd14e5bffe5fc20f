/*
 * Checks what inspecting a game folder tells the host: whether the game is usable, its title,
 * screen size, patches, engine, languages and saves, with warnings where something is wrong. A
 * test lays out a folder in a temporary directory, commonly the demo's data files from write_demo
 * plus the files under test, and compares the returned record. The tests on reading mount the
 * folder through a counting file system, which tells how often a file was opened. A smaller query,
 * inspect_game_release, answers only which engine release a game is for and must agree with the
 * full inspection.
 */
#include "ios/game_folder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ios/pinned_locale.hpp"
#include "ios/probe.hpp"
#include "runtime/game_opener.hpp"
#include "support/game/test_games.hpp"
#include "support/vfs/archive_writer.hpp"
#include "support/vfs/pe_builder.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::ios {
namespace {

using test::pinned_locale;
using Strings = std::vector<std::string>;

std::string as_text(const lcf::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// The files of one generated test game, by their name inside the game.
std::vector<std::pair<std::string, std::string>> game_files(std::string_view game) {
  std::vector<std::pair<std::string, std::string>> files;
  // The slash keeps out games whose name merely begins alike, and is cut off with the rest:
  // "demo-lcf/RPG_RT.ldb" is returned as "RPG_RT.ldb".
  const std::string prefix = std::string(game) + "/";
  for (const auto& file : test::generated_test_game_files()) {
    if (file.path.starts_with(prefix)) files.emplace_back(file.path.substr(prefix.size()), as_text(file.bytes));
  }
  return files;
}

// The data files of the binary demo game (RPG Maker 2000, ASCII texts;
// none of its pictures, no engine INI) in `folder`, with "RPG_RT.ini"
// replaced by `ini` (none when empty).
void write_demo(const vfs::test::TempDir& dir, std::string_view folder, std::string_view ini) {
  for (const auto& [name, bytes] : game_files("demo-lcf")) {
    if (name != "RPG_RT.ini" && name != "Corvalen.ini" && !name.contains('/'))
      dir.write(std::string(folder) + "/" + name, bytes);
  }
  if (!ini.empty()) dir.write(std::string(folder) + "/RPG_RT.ini", ini);
}

GameInspection inspect(const std::string& path) { return inspect_game_folder(path, pinned_locale()); }

TEST(GameInspection, GameWithoutIniIsNamedAfterItsFolder) {
  const vfs::test::TempDir dir;
  write_demo(dir, "My Game", "");
  dir.make_dir("My Game/sub");
  for (const std::string suffix : {"", "/"}) {
    // The division binds tighter than the plus, so the suffix is added to the finished path; a
    // closing slash must not empty the folder name.
    const GameInspection game = inspect(dir / "My Game" + suffix);
    EXPECT_EQ(game.status, 1);
    EXPECT_TRUE(game.valid);
    EXPECT_EQ(game.title, "My Game");
    EXPECT_FALSE(game.full_package);
    EXPECT_TRUE(game.requires_rtp);
    EXPECT_EQ(game.rtp_name, "RPG Maker 2000 RTP");
    EXPECT_EQ(game.warnings, Strings{"Game does not set FullPackageFlag=1 and may reference RPG Maker 2000 RTP"});
    EXPECT_EQ(game.identity_paths, (Strings{"RPG_RT.ldb", "RPG_RT.lmt"}));
  }
  // A path that ends in ".." has no folder name to offer, so the title falls back to a fixed one.
  // The folder `sub` was made for this path to exist.
  EXPECT_EQ(inspect(dir / "My Game/sub/..").title, "Corvalen Game");
}

TEST(GameInspection, GameIniSettings) {
  struct Case {
    std::string_view ini;
    std::int32_t width, height;
    bool full_package;
    std::string_view title;
  };
  // Values are trimmed, so " 1 " sets the flag, but "true" does not. A width of 8 is raised to 16,
  // one too large for 32 bits stops at 2147483647, and a size not given stays at 320 by 240.
  // Without a GameTitle the folder name "game" is the title.
  const Case cases[] = {
      {"[RPG_RT]\nGameTitle=  Spaced  \n", 320, 240, false, "Spaced"},
      {"[RPG_RT]\nWinW=8\n", 16, 240, false, "game"},
      {"[RPG_RT]\nWinH=600\nWinW=800\n", 800, 600, false, "game"},
      {"[RPG_RT]\nWinW=99999999999\n", 2147483647, 240, false, "game"},
      {"[RPG_RT]\nFullPackageFlag= 1 \n", 320, 240, true, "game"},
      {"[RPG_RT]\nFullPackageFlag=true\n", 320, 240, false, "game"},
  };
  for (const Case& c : cases) {
    const vfs::test::TempDir dir;
    write_demo(dir, "game", c.ini);
    const GameInspection game = inspect(dir / "game");
    EXPECT_EQ(game.status, 1) << c.ini;
    EXPECT_EQ(game.width, c.width) << c.ini;
    EXPECT_EQ(game.height, c.height) << c.ini;
    EXPECT_EQ(game.full_package, c.full_package) << c.ini;
    EXPECT_EQ(game.requires_rtp, !c.full_package) << c.ini;
    EXPECT_EQ(game.warnings.empty(), c.full_package) << c.ini;
    EXPECT_EQ(game.title, c.title) << c.ini;
  }
}

TEST(GameInspection, PatchesFromMarkerFilesUnlessTheEngineIniSetsAny) {
  const vfs::test::TempDir dir;
  write_demo(dir, "detected", "[RPG_RT]\n");
  // The files are empty, so their names alone must give the patches. The expected list is in
  // alphabetical order, not in the order of writing.
  for (const char* marker : {"harmony.dll", "DynLoader.dll", "warp.dll", "accord.dll"})
    dir.write(std::string("detected/") + marker, "");
  EXPECT_EQ(inspect(dir / "detected").patches,
            (Strings{"DynRPG", "Ineluki Key Patch", "Maniac Patch (1)", "Power Mode 2003 (1)"}));

  write_demo(dir, "configured", "[RPG_RT]\n");
  dir.write("configured/accord.dll", "");
  dir.write("configured/harmony.dll", "");
  // One patch set here turns off the detection by marker files, so neither of the two above shows
  // up. The name in capitals is still found, and is listed among the identity paths as it is
  // stored.
  dir.write("configured/CORVALEN.INI", "[Patch]\nPicUnlock=1\n");
  const GameInspection configured = inspect(dir / "configured");
  EXPECT_EQ(configured.patches, Strings{"Unlock Pictures"});
  EXPECT_EQ(configured.identity_paths, (Strings{"CORVALEN.INI", "RPG_RT.ini", "RPG_RT.ldb", "RPG_RT.lmt"}));
}

TEST(GameInspection, UnusableGames) {
  struct Case {
    std::string_view name;
    std::string_view file;
    std::string_view content;
    std::string_view warning;
  };
  // The first text has no length byte before its header name. The second starts well, 0x0a being
  // the ten letters of LcfMapTree, so its failure comes from the bytes after the header.
  const Case cases[] = {
      {"corrupt-ldb", "RPG_RT.ldb", "LcfDataBase but not really", "Corrupt or unsupported LDB file: RPG_RT.ldb"},
      {"corrupt-lmt", "RPG_RT.lmt", "\x0aLcfMapTree\xff\xff\xff\xff", "Corrupt or unsupported LMT file: RPG_RT.lmt"},
  };
  for (const Case& c : cases) {
    const vfs::test::TempDir dir;
    write_demo(dir, "game", "");
    // Replaces one good file of the demo; the other stays readable, so a single warning is
    // expected.
    dir.write("game/" + std::string(c.file), c.content);
    const GameInspection game = inspect(dir / "game");
    EXPECT_EQ(game.status, -1) << c.name;
    EXPECT_FALSE(game.valid) << c.name;
    EXPECT_EQ(game.warnings, Strings{std::string(c.warning)}) << c.name;
  }
}

TEST(GameInspection, XmlProjectFailures) {
  struct Case {
    std::string_view database;
    std::string_view warning;
  };
  // Text that is no XML counts as a corrupt database, while the byte 0xFF, which cannot occur in
  // UTF-8, gives a read failure instead.
  const Case cases[] = {
      {"plain text, no XML", "Corrupt Corvalen XML database: LOAM_RT.ndb"},
      {"<LDB>\xff</LDB>", "Failed to read LOAM_RT.ndb"},
  };
  for (const Case& c : cases) {
    const vfs::test::TempDir dir;
    // An empty map tree is enough to mark the folder as an XML project; the warning names only the
    // database.
    dir.write("game/LOAM_RT.nmt", "");
    dir.write("game/LOAM_RT.ndb", c.database);
    const GameInspection game = inspect(dir / "game");
    EXPECT_EQ(game.status, -1) << c.warning;
    EXPECT_EQ(game.warnings, Strings{std::string(c.warning)});
  }
}

TEST(GameInspection, TitlePictureLanguagesAndSaves) {
  const vfs::test::TempDir dir;
  write_demo(dir, "game", "[RPG_RT]\nFullPackageFlag=1\n");
  // Of these three a.BMP wins: it comes before b.png by name, the case of its extension does not
  // matter, and 0.txt, though first, is no picture.
  dir.write("game/Title/b.png", "");
  dir.write("game/Title/a.BMP", "");
  dir.write("game/Title/0.txt", "");
  dir.write("game/Language/German/readme.txt", "");
  // Two of the three count as saves: neither the small letter nor the single digit of save2.lsd
  // matters, but the further extension of the last one does.
  dir.write("game/Save01.lsd", "");
  dir.write("game/save2.lsd", "");
  dir.write("game/Save02.lsd.bak", "");
  const GameInspection game = inspect(dir / "game");
  EXPECT_EQ(game.title_image, "Title/a.BMP");
  EXPECT_TRUE(game.has_translations);
  EXPECT_EQ(game.languages, Strings{"German"});
  EXPECT_EQ(game.save_count, 2u);
  EXPECT_EQ(game.map_count, 2u);
}

TEST(GameInspection, GameInsideZipArchiveHasNoSaves) {
  const vfs::test::TempDir dir;
  std::vector<test::ZipEntrySpec> entries;
  for (const auto& [name, bytes] : game_files("demo-lcf")) entries.push_back(test::zip_file(name, bytes));
  entries.push_back(test::zip_file("Save01.lsd", ""));
  const lcf::Bytes zip = test::write_zip(entries);
  dir.write("folder/game.zip", as_text(zip));
  const GameInspection game = inspect(dir / "folder/game.zip");
  EXPECT_EQ(game.status, 1);
  EXPECT_EQ(game.title, "Loam Demo");
  EXPECT_EQ(game.save_count, 0u);
}

// An executable whose version resource names the updated RPG Maker 2003
// build (with the Maniac patch level 1 that build implies).
std::string rpg2003_executable() {
  test::PeSpec spec;
  spec.resources.push_back({std::uint32_t{16}, {{std::uint32_t{1}, test::version_resource({1, 1, 2, 1}, {}), {}}}});
  return as_text(test::build_pe(spec));
}

TEST(GameInspection, EngineFromAnExecutableInsideTheGameOnly) {
  const vfs::test::TempDir dir;
  dir.write("elsewhere/Player.exe", rpg2003_executable());
  struct Case {
    std::string engine_ini;
    std::string_view executable;
    std::string_view variant;
    Strings patches;
  };
  // The first row finds the default executable in any letter case, the second one by the name the
  // engine INI gives.
  const Case cases[] = {
      {"", "rpg_rt.EXE", "rpg2k3", {"Maniac Patch (1)"}},
      {"[Game]\nEnginePath=Player.exe\n", "Player.exe", "rpg2k3", {"Maniac Patch (1)"}},
      // Names that leave the game folder are ignored; there is no
      // RPG_RT.exe, so the database decides.
      {"[Game]\nEnginePath=../elsewhere/Player.exe\n", "", "rpg2k", {}},
      {"[Game]\nEnginePath=" + (dir / "elsewhere/Player.exe") + "\n", "", "rpg2k", {}},
  };
  for (const Case& c : cases) {
    // The index of the case names its folder, so all four share one temporary directory and
    // "../elsewhere" leads to a real executable.
    const std::string game = "game" + std::to_string(&c - cases);
    write_demo(dir, game, "");
    if (!c.engine_ini.empty()) dir.write(game + "/Corvalen.ini", c.engine_ini);
    if (!c.executable.empty()) dir.write(game + "/" + std::string(c.executable), rpg2003_executable());
    const GameInspection inspection = inspect(dir / game);
    EXPECT_EQ(inspection.variant, c.variant) << c.engine_ini;
    EXPECT_EQ(inspection.patches, c.patches) << c.engine_ini;
    EXPECT_EQ(inspect_game_release(dir / game), inspection.engine_version) << c.engine_ini;
  }
}

// Session creation asks for the release before the boot reads the game, so
// it reads only what tells the release: the executable when it names one,
// else the database; never the map tree or the maps.
TEST(GameInspection, ReleaseReadsOnlyWhatTellsIt) {
  struct Case {
    std::string_view name;
    bool executable;
    std::string_view damaged;
    std::optional<std::string_view> release;
    int database_opens;
  };
  // A readable executable settles the release without opening the database, even a damaged one.
  // Without it the database is opened once, and if that fails there is no release at all.
  const Case cases[] = {
      {"executable", true, "", "2003", 0},
      {"executable, data damaged", true, "RPG_RT.ldb", "2003", 0},
      {"database", false, "", "2000", 1},
      {"database, map tree damaged", false, "RPG_RT.lmt", "2000", 1},
      {"database damaged", false, "RPG_RT.ldb", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    const vfs::test::TempDir dir;
    write_demo(dir, "game", "");
    if (c.executable) dir.write("game/RPG_RT.exe", rpg2003_executable());
    if (!c.damaged.empty()) dir.write("game/" + std::string(c.damaged), "LcfDataBase but not really");
    EXPECT_EQ(inspect_game_release(dir / "game"), c.release) << c.name;
    // inspect_game_release takes a path and hides its reads, so the same question is put again to
    // a view that counts them.
    const auto counting = std::make_shared<vfs::test::CountingFs>(std::make_shared<vfs::NativeFs>(dir / "game"));
    const auto release = runtime::open_game_release(vfs::FileSystemView::from_filesystem(counting));
    EXPECT_EQ(release.has_value(), c.release.has_value()) << c.name;
    EXPECT_EQ(counting->opens("RPG_RT.ldb"), c.database_opens) << c.name;
    for (const std::string name : {"RPG_RT.lmt", "RPG_RT.ini", "Map0001.lmu"})
      EXPECT_EQ(counting->opens(name), 0) << c.name << " " << name;
  }
  const vfs::test::TempDir dir;
  dir.write("xml/LOAM_RT.nmt", "");
  dir.write("xml/LOAM_RT.ndb", "");
  dir.make_dir("empty");
  // An XML project, a folder without a game and a path that does not exist all give an empty
  // release, not an exception.
  for (const std::string_view folder : {"xml", "empty", "missing"})
    EXPECT_EQ(inspect_game_release(dir / std::string(folder)), std::nullopt) << folder;
}

// The meta file's checksums of the data files share their one read too.
TEST(GameInspection, ReadsEachGameFileOnce) {
  struct Case {
    std::string_view database;
    std::string_view map_tree;
  };
  for (const Case& c : {Case{"RPG_RT.ldb", "RPG_RT.lmt"}, Case{"RPG_RT.abc", "RPG_RT.xyz"}}) {
    const vfs::test::TempDir dir;
    for (const auto& [name, bytes] : game_files("demo-lcf")) {
      // The second case stores the two data files under other extensions; they must still be
      // recognised, and be opened once under those names.
      const std::string_view stored = name == "RPG_RT.ldb" ? c.database : name == "RPG_RT.lmt" ? c.map_tree : name;
      dir.write("game/" + std::string(stored), bytes);
    }
    // Written after the copy so that it replaces an INI of the demo, and the title proves which
    // one was read.
    dir.write("game/RPG_RT.ini", "[RPG_RT]\nGameTitle=Counted\n");
    dir.write("game/Meta.ini", "[Corvalen]\nFileFormatVersion=1\n");
    const auto counting = std::make_shared<vfs::test::CountingFs>(std::make_shared<vfs::NativeFs>(dir / "game"));
    const GameInspection game = inspect_mounted_game_folder(vfs::FileSystemView::from_filesystem(counting),
                                                            dir / "game", pinned_locale());
    EXPECT_EQ(game.status, 1) << c.database;
    EXPECT_EQ(game.title, "Counted") << c.database;
    for (const std::string_view name : {std::string_view("RPG_RT.ini"), c.database, c.map_tree})
      EXPECT_EQ(counting->opens(std::string(name)), 1) << name;
  }
}

TEST(GameInspection, SkippedFilesAreLoggedWithoutChangingTheAnswer) {
  const vfs::test::TempDir dir;
  write_demo(dir, "game", "[RPG_RT]\nFullPackageFlag=1\n");
  dir.write("game/Corvalen.ini", "[Patch]\nthis line is not a setting\n");
  // The map the encoding choice samples is not a map.
  dir.write("game/Map0001.lmu", "\x0aLcfDataBase");
  std::vector<std::pair<lcf::LogLevel, std::string>> records;
  const lcf::LogSink sink = [&](lcf::LogLevel level, std::string_view text) { records.emplace_back(level, text); };
  const GameInspection logged = inspect_game_folder(dir / "game", pinned_locale(), sink);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], std::pair(lcf::LogLevel::Warning,
                                  std::string("Ignored Corvalen.ini: line 2 is malformed")));
  EXPECT_EQ(records[1].first, lcf::LogLevel::Warning);
  EXPECT_TRUE(records[1].second.starts_with("Skipped Map0001.lmu while choosing the text encoding: "))
      << records[1].second;
  // Comparing the JSON covers the whole answer that the probe writes out, once with a sink and
  // once without.
  EXPECT_EQ(probe_answer_json(logged), probe_answer_json(inspect(dir / "game")));
}

}  // namespace
}  // namespace corvalen::ios
