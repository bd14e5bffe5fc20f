/*
 * Tests a file system mounted over tar bytes held in memory. Entry specs go through write_tar into
 * a byte buffer, mount turns the buffer into a TarFs, and the assertions work through the file
 * system's own calls. Table-driven cases compare either the whole tree, flattened into sorted
 * strings, or the exact error text. The last two tests separate what mounting accepts from what
 * fails once a file is opened or read, and the final one also counts allocated bytes.
 */
#include "vfs/archive/tar_fs.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/base/allocation_counter.hpp"
#include "support/vfs/archive_writer.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace corvalen::vfs {
namespace {

using corvalen::test::kTarBlock;
using corvalen::test::tar_directory;
using corvalen::test::tar_file;
using corvalen::test::TarEntrySpec;
using corvalen::test::write_tar;

// The result is returned unchecked so that the fault tests can look at the error. The name given
// here comes back from root_path() and, after "[Tar] ", from name().
VfsResult<std::shared_ptr<TarFs>> mount(const Bytes& archive) {
  return TarFs::from_stream("test.tar", std::nullopt, std::make_unique<MemoryReadStream>(archive));
}

// Joining two archives leaves the zero blocks that write_tar put at the end of the first one in
// the middle, which the end-marker cases rely on.
Bytes concat(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Every node below `path`, folders marked with a final "/", sorted.
void collect(const TarFs& tar, const std::string& path, std::vector<std::string>& out) {
  const auto listed = tar.list_directory(path);
  // A fatal assertion needs a function that returns void, hence the out parameter. On failure it
  // leaves only this call, and the callers up the recursion go on with the next entries.
  ASSERT_TRUE(listed.has_value()) << path;
  for (const auto& entry : *listed) {
    const std::string child = path.empty() ? entry.name : path + "/" + entry.name;
    out.push_back(entry.is_directory ? child + "/" : child);
    if (entry.is_directory) collect(tar, child, out);
  }
}

std::vector<std::string> tree_of(const Bytes& archive) {
  const auto tar = mount(archive);
  // A failed mount yields the same empty list as an archive without entries, so this check is what
  // tells the two apart in the "empty archive" case.
  EXPECT_TRUE(tar.has_value()) << (tar ? "" : tar.error().format_message());
  std::vector<std::string> nodes;
  if (tar) collect(**tar, "", nodes);
  // The walk is depth first in listing order. Sorting gives a fixed order to compare with the
  // literal lists, where "dir/" comes before "dir/x".
  std::ranges::sort(nodes);
  return nodes;
}

std::string read_text(const FileSystem& fs, std::string_view path) {
  const auto bytes = fs.read_file(path);
  // Errors come back as text in angle brackets, so a single comparison can check either the
  // contents or the failure.
  if (!bytes) return "<" + bytes.error().format_message() + ">";
  return std::string(bytes->begin(), bytes->end());
}

// The path is split over two header fields that the reader has to join with exactly one slash: "p"
// and "n" give "p/n", and "q/" and "m" give "q/m".
TarEntrySpec with_prefix(std::string prefix, std::string name) {
  TarEntrySpec entry = tar_file(std::move(name), "p");
  entry.prefix = std::move(prefix);
  return entry;
}

// The header carries this size text while the data is written as given, so the two can disagree.
TarEntrySpec with_size_field(std::string name, std::string data, std::string field) {
  TarEntrySpec entry = tar_file(std::move(name), std::move(data));
  entry.size_field = std::move(field);
  return entry;
}

TEST(TarFs, OpensAndReadsAFile) {
  const auto tar = mount(write_tar({tar_file("a.txt", "hello"), tar_directory("dir")}));
  ASSERT_TRUE(tar);
  const TarFs& fs = **tar;
  EXPECT_EQ(fs.name(), "[Tar] test.tar");
  EXPECT_EQ(fs.root_path(), "test.tar");
  EXPECT_TRUE(fs.is_valid());
  EXPECT_TRUE(fs.is_file("a.txt"));
  EXPECT_TRUE(fs.is_directory_ext("dir", true));
  EXPECT_EQ(fs.file_size("a.txt"), 5u);
  // A folder has no size here, the same answer as for a missing path.
  EXPECT_EQ(fs.file_size("dir"), std::nullopt);
  EXPECT_EQ(fs.file_size("nothing"), std::nullopt);
  EXPECT_EQ(read_text(fs, "a.txt"), "hello");
  EXPECT_EQ(read_text(fs, "/a.txt/"), "hello");
  EXPECT_EQ(read_text(fs, "dir"), "<path not found: dir>");
  EXPECT_EQ(fs.list_directory("a.txt").error().format_message(), "path not found: a.txt");
  auto opened = fs.open_read_in("", "a.txt");
  ASSERT_TRUE(opened);
  // Two bytes back from the end of five is offset 3, which leaves "lo".
  ASSERT_EQ((*opened)->seek(-2, SeekFrom::End), 3u);
  EXPECT_EQ((*opened)->read_to_end(), corvalen::test::bytes_of("lo"));
}

TEST(TarFs, PlacesEntriesByTheirPaths) {
  const Bytes two = write_tar({tar_file("a", "1"), tar_file("b", "2")}, 0);
  // The data has to be stepped over even though the entry becomes a folder, or the header of "e"
  // would be looked for in the wrong block.
  TarEntrySpec file_as_folder = tar_file("d/", "data that is skipped");
  TarEntrySpec old_style = tar_file("old", "o");
  old_style.type = '\0';
  struct Case {
    const char* label;
    Bytes archive;
    std::vector<std::string> nodes;
  };
  // In the cut case, `two` is four blocks of 512 bytes, 2048 in all. Dropping 612 leaves 1436,
  // which ends 412 bytes into the header of "b" at 1024, and "b" is left out without an error. The
  // two folder-entry cases differ only in the final slash: "dir" discards dir/x, while "dir/"
  // keeps it. "c/.." resolves to the root and adds no node, and "d/../e" leaves no folder "d"
  // behind.
  const Case cases[] = {
      {"no end blocks", two, {"a", "b"}},
      {"cut inside the last header", Bytes(two.begin(), two.end() - kTarBlock - 100), {"a"}},
      {"one zero block between entries",
       concat(write_tar({tar_file("a", "1")}, 1), write_tar({tar_file("b", "2")})),
       {"a", "b"}},
      {"entries after two zero blocks are not read",
       concat(write_tar({tar_file("a", "1")}), write_tar({tar_file("b", "2")})),
       {"a"}},
      {"implied folders", write_tar({tar_file("dir/sub/file", "f")}), {"dir/", "dir/sub/", "dir/sub/file"}},
      {"a file named with a final slash is a folder", write_tar({file_as_folder, tar_file("e", "e")}), {"d/", "e"}},
      {"a folder entry replaces what was there", write_tar({tar_file("dir/x", "x"), tar_directory("dir")}), {"dir/"}},
      {"an existing folder keeps its contents",
       write_tar({tar_file("dir/x", "x"), tar_directory("dir/")}),
       {"dir/", "dir/x"}},
      {"leading ./ and /", write_tar({tar_file("./x", "1"), tar_file("/y", "2"), tar_directory("./")}), {"x", "y"}},
      {"dot steps resolve as a lookup does; the root stays a folder",
       write_tar({tar_file("a/./b", "1"), tar_file("c/..", "2"), tar_file("d/../e", "3")}),
       {"a/", "a/b", "e"}},
      {"prefix and name", write_tar({with_prefix("p", "n"), with_prefix("q/", "m")}), {"p/", "p/n", "q/", "q/m"}},
      {"old-style file type", write_tar({old_style}), {"old"}},
      {"empty archive", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(tree_of(c.archive), c.nodes);
  }
}

TEST(TarFs, ReadsSizeFields) {
  // Blank and empty fields count as zero. Otherwise leading spaces are skipped and the number ends
  // at the first space after its digits, so the junk behind "5 " does no harm.
  const auto tar = mount(write_tar({
      with_size_field("spaces", "", "           "),
      with_size_field("empty", "", ""),
      with_size_field("digits then junk", "abcde", "5 z\x01"),
      with_size_field("leading spaces", "abc", "   3"),
  }));
  ASSERT_TRUE(tar);
  EXPECT_EQ((*tar)->file_size("spaces"), 0u);
  EXPECT_EQ((*tar)->file_size("empty"), 0u);
  EXPECT_EQ(read_text(**tar, "digits then junk"), "abcde");
  EXPECT_EQ(read_text(**tar, "leading spaces"), "abc");
}

TEST(TarFs, ReportsEachFault) {
  TarEntrySpec link = tar_file("link", "");
  // The message prints the type as a number, and the character '2' has code 50.
  link.type = '2';
  TarEntrySpec no_magic = tar_file("f", "x");
  // The reported offset is where the bad header ends: 512 for a first entry, and 1536 when a
  // header block and a data block come before it.
  no_magic.magic = "pax  ";
  TarEntrySpec sized_folder = tar_directory("d");
  sized_folder.size_field = "1";
  const std::pair<Bytes, const char*> cases[] = {
      {write_tar({tar_file("a", "x"), tar_file("a/b", "y")}), "invalid archive (tar): invalid archive path a/b"},
      {write_tar({link}), "invalid archive (tar): unsupported tar entry type '50' for link"},
      {write_tar({no_magic}), "invalid archive (tar): invalid ustar magic at offset 512"},
      {write_tar({tar_file("ok", "x"), no_magic}), "invalid archive (tar): invalid ustar magic at offset 1536"},
      {write_tar({with_size_field("f", "", "0000008")}), "invalid archive (tar): invalid octal size for f"},
      {write_tar({with_size_field("f", "", "x1")}), "invalid archive (tar): invalid octal size for f"},
      {write_tar({sized_folder}), "invalid archive (tar): non-zero directory size for d"},
  };
  for (const auto& [archive, message] : cases) {
    const auto tar = mount(archive);
    ASSERT_FALSE(tar) << message;
    EXPECT_EQ(tar.error().format_message(), message);
  }
}

TEST(TarFs, FilesCutShortFailOnlyWhenRead) {
  const Bytes whole = write_tar({tar_file("short", std::string(1000, 's')), tar_file("gone", "g")}, 0);
  // This keeps the first header and 600 of its 1000 data bytes. Padded data would put the next
  // header at 1536, so mounting runs out of bytes before "gone" and simply ends the index there.
  const auto tar = mount(Bytes(whole.begin(), whole.begin() + kTarBlock + 600));
  ASSERT_TRUE(tar);
  EXPECT_EQ((*tar)->file_size("short"), 1000u);
  EXPECT_FALSE((*tar)->exists("gone"));
  EXPECT_EQ(read_text(**tar, "short"), "<invalid archive (tar): truncated file 'short' (expected 1000, read 600)>");
}

// A size field claiming more than the archive holds reserves only what is
// there; one above the entry cap is refused before anything is read.
TEST(TarFs, SizesAreBoundedBeforeAllocation) {
  // Octal 400000000 is 4 * 8^8 = 67108864. Only one padded data block follows the header, hence
  // the 512 bytes read in the message. Eleven sevens are 8^11 - 1, one byte short of 8 GiB.
  const auto large = mount(write_tar({with_size_field("large", "abc", "00400000000")}, 0));  // 64 MiB
  const auto huge = mount(write_tar({with_size_field("huge", "", "77777777777")}, 0));       // 8 GiB
  ASSERT_TRUE(large && huge);
  // Counting starts after both mounts, so building the archives is left out. Reserving the claimed
  // 64 MiB would break the 1 MiB limit below.
  const corvalen::test::AllocationCounter counter;
  EXPECT_EQ(read_text(**large, "large"),
            "<invalid archive (tar): truncated file 'large' (expected 67108864, read 512)>");
  const auto opened = (*huge)->open_read("huge");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().io_error()->kind, IoErrorKind::FileTooLarge);
  EXPECT_LT(counter.allocated_bytes(), 1u << 20);
}

}  // namespace
}  // namespace corvalen::vfs
