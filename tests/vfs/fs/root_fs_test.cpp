#include "vfs/fs/root_fs.hpp"

#include <gtest/gtest.h>

#include "support/vfs/archive_writer.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/fs/view.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

TEST(RootFs, ResolvesByScheme) {
  const RootFs root;
  const auto file = root.resolve("file:///sdcard/Games/A");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->rest, "/sdcard/Games/A");
  EXPECT_EQ(file->target->name(), "[Native] ");
  const auto bare = root.resolve("/sdcard/Games/A");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->rest, "/sdcard/Games/A");
  EXPECT_EQ(bare->target, file->target);
  // Schemes are compared with their case, so "FILE" is unknown. The message names the scheme but
  // not the path behind it.
  const std::pair<const char*, const char*> refused[] = {
      {"FILE:///x", "path not found: unsupported namespace: FILE://"},
      {"://x", "path not found: unsupported namespace: ://"},
      {"root://x", "path not found: unsupported namespace: root://"},
  };
  for (const auto& [path, message] : refused) {
    const auto resolved = root.resolve(path);
    ASSERT_FALSE(resolved) << path;
    EXPECT_EQ(resolved.error().format_message(), message);
  }
}

TEST(RootFs, AnswersForItsOwnRoot) {
  const RootFs root;
  EXPECT_EQ(root.name(), "[Root]");
  EXPECT_EQ(root.root_path(), "");
  EXPECT_FALSE(root.parent_view());
  EXPECT_TRUE(root.is_valid());
  EXPECT_TRUE(root.is_writable());
  // Both spellings of the root answer these questions alike, but only the empty one can be listed,
  // as the checks below show.
  for (const char* path : {"", "root://"}) {
    EXPECT_TRUE(root.exists(path)) << path;
    EXPECT_TRUE(root.is_directory(path)) << path;
    EXPECT_TRUE(root.is_directory_ext(path, false)) << path;
  }
  EXPECT_FALSE(root.is_file(""));  // the host's current folder
  EXPECT_FALSE(root.exists("nope://x"));
  EXPECT_EQ(root.file_size("nope://x"), std::nullopt);
  // The root's content is its scheme, offered as a directory to step into.
  EXPECT_EQ(root.list_directory(""), (std::vector<DirEntry>{{"file://", true}}));
  EXPECT_EQ(root.list_directory("root://").error().format_message(), "path not found: unsupported namespace: root://");
  EXPECT_TRUE(FileSystemView::from_filesystem(std::make_shared<RootFs>()).is_root());
}

TEST(RootFs, PassesFileOperationsToTheHost) {
  test::TempDir dir;
  const RootFs root;
  const std::string base = "file://" + dir.path();
  ASSERT_TRUE(root.create_directory(base + "/made/deeper", true));
  // The forms ending in _in take a full base and a path relative to it. Passing false is enough
  // here because the call before has already made "made".
  ASSERT_TRUE(root.create_directory_in(base, "made/other", false));
  ASSERT_TRUE(root.write_file(base + "/made/a.txt", corvalen::test::bytes_of("alpha")));
  auto writer = root.open_write_in(base, "made/b.txt", false);
  ASSERT_TRUE(writer);
  ASSERT_TRUE((*writer)->write_all(corvalen::test::bytes_of("beta")));
  // The file takes its final content at the commit, so the reads below depend on this step.
  ASSERT_TRUE((*writer)->commit());

  EXPECT_EQ(dir.read("made/b.txt"), "beta");
  EXPECT_EQ(root.read_file(base + "/made/a.txt"), corvalen::test::bytes_of("alpha"));
  EXPECT_EQ(root.read_file(dir / "made/a.txt"), corvalen::test::bytes_of("alpha"));
  auto in = root.open_read_in(base, "made/b.txt");
  ASSERT_TRUE(in);
  EXPECT_EQ((*in)->read_to_end(), corvalen::test::bytes_of("beta"));
  EXPECT_TRUE(root.is_file(base + "/made/a.txt"));
  EXPECT_TRUE(root.is_directory(base + "/made/deeper"));
  EXPECT_EQ(root.file_size(base + "/made/a.txt"), 5u);
  EXPECT_TRUE(root.is_confined(base, "made/a.txt"));
  EXPECT_EQ(root.list_directory(base + "/made/other"), std::vector<DirEntry>{});
  // The scheme's errors and the host's come back as they are.
  EXPECT_EQ(root.open_read("nope://x").error().format_message(), "path not found: unsupported namespace: nope://");
  // The path behind the base must not climb out of it, even though the root can reach the folder
  // above through a full path.
  EXPECT_EQ(root.open_read_in(base, "../escape").error().io_error()->kind, IoErrorKind::PermissionDenied);
}

TEST(RootFs, RedirectsViewsToTheSchemeBackend) {
  test::TempDir dir;
  const Bytes archive =
      corvalen::test::write_zip({corvalen::test::zip_file("a.txt", "a"), corvalen::test::zip_file("b.txt", "b")});
  dir.write("Foo.zip", std::string(archive.begin(), archive.end()));
  const auto root = std::make_shared<RootFs>();
  const FileSystemPtr self = root;

  // Returns the view if the redirect holds one. Otherwise the redirect must hold NoView: another
  // alternative fails the test, though the lambda still returns nullopt so that the caller can go
  // on.
  const auto view_of = [&](std::string_view path) -> std::optional<FileSystemView> {
    auto redirect = root->resolve_view(self, path);
    if (auto* view = std::get_if<FileSystemView>(&redirect.value)) return *view;
    EXPECT_TRUE(std::holds_alternative<ViewRedirect::NoView>(redirect.value)) << path;
    return std::nullopt;
  };
  const auto itself = view_of("root://");
  ASSERT_TRUE(itself);
  EXPECT_EQ(itself->backend(), self);
  EXPECT_TRUE(itself->is_root());

  const auto archive_view = view_of("file://" + dir.path() + "/Foo.zip");
  ASSERT_TRUE(archive_view);
  // A path to an archive leads to a view on the archive's own backend, not on the host folder that
  // holds the file.
  EXPECT_EQ(archive_view->backend()->name(), "[Zip] Foo.zip (UTF-8)");
  const auto folder = view_of("file://" + dir.path());
  ASSERT_TRUE(folder);
  // The base has lost its scheme, as it is a path for the host backend.
  EXPECT_EQ(folder->base(), dir.path());
  EXPECT_NE(folder->tree(), view_of("file://" + dir.path())->tree());  // each redirect caches apart

  for (const char* path : {"root://x", "nope://x", "file:///no/such/folder"}) EXPECT_FALSE(view_of(path)) << path;
}

}  // namespace
}  // namespace corvalen::vfs
