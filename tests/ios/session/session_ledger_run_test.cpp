// The host stand-in playing the demo's ledger: Maniac expressions and
// string commands through the running game, a text file in the save folder
// and the message that shows the result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/image/png.hpp"

namespace corvalen::ios::test {
namespace {

// Also the interval between pictures, so the run saves its last frame; the picture's name below
// contains this number and must change with it.
constexpr int kTicks = 350;

TEST(StandInLedgerRun, TheLedgerKeepsItsAccounts) {
  const corvalen::test::TempDir out;
  const std::string games = (corvalen::test::test_data_dir() / "games").string();
  const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" +
                              games + "/demo' --frames " + std::to_string(kTicks) + " --png-every " +
                              std::to_string(kTicks) + " --input '" + games + "/demo-ledger.input' --out '" +
                              out.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream text_file(out / "text.jsonl");
  // The extra parentheses keep this from being read as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(text_file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Ledger: Loam0042"), std::string::npos) << text;

  std::ifstream state_file(out / "engine_state.json");
  // With exceptions turned off, a missing or broken file yields a discarded value, which the next
  // check reports as a plain failure.
  const nlohmann::json state = nlohmann::json::parse(state_file, nullptr, false);
  ASSERT_TRUE(state.is_object());
  const nlohmann::json& numbers = state["data"]["sampleNumbers"];
  const std::pair<const char*, int> expected[] = {{"v[11]", 42}, {"v[12]", 6}, {"v[13]", 5}, {"v[14]", 1},
                                                  {"v[15]", 99}, {"v[16]", 8}, {"v[17]", 4}};
  // A missing entry reads as 0, and no expected value is 0, so an absent variable fails too.
  for (const auto& [name, value] : expected) EXPECT_EQ(numbers.value(name, 0), value) << name;
  for (const auto& [code, count] : state["faultContext"]["unimplementedOps"].items()) {
    // The operation codes are object keys and therefore text. Codes outside 3001 to 3099 may be
    // listed without failing the run.
    const int number = std::stoi(code);
    EXPECT_FALSE(number >= 3001 && number <= 3099) << "Maniac command " << code << " was not carried out";
  }

  bool written = false;
  // The search goes through subfolders, so the test does not depend on where below the save folder
  // the game puts the file.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out / "save")) {
    written = written || entry.path().filename() == "ledger.txt";
  }
  EXPECT_TRUE(written);

  // A picture that cannot be read stops the test here with its error, before its size and pixels
  // are used.
  const auto frame = corvalen::test::read_png_rgba(out / "frames/000350.png");
  ASSERT_TRUE(frame) << frame.error();
  EXPECT_TRUE(
      corvalen::test::matches_golden_image("ios", "ManiacLedgerMessage", frame->width, frame->height, frame->pixels));
}

}  // namespace
}  // namespace corvalen::ios::test
