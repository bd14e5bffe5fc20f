/*
 * Checks where the user settings file is looked for and how it is read. The tests go from the
 * directory the environment yields, through the full file path, to a loaded configuration with
 * command-line values laid over it, and end with the capped read of a whole file. Environments are
 * fixed maps, so the machine's own variables do not decide the results.
 */
#include "player/config_location.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cli_cases.hpp"
#include "player/host_file.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::player {
namespace {

using Env = lcf::FixedEnvironment;

TEST(ConfigLocation, ConfigDirectoryFromTheEnvironment) {
  struct Case {
    std::string name;
    std::map<std::string, std::string, std::less<>> variables;
    std::optional<std::string> directory;
  };
  // A closing slash in XDG_CONFIG_HOME is not doubled, and an empty or non-text value counts as
  // absent, so HOME is tried next.
  const std::vector<Case> cases = {
      {"xdg wins", {{"XDG_CONFIG_HOME", "/x/"}, {"HOME", "/home/u"}}, "/x/Quillmere/Corvalen"},
      {"empty xdg falls back to home", {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
       "/home/u/.config/Quillmere/Corvalen"},
      {"xdg not text", {{"XDG_CONFIG_HOME", "/\xff"}, {"HOME", "/home/u"}}, "/home/u/.config/Quillmere/Corvalen"},
      {"nothing set", {}, std::nullopt},
      {"empty home", {{"HOME", ""}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(config_directory(Env(c.variables)), c.directory);
  }
}

TEST(ConfigLocation, ConfigFilePathFollowsTheCommandLine) {
  const Env home({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}});
  EXPECT_EQ(config_file_path(std::nullopt, home), "/home/u/.config/Quillmere/Corvalen/config.ini");
  EXPECT_EQ(config_file_path(std::string(), home), "/home/u/.config/Quillmere/Corvalen/config.ini");
  // A given directory is used as it stands, with the file name appended; the empty string above
  // counts as none given.
  EXPECT_EQ(config_file_path(test::parse({"--config-path", "cfg"}).config_path, home), "cfg/config.ini");
  EXPECT_EQ(config_file_path(std::nullopt, Env()), std::nullopt);
}

TEST(ConfigLocation, UserConfigFileWithTheCommandLineOnTop) {
  const corvalen::test::TempDir dir;
  dir.write("cfg/config.ini", "[Audio]\nMusicVolume=40\nSoundVolume=30\n[Video]\nFullscreen=0\n");
  const std::vector<std::string> args = {"corvalen-player", "--config-path", dir / "cfg", "--sound-volume", "70"};
  const auto launch = parse_command_line(args);
  // The empty environment leaves --config-path as the one way to the file. Music volume 40 comes
  // from it, while sound volume 70 from the arguments beats the file's 30.
  const auto user = load_user_config(launch, args, Env());
  ASSERT_TRUE(user);
  EXPECT_EQ(user->audio.music_volume.value, 40);
  EXPECT_EQ(user->audio.sound_volume.value, 70);
  EXPECT_FALSE(user->video.fullscreen.value);

  const std::vector<std::string> elsewhere = {"corvalen-player", "--config-path", dir / "none"};
  // A missing file yields no configuration at all, not one filled with defaults.
  EXPECT_FALSE(load_user_config(parse_command_line(elsewhere), elsewhere, Env()));
}

TEST(ConfigLocation, WholeFileReadsAreCapped) {
  const corvalen::test::TempDir dir;
  dir.write("four", "abcd");
  dir.make_dir("folder");
  EXPECT_EQ(read_capped_file(dir / "four", 4), (vfs::Bytes{'a', 'b', 'c', 'd'}));
  // Each failure says why, for callers that report it.
  const auto reason = [](const vfs::VfsResult<vfs::Bytes>& read) {
    return read ? std::string("read") : read.error().format_message();
  };
  // The cap is inclusive: four bytes pass with 4 and fail with 3, without a shortened result.
  EXPECT_EQ(reason(read_capped_file(dir / "four", 3)), "I/O error: file larger than 3 bytes");
  EXPECT_EQ(reason(read_capped_file(dir / "folder")), "I/O error: not a regular file");
  EXPECT_EQ(reason(read_capped_file(dir / "missing")), "I/O error: No such file or directory");
}

}  // namespace
}  // namespace corvalen::player
