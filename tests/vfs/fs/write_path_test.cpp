/*
 * Resolves relative paths against a real temporary tree and checks which host path or which error
 * comes back. The fixture builds one base folder holding links that stay inside it and links that
 * leave it, and a small wrapper fixes the root and base for the read and write cases. The
 * remaining cases vary the root and base, resolve a folder that does not exist yet, and test the
 * containment check on plain strings.
 */
#include "vfs/fs/write_path.hpp"

#include <gtest/gtest.h>

#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using test::TempDir;

// A path that resolved by mistake is rendered as text, so the comparison with an expected error
// fails and shows that path instead of reading an error that is not there.
std::string message_of(const VfsResult<std::string>& result) {
  return result ? "<resolved " + *result + ">" : result.error().format_message();
}

class WritePaths : public testing::Test {
 protected:
  void SetUp() override {
    dir.write("base/Save/file.lsd", "save");
    dir.write("base2/secret", "s");
    dir.write("outside/file.lsd", "o");
    dir.link(dir / "base/Save", "base/inside");
    dir.link(dir / "outside", "base/away");
    dir.link(dir / "base2", "base/sibling");
    dir.link(dir / "outside/file.lsd", "base/Save/linked.lsd");
  }

  VfsResult<std::string> resolve(std::string_view relative, bool for_write) const {
    return resolve_write_path(dir.path(), "base", relative, for_write);
  }

  TempDir dir;
};

TEST_F(WritePaths, ReadingFollowsLinksThatStayInside) {
  EXPECT_EQ(resolve("inside/file.lsd", false), dir / "base/Save/file.lsd");
  EXPECT_EQ(resolve("Save/./file.lsd", false), dir / "base/Save/file.lsd");
  EXPECT_EQ(message_of(resolve("away/file.lsd", false)), "I/O error: symlink escapes root directory: away/file.lsd");
  // /x/base2 shares a byte prefix with /x/base but is not inside it.
  EXPECT_EQ(message_of(resolve("sibling/secret", false)), "I/O error: symlink escapes root directory: sibling/secret");
  EXPECT_EQ(message_of(resolve("Save/linked.lsd", false)), "I/O error: symlink escapes root directory: Save/linked.lsd");
  const auto missing = resolve("Save/missing.lsd", false);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), VfsError::from_errno(ENOENT));
}

TEST_F(WritePaths, WritingRefusesLinksAsTheTarget) {
  // When writing, the last component may be absent, but its parent must exist: Missing/new.lsd
  // below fails with ENOENT.
  EXPECT_EQ(resolve("Save/new.lsd", true), dir / "base/Save/new.lsd");
  EXPECT_EQ(resolve("inside/new.lsd", true), dir / "base/Save/new.lsd");
  // The link also leads outside the base, yet a write reports the refusal, while reading the same
  // path reports the escape.
  EXPECT_EQ(message_of(resolve("Save/linked.lsd", true)), "I/O error: refusing to write through symlink: Save/linked.lsd");
  EXPECT_EQ(message_of(resolve("away/new.lsd", true)), "I/O error: symlink escapes root directory: away/new.lsd");
  EXPECT_EQ(resolve("Missing/new.lsd", true).error(), VfsError::from_errno(ENOENT));
  EXPECT_EQ(message_of(resolve("../outside/file.lsd", true)),
            "I/O error: invalid VFS path '../outside/file.lsd': parent traversal ('..') is not allowed");
  EXPECT_EQ(dir.read("outside/file.lsd"), "o");
}

TEST_F(WritePaths, BaseFolderRules) {
  // Root alone, base alone, and neither (the root view: unchecked).
  EXPECT_EQ(resolve_write_path(dir / "base", "", "Save/file.lsd", false), dir / "base/Save/file.lsd");
  EXPECT_EQ(resolve_write_path("", dir / "base", "Save/file.lsd", false), dir / "base/Save/file.lsd");
  EXPECT_EQ(resolve_write_path("", "", "../x/../y", true), "../x/../y");
  EXPECT_EQ(resolve_write_path(dir / "missing", "", "x", true).error(), VfsError::from_errno(ENOENT));

  // The returned path keeps the link name "inside" and the folders still to be created, unlike
  // resolve_write_path, which turns "inside" into base/Save.
  const auto directory = resolve_directory_path(dir.path(), "base", "inside/new/deeper");
  ASSERT_TRUE(directory.has_value());
  EXPECT_EQ(directory->canonical_base, dir / "base");
  EXPECT_EQ(directory->path, dir / "base/inside/new/deeper");
  EXPECT_EQ(resolve_directory_path(dir.path(), "base", "away/new").error().format_message(),
            "I/O error: symlink escapes root directory: away/new");
}

// The root "/" already ends in a separator, so a check that simply appended one would look for
// "//" and miss /etc.
TEST(PathIsInside, ComparesWholeComponents) {
  EXPECT_TRUE(path_is_inside("/data/games", "/data/games"));
  EXPECT_TRUE(path_is_inside("/data/games", "/data/games/a"));
  EXPECT_FALSE(path_is_inside("/data/games", "/data/games2"));
  EXPECT_FALSE(path_is_inside("/data/games", "/data"));
  EXPECT_TRUE(path_is_inside("/", "/etc"));
}

}  // namespace
}  // namespace corvalen::vfs
