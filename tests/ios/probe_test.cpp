/*
 * Probes game folders and compares the status and JSON text written into a caller's buffer. Real
 * test games are held against golden files, while temporary folders cover missing, empty and
 * encrypted projects. The remaining tests pin the buffer contract and how bad input is handled.
 * The status is 1 for a game, 0 for none, -1 for an encrypted project and -2 for a buffer that is
 * too small.
 */
#include "ios/probe.hpp"

#include "support/base/test_paths.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ios/pinned_locale.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::ios {
namespace {

using test::pinned_locale;

const std::string kGames = (corvalen::test::test_data_dir() / "games").string();

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Trailing newlines are dropped because the probe's answer has none, while a golden file may end
  // with one.
  return text;
}

struct Answer {
  std::int32_t result = 0;
  std::string json;
};

Answer probe(const std::string& path) {
  // The filler is not zero, so the terminator that ends the string below has to come from the
  // probe.
  std::vector<char> buffer(1 << 16, '\x7f');
  Answer answer;
  answer.result = probe_game_with(path.c_str(), buffer.data(), buffer.size(), pinned_locale());
  answer.json = buffer.data();
  return answer;
}

TEST(ProbeAnswer, EachTestGameMatchesItsGoldenFile) {
  int games = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kGames)) {
    // The golden files lie beside the game folders, so plain files are passed over.
    if (!entry.is_directory()) continue;
    ++games;
    const std::string name = entry.path().filename().string();
    const Answer answer = probe(entry.path().string());
    EXPECT_EQ(answer.result, 1) << name;
    EXPECT_EQ(answer.json, read_text(kGames + "/" + name + ".probe.json")) << name;
  }
  // Without this the test would pass on an empty directory, having compared nothing.
  EXPECT_GT(games, 0);
}

TEST(ProbeAnswer, FoldersThatHoldNoGame) {
  const vfs::test::TempDir folder;
  folder.write("empty/readme.txt", "nothing here");
  folder.write("encrypted/RPG_RT.rs1", "x");
  const std::string absent = folder / "absent";
  struct Case {
    std::string path;
    std::int32_t result;
    std::string json;
  };
  // A missing path is reported as a warning with status 0, like a folder without a game; the
  // encrypted project alone gets a negative status.
  const Case cases[] = {
      {folder / "empty", 0, R"({"valid":false,"encrypted":false,"warnings":[]})"},
      {absent, 0, R"({"valid":false,"encrypted":false,"warnings":["Path does not exist: )" + absent + R"("]})"},
      {folder / "encrypted", -1,
       R"({"valid":false,"encrypted":true,"warnings":["Encrypted RPG Maker 2003 Maniac project (RPG_RT.rs1) is not supported."]})"},
  };
  for (const Case& c : cases) {
    const Answer answer = probe(c.path);
    EXPECT_EQ(answer.result, c.result) << c.path;
    EXPECT_EQ(answer.json, c.json) << c.path;
  }
}

TEST(ProbeAnswer, BufferIsWrittenWholeOrNotAtAll) {
  const std::string demo = kGames + "/demo";
  const std::string expected = read_text(kGames + "/demo.probe.json");

  // One byte more than the text, for the terminating NUL: the smallest buffer that must succeed.
  std::vector<char> exact(expected.size() + 1, '\x7f');
  EXPECT_EQ(probe_game_with(demo.c_str(), exact.data(), exact.size(), pinned_locale()), 1);
  // Bounded read: an answer that outgrew the golden must fail here, not read past the buffer.
  EXPECT_EQ(std::string(exact.data(), strnlen(exact.data(), exact.size())), expected);

  // The text itself would fit here but not its terminator. The call must fail and leave each
  // filler byte in place, with no truncated answer.
  std::vector<char> short_by_one(expected.size(), '\x7f');
  EXPECT_EQ(probe_game_with(demo.c_str(), short_by_one.data(), short_by_one.size(), pinned_locale()), -2);
  EXPECT_EQ(std::ranges::count(short_by_one, '\x7f'), static_cast<std::ptrdiff_t>(short_by_one.size()));

  // Without a buffer the status alone comes back.
  EXPECT_EQ(probe_game_with(demo.c_str(), nullptr, 4096, pinned_locale()), 1);
  EXPECT_EQ(probe_game_with(demo.c_str(), exact.data(), 0, pinned_locale()), 1);
}

TEST(ProbeAnswer, NullOrEmptyPathWritesNothing) {
  char buffer[8] = "keep";
  // The buffer is valid and has room, so its unchanged content shows that a null path returns
  // before anything is written.
  EXPECT_EQ(probe_game(nullptr, nullptr, buffer, sizeof buffer), 0);
  EXPECT_EQ(probe_game("", nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "keep");
}

TEST(ProbeAnswer, InvalidUtf8IsReplacedNotThrown) {
  GameInspection inspection;
  inspection.status = 1;
  // The byte 0xFF can't occur in valid UTF-8. It comes out as EF BF BD, the encoding of U+FFFD,
  // with the text on both sides kept.
  inspection.title = "Bad \xff title";
  inspection.title_image = "Title/t.png";
  const std::string json = probe_answer_json(inspection);
  EXPECT_NE(json.find("\"title\":\"Bad \xef\xbf\xbd title\""), std::string::npos) << json;
  // The optional key sits between save_count and has_translations.
  EXPECT_NE(json.find(R"("save_count":0,"title_image":"Title/t.png","has_translations":false)"), std::string::npos)
      << json;
}

}  // namespace
}  // namespace corvalen::ios
