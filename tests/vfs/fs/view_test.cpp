/*
 * Checks the view, which joins a backend, a base folder and a DirectoryTree of remembered
 * listings. Lookups ignore case and go through the tree; plain opens take the path as spelled;
 * both refuse paths that would leave the base, whether by their text or through a link. A write
 * reaches its file only on commit, which then drops the folder's remembered listing, so that views
 * sharing the tree see the new file. Views with a tree of their own keep their old answer. The
 * root view is the exception and passes full paths on unchecked.
 */
#include "lcf/propagate.hpp"
#include "vfs/fs/view.hpp"

#include <gtest/gtest.h>

#include "lcf/text/unicode.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using test::file;
using test::MemoryFs;
using test::TempDir;

FileQuery query(std::string name, std::vector<std::string> extensions = {}) {
  return FileQuery{std::nullopt, std::move(name), std::move(extensions), false};
}

// A mount of a host folder as the game folders are mounted: the shared
// host backend (empty root) and the folder's absolute path as base.
FileSystemView mount(const std::string& folder, const std::shared_ptr<const NativeFs>& backend = std::make_shared<NativeFs>("")) {
  // Each call makes a new tree, so two mounts of one folder remember their listings separately
  // even on a shared backend. Views made with subview() share their parent's tree.
  return FileSystemView(backend, folder, std::make_shared<DirectoryTree>());
}

// Writes the content and commits it. If opening or writing fails, the macros return that error
// before the commit, and the writer is released with the target left as it was.
VfsResult<void> write_through(const FileSystemView& view, std::string_view path, std::string_view content) {
  CORVALEN_ASSIGN_OR_RETURN(auto opened, view.open_write(path, false));
  CORVALEN_RETURN_IF_ERROR(opened.writer()->write_all(lcf::as_bytes(content)));
  return opened.commit();
}

// Takes the opened file by value, since reading uses up its stream. A failed read gives "<error>",
// which then shows up in the failed comparison.
std::string read_all(OpenedFile opened) {
  const auto bytes = opened.stream->read_to_end();
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<error>";
}

TEST(FileSystemView, FindIgnoresCaseAndFormAndTriesExtensionsInOrder) {
  TempDir dir;
  dir.write("music/FANFARE.WAV", "w");
  dir.write("music/Cafe\u0301.png", "p");
  dir.make_dir("music/fanfare.ogg.d");
  // The base is spelled differently from the stored folder.
  const auto view = mount(dir / "Music");
  ASSERT_TRUE(view.is_directory());
  // No file fits ".ogg", so the second extension decides; ".wav" matches ".WAV", and the stored
  // spelling is returned.
  EXPECT_EQ(view.find(query("Fanfare", {".ogg", ".wav"})), "FANFARE.WAV");
  // The stored name has "e" followed by a combining accent, the query a single capital "É". Both
  // fold to the same key, and the answer keeps the stored form.
  EXPECT_EQ(view.find(query("CAF\u00C9", {".PNG"})), "Cafe\u0301.png");
  EXPECT_EQ(view.find(query("fanfare.ogg.d")), std::nullopt);  // a folder is never found
  EXPECT_EQ(view.find(query("fanfare.mid")), std::nullopt);
}

TEST(FileSystemView, TheGamesSeparatorSplitsNamesButNotTheBase) {
  TempDir dir;
  dir.write("a\u00A5b/Picture/x.png", "");
  const auto view = mount(dir / "a\u00A5b");
  // The yen sign splits the query into "picture" and "X.PNG", while the one in the base belongs to
  // a folder's real name. Splitting the base as well would look for a folder b inside a.
  EXPECT_EQ(view.find(FileQuery{"\u00A5", "picture\u00A5X.PNG", {}, false}), "Picture/x.png");
  // This path would climb out with "..", and that alone is enough to refuse it, wherever the
  // remaining steps would lead.
  EXPECT_EQ(view.find(FileQuery{"\u00A5", "..\u00A5a\u00A5b\u00A5Picture\u00A5x.png", {}, false}), std::nullopt);
}

TEST(FileSystemView, OpensFoundFilesAndNamesWhatWasMissing) {
  TempDir dir;
  dir.write("Title/Title.png", "title");
  const auto view = mount(dir.path());
  auto opened = view.open_file("title/TITLE", {".bmp", ".png"});
  ASSERT_TRUE(opened.has_value()) << opened.error().format_message();
  // The path of an opened file is the base joined with the stored spelling, not with the spelling
  // asked for.
  EXPECT_EQ(opened->path, dir / "Title/Title.png");
  EXPECT_EQ(read_all(std::move(*opened)), "title");
  auto in_directory = view.open_in_directory("TITLE", "title.png");
  ASSERT_TRUE(in_directory.has_value());
  // The error repeats the name as asked for, without the base and without the extensions that were
  // tried.
  EXPECT_EQ(view.open_file("title/Missing", {".png"}).error(), VfsError::path_not_found("title/Missing"));
  EXPECT_EQ(view.open_in_directory("Title", "Missing").error(), VfsError::path_not_found("Title/Missing"));
  EXPECT_EQ(view.open_read("").error().format_message(), "path not found: ");
  EXPECT_EQ(view.open_write("", false).error(), VfsError::path_not_found(""));
  // open_read takes the path as given: no lookup.
  EXPECT_EQ(view.open_read("title/title.png").error().io_error()->kind, IoErrorKind::NotFound);
}

TEST(FileSystemView, SubviewsAndListings) {
  TempDir dir;
  dir.write("Data/b.txt", "");
  dir.write("Data/A.txt", "");
  dir.write("Data/c.txt", "");
  const auto view = mount(dir.path());
  const auto data = view.subview("DATA");
  ASSERT_TRUE(data.has_value());
  // Sharing the tree is what lets a write through one view refresh the other.
  EXPECT_EQ(data->tree(), view.tree());
  EXPECT_EQ(data->find(query("a.TXT")), "A.txt");
  EXPECT_FALSE(view.subview("Data/b.txt").has_value());
  EXPECT_FALSE(view.subview("Nowhere").has_value());
  // An empty path is allowed here and gives a view on the same base, while opening an empty path
  // fails.
  const auto same = view.subview("");
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->base(), view.base());

  const auto listed = view.list_directory("data");
  ASSERT_TRUE(listed.has_value());
  std::vector<std::string> keys;
  for (const auto& entry : *listed) keys.push_back(entry.key);
  // Entries come sorted by folded key, so "A.txt" stands first, as "a.txt", although it was
  // written second.
  EXPECT_EQ(keys, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_FALSE(view.list_directory("nowhere").has_value());
}

// Lays out a mounted folder, game, with a file beside it that no view on game may reach. One link
// inside game leads up to the folder holding that file, the other to game/Data and so stays
// inside.
class ViewEscapes : public testing::Test {
 protected:
  void SetUp() override {
    dir.write("outside.txt", "secret");
    dir.write("game/Data/a.txt", "inside");
    dir.link(dir.path(), "game/link");
    dir.link(dir / "game/Data", "game/inner");
  }

  TempDir dir;
};

TEST_F(ViewEscapes, LookupsAnswerNothing) {
  const auto view = mount(dir / "game");
  const std::string absolute = dir / "outside.txt";
  // These names try the ways out one after another: ".." at the front and behind a real folder,
  // characters that fold to "..", absolute paths with and without a scheme, and the link. "LINK"
  // matters because the case-blind lookup resolves it to the stored link, so the check has to hold
  // for the resolved name as well.
  for (const std::string& name : std::vector<std::string>{"../outside.txt", "Data/../../outside.txt", "\u2025/outside.txt", "\uFF0E\uFF0E/outside.txt", absolute,
        "file://" + absolute, "/etc/passwd", "link/outside.txt", "LINK/outside.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(view.find(query(name)), std::nullopt);
    EXPECT_FALSE(view.open_file(name).has_value());
  }
  EXPECT_FALSE(view.list_directory("..").has_value());
  EXPECT_FALSE(view.list_directory("link").has_value());
  EXPECT_FALSE(view.list_directory(dir.path()).has_value());
  EXPECT_FALSE(view.subview("link").has_value());
  EXPECT_FALSE(view.subview("..").has_value());
  // The extra separator is a separator for the checks too.
  EXPECT_EQ(view.find(FileQuery{"\u00A5", "..\u00A5outside.txt", {}, false}), std::nullopt);
  // Links that stay inside work.
  EXPECT_EQ(view.find(query("inner/A.TXT")), "inner/a.txt");
  EXPECT_EQ(view.find(query("data/a.txt")), "Data/a.txt");
}

TEST_F(ViewEscapes, OpensReportWhy) {
  const auto view = mount(dir / "game");
  struct Case {
    std::string path;
    std::string message;
  };
  // The messages quote the path as it was given. The last row has harmless text and fails only
  // once the link is followed, which is why its message differs.
  const Case cases[] = {
      {"../outside.txt", "invalid VFS path '../outside.txt': parent traversal ('..') is not allowed"},
      {"/etc/passwd", "invalid VFS path '/etc/passwd': absolute paths are not allowed"},
      {"file:///x", "invalid VFS path 'file:///x': URI namespace not allowed"},
      {"\u2025/x", "invalid VFS path '\u2025/x': parent traversal ('..') is not allowed"},
      {"C:x", "invalid VFS path 'C:x': drive-qualified paths are not allowed"},
      {"link/outside.txt", "symlink escapes root directory: link/outside.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto read = view.open_read(c.path);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().format_message(), "I/O error: " + c.message);
    EXPECT_EQ(read.error().io_error()->kind, IoErrorKind::PermissionDenied);
    const auto written = view.open_write(c.path, false);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().format_message(), "I/O error: " + c.message);
    // Creating folders answers with a bare bool, so a caller learns that it failed but not why.
    EXPECT_FALSE(view.create_directory_all(c.path + "/sub", true));
  }
  EXPECT_FALSE(view.create_directory_all("link/new", true));  // a linked folder leads out
  // After all the refused writes, the outer file must be unchanged and nothing new may lie beside
  // game.
  EXPECT_EQ(dir.read("outside.txt"), "secret");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"game", "outside.txt"}));
  auto inner = view.open_read("inner/a.txt");
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(read_all(std::move(*inner)), "inside");
}

TEST(FileSystemView, RootViewTakesFullPathsUnchecked) {
  const auto root_backend = std::make_shared<MemoryFs>("[Root]");
  root_backend->add_folder("");
  const auto root = FileSystemView::from_filesystem(root_backend);
  ASSERT_TRUE(root.is_root());
  // The backend has no such file, so the open fails either way. What counts is the recorded call:
  // the whole text, scheme included, reached the backend as it was.
  EXPECT_FALSE(root.open_read("file:///sd/Game/RPG_RT.ldb").has_value());
  EXPECT_EQ(root_backend->opened(), (std::vector<std::string>{"file:///sd/Game/RPG_RT.ldb"}));

  // The same text on any other view is refused before the backend sees it.
  const auto other_backend = std::make_shared<MemoryFs>();
  other_backend->add_folder("");
  const auto other = FileSystemView::from_filesystem(other_backend);
  ASSERT_FALSE(other.is_root());
  EXPECT_EQ(other.open_read("file:///sd/Game/RPG_RT.ldb").error().format_message(),
            "I/O error: invalid VFS path 'file:///sd/Game/RPG_RT.ldb': URI namespace not allowed");
  EXPECT_TRUE(other_backend->opened().empty());
  EXPECT_FALSE(other.open_read("a/./b").has_value());
  // This path passes the check and reaches the backend without its "." step.
  EXPECT_EQ(other_backend->opened(), (std::vector<std::string>{"|a/b"}));
}

TEST(FileSystemView, WritesAreSeenByViewsSharingTheTreeOnly) {
  TempDir dir;
  dir.make_dir("Save");
  const auto backend = std::make_shared<NativeFs>("");
  const auto view = mount(dir.path(), backend);
  const auto save = view.subview("Save");
  const auto separate = mount(dir.path(), backend);
  ASSERT_TRUE(save.has_value());
  // This lookup and the next make both trees remember Save as empty. Without them, both views
  // would list the folder afresh later and the difference would not show.
  EXPECT_EQ(view.find(query("Save/Save01.lsd")), std::nullopt);
  EXPECT_EQ(separate.find(query("Save/Save01.lsd")), std::nullopt);

  ASSERT_TRUE(write_through(*save, "Save01.lsd", "bytes").has_value());
  EXPECT_EQ(dir.read("Save/Save01.lsd"), "bytes");
  // The commit through the subview dropped the listing of Save from the shared tree, so the outer
  // view finds the file at once.
  EXPECT_EQ(view.find(query("save/save01.LSD")), "Save/Save01.lsd");
  EXPECT_EQ(save->find(query("save01.lsd")), "Save01.lsd");
  EXPECT_EQ(separate.find(query("Save/Save01.lsd")), std::nullopt);
}

TEST(FileSystemView, AWriterOnlyCountsOnceCommitted) {
  TempDir dir;
  dir.write("Save01.lsd", "old");
  const auto view = mount(dir.path());
  {
    // The writer is destroyed at the end of the block without a commit. The old content must
    // remain, and no partly written file may be left in the folder.
    auto released = view.open_write("Save01.lsd", false);
    ASSERT_TRUE(released.has_value());
    ASSERT_TRUE(released->writer()->write_all(lcf::as_bytes("half")).has_value());
  }
  EXPECT_EQ(dir.read("Save01.lsd"), "old");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Save01.lsd"}));

  auto discarded = view.open_write("Save01.lsd", false);
  ASSERT_TRUE(discarded.has_value());
  ASSERT_TRUE(discarded->writer()->write_all(lcf::as_bytes("half")).has_value());
  discarded->discard();
  // After discard() there is no writer any more, so the pointer must not be used, and a late
  // commit reports BrokenPipe instead of succeeding quietly.
  EXPECT_EQ(discarded->writer(), nullptr);
  EXPECT_EQ(discarded->commit().error().io_error()->kind, IoErrorKind::BrokenPipe);
  EXPECT_EQ(dir.read("Save01.lsd"), "old");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Save01.lsd"}));

  auto committed = view.open_write("Save01.lsd", false);
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(committed->path(), dir / "Save01.lsd");
  ASSERT_TRUE(committed->writer()->write_all(lcf::as_bytes("new")).has_value());
  ASSERT_TRUE(committed->commit().has_value());
  EXPECT_FALSE(committed->commit().has_value());  // once only
  EXPECT_EQ(dir.read("Save01.lsd"), "new");
}

// Lets the rename fail with EXDEV as long as the flag is set and otherwise passes it on. Only this
// step is replaced, so the data is written normally and the failure appears at the commit.
class FailingRename final : public WriterSystemCalls {
 public:
  std::expected<void, int> rename(const std::string& from, const std::string& to) const override {
    if (fail) return std::unexpected(EXDEV);
    return WriterSystemCalls::rename(from, to);
  }
  bool fail = true;
};

TEST(FileSystemView, AFailedCommitIsReportedAndKeepsTheListing) {
  TempDir dir;
  // The backend keeps using this object, as clearing its flag later changes what the backend does.
  // It is therefore declared before the view and outlives it.
  FailingRename calls;
  const auto view = mount(dir.path(), std::make_shared<NativeFs>("", std::nullopt, calls));
  EXPECT_EQ(view.find(query("other.txt")), std::nullopt);  // the folder is listed now
  // This file is the probe: the view can find it only after the remembered listing has been
  // dropped.
  dir.write("other.txt", "made behind the cache's back");

  const auto failed = write_through(view, "Save01.lsd", "bytes");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), VfsError::from_errno(EXDEV));
  EXPECT_EQ(view.find(query("other.txt")), std::nullopt);  // the close action did not run
  // The failed commit leaves neither Save01.lsd nor a partly written file behind.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"other.txt"}));

  calls.fail = false;
  ASSERT_TRUE(write_through(view, "Save01.lsd", "bytes").has_value());
  // The successful commit dropped the listing, so the next lookup reads the folder again and finds
  // the probe.
  EXPECT_EQ(view.find(query("other.txt")), "other.txt");
}

TEST(FileSystemView, CreateDirectoryAll) {
  TempDir dir;
  const auto view = mount(dir.path());
  // This lookup has an effect the test needs: the tree now remembers the base as empty, which the
  // later check of its size relies on.
  EXPECT_EQ(view.list_directory("")->size(), 0u);
  // All three levels are made although the flag is false, so unlike in the backend's
  // create_directory it does not decide about missing parents.
  EXPECT_TRUE(view.create_directory_all("a/b/c", false));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(view.subview("a/b/c").has_value());
  // Only the parent of the new folder is invalidated: the base's listing
  // is still the one taken before.
  EXPECT_EQ(view.list_directory("")->size(), 0u);
  EXPECT_TRUE(view.create_directory_all("a/b/c", false));  // already there

  dir.make_dir("real");
  dir.link(dir / "real", "linked");
  // The name is a link to a folder inside the base, so the folder counts as being there already.
  EXPECT_TRUE(view.create_directory_all("linked", true));
  // An empty path is refused, even though the base itself exists.
  EXPECT_FALSE(view.create_directory_all("", true));
}

}  // namespace
}  // namespace corvalen::vfs
