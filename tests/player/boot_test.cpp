/*
 * Boots players on test game folders and checks what each boot settles: engine number, encoding,
 * title, screen size, patches, file aliases, or the message of a failure. The usual path is to
 * copy a game into the temporary folder, change files there, and call start, which builds a new
 * player on every call. What player() and game() return therefore belongs to the latest boot, and
 * a reference kept from an earlier one dangles. Tests that supply their own view of the files call
 * make_player, set game_view and then call boot_game, in that order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "boot_fixture.hpp"
#include "lcf/environment.hpp"
#include "lcf/save/save.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/encoding_detection.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/game_opener.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/demo_game.hpp"
#include "support/map/map_builder.hpp"
#include "support/vfs/pe_builder.hpp"
#include "vfs/discovery/game_encoding.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::test {
namespace {

using Strings = std::vector<std::string>;

// The encoding the folder probe chooses for a committed binary game.
std::string probed_encoding(const std::string& folder) {
  // Expected encodings taken from here show that the boot agrees with the probe, not that the
  // probe guessed right.
  return vfs::choose_game_encoding(vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(folder)));
}

// The failure table hands this type to its change functions as Boot&, so the fixture helpers they
// call have to stay public.
class Boot : public BootFixture {};

TEST_F(Boot, TheCommittedGamesBoot) {
  struct Case {
    std::string folder;
    std::string title;
    std::uint32_t engine;
    bool xml;
    Strings patches;
  };
  // The two demo rows are the same game in its XML and its binary form, so everything but the XML
  // flag and the encoding has to match.
  const Case cases[] = {
      {"demo", "Loam Demo", 1, true, {"Destiny Patch", "DynRPG", "Ineluki Key Patch", "Maniac Patch (1)"}},
      {"demo-lcf", "Loam Demo", 1, false, {"Destiny Patch", "DynRPG", "Ineluki Key Patch", "Maniac Patch (1)"}},
      {"shift-jis", "ロームの冒険", 6, false, {}},
      {"windows-1252", "La forêt", 1, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const auto folder = (test_data_dir() / "games" / c.folder).string();
    // The committed folder is booted in place, as the fixture's own start would look in the
    // temporary copy. Only the player's configuration path points into the temporary folder.
    const auto info = make_player().start(folder);
    ASSERT_TRUE(info.has_value()) << info.error().format_message();
    EXPECT_EQ(info->game_title, c.title);
    // An XML project is read as UTF-8 without a guess; the binary games have to land on the
    // probe's choice.
    EXPECT_EQ(info->encoding, c.xml ? "utf-8" : probed_encoding(folder));
    EXPECT_EQ(info->engine, c.engine);
    EXPECT_EQ(info->xml_project, c.xml);
    EXPECT_TRUE(info->game_found);
    EXPECT_FALSE(info->ini_screen_size);
    EXPECT_EQ(info->patches, c.patches);
    EXPECT_EQ(info->width, 320);
    EXPECT_EQ(info->height, 240);
    EXPECT_EQ(player().window_title(), c.title + " - Corvalen");
    EXPECT_EQ(game().actors.size(), game().database.actors.size());
    EXPECT_EQ(game().title_screen_enabled, game().database.system.show_title);
  }
}

TEST_F(Boot, BothFormsBootTheXmlOne) {
  copy_game("demo-lcf");
  // The XML files are added beside the binary ones. A plain copy throws when the target exists, so
  // none of these names may already be in demo-lcf.
  for (const char* name : {"LOAM_RT.ndb", "LOAM_RT.nmt", "Map0001.nmu"})
    std::filesystem::copy(test_data_dir() / "games/demo" / name, dir / ("game/" + std::string(name)));
  const auto info = start();
  ASSERT_TRUE(info.has_value()) << info.error().format_message();
  EXPECT_TRUE(info->xml_project);
}

TEST_F(Boot, RenamedDataFilesBootThroughTheirAliases) {
  copy_game("demo-lcf");
  rename("RPG_RT.ldb", "RPG_RT.dbx");
  rename("RPG_RT.lmt", "RPG_RT.trx");
  const auto info = start();
  ASSERT_TRUE(info.has_value()) << info.error().format_message();
  // The map goes from the usual extension to the one found in the folder, here "ldb" to "dbx".
  EXPECT_EQ(player().file_aliases().at("ldb"), "dbx");
  EXPECT_EQ(player().file_aliases().at("lmt"), "trx");
  // The file system of the game needs the same map, or later lookups would still ask for the usual
  // names.
  EXPECT_EQ(game().file_system.file_aliases, player().file_aliases());
  EXPECT_EQ(info->game_title, "Loam Demo");
}

// A game executable as the engine detection reads it: code and other
// sections of the given sizes, `images` built-in images and, when given, a
// version resource.
std::vector<std::uint8_t> executable(std::uint32_t code_size, int images,
                                     std::optional<std::array<std::uint16_t, 4>> version,
                                     std::u16string version_comment = {}) {
  PeSpec spec;
  // Only the size of CODE varies between calls; its four content bytes and the DATA section stay
  // the same.
  spec.sections = {{"CODE", {1, 2, 3, 4}, code_size}, {"DATA", {0}, 0x1000}};
  PeResourceType xyz{std::u16string(u"XYZ"), {}};
  // Each image needs a name of its own, so they count up from "A": three images are "A", "B" and
  // "C".
  for (int i = 0; i < images; ++i) xyz.entries.push_back({std::u16string(1, static_cast<char16_t>(u'A' + i)), {1}, {}});
  spec.resources.push_back(std::move(xyz));
  if (version) {
    std::vector<std::pair<std::u16string, std::u16string>> strings;
    if (!version_comment.empty()) strings.emplace_back(u"Comments", version_comment);
    // Windows resource types are named by a string, like XYZ above, or by a number; 16 is the
    // number of the version resource.
    spec.resources.push_back({std::uint32_t{16}, {{std::uint32_t{1}, version_resource(*version, strings), {}}}});
  }
  return build_pe(spec);
}

TEST_F(Boot, EngineFromTheExecutableElseFromTheData) {
  struct Case {
    const char* what;
    const char* game;
    std::vector<std::uint8_t> exe;
    Strings options;
    std::uint32_t engine;
  };
  // With one image and no version the code size decides: 0xB0000 gives 5, 0xB8000 gives 2 and
  // 0xC8000 gives 6. The version rows keep 0xB0000, so 13 and 14 instead of 5 come from the
  // version alone. The --engine row uses the executable that gives 1 by itself. Two bytes "MZ" are
  // too little to detect from, so the last rows fall back to the data of each game.
  const Case cases[] = {
      {"three images, no version", "demo-lcf", executable(0xA0000, 3, std::nullopt), {}, 1},
      {"small code, no version", "demo-lcf", executable(0xB0000, 1, std::nullopt), {}, 5},
      {"middle code, no version", "demo-lcf", executable(0xB8000, 1, std::nullopt), {}, 2},
      {"large code, no version", "demo-lcf", executable(0xC8000, 1, std::nullopt), {}, 6},
      {"version 1.6", "demo-lcf", executable(0xB0000, 1, std::array<std::uint16_t, 4>{1, 6, 0, 0}), {}, 13},
      {"version 1.1", "demo-lcf", executable(0xB0000, 1, std::array<std::uint16_t, 4>{1, 1, 0, 0}), {}, 14},
      {"--engine wins", "demo-lcf", executable(0xA0000, 3, std::nullopt), {"--engine", "2003e"}, 14},
      {"unknown executable, 2000 data", "demo-lcf", {'M', 'Z'}, {}, 1},
      {"unknown executable, 2003 data", "shift-jis", {'M', 'Z'}, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // copy_game does not overwrite, so copying onto the previous round's files would throw. On the
    // first round there is nothing to remove, which is no error.
    std::filesystem::remove_all(dir / "game");
    copy_game(c.game);
    write("RPG_RT.exe", c.exe);
    const auto info = start(c.options);
    ASSERT_TRUE(info.has_value()) << info.error().format_message();
    EXPECT_EQ(info->engine, c.engine);
    // The number reported to the caller and the flags the running game uses have to agree.
    EXPECT_EQ(static_cast<std::uint32_t>(game().game_config.engine_flags), c.engine);
  }
}

TEST_F(Boot, EnginePathNamesTheExecutableInsideTheGameOnly) {
  copy_game("demo-lcf");
  // This one lies beside the game folder, not in it, and would give engine 6 if it were read.
  // Pointer and size come from two separate temporaries; both live until the statement ends, and
  // equal arguments give equal sizes.
  dir.write("Player.exe", std::string(reinterpret_cast<const char*>(executable(0xC8000, 1, std::nullopt).data()),
                                      executable(0xC8000, 1, std::nullopt).size()));
  write("Bin/Player.exe", executable(0xB0000, 1, std::nullopt));
  write("Corvalen.ini", "[Game]\nEnginePath=Bin/Player.exe\n");
  auto info = start();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->engine, 5u);
  // The path now leaves the game folder. The result is 1, which the data of demo-lcf give, neither
  // the 6 of the outer executable nor the 5 of the inner one.
  write("Corvalen.ini", "[Game]\nEnginePath=../Player.exe\n");
  info = start();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->engine, 1u);
}

TEST_F(Boot, PatchLibrariesSwitchTheirPatchesOn) {
  copy_game("demo-lcf");
  // The demo's own patch key would keep the detection away.
  remove("Corvalen.ini");
  // The files are empty, so their names alone switch the patches on. The expected list below does
  // not follow the order they are written in.
  for (const char* name : {"harmony.dll", "DynLoader.dll", "accord.dll", "destiny.dll", "warp.dll"}) write(name, "");
  auto info = start();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->patches,
            (Strings{"Destiny Patch", "DynRPG", "Ineluki Key Patch", "Maniac Patch (1)", "Power Mode 2003 (1)"}));
  // Maniac games keep the full 32-bit variable range.
  EXPECT_EQ(game().variables.max(), std::numeric_limits<std::int32_t>::max());

  // The five libraries are still in the folder; the option alone empties the list.
  info = start({"--no-patch"});
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->patches.empty());
  // A patch named on the command line leaves the rest to it.
  info = start({"--patch-dynrpg"});
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->patches, Strings{"DynRPG"});
}

TEST_F(Boot, TheUltimateLibraryMarksA2003GameEvenWithoutPatches) {
  copy_game("shift-jis");
  // Again an empty file that counts by its name. 14 is also what "--engine 2003e" gives in the
  // table above, and --no-patch does not hold it back.
  write("ULTIMATE_RT_EB.DLL", "");
  const auto info = start({"--no-patch"});
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->engine, 14u);
}

TEST_F(Boot, TheCommandLineWinsOverTheGameConfiguration) {
  copy_game("demo-lcf");
  write("destiny.dll", "");
  // Both patches are named here, so the library adds nothing to the list that the file has not
  // already switched on.
  write("Corvalen.ini", "[Patch]\nDestiny=1\nDynRPG=1\n");
  auto info = start();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->patches, (Strings{"Destiny Patch", "DynRPG"}));
  info = start({"--no-patch"});
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->patches.empty());
  // One malformed line and the whole file is ignored; the library is not.
  write("Corvalen.ini", "[Patch]\nDynRPG=1\nnonsense\n");
  info = start();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->patches, Strings{"Destiny Patch"});
}

TEST_F(Boot, ManiacEvidenceInTheDatabase) {
  copy_game("demo");
  // The demo's engine INI names the patch itself.
  remove("Corvalen.ini");
  // If the name were not in the file, the assertion in edit would return from edit only, and this
  // test would go on with the unchanged database.
  edit("LOAM_RT.ndb", "<name>Greeting</name>", "<name>Greeting</name>\n      <trigger>7</trigger>");
  auto info = start();
  ASSERT_TRUE(info.has_value()) << info.error().format_message();
  EXPECT_EQ(info->patches, Strings{"Maniac Patch (1)"});
  // The trigger is still in the database, so the option has to win over evidence found in the data
  // as well.
  info = start({"--no-patch-maniac"});
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->patches.empty());
}

TEST_F(Boot, GameIniGivesTitleSizeAndMalformedLinesDoNotStopIt) {
  copy_game("demo-lcf");
  struct Case {
    std::string ini;
    std::string title;
    std::string window;
    std::int32_t width;
    std::int32_t height;
    bool ini_size;
  };
  // Sizes are held between 16 and 4096: 8 becomes 16, 100000 becomes 4096 and -5 becomes 16. A
  // number too long for an integer is not clamped but dropped, so the width stays 320. One usable
  // key is enough to count as a size from the file, and the other side keeps its default.
  const Case cases[] = {
      {"[RPG_RT]\nGameTitle=Far\n", "Far", "Far - Corvalen", 320, 240, false},
      {"[RPG_RT]\nnonsense\nGameTitle=Far\nWinW=8\n", "Far", "Far - Corvalen", 16, 240, true},
      {"[RPG_RT]\nWinW=100000\nWinH=-5\n", "Corvalen", "Corvalen - Corvalen", 4096, 16, true},
      {"[RPG_RT]\nWinW=99999999999999999999\nWinH=480\n", "Corvalen", "Corvalen - Corvalen", 320, 480, true},
      {"[RPG_RT]\nWinH=480\n", "Corvalen", "Corvalen - Corvalen", 320, 480, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    write("RPG_RT.ini", c.ini);
    const auto info = start();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->game_title, c.title);
    EXPECT_EQ(player().window_title(), c.window);
    EXPECT_EQ(info->width, c.width);
    EXPECT_EQ(info->height, c.height);
    // The frame has to be made in the size from the file, not only reported in it.
    EXPECT_EQ(game().graphics.frame.width(), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(info->ini_screen_size, c.ini_size);
  }
  // A missing file differs from one without a title: the game title is then empty, and the window
  // shows the bare program name instead of "Corvalen - Corvalen".
  remove("RPG_RT.ini");
  const auto info = start();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->game_title, "");
  EXPECT_EQ(player().window_title(), "Corvalen");
}

TEST_F(Boot, EncodingFromTheCommandLineTheIniOrTheData) {
  copy_game("windows-1252");
  // Taken before the loop rewrites "RPG_RT.ini", so it is the probe's answer for the game as
  // committed.
  const std::string detected = probed_encoding(game_path());
  struct Case {
    Strings options;
    std::string ini_encoding;
    std::string encoding;
  };
  // The command line comes first, then the file, then detection. "auto" asks for detection in
  // either place and in either case; on the command line it also sets aside the 1251 in the file.
  const Case cases[] = {
      {{}, "", detected},
      {{}, "1251", lcf::encoding_from_ini_bytes(lcf::as_bytes("[Corvalen]\nEncoding=1251\n"))},
      {{"--encoding", "AUTO"}, "1251", detected},
      {{}, "auto", detected},
      {{"--encoding", "windows-1250"}, "1251", "windows-1250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini_encoding);
    // \xEA is "ê" as a single windows-1252 byte. A hex escape runs on through every following hex
    // digit, so it ends here only because "t" is not one.
    write("RPG_RT.ini", "[RPG_RT]\nGameTitle=La for\xEAt\n[Corvalen]\nEncoding=" + c.ini_encoding + "\n");
    const auto info = start(c.options);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->encoding, c.encoding);
    EXPECT_EQ(game().encoding, c.encoding);
  }
}

// An XML game's texts are UTF-8, whatever the locale: a hero renamed in
// Japanese keeps the name through a save and a load. What the game names
// still wins.
TEST_F(Boot, AnXmlGameKeepsItsTextsInUtf8) {
  for (const auto& file : demo_game_files()) {
    // The prefix "demo/" is five characters long; cutting it puts the files at the top of the game
    // folder.
    if (file.path.starts_with("demo/")) write(file.path.substr(5), file.bytes);
  }
  const auto info = start();
  ASSERT_TRUE(info.has_value()) << failure(info.error());
  EXPECT_EQ(game().encoding, "utf-8");
  ASSERT_TRUE(game().new_game(MapBuilder(20, 15).build()).has_value());
  player().scenes().apply(game(), runtime::scene_actions::Push{runtime::scene_requests::Map{}});
  const std::string name = "アレックス";
  game().actors.at(0).saved.name = name;
  const auto saved = player().save_game(1);
  ASSERT_TRUE(saved.has_value()) << failure(saved.error());
  // The name is changed in memory after the save, so finding the Japanese one again proves that it
  // came from the file.
  game().actors.at(0).saved.name = "Alex";
  const auto loaded = player().load_game(*saved);
  ASSERT_TRUE(loaded.has_value()) << failure(loaded.error());
  EXPECT_EQ(game().actors.at(0).saved.name, name);

  // The first of two overrides: an encoding from the command line, and below one from
  // "RPG_RT.ini", each replace the UTF-8 of an XML game.
  ASSERT_TRUE(start({"--encoding", "windows-1250"}).has_value());
  EXPECT_EQ(game().encoding, "windows-1250");
  write("RPG_RT.ini", "[RPG_RT]\nGameTitle=Loam Demo\n[Corvalen]\nEncoding=1251\n");
  ASSERT_TRUE(start().has_value());
  EXPECT_EQ(game().encoding, lcf::encoding_from_ini_bytes(lcf::as_bytes("[Corvalen]\nEncoding=1251\n")));
}

// The encoding is guessed from the bytes the data are then parsed from:
// each data file is read once, and so is "RPG_RT.ini", whose title helps
// the guess and is then read in the encoding guessed.
TEST_F(Boot, AGuessedEncodingReadsEachDataFileOnce) {
  copy_game("shift-jis");
  const auto counting = std::make_shared<vfs::test::CountingFs>(std::make_shared<vfs::NativeFs>(game_path()));
  make_player();
  // Guessing and parsing both go through this view, so its counts cover the whole boot. It has to
  // be set before boot_game, which fails without a mounted file system.
  game().file_system.game_view = vfs::FileSystemView::from_filesystem(counting);
  const auto booted = player().boot_game();
  ASSERT_TRUE(booted.has_value()) << failure(booted.error());
  EXPECT_EQ(game().encoding, "ibm-943_P15A-2003");
  EXPECT_EQ(game().database.actors.at(0).name, "アレックス");
  EXPECT_EQ(player().game_title(), "ロームの冒険");
  for (const char* name : {"RPG_RT.ldb", "RPG_RT.lmt", "RPG_RT.ini"}) EXPECT_EQ(counting->opens(name), 1) << name;
}

// A game opened once boots many times on the database and map tree it
// read: each boot comes out as a boot from the files, and takes the data
// from the opened game unless the boot settles on another encoding than
// the one they were read in (the XML form's texts are UTF-8 whatever it is).
TEST_F(Boot, AnOpenedGameLendsItsDataToEveryBoot) {
  for (const char* name : {"demo", "demo-lcf"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(dir / "game");
    copy_game(name);
    const auto view = vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(game_path()));
    auto opened = runtime::open_game(view, lcf::process_environment());
    ASSERT_TRUE(opened.has_value());
    // A null pointer boots from the files, the reference the lent boots are compared with. The
    // assertion inside returns from the lambda only, which is why the lambda returns nothing.
    const auto boot = [&](const runtime::OpenedGame* data, Strings options = {}) {
      make_player(std::move(options));
      game().file_system.game_view = view;
      const auto booted = data ? player().boot_game(*data) : player().boot_game();
      ASSERT_TRUE(booted.has_value()) << failure(booted.error());
    };

    boot(nullptr);
    // These are copies on purpose: the next boot replaces the player and destroys the game that
    // references would point into.
    const lcf::Database database = game().database;
    const lcf::TreeMap map_tree = game().map_tree;
    const lcf::Save save = game().make_save(1, 0.0);
    const std::string title = player().game_title();
    boot(&*opened);
    EXPECT_EQ(game().database, database);
    EXPECT_EQ(game().map_tree, map_tree);
    EXPECT_TRUE(game().make_save(1, 0.0) == save);
    EXPECT_EQ(player().game_title(), title);

    // This name exists only in the opened game and not in the files, so it tells which of the two
    // a boot took its data from.
    opened->database.actors.at(0).name = "Lent";
    boot(&*opened);
    EXPECT_EQ(game().database.actors.at(0).name, "Lent");
    boot(&*opened, {"--encoding", "windows-1250"});
    // Under another encoding the binary form is read again from the files and has its old name
    // back, while the XML form keeps "Lent".
    EXPECT_EQ(game().database.actors.at(0).name, std::string_view(name) == "demo" ? "Lent" : database.actors.at(0).name);
  }
}

TEST_F(Boot, AGameWithoutItsDatabaseGetsTheLocaleEncodingAndFails) {
  copy_game("demo-lcf");
  rename("RPG_RT.ldb", "RPG_RT.dbx");
  // The renamed file is still found as the database through its alias, so the boot fails in
  // parsing it rather than in finding it.
  write("RPG_RT.dbx", "not a database");
  const auto info = start();
  ASSERT_FALSE(info.has_value());
  // A failed start leaves the player in place, so the encoding it had settled on can still be
  // read.
  EXPECT_EQ(game().encoding, lcf::encoding_from_locale());
  EXPECT_TRUE(failure(info.error()).starts_with("LDB parse error: ")) << failure(info.error());
}

TEST_F(Boot, EveryFailureNamesItsCause) {
  struct Case {
    const char* what;
    const char* game;
    std::function<void(Boot&)> change;
    // Compared as a prefix, so parser details after the colon may change freely.
    std::string message;
  };
  const std::vector<Case> cases = {
      {"only the XML database", "demo",
       [](Boot& t) {
         // An XML database without its map tree does not count as an XML project, so the message
         // names the binary pair.
         t.remove("LOAM_RT.nmt");
       },
       "No valid game was found (missing RPG_RT.ldb and RPG_RT.lmt)"},
      {"a broken XML database", "demo", [](Boot& t) { t.write("LOAM_RT.ndb", "<LDB><Database></Nope></LDB>"); }, "NDB parse error: "},
      {"a broken XML map tree", "demo", [](Boot& t) { t.write("LOAM_RT.nmt", "<LMT><TreeMap></Nope></LMT>"); }, "NMT parse error: "},
      {"a broken database", "demo-lcf", [](Boot& t) { t.write("RPG_RT.ldb", "LcfDataBase"); }, "LDB parse error: "},
      {"a damaged map tree", "demo-lcf", [](Boot& t) { t.write("RPG_RT.lmt", "\x0aLcfMapTreX"); }, "LMT parse error: "},
      {"an empty variable range", "demo",
       [](Boot& t) {
         // Lowest and highest value are both 5, and such a range is refused, not taken as a range
         // of one value.
         t.edit("LOAM_RT.ndb", "<party>1 2</party>",
                "<party>1 2</party>\n<cext_variable_min_value>5</cext_variable_min_value>\n"
                "<cext_variable_max_value>5</cext_variable_max_value>");
       },
       "GameVariables: invalid range [5, 5]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir / "game");
    copy_game(c.game);
    c.change(*this);
    make_player();
    game().file_system.game_view =
        vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(game_path()));
    const auto booted = player().boot_game();
    ASSERT_FALSE(booted.has_value());
    EXPECT_TRUE(failure(booted.error()).starts_with(c.message)) << failure(booted.error());
  }
  // A new player has no view set, unlike the ones in the loop.
  make_player();
  EXPECT_EQ(failure(player().boot_game().error()), "Game filesystem not mounted");
}

TEST_F(Boot, ADatabaseParsedBeforeABrokenMapTreeStays) {
  copy_game("demo-lcf");
  // The leading byte 0x0a is ten, the length of the header name after it; only the last letter of
  // that name is wrong. The database is parsed before the map tree, and the failure does not undo
  // it.
  write("RPG_RT.lmt", "\x0aLcfMapTreX");
  ASSERT_FALSE(start().has_value());
  EXPECT_FALSE(game().database.actors.empty());
}

TEST_F(Boot, AMissingLanguageStillBoots) {
  copy_game("demo-lcf");
  EXPECT_TRUE(start({"--language", "Klingon"}).has_value());
}

TEST_F(Boot, TheRecordingHoldsTheDataChecksums) {
  copy_game("demo-lcf");
  const auto lines = [&](const std::string& file) {
    // The check here cannot be an ASSERT, which needs a function without a return value.
    const auto info = start({"--record-input", dir / file});
    EXPECT_TRUE(info.has_value());
    std::vector<std::string> found;
    std::istringstream text(game().input.recording_text());
    for (std::string line; std::getline(text, line);)
      if (line.starts_with("L ")) found.push_back(line);
    return found;
  };
  const auto first = lines("one.txt");
  // Stops the test before first[0] and first[1] are read from a shorter list.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(first[0].starts_with("L ldb 0x"));
  // Comparing lengths pins the checksum to eight hex digits, so a small value has to be padded
  // with zeros.
  EXPECT_EQ(first[0].size(), std::string("L ldb 0x12345678").size());
  EXPECT_TRUE(first[1].starts_with("L lmt 0x"));
  // A second player on the same data, recording to another file, has to give the same checksums in
  // the same order.
  EXPECT_EQ(lines("two.txt"), first);
}

TEST_F(Boot, TheResetStartsTheFrameClockAndRenderingAfresh) {
  copy_game("demo-lcf");
  make_player();
  // Set before the start, so the 60 found afterwards can only come from the reset.
  game().clock.frame_rate = 30;
  ASSERT_TRUE(player().start(game_path()).has_value());
  EXPECT_EQ(game().clock.frame_rate, 60);
  // The party of a fresh start is the one the database names, in the same order.
  EXPECT_EQ(game().party.party, (std::vector<std::int16_t>(game().database.system.party.begin(),
                                                           game().database.system.party.end())));
}

}  // namespace
}  // namespace corvalen::test
