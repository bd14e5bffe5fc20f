/*
 * Checks the backend that works directly on host files, using real temporary folders. The tests
 * lay out files, folders and links through a TempDir, ask a NativeFs built on that folder, and
 * compare its answers with what was laid out or with what is left on the disk afterwards. A
 * NativeFs with a root confines relative paths to it, while one with an empty root takes them as
 * host paths; several cases set the two side by side because they fail in different ways.
 */
#include "vfs/fs/native_fs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "lcf/text/unicode.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using test::TempDir;

TEST(NativeFs, QuestionsAboutLinks) {
  TempDir dir;
  dir.write("file.txt", "12345");
  dir.make_dir("folder");
  dir.link("file.txt", "to_file");
  dir.link("folder", "to_folder");
  // The target is not created, so this entry tells "the name is there" apart from "the name leads
  // somewhere": exists() still answers true for it.
  dir.link("nowhere", "dangling");
  const NativeFs fs(dir.path());
  EXPECT_EQ(fs.name(), "[Native] " + dir.path());
  EXPECT_TRUE(fs.is_valid());
  EXPECT_TRUE(fs.is_file("file.txt"));
  EXPECT_FALSE(fs.is_file("to_file"));  // a link is never a file
  EXPECT_FALSE(fs.is_file("folder"));
  EXPECT_TRUE(fs.is_directory("to_folder"));
  // The flag decides whether a link is followed. to_folder is a directory with true and is not one
  // with false; plain is_directory answers as with true.
  EXPECT_TRUE(fs.is_directory_ext("to_folder", true));
  EXPECT_FALSE(fs.is_directory_ext("to_folder", false));
  EXPECT_TRUE(fs.exists("dangling"));
  EXPECT_FALSE(fs.exists("missing"));
  // The size is that of the link's target: 5 for "12345", not 8 for the link text "file.txt".
  EXPECT_EQ(fs.file_size("to_file"), 5u);
  struct stat folder_status {};
  // A folder's size depends on the host's file system, so the expected number is asked for here,
  // not written down.
  ASSERT_EQ(::stat((dir / "folder").c_str(), &folder_status), 0);
  EXPECT_EQ(fs.file_size("folder"), static_cast<std::uint64_t>(folder_status.st_size));
  EXPECT_EQ(fs.file_size("missing"), std::nullopt);
  // The explicit length of 10 keeps the NUL and the "x" behind it in the view. A host call that
  // stopped at the NUL would see the existing "file.txt" and wrongly answer true.
  EXPECT_FALSE(fs.is_file(std::string_view("file.txt\0x", 10)));
  EXPECT_FALSE(NativeFs(dir / "missing").is_valid());
  EXPECT_FALSE(NativeFs("").is_file(""));  // "." is a directory
  EXPECT_TRUE(NativeFs("").is_directory(""));
}

TEST(NativeFs, ListsEntriesWithTheirKind) {
  TempDir dir;
  dir.write("file.txt", "");
  dir.make_dir("folder");
  dir.link("folder", "to_folder");
  dir.link("nowhere", "dangling");
  // The byte 0xFF never occurs in UTF-8, so this name can only be listed in a repaired form, with
  // U+FFFD in its place.
  dir.write("bad\xFF" "name", "");
  auto listed = NativeFs(dir.path()).list_directory("");
  ASSERT_TRUE(listed.has_value());
  // The host returns entries in no promised order, so they are sorted before the comparison.
  std::ranges::sort(*listed, {}, &DirEntry::name);
  EXPECT_EQ(*listed, (std::vector<DirEntry>{{"bad\uFFFDname", false},
                                            {"dangling", false},
                                            {"file.txt", false},
                                            {"folder", true},
                                            {"to_folder", true}}));
  // The repaired name no longer matches the host's bytes.
  EXPECT_FALSE(NativeFs(dir.path()).open_read("bad\uFFFDname").has_value());

  const auto missing = NativeFs(dir.path()).list_directory("missing");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().format_message(), "I/O error: cannot open directory: " + (dir / "missing"));
  EXPECT_EQ(missing.error().io_error()->kind, IoErrorKind::NotFound);
}

TEST(NativeFs, ReadsAndWritesWholeFiles) {
  TempDir dir;
  const NativeFs fs(dir.path());
  ASSERT_TRUE(fs.write_file("a.bin", lcf::as_bytes("first")).has_value());
  // The second write replaces the first content as a whole. The check of names() below also shows
  // that no helper file stays behind next to a.bin.
  ASSERT_TRUE(fs.write_file("a.bin", lcf::as_bytes("second")).has_value());
  EXPECT_EQ(fs.read_file("a.bin"), Bytes({'s', 'e', 'c', 'o', 'n', 'd'}));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.bin"}));
  EXPECT_EQ(fs.read_file("missing").error().io_error()->kind, IoErrorKind::NotFound);
  EXPECT_EQ(fs.write_file("../escape", lcf::as_bytes("x")).error().format_message(),
            "I/O error: invalid VFS path '../escape': parent traversal ('..') is not allowed");
  // With a root the path is validated first, which refuses the NUL as PermissionDenied. With an
  // empty root the same path gives InvalidInput, so callers can't rely on one kind for both.
  EXPECT_EQ(fs.read_file(std::string_view("a\0b", 3)).error().io_error()->kind, IoErrorKind::PermissionDenied);
  EXPECT_EQ(NativeFs("").read_file(std::string_view("a\0b", 3)).error().io_error()->kind, IoErrorKind::InvalidInput);

  auto stream = fs.open_read("a.bin");
  ASSERT_TRUE(stream.has_value());
  // "second" has six bytes, so three before the end is position 3. The eight-byte buffer then gets
  // only three bytes, and the next read returns 0 for the end of the file.
  EXPECT_EQ((*stream)->seek(-3, SeekFrom::End), 3u);
  Bytes tail(8);
  EXPECT_EQ((*stream)->read(tail), 3u);
  EXPECT_EQ((*stream)->read(tail), 0u);
}

// A file's rest is read whole from wherever the stream stands, at the
// size the file has: empty, small, and larger than one read of the kernel.
TEST(NativeFs, ReadsTheRestOfAFile) {
  TempDir dir;
  const NativeFs fs(dir.path());
  std::string large(300 * 1024, '\0');
  // The values repeat every 251 bytes, which divides no power-of-two block size. A block that was
  // lost, repeated or swapped would therefore change the content and fail the comparison.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
  struct Case {
    std::string_view label;
    std::string content;
    std::int64_t skipped;
  };
  const Case cases[] = {{"empty", "", 0}, {"from the start", "abcdef", 0}, {"after a seek", "abcdef", 4},
                        {"large", large, 0}, {"large after a seek", large, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(fs.write_file("f.bin", lcf::as_bytes(c.content)).has_value());
    auto stream = fs.open_read("f.bin");
    ASSERT_TRUE(stream.has_value());
    ASSERT_EQ((*stream)->seek(c.skipped, SeekFrom::Start), static_cast<std::uint64_t>(c.skipped));
    const auto rest = (*stream)->read_to_end();
    ASSERT_TRUE(rest.has_value());
    // Only what lies behind the position may come back: with 4 of "abcdef" skipped, "ef".
    EXPECT_TRUE(std::ranges::equal(*rest, lcf::as_bytes(c.content).subspan(static_cast<std::size_t>(c.skipped))));
  }
}

TEST(NativeFs, CreatesFoldersOnlyInsideItsRoot) {
  TempDir dir;
  dir.make_dir("root");
  dir.make_dir("outside");
  // The link lies inside the root but its target lies beside it, so its path text is harmless and
  // only following the link shows the escape.
  dir.link(dir / "outside", "root/linked");
  const NativeFs fs(dir / "root");
  ASSERT_TRUE(fs.create_directory("a/b", true).has_value());
  EXPECT_TRUE(fs.is_directory("a/b"));
  ASSERT_TRUE(fs.create_directory("a/b", false).has_value());  // already there
  // Without the flag only the last folder is made. Here x is missing as well, so the call fails,
  // while "a/b" with true made both levels.
  EXPECT_EQ(fs.create_directory("x/y", false).error().io_error()->kind, IoErrorKind::NotFound);

  const auto escaped = fs.create_directory("linked/new", true);
  ASSERT_FALSE(escaped.has_value());
  EXPECT_EQ(escaped.error().format_message(), "I/O error: symlink escapes root directory: linked/new");
  // The error alone would not show that nothing happened, so the far side of the link is checked
  // too.
  EXPECT_TRUE(dir.names("outside").empty());
  EXPECT_FALSE(fs.create_directory("../new", true).has_value());
  EXPECT_FALSE(dir.exists("new"));

  // Without a root the path is a host path.
  ASSERT_TRUE(NativeFs("").create_directory(dir / "outside/p/q", true).has_value());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "outside/p/q"));
}

}  // namespace
}  // namespace corvalen::vfs
