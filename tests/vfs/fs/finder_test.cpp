/*
 * Recognises what kind of project a folder holds, finds the one package in a folder, derives the
 * engine revision flag from files and their sizes, and normalises asset and view paths. Tests
 * build real files in a temporary folder and open it through mount, which accepts plain folders
 * and archives alike. Project kinds go by file names, so marker files hold a placeholder letter,
 * whereas packages must be folders or archives that can be opened.
 */
#include "vfs/fs/finder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "support/vfs/archive_writer.hpp"
#include "vfs/discovery/exe_reader.hpp"
#include "vfs/fs/root_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using corvalen::test::write_zip;
using corvalen::test::zip_file;

FileSystemView mount(const std::string& host_path) {
  return *FileSystemView::from_filesystem(std::make_shared<RootFs>()).open_archive_view("file://" + host_path);
}

// Building from the iterators keeps the zero bytes that archives contain.
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(DetectProjectKind, RecognisesEachKindByItsMarkers) {
  struct Case {
    std::vector<std::string> files;
    ProjectKind kind;
  };
  // Half of a database and map tree pair gives None, and a full pair outranks the encrypted
  // marker. Other extensions can pass as the pair in the row that also has RPG_RT.exe. RGSS301.dll
  // counts under System but not at the top. With SWNAME.DAT, GEOLOGY.DAT decides over a .rpg file
  // when both are present.
  const Case cases[] = {
      {{"rpg_rt.LDB", "Rpg_Rt.Lmt"}, ProjectKind::Playable},
      {{"RPG_RT.ldb"}, ProjectKind::None},
      {{"loam_rt.NDB", "LOAM_RT.nmt"}, ProjectKind::Playable},
      {{"LOAM_RT.nmt"}, ProjectKind::None},
      {{"RPG_RT.dat", "RPG_RT.map", "RPG_RT.exe"}, ProjectKind::Playable},
      {{"RGSS104E.dll"}, ProjectKind::Rgss10Dll},
      {{"RGSS10.dll"}, ProjectKind::None},
      {{"rgss202j.DLL"}, ProjectKind::Rgss20Dll},
      {{"System/RGSS301.dll"}, ProjectKind::Rgss30Dll},
      {{"RGSS301.dll"}, ProjectKind::None},
      {{"nw.dll"}, ProjectKind::NwDll},
      {{"GuruGuruSMF4.dll"}, ProjectKind::GuruGuruSmf4Dll},
      {{"RPG_RT.rs1"}, ProjectKind::EncryptedManiac},
      {{"RPG_RT.rs1", "RPG_RT.ldb", "RPG_RT.lmt"}, ProjectKind::Playable},
      {{"SWNAME.DAT"}, ProjectKind::None},
      {{"SWNAME.DAT", "Game.rpg"}, ProjectKind::SwnameWithRpgFile},
      {{"SWNAME.DAT", "GEOLOGY.DAT", "Game.RPG"}, ProjectKind::SwnameWithGeology},
      {{"readme.txt"}, ProjectKind::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.front());
    test::TempDir dir;
    for (const auto& name : c.files) dir.write(name, "x");
    EXPECT_EQ(detect_project_kind(mount(dir.path())), c.kind);
  }
}

TEST(DetectProjectKind, FoldersAreNoMarkers) {
  test::TempDir dir;
  // If folders counted, this one would give NwDll, and the next would complete the pair with the
  // real RPG_RT.lmt.
  dir.make_dir("nw.dll");
  dir.make_dir("RPG_RT.ldb");
  dir.write("RPG_RT.lmt", "x");
  const FileSystemView view = mount(dir.path());
  EXPECT_FALSE(is_rpg_rt_project(view));
  EXPECT_EQ(detect_project_kind(view), ProjectKind::None);
}

// The prefix brings its own slash, as in "Game/", or is empty to put the files at the archive's
// root.
Bytes project_zip(std::string_view top) {
  return write_zip({zip_file(fmt::format("{}RPG_RT.ldb", top), "db"), zip_file(fmt::format("{}RPG_RT.lmt", top), "t")});
}

TEST(FindGamePackage, MountsTheOnePackageThatHoldsAProject) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    bool found;
  };
  const std::string project = text_of(project_zip(""));
  // The extension, in any letter case, makes a file or folder a candidate, and its content must
  // then prove to be a project. Two valid packages give no result rather than the first one.
  const Case cases[] = {
      {"one package", {{"Game.Corvalen", project}, {"readme.txt", "x"}}, true},
      {"one package with a top folder", {{"game.CEXT", text_of(project_zip("Game/"))}}, true},
      {"a folder package", {{"game.loamkin/RPG_RT.ldb", "db"}, {"game.loamkin/RPG_RT.lmt", "t"}}, true},
      {"two packages", {{"a.corvalen", project}, {"b.CEXT", project}}, false},
      {"a package without a project", {{"Game.corvalen", text_of(write_zip({zip_file("readme.txt", "x")}))}}, false},
      {"a package that is no archive", {{"Game.corvalen", "not an archive"}}, false},
      {"an archive of another extension", {{"Game.zip", project}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    for (const auto& [name, content] : c.files) dir.write(name, content);
    const auto package = find_game_package(mount(dir.path()));
    ASSERT_EQ(package.has_value(), c.found);
    // The view must start where the RPG_RT files lie, even when the archive wraps them in a top
    // folder. Rows without a package pass through the first half of the condition.
    EXPECT_TRUE(!package || is_rpg_rt_project(*package));
  }
}

TEST(FindGamePackage, ALinkedPackageCannotLeadOutOfTheFolder) {
  test::TempDir dir;
  dir.write("Elsewhere/RPG_RT.ldb", "db");
  dir.write("Elsewhere/RPG_RT.lmt", "t");
  dir.make_dir("Games");
  // The link has a package extension and its target is a complete project, so leading out of Games
  // is the one reason left to refuse it.
  dir.link(dir / "Elsewhere", "Games/game.corvalen");
  EXPECT_FALSE(find_game_package(mount(dir / "Games")));
}

struct RevisionCase {
  const char* what;
  // Host files and their sizes.
  std::vector<std::pair<std::string, std::uintmax_t>> files;
  // The rows pass 1 for a 2000 game and 2 for a 2003 one.
  std::uint32_t engine;
  bool japanese;
  bool updated;
};

TEST(DetectEngineRevisionFlag, ReadsHarmonyMusicAndExecutableSize) {
  // An MP3 file in the music folder sets the flag when Harmony.dll has 473'600 bytes or is absent;
  // a DLL of another size skips that check. Otherwise the executable must exceed its limit, so
  // 735'000 bytes is still false and 735'001 is true. Without an executable, the 2000 row that is
  // not Japanese stays false. A folder named sub.mp3 is no music file.
  const RevisionCase cases[] = {
      {"stock Harmony with MP3 music", {{"Harmony.dll", 473'600}, {"Music/Theme.MP3", 1}, {"RPG_RT.exe", 1}}, 1, false,
       true},
      {"MP3 music without Harmony", {{"music/theme.mp3", 1}, {"RPG_RT.exe", 1}}, 1, false, true},
      {"another Harmony skips the music", {{"Harmony.dll", 1'000}, {"music/theme.mp3", 1}}, 1, false, false},
      {"no MP3 music", {{"music/theme.mid", 1}, {"music/sub.mp3/x.wav", 1}}, 1, false, false},
      {"2000 executable at the limit", {{"RPG_RT.exe", 735'000}}, 1, true, false},
      {"2000 executable past the limit", {{"RPG_RT.exe", 735'001}}, 1, false, true},
      {"2003 executable at the limit", {{"RPG_RT.exe", 927'000}}, 2, false, false},
      {"2003 executable past the limit", {{"RPG_RT.exe", 927'001}}, 2, false, true},
      {"2003 without executable", {}, 2, false, true},
      {"2000 without executable", {}, 1, false, false},
      {"Japanese 2000 without executable", {}, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    for (const auto& [name, size] : c.files) {
      dir.write(name, "");
      // Sets the size without writing content; the added bytes read as zeros, which is enough
      // because only the size matters.
      std::filesystem::resize_file(dir / name, size);
    }
    EXPECT_EQ(detect_engine_revision_flag(mount(dir.path()), c.engine, c.japanese), c.updated);
  }
}

TEST(NormalizeAssetPath, KeepsARelativePathOrTheLastPartOfAnAbsoluteOne) {
  // A leading slash, backslash or drive letter makes a path absolute and leaves its last part;
  // even é, two bytes in UTF-8, counts as a drive letter. Parts that are empty, "." or a leading
  // ".." vanish, so "/../." ends up empty. Trimming includes the ideographic space U+3000.
  const std::pair<const char*, const char*> cases[] = {
      {"  Picture\\Hero.png \t", "Picture/Hero.png"},
      {"C:\\Games\\x\\Title.png", "Title.png"},
      {"/abs/dir/a.wav", "a.wav"},
      {"\\abs\\a.wav", "a.wav"},
      {"../x/./y.png", "x/y.png"},
      {"a//b/", "a/b"},
      {"\u3000Music/a.mid\u3000", "Music/a.mid"},
      {"é:x/y.png", "y.png"},
      {"   ", ""},
      {"/../.", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(normalize_asset_path(path), expected) << path;
}

TEST(FullPath, JoinsTheViewsAnArchiveWasOpenedFrom) {
  test::TempDir dir;
  dir.write("Games/Top.zip", text_of(project_zip("Top/")));
  dir.write("Games/Plain/RPG_RT.ldb", "db");
  EXPECT_EQ(mount(dir / "Games/Plain").full_path(), dir / "Games/Plain");
  // Mounting stepped into the archive's only top folder, so the path continues past the zip file
  // into Top.
  EXPECT_EQ(mount(dir / "Games/Top.zip").full_path(), dir / "Games/Top.zip/Top");
  const auto sub = mount(dir / "Games").subview("Plain");
  ASSERT_TRUE(sub);
  // A subview reports the same path as mounting its folder directly.
  EXPECT_EQ(sub->full_path(), dir / "Games/Plain");
}

}  // namespace
}  // namespace corvalen::vfs
