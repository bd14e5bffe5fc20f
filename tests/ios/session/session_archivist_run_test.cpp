// The host stand-in playing the demo's archivist: the Maniac file commands
// through the running game, with a save slot, the global save and a
// screenshot in the save folder.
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
  EXPECT_TRUE(
      corvalen::test::matches_golden_image("ios", "ManiacArchivist", frame->width, frame->height, frame->pixels));
}

}  // namespace
}  // namespace corvalen::ios::test
