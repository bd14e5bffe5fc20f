// The host stand-in playing the demo's archivist: the Maniac file commands
// through the running game, with a save slot and its faces, the global save
// and a screenshot in the save folder, then one cell of a picture sheet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/game/demo_game.hpp"
#include "support/image/png.hpp"

namespace corvalen::ios::test {
namespace {

constexpr int kTicks = 480;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StandInArchivistRun, TheArchivistKeepsItsRecords) {
  const corvalen::test::TempDir out;
  const std::string games = (corvalen::test::test_data_dir() / "games").string();
  const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" +
                              games + "/demo' --frames " + std::to_string(kTicks) + " --png-every " +
                              std::to_string(kTicks) + " --input '" + games + "/demo-archivist.input' --out '" +
                              out.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream state_file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(state_file, nullptr, false);
  ASSERT_TRUE(state.is_object());
  const nlohmann::json& numbers = state["data"]["sampleNumbers"];
  const std::pair<const char*, int> expected[] = {{"v[21]", 20}, {"v[22]", 15}, {"v[23]", 1}, {"v[26]", 1}};
  for (const auto& [name, value] : expected) EXPECT_EQ(numbers.value(name, 0), value) << name;
  for (const auto& [code, count] : state["faultContext"]["unimplementedOps"].items()) {
    const int number = std::stoi(code);
    EXPECT_FALSE(number >= 3001 && number <= 3032) << "Maniac command " << code << " was not carried out";
  }

  // The save folder's files by name, wherever the host put the folder.
  std::map<std::string, std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out / "save"))
    saved[entry.path().filename().string()] = entry.path();
  EXPECT_TRUE(saved.contains("Save03.lsd"));
  ASSERT_TRUE(saved.contains("Save.lgs"));
  const std::string global = read_file(saved["Save.lgs"]);
  // The header, no switches, then globals 1 and 2.
  const std::string globals = std::string("\x0D" "LcfGlobalSave" "\x01\x00\x02\x08", 18) +
                              std::string("\x14\x00\x00\x00\x0F\x00\x00\x00", 8);
  EXPECT_EQ(global, globals);
  ASSERT_TRUE(saved.contains("archive.png"));
  const auto archive = corvalen::test::read_png_rgba(saved["archive.png"]);
  ASSERT_TRUE(archive) << archive.error();
  EXPECT_EQ(archive->width, 320u);
  EXPECT_EQ(archive->height, 240u);

  const auto frame = corvalen::test::read_png_rgba(out / "frames/000480.png");
  ASSERT_TRUE(frame) << frame.error();
  const auto faces = corvalen::test::read_png_rgba(corvalen::test::test_data_dir() / "games/demo/FaceSet/faces.png");
  ASSERT_TRUE(faces) << faces.error();
  const auto at = [](const corvalen::test::RgbaImage& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)];
  };
  // Pixel (dx, dy) of a 48 x 48 cell of the 4 x 4 face sheet.
  const auto face = [&](int cell, int dx, int dy) { return at(*faces, cell % 4 * 48 + dx, cell / 4 * 48 + dy); };
  // The slot's faces stand centred at (0, 0), Brina's (face 1) over Alex's:
  // the screen's corner shows the lower right quarter of hers, opaque.
  EXPECT_EQ(at(*frame, 0, 0), face(1, 24, 24));
  EXPECT_EQ(at(*frame, 23, 23), face(1, 47, 47));
  EXPECT_NE(at(*frame, 24, 24), face(1, 47, 47));
  // ShowPicture's sheet on this 2000 game: only its cell, centred.
  using corvalen::test::demo::kArchiveSheetCell, corvalen::test::demo::kArchiveSheetX,
      corvalen::test::demo::kArchiveSheetY;
  EXPECT_EQ(at(*frame, kArchiveSheetX, kArchiveSheetY), face(kArchiveSheetCell, 24, 24));
  EXPECT_EQ(at(*frame, kArchiveSheetX - 24, kArchiveSheetY - 24), face(kArchiveSheetCell, 0, 0));
  EXPECT_EQ(at(*frame, kArchiveSheetX + 23, kArchiveSheetY + 23), face(kArchiveSheetCell, 47, 47));
  EXPECT_NE(at(*frame, kArchiveSheetX + 24, kArchiveSheetY), face(kArchiveSheetCell + 1, 0, 24));
  EXPECT_TRUE(
      corvalen::test::matches_golden_image("ios", "ManiacArchivist", frame->width, frame->height, frame->pixels));
}

}  // namespace
}  // namespace corvalen::ios::test
