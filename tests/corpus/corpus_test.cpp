// The corpus check over the committed test games and over damaged copies of
// them made here.
#include "corpus.hpp"

#include "support/base/test_paths.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/save/lsd.hpp"
#include "lcf/text/encoding.hpp"
#include "support/vfs/pe_builder.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::corpus {
namespace {

using vfs::test::TempDir;

const std::string kGames = (corvalen::test::test_data_dir() / "games").string();
// "アレ", the start of the hero's name in the save of the Shift_JIS game.
constexpr std::string_view kSavedHeroName = "\x83\x41\x83\x8C";

struct CorpusRun {
  int status;
  std::vector<std::string> lines;
};

CorpusRun run(const std::vector<std::string>& folders) {
  std::ostringstream out;
  const int status = run_corpus({.folders = folders}, out);
  CorpusRun result{status, {}};
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) result.lines.push_back(line);
  return result;
}

bool has_line(const CorpusRun& result, const std::string& line) {
  return std::ranges::find(result.lines, line) != result.lines.end();
}

std::string dump(const CorpusRun& result) {
  std::string all;
  for (const auto& line : result.lines) all += line + "\n";
  return all;
}

// A copy of the committed test games, to damage.
class GamesCopy {
 public:
  GamesCopy() { std::filesystem::copy(kGames, dir_.path(), std::filesystem::copy_options::recursive); }
  const std::string& path() const { return dir_.path(); }
  std::string bytes(const std::string& file) const { return dir_.read(file); }
  void write(const std::string& file, const std::string& bytes) const { dir_.write(file, bytes); }
  void change(const std::string& file, const std::function<void(std::string&)>& damage) const {
    std::string content = bytes(file);
    damage(content);
    write(file, content);
  }

 private:
  TempDir dir_;
};

lcf::Bytes bytes_of(const std::string& text) { return lcf::Bytes(text.begin(), text.end()); }

TEST(Corpus, TestGamesPass) {
  const CorpusRun result = run({kGames});
  EXPECT_EQ(result.status, 0) << dump(result);
  for (const std::string& line : {
           kGames + "/demo: encoding utf-8, 2 maps, 0 saves",
           kGames + "/demo-2003: encoding utf-8, 2 maps, 0 saves",
           kGames + "/demo-lcf: encoding windows-1252, 2 maps, 0 saves",
           kGames + "/shift-jis: encoding ibm-943_P15A-2003, 1 maps, 1 saves",
           kGames + "/windows-1252: encoding ibm-5348_P100-1997, 1 maps, 1 saves",
           kGames + "/shift-jis: 1 saves rewritten byte-exact, 0 differ",
           kGames + "/windows-1252: 1 saves rewritten byte-exact, 0 differ",
           std::string("22 passed, 0 failed"),
       }) {
    EXPECT_TRUE(has_line(result, line)) << line << "\nin:\n" << dump(result);
  }
  EXPECT_FALSE(std::ranges::any_of(result.lines, [](const std::string& line) { return line.starts_with("WARNING"); }))
      << dump(result);
}

// A game executable whose version resource names RPG Maker 2003 (1.0.5.0
// with the built-in images).
std::string rpg2003_executable() {
  test::PeSpec spec;
  spec.sections = {{"CODE", {0xC3}, 0xC8E00}};
  spec.resources = {{std::u16string(u"XYZ"), {{std::u16string(u"A"), {1}, {}}}},
                    {std::uint32_t{16}, {{std::uint32_t{1}, test::version_resource({1, 0, 5, 0}, {}), {}}}}};
  const lcf::Bytes bytes = test::build_pe(spec);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Corpus, SaveRewritesAreComparedWithTheFile) {
  const GamesCopy games;
  // A hero level of 0 is the default, which a rewrite leaves out: the save
  // still reads and round-trips, and only counts as differing.
  games.change("windows-1252/Save01.lsd", [](std::string& bytes) {
    const auto at = bytes.find(std::string("\x0C\x01\x01", 3));
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2] = '\0';
  });
  const CorpusRun result = run({games.path() + "/shift-jis", games.path() + "/windows-1252"});
  EXPECT_EQ(result.status, 0) << dump(result);
  for (const std::string& line : {
           games.path() + "/shift-jis: 1 saves rewritten byte-exact, 0 differ",
           games.path() + "/windows-1252: 0 saves rewritten byte-exact, 1 differ",
           std::string("10 passed, 0 failed"),
       }) {
    EXPECT_TRUE(has_line(result, line)) << line << "\nin:\n" << dump(result);
  }
}

TEST(Corpus, SavesAreRewrittenForTheEditionTheExecutableNames) {
  const GamesCopy games;
  // A save holding the battle mode, which only RPG Maker 2003 writes, in a
  // game whose database carries the RPG Maker 2000 mark.
  lcf::Save save;
  save.system.atb_mode = 1;
  const auto save_2003 = lcf::write_lsd(save, true, "windows-1252");
  ASSERT_TRUE(save_2003);
  games.write("demo-lcf/Save01.lsd", std::string(save_2003->begin(), save_2003->end()));
  const std::string game = games.path() + "/demo-lcf";
  const CorpusRun by_database = run({game});
  EXPECT_TRUE(has_line(by_database, game + ": 0 saves rewritten byte-exact, 1 differ")) << dump(by_database);

  games.write("demo-lcf/RPG_RT.exe", rpg2003_executable());
  const CorpusRun by_executable = run({game});
  EXPECT_EQ(by_executable.status, 0) << dump(by_executable);
  EXPECT_TRUE(has_line(by_executable, game + ": 1 saves rewritten byte-exact, 0 differ")) << dump(by_executable);
}

TEST(Corpus, TextsThatDecodeDoubtfullyAreCounted) {
  const GamesCopy games;
  const auto replace = [](std::string_view from, std::string_view to) {
    return [from, to](std::string& bytes) {
      const auto at = bytes.find(from);
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, from.size(), to);
    };
  };
  // The event's name 長老 becomes a user-defined pair (private use), its
  // message starts with a pair Shift_JIS leaves undecodable, and the map
  // name 村 becomes a pair that only the map-name repair decodes.
  games.change("shift-jis/Map0001.lmu", replace("\x92\xB7\x98V", "\xF0\x40\x98V"));
  games.change("shift-jis/Map0001.lmu", replace("\x82\xE6\x82\xA4", "\x85\x40\x82\xA4"));
  games.change("shift-jis/RPG_RT.lmt", replace("\x91\xBA", "\x85\x40"));
  const CorpusRun result = run({games.path() + "/shift-jis"});
  EXPECT_EQ(result.status, 0) << dump(result);
  EXPECT_TRUE(has_line(result, "WARNING " + games.path() +
                                   "/shift-jis: 2 texts decode with U+FFFD or private-use characters"))
      << dump(result);
  EXPECT_EQ(result.lines.back(), "5 passed, 0 failed");
}

TEST(Corpus, DamagedFilesAreReportedWithTheirError) {
  const GamesCopy games;
  const auto truncate_to = [](std::size_t size) { return [size](std::string& bytes) { bytes.resize(size); }; };
  // Cut inside the text that follows, which then runs past the end.
  const auto cut_inside = [](std::string_view text) {
    return [text](std::string& bytes) { bytes.resize(bytes.find(text) + 2); };
  };
  // A header of the right length with one letter changed.
  games.change("shift-jis/RPG_RT.lmt", [](std::string& bytes) { bytes[1] = 'M'; });
  games.change("demo-lcf/RPG_RT.ldb", truncate_to(5));
  games.change("windows-1252/Save01.lsd", truncate_to(0));
  // Only the XML declaration is left.
  games.change("demo/LOAM_RT.nmt", truncate_to(38));
  // A byte that is not UTF-8 in the event's message.
  games.change("demo/Map0001.nmu", [](std::string& bytes) { bytes[bytes.find("Welcome")] = '\xFF'; });
  games.change("demo-lcf/Map0001.lmu", cut_inside("Welcome"));
  games.change("shift-jis/Save01.lsd", cut_inside(kSavedHeroName));

  const auto failed = [&](const std::string& file, const std::string& error) {
    return "FAILED " + games.path() + "/" + file + ": " + error;
  };
  const auto error_of = [](const auto& result) { return result ? "no error" : result.error().format_message(); };
  const std::string expected[] = {
      failed("shift-jis/RPG_RT.lmt", "invalid LCF header: expected LcfMapTree, got McfMapTree"),
      failed("demo-lcf/RPG_RT.ldb", "unexpected EOF at offset 1"),
      failed("windows-1252/Save01.lsd", "invalid LCF header: expected LcfSaveData, got "),
      failed("demo/LOAM_RT.nmt", "XML error: unexpected EOF waiting for root <LMT>"),
      failed("demo/Map0001.nmu", error_of(lcf::read_lmu_xml(bytes_of(games.bytes("demo/Map0001.nmu"))))),
      failed("demo-lcf/Map0001.lmu", error_of(lcf::read_lmu(bytes_of(games.bytes("demo-lcf/Map0001.lmu")), ""))),
      failed("shift-jis/Save01.lsd", error_of(lcf::read_lsd(bytes_of(games.bytes("shift-jis/Save01.lsd")), "932"))),
      "13 passed, 7 failed",
  };
  const CorpusRun result = run({games.path()});
  EXPECT_NE(result.status, 0);
  for (const auto& line : expected) {
    EXPECT_TRUE(has_line(result, line)) << line << "\nin:\n" << dump(result);
    EXPECT_FALSE(line.ends_with("no error")) << line;
  }
}

TEST(Corpus, FlippedBytesNeverCrash) {
  // Every data file of every game gets bytes flipped at a spread of places;
  // whatever the readers make of it, each run ends with its count.
  const char* files[] = {"demo/LOAM_RT.ndb",     "demo/LOAM_RT.nmt",        "demo/Map0001.nmu",
                         "demo-lcf/RPG_RT.ldb",  "demo-lcf/RPG_RT.lmt",     "demo-lcf/Map0001.lmu",
                         "shift-jis/Save01.lsd", "windows-1252/RPG_RT.ldb", "windows-1252/Save01.lsd"};
  for (unsigned seed = 1; seed <= 8; ++seed) {
    const GamesCopy games;
    for (const char* file : files) {
      games.change(file, [seed](std::string& bytes) {
        for (std::size_t i = seed * 7 % 13; i < bytes.size(); i += 17 + seed) bytes[i] = static_cast<char>(~bytes[i]);
      });
    }
    const CorpusRun result = run({games.path()});
    ASSERT_FALSE(result.lines.empty());
    EXPECT_TRUE(result.lines.back().ends_with(" failed")) << dump(result);
  }
}

TEST(Corpus, LossySavesPassButAreReported) {
  const GamesCopy games;
  // The hero's name begins with a byte no Shift_JIS text holds.
  games.change("shift-jis/Save01.lsd", [](std::string& bytes) {
    const auto at = bytes.find(kSavedHeroName);
    ASSERT_NE(at, std::string::npos);
    bytes[at] = '\xFF';
  });
  const CorpusRun result = run({games.path() + "/shift-jis"});
  EXPECT_EQ(result.status, 0) << dump(result);
  EXPECT_TRUE(has_line(
      result, "LOSSY " + games.path() + "/shift-jis/Save01.lsd: texts did not decode cleanly in ibm-943_P15A-2003"))
      << dump(result);
  EXPECT_EQ(result.lines.back(), "5 passed, 0 failed");
}

// Each save read is loaded into the game's state: a game that cannot be
// booted fails every save there.
TEST(Corpus, SavesGoThroughTheGameState) {
  const GamesCopy games;
  const CorpusRun clean = run({games.path() + "/windows-1252"});
  EXPECT_EQ(clean.status, 0) << dump(clean);
  EXPECT_EQ(clean.lines.back(), "5 passed, 0 failed") << dump(clean);

  games.change("windows-1252/RPG_RT.lmt", [](std::string& bytes) { bytes[1] = 'M'; });
  const CorpusRun unbootable = run({games.path() + "/windows-1252"});
  EXPECT_NE(unbootable.status, 0);
  EXPECT_TRUE(std::ranges::any_of(unbootable.lines, [&](const std::string& line) {
    return line.starts_with("FAILED " + games.path() + "/windows-1252/Save01.lsd (game state): cannot open the game");
  })) << dump(unbootable);
  EXPECT_EQ(unbootable.lines.back(), "3 passed, 2 failed") << dump(unbootable);
}

TEST(Corpus, TheIniEncodingComesFirst) {
  const GamesCopy games;
  games.write("demo-lcf/RPG_RT.ini", "[RPG_RT]\r\nGameTitle=Loam Demo\r\n[Corvalen]\r\nEncoding=932\r\n");
  games.write("windows-1252/RPG_RT.ini", "[Loamkin]\r\nEncoding=Big5x\r\n");
  const CorpusRun result = run({games.path() + "/demo-lcf", games.path() + "/windows-1252"});
  EXPECT_NE(result.status, 0);
  EXPECT_TRUE(has_line(result, games.path() + "/demo-lcf: encoding ibm-943_P15A-2003, 2 maps, 0 saves"))
      << dump(result);
  for (const char* file : {"RPG_RT.ldb", "RPG_RT.lmt", "Map0001.lmu", "Save01.lsd"}) {
    const std::string line =
        "FAILED " + games.path() + "/windows-1252/" + file + ": encoding error: unsupported encoding: Big5x";
    EXPECT_TRUE(has_line(result, line)) << line << "\nin:\n" << dump(result);
  }
}

TEST(Corpus, FoldersWithoutGamesFail) {
  const TempDir empty;
  empty.write("notes/readme.txt", "no game here");
  const CorpusRun none = run({empty.path()});
  EXPECT_NE(none.status, 0);
  EXPECT_EQ(none.lines, (std::vector<std::string>{"no game folder found", "0 passed, 0 failed"}));

  const CorpusRun missing = run({empty.path() + "/missing"});
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.lines,
            (std::vector<std::string>{"FAILED " + empty.path() + "/missing: not a folder", "0 passed, 1 failed"}));
}

}  // namespace
}  // namespace corvalen::corpus
