/*
 * Runs the registry reader on small hand-made registry files in temporary prefixes and compares
 * the host path it derives. The first test feeds single user files through a helper, covering key
 * matching, escapes, drive mapping and malformed lines. The next shows how the prefix layout
 * redirects machine keys, and the last goes through open, which first has to find the prefix from
 * environment variables.
 */
#include "vfs/rtp/registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lcf/limits.hpp"
#include "vfs/fs/root_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kKey = "Software\\KADOKAWA\\RPG2003";
constexpr std::string_view kValue = "RuntimePackagePath";

FileSystemView root_view() { return FileSystemView::from_filesystem(std::make_shared<RootFs>()); }

// Only user.reg is written, so the flag passed as true must make the parser read that file. The
// same key and value name are asked for in each case.
std::optional<std::string> parse_user(const test::TempDir& prefix, std::string_view content) {
  prefix.write("user.reg", content);
  return WineRegistry::parse(root_view(), prefix.path(), true, kKey, kValue, kRegistryView32);
}

TEST(WineRegistry, ReadsTheStringValueOfTheKey) {
  struct Case {
    std::string file;
    std::optional<std::string> value;  // "<prefix>" stands for the prefix
  };
  // Escapes stack up here: four backslashes in the source are two in the file, which stand for one
  // in the key or path.
  const std::string header = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n";
  // Key and value names match without regard to case. Z: maps to the host root, while C: and D:
  // map to drive_c and drive_d under the prefix. An empty quoted value is still a result, but
  // nothing after the equals sign gives no value. The "Big" line exceeds the limit by its 8 bytes
  // of name, quotes and equals sign.
  const std::vector<Case> cases = {
      {header + "[Software\\\\KADOKAWA\\\\RPG2003] 1700000000\n#time=1d9\n"
                "\"RuntimePackagePath\"=\"C:\\\\Program Files\\\\KADOKAWA\\\\RTP\\\\\"\n",
       "<prefix>/drive_c/Program Files/KADOKAWA/RTP/"},
      {"[software\\\\kadokawa\\\\rpg2003]\r\n\r\n"
       "\"runtimepackagepath\"=\"Z:\\\\Program Files\\\\KADOKAWA\\\\RTP\\\\\"\r\n",
       "/Program Files/KADOKAWA/RTP/"},
      // Single backslashes, as a hand-written file may have them.
      {"[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"D:\\RTP\"\n", "<prefix>/drive_d/RTP"},
      // Not a drive path: returned as written.
      {"[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"c:\\\\rtp\"\n", "c:\\\\rtp"},
      {"[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"\"\n", ""},
      {"[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\n", std::nullopt},
      {"[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=dword:00000001\n", "dword:00000001"},
      // The value of another key, a longer key, or past the section's end.
      {"[Software\\\\Enterbrain\\\\RPG2003]\n\"RuntimePackagePath\"=\"C:\\\\x\"\n", std::nullopt},
      {"[Software\\\\KADOKAWA\\\\RPG2003]\n\"Other\"=\"C:\\\\x\"\n[Software\\\\Enterbrain\\\\RPG2003]\n"
       "\"RuntimePackagePath\"=\"C:\\\\y\"\n",
       std::nullopt},
      {"\"RuntimePackagePath\"=\"C:\\\\x\"\n", std::nullopt},
      // An ill-formed line ends the scan, even outside the section.
      {"\xFF\n[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"C:\\\\x\"\n", std::nullopt},
      // An over-long line is skipped.
      {"[Software\\\\KADOKAWA\\\\RPG2003]\n\"Big\"=\"" + std::string(limits::kRegistryLineBytes, 'x') +
           "\"\n\"RuntimePackagePath\"=\"Z:\\\\rtp\"",
       "/rtp"},
  };
  for (const Case& c : cases) {
    test::TempDir prefix;
    std::optional<std::string> expected = c.value;
    // The marker is 8 characters long, so "<prefix>/drive_d/RTP" keeps "/drive_d/RTP" behind the
    // real prefix path.
    if (expected && expected->starts_with("<prefix>")) expected = prefix.path() + expected->substr(8);
    // The text is cut because one case holds a line longer than the registry line limit.
    EXPECT_EQ(parse_user(prefix, c.file), expected) << c.file.substr(0, 120);
  }
}

TEST(WineRegistry, LooksUpMachineKeysOfA64BitPrefixUnderWow6432Node) {
  test::TempDir prefix;
  const std::string file =
      "[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"Z:\\\\native\"\n"
      "[Software\\\\Wow6432Node\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"Z:\\\\wow\"\n";
  // Both files get the same content, so a different answer can come only from the key that was
  // looked up.
  prefix.write("system.reg", file);
  prefix.write("user.reg", file);
  const FileSystemView root = root_view();
  EXPECT_EQ(WineRegistry::parse(root, prefix.path(), false, kKey, kValue, kRegistryView32), "/native");
  // Creating this folder is what marks the prefix as 64-bit: the same machine lookup moves from
  // /native to /wow, while the user lookup stays on the plain key.
  prefix.make_dir("drive_c/windows/syswow64");
  EXPECT_EQ(WineRegistry::parse(root, prefix.path(), false, kKey, kValue, kRegistryView32), "/wow");
  EXPECT_EQ(WineRegistry::parse(root, prefix.path(), true, kKey, kValue, kRegistryView32), "/native");
}

TEST(WineRegistry, FindsThePrefixThroughTheEnvironment) {
  test::TempDir home;
  home.write(".wine/user.reg", "[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"Z:\\\\home\"\n");
  home.write("other/user.reg", "[Software\\\\KADOKAWA\\\\RPG2003]\n\"RuntimePackagePath\"=\"Z:\\\\other\"\n");
  struct Case {
    std::map<std::string, std::string, std::less<>> variables;
    std::optional<std::string> value;
  };
  // WINEPREFIX wins over HOME, but a value that is not valid UTF-8 is passed over and .wine under
  // HOME is used.
  const std::vector<Case> cases = {
      {{{"HOME", home.path()}}, "/home"},
      {{{"HOME", home.path()}, {"WINEPREFIX", home / "other"}}, "/other"},
      {{{"HOME", home.path()}, {"WINEPREFIX", "\xFF"}}, "/home"},
      {{{"WINEPREFIX", home / "missing"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const lcf::FixedEnvironment environment(c.variables);
    EXPECT_EQ(WineRegistry::open(root_view(), true, kKey, kValue, kRegistryView32, environment), c.value);
  }
  // The home prefix has only user.reg, so a machine lookup finds no file to read.
  EXPECT_EQ(WineRegistry::open(root_view(), false, kKey, kValue, kRegistryView32,
                               lcf::FixedEnvironment({{"HOME", home.path()}})),
            std::nullopt);
}

}  // namespace
}  // namespace corvalen::vfs
