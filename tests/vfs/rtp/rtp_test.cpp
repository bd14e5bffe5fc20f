/*
 * Covers package handling from the stock-name tables up to a finder filled from a simulated
 * installation. Scoring compares a folder's files with the tables, and the finder keeps each
 * mounted view along with the editions tied for the best score. Each lookup of a stock name also
 * narrows the edition the game is thought to use, so the order of finds within a test matters. The
 * closing tests derive candidate folders from environment variables and registry entries, then
 * check the resulting mount order.
 */
#include "vfs/rtp/rtp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lcf/text/file_name_key.hpp"
#include "support/vfs/archive_writer.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/fs/root_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::uint32_t k2003English = kRtpEngine2003 | kRtpEngineEnglish;
const std::vector<std::string> kImage = {".bmp", ".png", ".xyz"};
const std::vector<std::string> kMusic = {".ogg", ".wav", ".mid"};

FileSystemView root_view() { return FileSystemView::from_filesystem(std::make_shared<RootFs>()); }

FileSystemView folder_view(const std::string& path) {
  return FileSystemView::from_filesystem(std::make_shared<NativeFs>(path));
}

std::vector<std::string> bases(const std::vector<FileSystemView>& views) {
  std::vector<std::string> result;
  for (const FileSystemView& view : views) result.push_back(view.base());
  return result;
}

// Keeps the order of the matches, which the scoring test relies on to see the best edition first.
std::vector<RtpEdition> editions(const std::vector<RtpEditionMatch>& matches) {
  std::vector<RtpEdition> result;
  for (const RtpEditionMatch& match : matches) result.push_back(match.edition);
  return result;
}

// A stock name that is not its own file-name key could never match.
TEST(RtpTables, HoldFileNameKeysGroupedByFolder) {
  for (const std::uint32_t year : {kRtpYear2000, kRtpYear2003}) {
    const RtpStockTable& table = rtp_stock_table(year);
    // The folders must split the rows without gap or overlap: each one starts where the previous
    // ended, and the last ends at the row count. A misplaced row would otherwise be missed or
    // looked up under the wrong folder.
    std::size_t next_row = 0;
    for (const RtpStockFolder& folder : table.folders) {
      EXPECT_EQ(folder.first_row, next_row) << folder.name;
      for (const RtpStockRow& row : table.rows_of(folder)) {
        EXPECT_EQ(row.folder, folder.name);
        for (const std::string_view name : row.names) EXPECT_EQ(lcf::file_name_key(name), name);
      }
      next_row = folder.end_row;
    }
    EXPECT_EQ(next_row, table.rows.size());
  }
}

TEST(RtpTables, TellWhichEditionsHoldAStockName) {
  struct Case {
    std::string_view folder;
    std::string_view name;
    std::uint32_t year;
    std::vector<RtpEdition> editions;
  };
  // A name counts only within its folder and year: "spring" is music, so asking for it under sound
  // gives nothing, and "graveyard" is no backdrop of 2000. The year 1999 gives the same answer as
  // 2003. Edition numbers run on across the two tables instead of restarting for each year.
  const std::vector<Case> cases = {
      {"battle", "barrier", 2000, {1, 2}},
      {"backdrop", "ダンジョン1", 2000, {0}},
      {"backdrop", "cave9", 2000, {3}},
      {"backdrop", "grave", 2003, {7, 8}},
      {"music", "spring", 2003, {6}},
      {"music", "spring", 1999, {6}},
      {"sound", "spring", 2003, {}},
      {"music", "graveyard", 2003, {}},
      {"backdrop", "graveyard", 2000, {}},
      {"nofolder", "spring", 2003, {}},
      {"battle", "", 2003, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stock_rtp_names(c.folder, c.name, c.year), c.editions) << c.folder << "/" << c.name << " " << c.year;
}

TEST(RtpTables, TranslateNamesBetweenEditionsOfOneEngine) {
  struct Case {
    std::string_view folder;
    std::string_view name;
    RtpEdition source;
    RtpEdition target;
    std::optional<std::string> translated;
  };
  // A translation needs the name to exist in the source edition and a counterpart in the target.
  // "misc3" belongs to edition 6, so it cannot be translated from 5, and "other" has no
  // counterpart in 7. With equal source and target the name comes back unchanged, even when it is
  // unknown. Going from 5 to 1 would cross between engines and yields nothing.
  const std::vector<Case> cases = {
      {"backdrop", "graveyard", 5, 7, "grave"},
      {"music", "2003いやしの泉", 4, 10, "2003治癒之泉"},
      {"backdrop", "dungeon1", 1, 2, "cave1"},
      {"battle", "other", 5, 7, std::nullopt},
      {"battle", "misc3", 5, 6, std::nullopt},
      {"backdrop", "unknown", 4, 5, std::nullopt},
      {"backdrop", "unknown", 5, 5, "unknown"},
      {"backdrop", "graveyard", 5, 1, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(translate_rtp_name(c.folder, c.name, c.source, c.target), c.translated)
        << c.folder << "/" << c.name << " " << c.source << "->" << c.target;
}

TEST(RtpScoring, KeepsTheEditionsTiedForTheBestScore) {
  test::TempDir dir;
  // Edition 6's names, and one that editions 5 and 6 share.
  dir.write("Backdrop/Graveyard.PNG", "");
  dir.write("battle/misc3.png", "");
  dir.write("Music/spring.mid", "");
  // This file must not add a hit. Edition 6 scores 3 from graveyard, misc3 and spring.mid, and
  // edition 5 scores 1 from graveyard alone, with the case of folders and files ignored.
  dir.write("Music/spring.wav.txt", "");
  const std::vector<RtpEditionMatch> scored = score_rtp_editions(folder_view(dir.path()), 2003, kRtpMissLimit);
  ASSERT_EQ(editions(scored), (std::vector<RtpEdition>{6, 5}));
  EXPECT_EQ(scored[0].hits, 3u);
  EXPECT_EQ(scored[1].hits, 1u);
  EXPECT_EQ(scored[0].year, 2003u);
  EXPECT_EQ(scored[0].name, rtp_edition_info(6).name);
  // Only the year's own table is scored.
  EXPECT_TRUE(score_rtp_editions(folder_view(dir.path()), 2000, kRtpMissLimit).empty());

  test::TempDir tied;
  tied.write("backdrop/graveyard.png", "");
  // Scoring by itself returned 5 as a runner-up above, but a finder keeps only the top score. Here
  // graveyard is the sole file, so 5 and 6 tie at one hit and both stay.
  RtpFinder finder(k2003English, false, false);
  finder.register_view(folder_view(tied.path()));
  EXPECT_EQ(editions(finder.matches()), (std::vector<RtpEdition>{5, 6}));
}

TEST(RtpFinder, KeepsOnlyPackagesThatListAsNonEmptyFolders) {
  test::TempDir dir;
  dir.make_dir("empty");
  dir.write("plain/picture/x.png", "");
  dir.write("file.txt", "");
  RtpFinder finder(kRtpEngine2003, false, false);
  // Mounting and matching are separate: "plain" is mounted because it is a folder with content,
  // although its one file matches no edition and the match list stays empty.
  for (const char* path : {"empty", "missing", "file.txt", "plain"}) probe_rtp_archive(finder, root_view(), dir / path);
  EXPECT_EQ(bases(finder.views()), (std::vector<std::string>{dir / "plain"}));
  EXPECT_TRUE(finder.matches().empty());
}

TEST(RtpFinder, MountsPackagesPackedInArchives) {
  test::TempDir dir;
  const Bytes zip = corvalen::test::write_zip({corvalen::test::zip_file("Backdrop/graveyard.png", "g"),
                                               corvalen::test::zip_file("Battle/misc3.png", "m", 8)});
  dir.write("rtp.zip", std::string(zip.begin(), zip.end()));
  RtpFinder finder(kRtpEngine2003, false, false);
  probe_rtp_archive(finder, root_view(), dir / "rtp.zip");
  ASSERT_EQ(finder.views().size(), 1u);
  // Edition 6 has both names and edition 5 only graveyard, so 2 hits against 1 leave a single
  // match.
  EXPECT_EQ(editions(finder.matches()), (std::vector<RtpEdition>{6}));
  // The request differs in case from the stored "Battle/misc3.png" and must still reach the
  // entry's data.
  const auto file = finder.find("battle", "MISC3", kImage);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->stream->read_to_end(), corvalen::test::bytes_of("m"));
}

// A package of edition 5 (the official English names) serves a game made
// with edition 6, once the game's requests have told which edition it is.
TEST(RtpFinder, NarrowsTheGamesEditionAndTranslatesItsNames) {
  test::TempDir dir;
  dir.write("english/Backdrop/graveyard.png", "g");
  dir.write("english/Battle/other.png", "o");
  dir.write("english/Music/2003healing spring.wav", "h");
  RtpFinder finder(k2003English, false, false);
  probe_rtp_archive(finder, root_view(), dir / "english");
  ASSERT_EQ(editions(finder.matches()), (std::vector<RtpEdition>{5}));

  struct Step {
    std::string_view folder;
    std::string_view name;
    // A reference is enough because it binds to the lists at namespace scope, which outlive the
    // steps.
    const std::vector<std::string>& extensions;
    std::optional<std::string> opened;
    std::vector<RtpEdition> detected;
  };
  // The steps share one finder and depend on their order. Graveyard is held by 5 and 6, which
  // leaves both possible; misc3 is held by 6 only and settles it. The package is edition 5, so
  // misc3 is opened as "other" and spring as "2003healing spring".
  const std::vector<Step> steps = {
      {"Backdrop", "Graveyard", kImage, dir / "english/Backdrop/graveyard.png", {5, 6}},
      // Not a stock name: the detected editions stay.
      {"Picture", "hero", kImage, std::nullopt, {5, 6}},
      {"Battle", "misc3", kImage, dir / "english/Battle/other.png", {6}},
      {"Music", "Spring", kMusic, dir / "english/Music/2003healing spring.wav", {6}},
      // Edition 5's own name of a file edition 6 also has, once 6 is fixed.
      {"Backdrop", "graveyard", kImage, dir / "english/Backdrop/graveyard.png", {6}},
  };
  for (const Step& step : steps) {
    const auto file = finder.find(step.folder, step.name, step.extensions);
    EXPECT_EQ(file ? std::optional(file->path) : std::nullopt, step.opened) << step.folder << "/" << step.name;
    EXPECT_EQ(finder.detected_editions(), step.detected) << step.folder << "/" << step.name;
  }
}

TEST(RtpFinder, RefillsTheDetectedEditionsWhenNarrowingEmptiesThem) {
  test::TempDir dir;
  dir.write("rtp/backdrop/grave.png", "");
  RtpFinder finder(kRtpEngine2003, false, false);
  probe_rtp_archive(finder, root_view(), dir / "rtp");
  EXPECT_TRUE(finder.find("Backdrop", "grave", kImage));
  EXPECT_EQ(finder.detected_editions(), (std::vector<RtpEdition>{7, 8}));
  // The package lacks this file, so the find fails, yet the request still narrows 7 and 8 down to
  // 8.
  EXPECT_FALSE(finder.find("Battle", "addition", kImage));  // edition 8 only
  EXPECT_EQ(finder.detected_editions(), (std::vector<RtpEdition>{8}));

  // No package is registered here, which shows that detection follows the requests and not what
  // could be opened.
  RtpFinder emptied(kRtpEngine2003, false, false);
  EXPECT_FALSE(emptied.find("Backdrop", "grave", kImage));
  EXPECT_FALSE(emptied.find("Battle", "misc3", kImage));  // edition 6: none of 7, 8
  // The sets {7, 8} and {6} have nothing in common, so the result is empty after this request. The
  // next stock name then starts afresh with its own editions, here {5}.
  EXPECT_TRUE(emptied.detected_editions().empty());
  EXPECT_FALSE(emptied.find("Battle", "other", kImage));
  EXPECT_EQ(emptied.detected_editions(), (std::vector<RtpEdition>{5}));
}

TEST(RtpFinder, SearchesEveryPackageInMountOrderForOtherNames) {
  test::TempDir dir;
  dir.write("first/Picture/hero.png", "");
  dir.write("second/picture/HERO.bmp", "");
  dir.write("second/picture/villain.png", "");
  dir.write("matched/backdrop/graveyard.png", "");
  RtpFinder finder(kRtpEngine2003, false, false);
  for (const char* path : {"first", "second", "matched"}) probe_rtp_archive(finder, root_view(), dir / path);
  struct Case {
    std::string_view name;
    std::optional<std::string> opened;
  };
  // Mount order outranks extension order: hero comes from the first package as .png, although the
  // second has a .bmp and .bmp stands earlier in kImage. Villain is missing from the first
  // package, so the search moves on to the second.
  const std::vector<Case> cases = {
      {"hero", dir / "first/Picture/hero.png"},
      {"Villain", dir / "second/picture/villain.png"},
      {"nobody", std::nullopt},
      {"../matched/backdrop/graveyard", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto file = finder.find("Picture", c.name, kImage);
    EXPECT_EQ(file ? std::optional(file->path) : std::nullopt, c.opened) << c.name;
  }
}

TEST(RtpSearch, ListsCandidatesInSearchOrder) {
  test::TempDir dir;
  dir.make_dir("p/2003/A/content");
  dir.make_dir("p/2003/B");
  dir.write("p/2003/file", "");
  dir.make_dir("q");
  dir.make_dir("data/rtp/2003");
  dir.make_dir("shared/rtp/2003");
  dir.make_dir("shared/rtp/2000");
  dir.make_dir("home/.local/share/rtp/2003");
  const FileSystemView root = root_view();

  // The paths under /e are not created by this test and are still listed, while data folders
  // appear only if their rtp/<year> folder exists. The empty part between the two colons is
  // dropped.
  const lcf::FixedEnvironment environment({
      {"RPG2K3_RTP_PATH", "/e/one::/e/two"},
      {"RPG2K_RTP_PATH", "/e/2000"},
      {"RPG_RTP_PATH", "/e/any"},
      {"XDG_DATA_HOME", dir / "data"},
      {"HOME", dir / "home"},
      {"XDG_DATA_DIRS", dir / "shared/:" + dir / "missing:" + dir / "shared"},
  });
  // For a configured folder the year's subfolder comes first, then the packages in it, then the
  // folder itself. Package A is replaced by its "content" folder, B has none and is listed
  // directly, and the plain file is left out. The shared folder is named twice and stays twice,
  // with its trailing slash gone; HOME adds nothing while XDG_DATA_HOME is set.
  EXPECT_EQ(rtp_candidate_paths(root, 2003, dir / "p:" + dir / "q", environment),
            (std::vector<std::string>{dir / "p/2003", dir / "p/2003/A/content", dir / "p/2003/B", dir / "p", dir / "q",
                                      "/e/one", "/e/two", "/e/any", dir / "data/rtp/2003", dir / "shared/rtp/2003",
                                      dir / "shared/rtp/2003"}));
  // The data home has only a 2003 folder, so for 2000 just the shared one remains, again twice.
  EXPECT_EQ(rtp_candidate_paths(root, 2000, "", environment),
            (std::vector<std::string>{"/e/2000", "/e/any", dir / "shared/rtp/2000", dir / "shared/rtp/2000"}));

  // Without XDG_DATA_HOME the data home is under HOME; an empty
  // XDG_DATA_DIRS names no data folders at all.
  const lcf::FixedEnvironment home_only({{"HOME", dir / "home"}, {"XDG_DATA_DIRS", ""}});
  EXPECT_EQ(rtp_candidate_paths(root, 2003, "", home_only),
            (std::vector<std::string>{dir / "home/.local/share/rtp/2003"}));
}

// A fake home with a Wine prefix whose registry names packages, a
// configured package and one in the data home.
class RtpDirectories : public testing::Test {
 protected:
  void SetUp() override {
    // Each package needs at least one file, since an empty folder would not be mounted.
    for (const char* package : {"ascii", "kadokawa2000", "kadokawa", "enterbrain", "own", "configured", "xdg"})
      dir_.write(package_folder(package) + "/picture/x.png", "");
    std::string user;
    // One value name is in capitals and must still be found. The last key uses "path" as its value
    // name and is not tied to an engine.
    for (const auto& [key, value, package] : std::vector<std::array<std::string, 3>>{
             {"Software\\\\ASCII\\\\RPG2000", "RuntimePackagePath", "ascii"},
             {"Software\\\\KADOKAWA\\\\RPG2000", "RuntimePackagePath", "kadokawa2000"},
             {"Software\\\\KADOKAWA\\\\RPG2003", "RuntimePackagePath", "kadokawa"},
             {"Software\\\\Enterbrain\\\\RPG2003", "RUNTIMEPACKAGEPATH", "enterbrain"},
             {"Software\\\\CORVALEN\\\\RTP", "path", "own"},
         })
      user += "[" + key + "] 1700000000\n\"" + value + "\"=\"Z:" + windows_path(package_path(package)) + "\"\n\n";
    dir_.write("home/.wine/user.reg", user);
    // The machine file names the English package again: mounted twice.
    dir_.write("home/.wine/system.reg", "[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"Z:" +
                                            windows_path(package_path("kadokawa")) + "\"\n");
  }

  // The "xdg" package sits in the default data home so that it is found through HOME and not
  // through the registry. Its folder is for 2003 only.
  static std::string package_folder(std::string_view name) {
    return name == "xdg" ? "home/.local/share/rtp/2003" : "packages/" + std::string(name);
  }
  std::string package_path(std::string_view name) const { return dir_ / package_folder(name); }
  // Turns each slash into two backslashes, the escaped form of one in a registry file. After "Z:",
  // which stands for the host root, the reader gets back the original path.
  static std::string windows_path(std::string_view host) {
    std::string result;
    for (const char c : host) result += c == '/' ? std::string("\\\\") : std::string(1, c);
    return result;
  }

  test::TempDir dir_;
};

TEST_F(RtpDirectories, MountsPackagesInRegistryThenPathOrder) {
  // With XDG_DATA_DIRS set to empty, packages installed on the machine running the test cannot
  // slip into the expected list.
  const lcf::FixedEnvironment environment({{"HOME", dir_ / "home"}, {"XDG_DATA_DIRS", ""}});
  struct Case {
    std::uint32_t flags;
    std::vector<std::string> packages;
  };
  // The English flag moves the kadokawa package ahead of enterbrain. It appears twice in a row
  // because the user and machine files both name it. Without an engine flag only the
  // engine-neutral registry entry and the configured path are left, and a 2000 search gets no
  // "xdg" package.
  const std::vector<Case> cases = {
      {k2003English, {"kadokawa", "kadokawa", "enterbrain", "own", "configured", "xdg"}},
      {kRtpEngine2003, {"enterbrain", "kadokawa", "kadokawa", "own", "configured", "xdg"}},
      {kRtpEngine2000, {"ascii", "kadokawa2000", "own", "configured"}},
      {0, {"own", "configured"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const std::string& package : c.packages) expected.push_back(package_path(package));
    const RtpFinder finder =
        find_rtp_directories(root_view(), c.flags, false, true, package_path("configured"), environment);
    EXPECT_EQ(bases(finder.views()), expected) << c.flags;
    EXPECT_TRUE(finder.full_package());
  }
}

TEST_F(RtpDirectories, FindNothingWhenDisabled) {
  const lcf::FixedEnvironment environment({{"HOME", dir_ / "home"}});
  // The first flag disables the finder: nothing is mounted despite a valid configured path, but
  // the engine flags are still kept for the caller to read.
  RtpFinder finder = find_rtp_directories(root_view(), k2003English, true, false, package_path("configured"),
                                          environment);
  EXPECT_TRUE(finder.views().empty());
  EXPECT_TRUE(finder.disabled());
  EXPECT_EQ(finder.engine_flags(), k2003English);
  EXPECT_FALSE(finder.find("Picture", "x", kImage));

  // Even with packages registered by hand.
  probe_rtp_archive(finder, root_view(), package_path("configured"));
  EXPECT_FALSE(finder.find("Picture", "x", kImage));
}

}  // namespace
}  // namespace corvalen::vfs
