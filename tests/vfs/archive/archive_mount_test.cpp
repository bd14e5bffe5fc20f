#include "vfs/archive/archive_mount.hpp"

#include <gtest/gtest.h>

#include "support/vfs/archive_writer.hpp"
#include "support/vfs/lzh_encoder.hpp"
#include "vfs/fs/root_fs.hpp"
#include "vfs/fs/view.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using corvalen::test::write_zip;
using corvalen::test::zip_file;

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A folder of games: archives of each kind, archives inside archives, and
// things that are no archive.
class ArchiveMount : public testing::Test {
 protected:
  ArchiveMount() {
    dir_.write("Games/Top.zip",
               text_of(write_zip({zip_file("Top/RPG_RT.ldb", "db"), zip_file("Top/RPG_RT.lmt", "tree")})));
    const Bytes inner_zip = write_zip({zip_file("i.txt", "inner zip")});
    const auto inner_lzh = corvalen::test::lzh_archive({corvalen::test::lzh_file(2, "-lh5-", "l.txt", "inner lzh")});
    corvalen::test::ZipEntrySpec lzh_entry = zip_file("inner.lzh", "");
    lzh_entry.data.assign(inner_lzh.begin(), inner_lzh.end());
    corvalen::test::ZipEntrySpec zip_entry = zip_file("inner.zip", "", 8);
    zip_entry.data = inner_zip;
    dir_.write(
        "Games/Foo.zip",
        text_of(write_zip({zip_file("Sub/Deeper/x.txt", "deep"), zip_file("readme.txt", "r"), zip_entry, lzh_entry})));
    dir_.write("Games/DATA.ZIP", text_of(write_zip({zip_file("d.txt", "d")})));
    dir_.write("Games/zip-named.lzh", text_of(write_zip({zip_file("z.txt", "z")})));
    dir_.write("Games/x.tar", text_of(corvalen::test::write_tar({corvalen::test::tar_file("t.txt", "t")})));
    // Long enough for a TAR header, which fails for want of the magic: a
    // file shorter than one block would open as an empty TAR archive.
    dir_.write("Games/broken.zip", std::string(600, 'x'));
    dir_.write("Games/readme.txt", "text");
    dir_.write("Games/folder.zip/f.txt", "folder");
  }

  std::string host(std::string_view relative) const { return dir_ / relative; }

  // Mounted the way the engine mounts a host path: through the root view.
  std::optional<FileSystemView> mount(std::string_view relative) const {
    return root_.open_archive_view("file://" + host(relative));
  }

  test::TempDir dir_;
  FileSystemView root_ = FileSystemView::from_filesystem(std::make_shared<RootFs>());
};

TEST_F(ArchiveMount, MountsWhateverLiesBehindAPath) {
  struct Case {
    std::string path;
    // Empty: no view.
    std::string backend;
    std::string base;
    std::string finds;
  };
  const Case cases[] = {
      {"Games/Top.zip", "[Zip] Top.zip (UTF-8)", "Top", "rpg_rt.LDB"},
      {"Games/Foo.zip", "[Zip] Foo.zip (UTF-8)", "", "README.txt"},
      {"Games/Foo.zip/Sub/Deeper", "[Zip] Foo.zip (UTF-8)", "Sub/Deeper", "x.txt"},
      {"Games/Foo.zip/sub/Missing", "", "", ""},
      {"Games/Foo.zip/inner.zip", "[Zip] inner.zip (UTF-8)", "", "i.txt"},
      {"Games/Foo.zip/inner.lzh", "[LZH] inner.lzh (UTF-8)", "", "l.txt"},
      {"Games/DATA.ZIP", "[Zip] DATA.ZIP (UTF-8)", "", "d.txt"},
      {"Games/zip-named.lzh", "[Zip] zip-named.lzh (UTF-8)", "", "z.txt"},
      {"Games/x.tar", "[Tar] x.tar", "", "t.txt"},
      {"Games/folder.zip", "[Native] ", host("Games/folder.zip"), "f.txt"},
      {"Games/", "[Native] ", host("Games/"), "readme.txt"},
      {"Games/Missing/Foo.zip", "", "", ""},
      {"Games/readme.txt", "", "", ""},
      {"Games/broken.zip", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto view = mount(c.path);
    ASSERT_EQ(view.has_value(), !c.backend.empty());
    if (!view) continue;
    EXPECT_EQ(view->backend()->name(), c.backend);
    EXPECT_EQ(view->base(), c.base);
    EXPECT_TRUE(view->is_directory());
    EXPECT_TRUE(view->open_file(c.finds).has_value());
  }
}

TEST_F(ArchiveMount, FoldersShareTheTreeAndArchivesHaveTheirOwn) {
  const auto games = mount("Games");
  ASSERT_TRUE(games);
  EXPECT_FALSE(games->is_root());
  EXPECT_NE(games->tree(), root_.tree());

  const auto folder = games->open_archive_view("folder.zip");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->tree(), games->tree());
  const auto archive = games->open_archive_view("Foo.zip/Sub");
  ASSERT_TRUE(archive);
  EXPECT_NE(archive->tree(), games->tree());
  ASSERT_TRUE(archive->backend()->parent_view());
  EXPECT_EQ(archive->backend()->parent_view()->tree(), games->tree());
  const auto same = games->open_archive_view("");
  ASSERT_TRUE(same);
  EXPECT_EQ(same->base(), games->base());
}

// A view below the root takes names, not host paths: nothing it mounts may
// lie outside its base, by path syntax or through links.
TEST_F(ArchiveMount, ViewsMountNothingOutsideTheirBase) {
  dir_.write("Outside/a.zip", text_of(write_zip({zip_file("a.txt", "a")})));
  dir_.link(host("Outside"), "Games/out");
  dir_.link(host("Games/Foo.zip"), "Games/link.zip");
  const auto games = mount("Games");
  ASSERT_TRUE(games);
  for (const char* path :
       {"../Outside/a.zip", "/etc", "out", "out/a.zip", "link.zip", "file:///etc", "Foo.zip/../../Outside/a.zip"})
    EXPECT_FALSE(games->open_archive_view(path)) << path;
  // The root view takes host paths as they are; a linked archive is still
  // not mounted on the host.
  EXPECT_TRUE(mount("Games/out/a.zip"));
  EXPECT_FALSE(mount("Games/link.zip"));
}

TEST_F(ArchiveMount, AnArchiveThatListsNothingLeavesTheRootView) {
  dir_.write("Games/empty.zip", text_of(write_zip({})));
  const auto view = mount("Games/empty.zip");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->base(), "");
  EXPECT_EQ(view->list_directory(""), std::vector<TreeEntry>{});
}

}  // namespace
}  // namespace corvalen::vfs
