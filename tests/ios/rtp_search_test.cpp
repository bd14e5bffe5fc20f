/*
 * Builds small folder trees and checks which of them the search accepts as RTP packages, and which
 * font files a folder scan returns. A package is recognised by asset folders such as Music or
 * Picture, either in the base itself or in candidate folders below it. Several hits are joined
 * with colons into one path list.
 */
#include "ios/rtp_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "vfs/vfs_fixtures.hpp"

namespace corvalen::ios {
namespace {

TEST(RtpSearch, FolderLayouts) {
  struct Case {
    std::string_view name;
    std::vector<std::string_view> folders;
    std::optional<std::string_view> hint;
    // Relative to the base, ':' between several; none for absent.
    std::optional<std::string> expected;
  };
  // The hint picks the version, and without one 2003 wins over 2000. A candidate that has content
  // but no package is still returned as it is, while a completely empty one gives way to the next.
  const Case cases[] = {
      {"base is a package", {"Music", "Picture"}, "2003", ""},
      {"case-insensitive candidate with content", {"RPG2003/content/Music"}, "2003", "RPG2003/content"},
      {"several packages in path order", {"2003/B/Music", "2003/A/content/Music"}, "2003", "2003/A/content:2003/B"},
      {"candidate without packages", {"2003/Readme"}, "2003", "2003"},
      {"empty candidate is skipped", {"2003", "rpg2003/Music"}, "2003", "rpg2003"},
      {"no hint prefers 2003", {"2000/Music", "2003/Music"}, std::nullopt, "2003"},
      {"hint 2000", {"2000/Music", "2003/Music"}, "2000", "2000"},
      {"nested rtp folder", {"rtp/2k/System"}, "2000", "rtp/2k"},
      {"engine's own rtp folder first", {"corvalen/rtp/2000/Sound", "rtp/2000/Sound"}, "2000", "corvalen/rtp/2000"},
      {"nothing", {"Other/Music"}, "2003", std::nullopt},
  };
  for (const Case& c : cases) {
    const vfs::test::TempDir dir;
    dir.make_dir("base");
    for (const auto folder : c.folders) dir.make_dir("base/" + std::string(folder));
    std::optional<std::string> expected;
    if (c.expected) {
      expected = std::string{};
      std::string_view rest = *c.expected;
      // Turns the relative list into full paths, so "2003/A/content:2003/B" gets the base prefixed
      // to both parts. The body has to run once even for an empty list, because an empty part
      // stands for the base itself.
      do {
        const auto colon = rest.find(':');
        const std::string_view part = rest.substr(0, colon);
        if (!expected->empty()) *expected += ':';
        *expected += part.empty() ? dir / "base" : dir / "base/" + std::string(part);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
      } while (!rest.empty());
    }
    EXPECT_EQ(locate_rtp(dir / "base", c.hint), expected) << c.name;
  }
}

TEST(RtpSearch, BaseNamedRtpEndsTheSearch) {
  const vfs::test::TempDir dir;
  // A complete package lies below, yet the search finds nothing, because the base already carries
  // the RTP name.
  dir.make_dir("RTP/rtp/2003/Music");
  EXPECT_EQ(locate_rtp(dir / "RTP", "2003"), std::nullopt);
  EXPECT_EQ(locate_rtp(dir / "missing", "2003"), std::nullopt);
}

TEST(RtpSearch, FileNamedLikeAnAssetFolderDoesNotCount) {
  const vfs::test::TempDir dir;
  dir.write("base/music", "not a folder");
  EXPECT_FALSE(looks_like_rtp_folder(dir / "base"));
  // Adding one real asset folder is enough to change the answer, with the misleading file still
  // there.
  dir.make_dir("base/Sound");
  EXPECT_TRUE(looks_like_rtp_folder(dir / "base"));
}

TEST(FontFolder, KeepsFontFilesOnly) {
  const vfs::test::TempDir dir;
  // Only the last extension counts, in any case: A.TTF passes, c.ttc.bak does not. A bare .ttf is
  // a name without an extension.
  for (const char* name : {"A.TTF", "b.otf", "c.ttc.bak", ".ttf", "e.woff", "f.ttf2"})
    dir.write(std::string("fonts/") + name, "");
  // A folder with a font's extension must be left out too.
  dir.make_dir("fonts/d.ttf");
  auto found = scan_font_folder(dir / "fonts");
  // Directory order is unspecified, so the result is sorted before comparing.
  std::ranges::sort(found);
  EXPECT_EQ(found, (std::vector<std::string>{dir / "fonts/A.TTF", dir / "fonts/b.otf"}));
  EXPECT_TRUE(scan_font_folder(dir / "missing").empty());
}

}  // namespace
}  // namespace corvalen::ios
