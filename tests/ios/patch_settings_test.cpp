// The patches a game runs with, as the folder probe and the game boot
// settle them on copies of the demo: both read the engine INI with one
// rule, so they list the same patches; a "Patch" key there, or a patch
// option of the command line, keeps the detection from the folder away.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ios/game_folder.hpp"
#include "ios/pinned_locale.hpp"
#include "player/boot_fixture.hpp"

namespace corvalen::test {
namespace {

using Strings = std::vector<std::string>;

class PatchSettings : public BootFixture {};

TEST_F(PatchSettings, TheProbeAndTheBootAgree) {
  struct Case {
    std::string name;
    // None: the demo's own "[Patch]" with Maniac=1, Destiny=1, DynRPG=1 and
    // KeyPatch=1; empty: no engine INI.
    std::optional<std::string> engine_ini;
    std::vector<std::string> options;
    Strings patches;
  };
  const std::vector<Case> cases = {
      {"the demo's own", std::nullopt, {}, {"Destiny Patch", "DynRPG", "Ineluki Key Patch", "Maniac Patch (1)"}},
      {"a patch key stops the detection", "[Patch]\nManiac=1\n", {}, {"Maniac Patch (1)"}},
      {"no engine INI", "", {}, {"Ineluki Key Patch"}},
      {"an engine INI without a patch key", "[Game]\n", {}, {"Ineluki Key Patch"}},
      {"a malformed line voids the file", "[Patch]\nManiac=2\nnot a setting\n", {}, {"Ineluki Key Patch"}},
      {"a patch key turning a patch off", "[Patch]\nKeyPatch=0\n", {}, {}},
      {"the command line over the file",
       std::nullopt,
       {"--no-patch-dynrpg"},
       {"Destiny Patch", "Ineluki Key Patch", "Maniac Patch (1)"}},
      {"the command line without the file", "", {"--no-patch-maniac"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir / "game");
    copy_game("demo-lcf");
    write("harmony.dll", "");
    if (c.engine_ini && c.engine_ini->empty()) remove("Corvalen.ini");
    if (c.engine_ini && !c.engine_ini->empty()) write("Corvalen.ini", *c.engine_ini);
    const auto booted = start(c.options);
    ASSERT_TRUE(booted.has_value()) << failure(booted.error());
    EXPECT_EQ(booted->patches, c.patches);
    // The probe has no command line.
    if (c.options.empty()) {
      EXPECT_EQ(ios::inspect_game_folder(game_path(), pinned_locale()).patches, c.patches);
    }
  }
}

}  // namespace
}  // namespace corvalen::test
