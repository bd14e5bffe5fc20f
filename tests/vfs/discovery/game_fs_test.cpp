/*
 * Runs GameFileSystem on temporary folders and archives: asset lookup across translation, game and
 * packages, the list of missing assets, and the choice, protection and import of save files. Tests
 * fill the public views by hand with mount(), and lookups then use whichever views are set. Setup
 * order matters in places: languages are scanned after the game view is set, and the stock flag of
 * a miss depends on whether init_rtp() has run. A save file is created, written and then
 * committed, and it takes its place only with the commit.
 */
#include "lcf/propagate.hpp"
#include "vfs/discovery/game_fs.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include "lcf/text/unicode.hpp"
#include "support/vfs/archive_writer.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using test::TempDir;

// The order is significant: with several matches, the earlier extension wins.
const std::vector<std::string> kImageExtensions = {".bmp", ".png", ".xyz"};

// A host folder mounted the way the player mounts its folders.
FileSystemView mount(const GameFileSystem& fs, const std::string& path) {
  // The path may also name a ZIP file, which then opens as a folder. A failure is reported first,
  // but the dereference below still needs a value, so callers pass paths that exist.
  auto view = fs.root_view.open_archive_view("file://" + path);
  EXPECT_TRUE(view.has_value()) << path;
  return *view;
}

// Errors become text in angle brackets, so a failed lookup shows its cause in the comparison
// instead of ending the test.
std::string content(VfsResult<OpenedFile> opened) {
  if (!opened) return "<" + opened.error().format_message() + ">";
  const auto bytes = read_all_bytes(*opened);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<read error>";
}

void write_zip_file(const TempDir& dir, std::string_view name, const std::vector<corvalen::test::ZipEntrySpec>& entries) {
  const auto bytes = corvalen::test::write_zip(entries);
  dir.write(name, std::string(bytes.begin(), bytes.end()));
}

// The same picture exists in all three places with different content, so the text read back tells
// which one was searched first.
TEST(GameFileSystemAssets, TranslationThenGameThenPackages) {
  TempDir dir;
  dir.write("game/Picture/hero.png", "game png");
  dir.write("game/Picture/HERO.BMP", "game bmp");
  dir.write("game/Language/de/picture/Hero.png", "german png");
  dir.write("game/Picture/sub/Boss.png", "game boss");
  dir.write("rtp/Picture/Villain.png", "package villain");
  dir.write("rtp/Picture/hero.png", "package hero");

  GameFileSystem fs;
  fs.game_view = mount(fs, dir / "game");
  fs.rtp_views.push_back(mount(fs, dir / "rtp"));
  // Works on the game view, so that has to be mounted before.
  fs.translation.scan_languages(fs.game_view, std::nullopt);

  // The first extension in the list wins, whatever the letter case.
  EXPECT_EQ(content(fs.find_asset("Picture", "Hero", kImageExtensions)), "game bmp");
  EXPECT_EQ(content(fs.find_asset("picture", "sub/boss", kImageExtensions)), "game boss");
  EXPECT_EQ(content(fs.find_asset("Picture", "Villain", kImageExtensions)), "package villain");
  // Returns the name as spelled on disk and leaves the packages out, which is why Villain is not
  // found this way.
  EXPECT_EQ(fs.find_game_file("Picture", "Hero", kImageExtensions), "Picture/HERO.BMP");
  EXPECT_EQ(fs.find_game_file("Picture", "Villain", kImageExtensions), std::nullopt);

  ASSERT_TRUE(fs.translation.load_language("de").value());
  EXPECT_EQ(content(fs.find_asset("Picture", "hero", kImageExtensions)), "german png");
  // With a language loaded, the path is relative to the translation's folder and not to the
  // game's.
  EXPECT_EQ(fs.find_game_file("Picture", "hero", kImageExtensions), "picture/Hero.png");
  // What the translation lacks still comes from the game.
  EXPECT_EQ(content(fs.find_asset("Picture", "sub/Boss", kImageExtensions)), "game boss");

  ASSERT_TRUE(fs.translation.load_language("").value());
  EXPECT_EQ(content(fs.find_asset("Picture", "hero", kImageExtensions)), "game bmp");
  // Neither lookup that found something nor find_game_file records a miss.
  EXPECT_TRUE(fs.missing_assets().empty());

  // Has to follow the check that no miss was recorded, because this lookup records one.
  EXPECT_EQ(fs.find_asset("Picture", "nobody", kImageExtensions).error(), VfsError::path_not_found("Picture/nobody"));
  // Names from game data cannot leave the folders searched.
  EXPECT_FALSE(fs.find_asset("Picture", "../../rtp/Picture/Villain", kImageExtensions).has_value());
}

TEST(GameFileSystemAssets, SavedAssetsComeFromASeparateSaveFolderFirst) {
  TempDir dir;
  dir.write("game/Picture/shot.png", "game shot");
  dir.write("saves/Picture/shot.png", "saved shot");
  GameFileSystem fs;
  fs.game_view = mount(fs, dir / "game");
  fs.configured_save_view = mount(fs, dir / "saves");
  EXPECT_EQ(content(fs.find_asset_or_saved("Picture", "shot", kImageExtensions)), "saved shot");
  EXPECT_EQ(content(fs.find_asset("Picture", "shot", kImageExtensions)), "game shot");
  // The flag makes the lookup pass over the configured save folder, although that is still set.
  fs.saves_in_game_dir = true;
  EXPECT_EQ(content(fs.find_asset_or_saved("Picture", "shot", kImageExtensions)), "game shot");
}

TEST(GameFileSystemMisses, StockFlagFollowsThePackageTables) {
  GameFileSystem fs;
  TempDir dir;
  fs.game_view = mount(fs, dir.path());
  // Returns the newest entry of the list. This works because each call below misses and differs
  // from the one before, in name or in stock flag; a repeat would not be added.
  const auto miss = [&](std::string_view folder, std::string_view name) {
    (void)fs.find_asset(folder, name, {".png"});
    return fs.missing_assets().back();
  };
  // Without a finder both engines' tables are asked.
  EXPECT_EQ(miss("Backdrop", "Dungeon1"), (MissingAsset{"Backdrop/Dungeon1", true}));
  EXPECT_EQ(miss("Music", "2003Healing Spring"), (MissingAsset{"Music/2003Healing Spring", true}));
  // The part after the dot is not taken for an extension that hides the stock name.
  EXPECT_EQ(miss("Music", "2003Healing Spring.v2"), (MissingAsset{"Music/2003Healing Spring.v2", true}));
  EXPECT_EQ(miss("Picture", "Dungeon1"), (MissingAsset{"Picture/Dungeon1", false}));
  // With one, only its engine's table.
  fs.init_rtp(1, true, {}, false);
  EXPECT_EQ(miss("Music", "2003Healing Spring"), (MissingAsset{"Music/2003Healing Spring", false}));
  EXPECT_EQ(miss("Backdrop", "Dungeon1"), (MissingAsset{"Backdrop/Dungeon1", true}));
}

// A repeat is skipped only when it follows directly, with the same flag and the same name apart
// from letter case. The second call is therefore dropped, while the third differs in its flag and
// the fifth comes after another name. A name made of blanks and separators alone is ignored, and a
// full Windows path is cut to its last part.
TEST(GameFileSystemMisses, TheRingKeepsTheLast32AndSkipsRepeats) {
  GameFileSystem fs;
  fs.record_missing_asset(false, "Picture/a");
  fs.record_missing_asset(false, "picture/A");
  fs.record_missing_asset(true, "picture/A");
  fs.record_missing_asset(true, "Picture/b");
  fs.record_missing_asset(true, "Picture/a");
  fs.record_missing_asset(false, " \\\\ ");
  fs.record_missing_asset(false, "C:\\Games\\x\\Title.png");
  EXPECT_EQ(fs.missing_assets(), (std::vector<MissingAsset>{{"Picture/a", false},
                                                             {"picture/A", true},
                                                             {"Picture/b", true},
                                                             {"Picture/a", true},
                                                             {"Title.png", false}}));

  GameFileSystem full;
  // One more than the list holds: the first entry drops out, and the rest stay in order from
  // oldest to newest.
  for (int i = 1; i <= 33; ++i) full.record_missing_asset(false, fmt::format("Sound/{}", i));
  const auto kept = full.missing_assets();
  ASSERT_EQ(kept.size(), 32u);
  EXPECT_EQ(kept.front().name, "Sound/2");
  EXPECT_EQ(kept.back().name, "Sound/33");
}

TEST(GameFileSystemPackages, InitRtpHandsTheSearchToTheFinder) {
  TempDir dir;
  dir.write("rtp/Picture/Villain.png", "package villain");
  dir.make_dir("game");
  GameFileSystem fs;
  fs.game_view = mount(fs, dir / "game");
  // The finder is given this fixed environment, so the test folder is named here and not by
  // variables of the host.
  const lcf::FixedEnvironment environment({{"RPG_RTP_PATH", dir / "rtp"}, {"XDG_DATA_DIRS", ""}});
  fs.init_rtp(1, false, {}, false, environment);
  ASSERT_TRUE(fs.rtp_finder.has_value());
  EXPECT_EQ(fs.rtp_views.size(), 1u);
  EXPECT_EQ(content(fs.find_asset("Picture", "villain", kImageExtensions)), "package villain");
}

// Covers the sources of the save folder in turn: no game, a plain folder, an archive, an archive
// with an inner game folder, and a configured folder.
TEST(GameFileSystemSaves, TheSaveFolderIsWritableWhereverTheGameIs) {
  TempDir dir;
  dir.make_dir("game");
  write_zip_file(dir, "Quest.zip", {corvalen::test::zip_file("RPG_RT.ldb", "db")});
  write_zip_file(dir, "Nested.zip", {corvalen::test::zip_directory("Data/"), corvalen::test::zip_file("Data/RPG_RT.ldb", "db")});

  GameFileSystem fs;
  // Without a game view the request fails with an error, while the count just reports 0.
  EXPECT_EQ(fs.save_view().error().format_message(), "path not found: game filesystem not initialized");
  EXPECT_EQ(fs.count_save_files(), 0u);

  fs.game_view = mount(fs, dir / "game");
  auto saves = fs.save_view();
  ASSERT_TRUE(saves.has_value());
  EXPECT_EQ(saves->base(), fs.game_view->base());

  fs.game_view = mount(fs, dir / "Quest.zip");
  saves = fs.save_view();
  ASSERT_TRUE(saves.has_value()) << saves.error().format_message();
  // An archive cannot be written, so saves go into a folder beside it named after the archive plus
  // ".sav". Asking for the view already creates that folder.
  EXPECT_EQ(saves->full_path(), dir / "Quest.zip.sav");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Quest.zip.sav"));

  fs.game_view = mount(fs, dir / "Nested.zip");
  // The archive's only top folder was entered when it was mounted. The save path repeats this
  // base, giving Nested.zip.sav/Data.
  ASSERT_EQ(fs.game_view->base(), "Data");
  saves = fs.save_view();
  ASSERT_TRUE(saves.has_value()) << saves.error().format_message();
  EXPECT_EQ(saves->full_path(), dir / "Nested.zip.sav/Data");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Nested.zip.sav/Data"));

  // A configured folder that cannot be written is an error; the game's own save folder is not used
  // in its place.
  fs.configured_save_view = mount(fs, dir / "Quest.zip");
  EXPECT_EQ(fs.save_view().error().format_message(), "unsupported operation: configured save path is not writable");
  fs.configured_save_view = mount(fs, dir / "game");
  saves = fs.save_view();
  ASSERT_TRUE(saves.has_value());
  EXPECT_EQ(saves->full_path(), dir / "game");
}

// Runs the whole sequence of create, write and commit. An error in either of the first two returns
// early, so an incomplete file is never committed.
VfsResult<void> write_file(const GameFileSystem& fs, std::string_view name, SaveFilePurpose purpose,
                           std::string_view text) {
  CORVALEN_ASSIGN_OR_RETURN(auto opened, fs.create_save_file(name, purpose));
  CORVALEN_RETURN_IF_ERROR(opened.writer()->write_all(lcf::as_bytes(text)));
  return opened.commit();
}

TEST(GameFileSystemSaves, CreateSaveFileKeepsScriptsAwayFromSaves) {
  TempDir dir;
  dir.write("saves/Save01.lsd", "slot 1");
  dir.make_dir("game");
  GameFileSystem fs;
  fs.game_view = mount(fs, dir / "game");
  fs.configured_save_view = mount(fs, dir / "saves");

  struct Case {
    std::string_view name;
    bool for_saves;
    bool for_event_commands;
  };
  // The first four names leave the save folder and are refused for both purposes; U+2025 is one
  // character that stands for two dots. The next six are save names in some spelling, including a
  // subfolder and a full-width S, and are refused to event commands only. Save0.lsd has one digit
  // where slots have two, so it counts as an ordinary file.
  const Case cases[] = {
      {"../Save01.lsd", false, false},
      {"sub/../../Save01.lsd", false, false},
      {"\u2025/Save01.lsd", false, false},
      {"/tmp/Save01.lsd", false, false},
      {"Save03.lsd", true, false},
      {"save15.NSD", true, false},
      {"Save.lgs", true, false},
      {"SAVE.LGS", true, false},
      {"Text/Save02.lsd", true, false},
      {"\uFF33ave04.lsd", true, false},
      {"Save0.lsd", true, true},
      {"Text/notes.txt", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The new file is dropped at once without a commit, so Save03.lsd and the others never take
    // their place in the folder.
    EXPECT_EQ(fs.create_save_file(c.name, SaveFilePurpose::Saves).has_value(), c.for_saves);
    const auto from_event = fs.create_save_file(c.name, SaveFilePurpose::EventCommand);
    EXPECT_EQ(from_event.has_value(), c.for_event_commands);
    // Both kinds of refusal, leaving the folder and touching a save, report the same permission
    // error.
    if (!from_event) {
      ASSERT_NE(from_event.error().io_error(), nullptr);
      EXPECT_EQ(from_event.error().io_error()->kind, IoErrorKind::PermissionDenied);
    }
  }
  // Nothing was committed: slot 1 is untouched and nothing left the folder.
  EXPECT_EQ(dir.read("saves/Save01.lsd"), "slot 1");
  // A file written through "../Save01.lsd" would show up here, next to the two folders.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "saves"}));

  ASSERT_TRUE(write_file(fs, "Text/notes.txt", SaveFilePurpose::EventCommand, "notes").has_value());
  EXPECT_EQ(dir.read("saves/Text/notes.txt"), "notes");
}

// The existing file keeps its own spelling and gets the new content. On a case-sensitive file
// system, a second Save01.lsd beside it would leave two files for one slot.
TEST(GameFileSystemSaves, CreateSaveFileReplacesAnyLetterCaseAndMakesFolders) {
  TempDir dir;
  dir.write("game/SAVE01.LSD", "old");
  GameFileSystem fs;
  fs.game_view = mount(fs, dir / "game");
  ASSERT_TRUE(write_file(fs, "Save01.lsd", SaveFilePurpose::Saves, "new").has_value());
  ASSERT_TRUE(write_file(fs, "sub/Save01.lsd", SaveFilePurpose::Saves, "nested").has_value());
  EXPECT_EQ(dir.names("game"), (std::vector<std::string>{"SAVE01.LSD", "sub"}));
  EXPECT_EQ(dir.read("game/SAVE01.LSD"), "new");
  EXPECT_EQ(dir.read("game/sub/Save01.lsd"), "nested");
}

TEST(GameFileSystemSaves, CountsTheFifteenStandardSlots) {
  TempDir dir;
  // Only the first two count. 16 is past the last slot, Save3 lacks the leading zero, and .nsd is
  // another extension; Save05.lsd below is a folder.
  for (const auto* name : {"Save01.lsd", "save02.LSD", "Save16.lsd", "Save3.lsd", "Save04.nsd"}) dir.write(name, "");
  dir.make_dir("Save05.lsd");
  GameFileSystem fs;
  fs.game_view = mount(fs, dir.path());
  EXPECT_EQ(fs.count_save_files(), 2u);
}

// Fails every write once the file holds 8 KiB, so larger copies break
// midway.
class FailingLargeWrites final : public WriterSystemCalls {
 public:
  std::expected<std::size_t, int> write(int fd, std::span<const std::uint8_t> bytes) const override {
    struct stat status {};
    // The size is taken before the write, so one write that crosses 8192 still succeeds. A copy
    // has to arrive in several pieces for the failure to strike.
    if (::fstat(fd, &status) == 0 && status.st_size >= 8192) return std::unexpected(EIO);
    return WriterSystemCalls::write(fd, bytes);
  }
};

TEST(GameFileSystemSaves, ImportCopiesWholeSavesIntoAnEmptySaveFolder) {
  TempDir dir;
  dir.write("game/Save01.lsd", "one");
  // At 10,000 bytes this is the one save big enough to run into the failing writes.
  dir.write("game/Save02.lsd", std::string(10000, 'x'));
  dir.write("game/Save.lgs", "global");
  dir.write("game/notes.txt", "not a save");
  dir.make_dir("game/Save04.lsd");
  dir.write("saves/Picture/shot.png", "");

  // Declared before `fs`, so it outlives the file system it is handed to.
  const FailingLargeWrites calls;
  GameFileSystem fs;
  fs.game_view = mount(fs, dir / "game");
  fs.configured_save_view =
      FileSystemView(std::make_shared<NativeFs>("", std::nullopt, calls), dir / "saves", std::make_shared<DirectoryTree>());
  // Listed before the import: the cache must learn of the new files.
  EXPECT_EQ(fs.count_save_files(), 0u);
  fs.import_saves();
  // Save02.lsd is missing altogether: a copy that fails leaves no partial file and does not stop
  // the others. Text files and the folder named like a save are not copied. The Picture folder did
  // not stop the import, since it is no save.
  EXPECT_EQ(dir.names("saves"), (std::vector<std::string>{"Picture", "Save.lgs", "Save01.lsd"}));
  EXPECT_EQ(dir.read("saves/Save01.lsd"), "one");
  // Save.lgs was imported too but is not a slot, so the count is 1.
  EXPECT_EQ(fs.count_save_files(), 1u);

  // A save folder with any save in it gets nothing.
  dir.write("saves2/save03.LSD", "three");
  fs.configured_save_view = mount(fs, dir / "saves2");
  fs.import_saves();
  EXPECT_EQ(dir.names("saves2"), (std::vector<std::string>{"save03.LSD"}));
  // Nor does the game folder itself.
  fs.configured_save_view.reset();
  // With no configured view, saves already live in the game folder, so source and target would be
  // the same.
  fs.import_saves();
  EXPECT_EQ(dir.names("game"), (std::vector<std::string>{"Save.lgs", "Save01.lsd", "Save02.lsd", "Save04.lsd", "notes.txt"}));
}

TEST(GameFileSystemNames, MapFileNames) {
  GameFileSystem fs;
  struct Case {
    std::int32_t id;
    bool xml;
    std::string_view name;
  };
  const auto check = [&](std::initializer_list<Case> cases) {
    for (const auto& c : cases) EXPECT_EQ(fs.map_file_name(c.id, c.xml), c.name) << c.id;
  };
  // Numbers are padded to four places and the minus sign takes one of them, so -1 becomes -001.
  // Longer numbers are not cut.
  check({{1, false, "Map0001.lmu"}, {12345, false, "Map12345.lmu"}, {-1, false, "Map-001.lmu"}, {1, true, "Map0001.nmu"}});
  // The alias replaces the extension of binary maps only; XML maps keep .nmu.
  fs.file_aliases["lmu"] = "xyz";
  check({{1, false, "Map0001.xyz"}, {1, true, "Map0001.nmu"}});
}

}  // namespace
}  // namespace corvalen::vfs
