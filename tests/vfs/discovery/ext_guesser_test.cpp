/*
 * Checks how a game's renamed data files are recognised. guess_database_files() looks for two
 * RPG_RT files whose extensions are not otherwise accounted for, and guess_map_extension() looks
 * for a shared extension among the map files and stores it as the "lmu" alias. The tests lay out
 * folders with GameFolder, or with MemoryFs where sizes are unknown, and compare the guesses. An
 * unclear folder leaves the result empty or the aliases untouched.
 */
#include "vfs/discovery/ext_guesser.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "vfs/fs/root_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

// A game folder on the host with the files named, each holding its size
// in bytes.
class GameFolder {
 public:
  explicit GameFolder(const std::vector<std::pair<std::string, std::size_t>>& files) {
    for (const auto& [name, size] : files) dir_.write(name, std::string(size, 'x'));
  }
  void make_dir(std::string_view name) const { dir_.make_dir(name); }
  // The result is dereferenced without a check, which relies on the temporary folder existing as
  // long as this object does.
  FileSystemView view() const {
    return *FileSystemView::from_filesystem(std::make_shared<RootFs>()).open_archive_view("file://" + dir_.path());
  }

 private:
  test::TempDir dir_;
};

TEST(GuessDatabaseFiles, KeepsExactlyTwoCandidates) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::size_t>> files;
    GuessedFiles expected;
  };
  // In the first case the executable, the settings and the .lmtx file do not count, whatever their
  // letter case, which leaves two. Names keep their case while extensions are lowered. One or
  // three candidates give no guess at all, not a partial one.
  const Case cases[] = {
      {"two beside the executable and its settings",
       {{"rpg_rt.exe", 1}, {"rpg_rt.ini", 2}, {"RPG_RT.xyz", 30}, {"RPG_RT.ABC", 200}, {"RPG_RT.lmtx", 5}},
       {{"RPG_RT.ABC", "abc", 200}, {"RPG_RT.xyz", "xyz", 30}}},
      {"three", {{"RPG_RT.abc", 1}, {"RPG_RT.xyz", 1}, {"RPG_RT.dat", 1}}, {}},
      {"one", {{"RPG_RT.ldb", 1}, {"RPG_RT.exe", 1}}, {}},
      {"none", {{"Map0001.lmu", 1}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFolder folder(c.files);
    const GuessedFiles guessed = guess_database_files(folder.view());
    EXPECT_EQ(guessed.first, c.expected.first);
    EXPECT_EQ(guessed.second, c.expected.second);
  }
}

TEST(GuessDatabaseFiles, SkipsFoldersAndUnknownSizes) {
  GameFolder folder({{"RPG_RT.abc", 4}, {"RPG_RT.def", 5}});
  // If the folder counted, there would be three candidates and the guess would be empty.
  folder.make_dir("RPG_RT.dir");
  EXPECT_EQ(guess_database_files(folder.view()).second, (GuessedFile{"RPG_RT.def", "def", 5}));

  // A backend that cannot tell sizes.
  const auto memory = std::make_shared<test::MemoryFs>();
  memory->add_folder("", {test::file("RPG_RT.abc"), test::file("RPG_RT.def")});
  const GuessedFiles guessed = guess_database_files(FileSystemView::from_filesystem(memory));
  // An unknown size does not rule a file out; it is passed on as -1.
  EXPECT_EQ(guessed.first, (GuessedFile{"RPG_RT.abc", "abc", -1}));
  EXPECT_EQ(guessed.second, (GuessedFile{"RPG_RT.def", "def", -1}));
}

std::vector<std::pair<std::string, std::size_t>> map_files(std::string_view extension, int count) {
  std::vector<std::pair<std::string, std::size_t>> files;
  for (int id = 1; id <= count; ++id) files.push_back({fmt::format("Map{:04}.{}", id, extension), 1});
  return files;
}

TEST(GuessMapExtension, FiveMapsOfOneExtensionNameIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::size_t>> files;
    // Empty: the aliases stay as they were.
    std::string alias;
  };
  // Four maps are too few, and five count only if they agree, so 3 + 2 gives nothing. A guess is
  // stored in lower case.
  const Case cases[] = {
      {"four", map_files("ABC", 4), ""},
      {"five", map_files("ABC", 5), "abc"},
      {"five split over two extensions", [] {
         auto files = map_files("abc", 3);
         files.push_back({"Map0004.xyz", 1});
         files.push_back({"Map0005.xyz", 1});
         return files;
       }(), ""},
      // The last three bytes would begin inside the "é".
      {"five ending inside a character", [] {
         std::vector<std::pair<std::string, std::size_t>> files;
         // "map0001éab" has 11 bytes, as many as "Map0001.abc", because "é" takes two in UTF-8.
         // Length alone therefore does not tell them apart.
         for (int id = 1; id <= 5; ++id) files.push_back({fmt::format("map{:04}éab", id), 1});
         return files;
       }(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GameFolder folder(c.files);
    // The existing entry must survive whether or not a guess is added.
    FileAliases aliases = {{"ldb", "dat"}};
    guess_map_extension(folder.view(), std::nullopt, aliases);
    FileAliases expected = {{"ldb", "dat"}};
    if (!c.alias.empty()) expected["lmu"] = c.alias;
    EXPECT_EQ(aliases, expected);
  }
}

// The folder alone would give "abc", so "map" proves that the meta file is asked first.
TEST(GuessMapExtension, TheMetaFileComesFirst) {
  const GameFolder folder(map_files("abc", 5));
  MetaIni ini;
  ini.set("0a1b2c3d/*", std::string(kLmuFileAliasKey), "map");
  FileAliases aliases;
  guess_map_extension(folder.view(), GameMeta{"0a1b2c3d/*", ini}, aliases);
  EXPECT_EQ(aliases, (FileAliases{{"lmu", "map"}}));

  // A meta file without the key leaves the guess to the folder.
  aliases.clear();
  // The same ini is used under a section that lacks the key.
  guess_map_extension(folder.view(), GameMeta{"", ini}, aliases);
  EXPECT_EQ(aliases, (FileAliases{{"lmu", "abc"}}));
}

}  // namespace
}  // namespace corvalen::vfs
