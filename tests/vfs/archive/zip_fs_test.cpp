/*
 * Tests a file system mounted over ZIP bytes, mostly built in memory by write_zip and sometimes
 * damaged afterwards at a computed offset. The tests follow an archive from its container records,
 * through the index of names and implied folders and the choice of a name encoding, to the data of
 * single entries. A broken container or index makes mounting fail, while faults in an entry's data
 * leave the archive mounted and show up when that entry is opened. Expected errors are compared by
 * their exact words, and oversized claims also by the memory they use.
 */
#include "vfs/archive/zip_fs.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "lcf/text/unicode.hpp"
#include "support/base/allocation_counter.hpp"
#include "support/vfs/archive_writer.hpp"
#include "vfs/archive/archive_io.hpp"
#include "vfs/archive/file_name_decoding.hpp"
#include "vfs/archive/zip_archive.hpp"
#include "vfs/fs/memory_stream.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/fs/view.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using corvalen::test::bytes_of;
using corvalen::test::write_zip;
using corvalen::test::zip_directory;
using corvalen::test::zip_file;
using corvalen::test::ZipEntrySpec;

// Without an encoding the archive's own names decide which one is used; a given one is taken as it
// is.
VfsResult<std::shared_ptr<ZipFs>> mount(const Bytes& archive, std::optional<std::string> encoding = std::nullopt) {
  return ZipFs::from_stream("test.zip", std::nullopt, std::make_unique<MemoryReadStream>(archive), std::move(encoding));
}

// Returns null after a failed mount, because a function with a result cannot use a fatal
// assertion. Callers therefore check the pointer before they use it.
std::shared_ptr<ZipFs> mount_ok(const Bytes& archive, std::optional<std::string> encoding = std::nullopt) {
  auto zip = mount(archive, std::move(encoding));
  EXPECT_TRUE(zip.has_value()) << (zip ? "" : zip.error().format_message());
  return zip ? *zip : nullptr;
}

std::string read_text(const FileSystem& fs, std::string_view path) {
  const auto bytes = fs.read_file(path);
  if (!bytes) return "<" + bytes.error().format_message() + ">";
  return std::string(bytes->begin(), bytes->end());
}

// The order is left as list_directory gives it, so comparisons against this result also pin down
// the sorting and the absence of repeated names.
std::vector<DirEntry> listing(const FileSystem& fs, std::string_view path) {
  auto listed = fs.list_directory(path);
  EXPECT_TRUE(listed.has_value()) << path;
  return listed ? *listed : std::vector<DirEntry>{};
}

Bytes raw_bytes(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// Overwrites bytes in a copy, so one intact archive can serve many cases. There is no bounds
// check: `at` plus the number of values must stay within the buffer.
Bytes patched(Bytes bytes, std::size_t at, std::initializer_list<int> values) {
  for (const int value : values) bytes[at++] = static_cast<std::uint8_t>(value);
  return bytes;
}

// Sets the name as raw bytes, so a test can store one that is not valid UTF-8.
ZipEntrySpec named(Bytes name, std::string_view data) {
  ZipEntrySpec entry = zip_file({}, data);
  entry.name = std::move(name);
  return entry;
}

TEST(ZipFs, IndexesFilesImpliedFoldersAndDuplicates) {
  // A third argument of 8 stores the entry deflated. The order matters for the repeated names: "x"
  // comes before "x/y" so that a folder has to displace a file, and "first" comes before "second"
  // so that the later data has to win.
  const auto zip = mount_ok(write_zip({
      zip_file("a/b.txt", "bee", 8),
      zip_file("a/c/d.txt", "dee"),
      zip_directory("empty/"),
      zip_directory("/"),
      zip_file("x", "file x"),
      zip_file("x/y", "why"),
      zip_file("dup.txt", "first"),
      zip_file("dup.txt", "second", 8),
      zip_file("/lead.txt", "hidden"),
      zip_file("win\\path.txt", "slashes"),
  }));
  ASSERT_TRUE(zip);
  EXPECT_EQ(zip->name(), "[Zip] test.zip (UTF-8)");
  EXPECT_EQ(zip->root_path(), "test.zip");
  EXPECT_TRUE(zip->is_valid());
  EXPECT_FALSE(zip->is_writable());

  // The "/" entry adds nothing to the root, "win" exists only because the backslash in a stored
  // name separates folders, and "x" appears once, as a folder.
  EXPECT_EQ(listing(*zip, ""), (std::vector<DirEntry>{test::folder("a"), test::file("dup.txt"), test::folder("empty"),
                                                      test::folder("win"), test::folder("x")}));
  EXPECT_EQ(listing(*zip, "a"), (std::vector<DirEntry>{test::file("b.txt"), test::folder("c")}));
  EXPECT_EQ(listing(*zip, "empty"), std::vector<DirEntry>{});
  EXPECT_TRUE(zip->is_directory_ext("a/c", false));
  // A folder reports size 0, and only a missing path gives no size.
  EXPECT_EQ(zip->file_size("a/c"), 0u);
  EXPECT_EQ(zip->file_size("a/c/d.txt"), 3u);
  EXPECT_EQ(zip->file_size("missing"), std::nullopt);

  EXPECT_EQ(read_text(*zip, "a/b.txt"), "bee");
  EXPECT_EQ(read_text(*zip, "./a/c/d.txt"), "dee");
  // Lookups accept backslashes and a leading separator, although a leading "/" in a stored name is
  // not removed.
  EXPECT_EQ(read_text(*zip, "\\a\\c\\d.txt"), "dee");
  EXPECT_EQ(read_text(*zip, "dup.txt"), "second");  // the later entry wins
  EXPECT_EQ(read_text(*zip, "win/path.txt"), "slashes");
  EXPECT_TRUE(zip->is_directory("x"));  // a folder replaces the file of its name
  EXPECT_EQ(read_text(*zip, "x"), "<path not found: x>");
  EXPECT_FALSE(zip->exists("lead.txt"));  // a stored leading "/" is kept in the key
  EXPECT_EQ(read_text(*zip, "a/c"), "<path not found: a/c>");
  EXPECT_EQ(zip->list_directory("a/b.txt").error().format_message(), "path not found: a/b.txt");

  auto opened = zip->open_read_in("a", "c/d.txt");
  ASSERT_TRUE(opened);
  EXPECT_EQ((*opened)->read_to_end(), bytes_of("dee"));
}

TEST(ZipFs, ReadsEveryDataForm) {
  const std::string big(100000, 'z');
  // Covers stored and deflated data, each with and without content, since an empty entry must read
  // as an empty file and not as a fault.
  const auto zip = mount_ok(write_zip({
      zip_file("stored", "plain"),
      zip_file("deflated", big, 8),
      zip_file("empty-stored", ""),
      zip_file("empty-deflated", "", 8),
  }));
  ASSERT_TRUE(zip);
  EXPECT_EQ(read_text(*zip, "stored"), "plain");
  EXPECT_EQ(read_text(*zip, "deflated"), big);
  EXPECT_EQ(read_text(*zip, "empty-stored"), "");
  EXPECT_EQ(read_text(*zip, "empty-deflated"), "");
  // Each open is a stream of its own that seeks freely.
  auto stream = zip->open_read("stored");
  ASSERT_TRUE(stream);
  // Offset 2 in "plain" leaves "ain".
  ASSERT_EQ((*stream)->seek(2, SeekFrom::Start), 2u);
  EXPECT_EQ((*stream)->read_to_end(), bytes_of("ain"));
}

TEST(ZipFs, ReadsZip64Records) {
  // The flag on an entry moves its values into the ZIP64 extra field, and the second argument of
  // write_zip adds the ZIP64 end records. Both are set so that the whole chain of 64-bit records
  // is followed.
  ZipEntrySpec first = zip_file("data/one.bin", "one", 8);
  first.zip64 = true;
  ZipEntrySpec second = zip_file("data/two.bin", "second file");
  second.zip64 = true;
  const auto zip = mount_ok(write_zip({first, second}, true));
  ASSERT_TRUE(zip);
  EXPECT_EQ(listing(*zip, "data"), (std::vector<DirEntry>{test::file("one.bin"), test::file("two.bin")}));
  EXPECT_EQ(zip->file_size("data/two.bin"), 11u);
  EXPECT_EQ(read_text(*zip, "data/one.bin"), "one");
  EXPECT_EQ(read_text(*zip, "data/two.bin"), "second file");
}

TEST(ZipFs, ShiftJisNamesAreFoundUnderBothKeys) {
  // タイトル.png, 戦闘.wav and データ/マップ.lmu in Shift_JIS.
  const Bytes title = raw_bytes({0x83, 0x5E, 0x83, 0x43, 0x83, 0x67, 0x83, 0x8B, '.', 'p', 'n', 'g'});
  const Bytes battle = raw_bytes({0x90, 0xED, 0x93, 0xAC, '.', 'w', 'a', 'v'});
  const Bytes map =
      raw_bytes({0x83, 0x66, 0x81, 0x5B, 0x83, 0x5E, '/', 0x83, 0x7D, 0x83, 0x62, 0x83, 0x76, '.', 'l', 'm', 'u'});
  // None of these names is valid UTF-8, so together they feed the guess that settles on code page
  // 932.
  const auto zip = mount_ok(write_zip({named(title, "T"), named(battle, "B"), named(map, "M")}));
  ASSERT_TRUE(zip);
  EXPECT_EQ(zip->name_encoding(), "932");
  EXPECT_EQ(zip->name(), "[Zip] test.zip (932)");

  // The same stored bytes read as CP437 give the second key, so a path in that garbled spelling
  // still reaches the file.
  const std::string title_cp437 = decode_cp437(title);
  EXPECT_EQ(read_text(*zip, "\u30BF\u30A4\u30C8\u30EB.png"), "T");
  EXPECT_EQ(read_text(*zip, title_cp437), "T");
  EXPECT_EQ(read_text(*zip, "\u30C7\u30FC\u30BF/\u30DE\u30C3\u30D7.lmu"), "M");

  // Both spellings are listed as separate entries of the root. Only the one without an extension
  // is a folder, which is what the comparison inside DirEntry works out.
  const auto root = listing(*zip, "");
  for (const auto& name : {std::string("\u30BF\u30A4\u30C8\u30EB.png"), title_cp437, std::string("\u6226\u95D8.wav"),
                           decode_cp437(battle), std::string("\u30C7\u30FC\u30BF")})
    EXPECT_NE(std::ranges::find(root, DirEntry{name, name == "\u30C7\u30FC\u30BF"}), root.end()) << name;

  // A view finds both spellings, ignoring case.
  const auto view = FileSystemView::from_filesystem(zip);
  // The request says ".WAV" and the answer is the stored spelling, ".wav".
  EXPECT_EQ(view.find({std::nullopt, "\u6226\u95D8.WAV", {}, false}), "\u6226\u95D8.wav");
  EXPECT_EQ(view.find({std::nullopt, decode_cp437(battle), {}, false}), decode_cp437(battle));
}

TEST(ZipFs, NameEncodingComesFromTheRightNames) {
  // Only the folder part is Shift_JIS here, and the file name "a.txt" is plain ASCII. As the
  // folder is not sampled, nothing points to 932.
  const Bytes sjis_folder = raw_bytes({0x83, 0x66, 0x81, 0x5B, 0x83, 0x5E, '/', 'a', '.', 't', 'x', 't'});
  const Bytes cyrillic = raw_bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, '.', 't', 'x', 't'});  // Привет.txt
  struct Case {
    const char* label;
    std::vector<ZipEntrySpec> entries;
    std::optional<std::string> given;
    std::string encoding;
    std::string found;
  };
  // In the second case the encoding stays UTF-8, so the folder's bytes are decoded with
  // replacement characters, and the file is found under that lossy name. In the third, byte 0xCF
  // is the Cyrillic capital Pe in code page 1251.
  const Case cases[] = {
      {"valid UTF-8 never feeds the guess",
       {zip_file("\u00E9t\u00E9.txt", "x")},
       std::nullopt,
       "UTF-8",
       "\u00E9t\u00E9.txt"},
      {"only the final component is sampled",
       {named(sjis_folder, "x")},
       std::nullopt,
       "UTF-8",
       lcf::decode_utf8_lossy(sjis_folder)},
      {"a given encoding wins", {named(cyrillic, "x")}, "1251", "1251", "\u041F\u0440\u0438\u0432\u0435\u0442.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto zip = mount_ok(write_zip(c.entries), c.given);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->name_encoding(), c.encoding);
    EXPECT_EQ(read_text(*zip, c.found), "x");
  }
}

// What goes wrong in an archive, and the words it is reported in.
TEST(ZipFs, ReportsEachFault) {
  ZipEntrySpec encrypted = zip_file("secret.txt", "hidden");
  // Bit 0 of the flags marks an encrypted entry in the ZIP format.
  encrypted.flags = 1;
  ZipEntrySpec bzip2 = zip_file("bzip2.bin", "data");
  bzip2.method = 12;
  ZipEntrySpec aes = zip_file("aes.bin", "data");
  // An extra field starts with a two-byte id and a two-byte length, low byte first, so the length
  // of 7 covers the rest of this list. The extra field alone brings up the password error, as the
  // entry's flags are left untouched.
  aes.extra = raw_bytes({0x01, 0x99, 7, 0, 2, 0, 'A', 'E', 3, 0, 0});
  ZipEntrySpec bad_crc = zip_file("bad.txt", "some text to pack", 8);
  // The recorded size is left correct, so the checksum is the only thing that can fail.
  bad_crc.crc32 = 1234;
  ZipEntrySpec longer = zip_file("longer.txt", "some text to pack", 8);
  // The text is 17 bytes long. Recording 30 and then 4 tests a mismatch in both directions, and
  // the stored entry records 3 of its 6 bytes to cover data that is not compressed.
  longer.recorded_size = 30;
  ZipEntrySpec shorter = zip_file("shorter.txt", "some text to pack", 8);
  shorter.recorded_size = 4;
  ZipEntrySpec stored_short = zip_file("stored.txt", "stored");
  stored_short.recorded_size = 3;
  // The first entry's data starts right after its 30-byte local header and
  // name; 0xFF there is a deflate block of the reserved type.
  const auto zip = mount_ok(patched(write_zip({zip_file("broken", "to be damaged", 8), encrypted, bzip2, aes, bad_crc,
                                               longer, shorter, stored_short}),
                                    30 + 6, {0xFF}));
  ASSERT_TRUE(zip);

  // Encrypted entries are listed and sized like any other.
  EXPECT_TRUE(zip->is_file("secret.txt"));
  EXPECT_EQ(zip->file_size("secret.txt"), 6u);
  const std::pair<const char*, const char*> reads[] = {
      {"secret.txt", "invalid archive (zip): unsupported Zip archive: Password required to decrypt file"},
      {"bzip2.bin", "invalid archive (zip): compression method not supported: 12"},
      {"aes.bin", "invalid archive (zip): provided password is incorrect"},
      {"bad.txt", "I/O error: Invalid checksum"},
      {"longer.txt", "I/O error: entry data does not match its recorded size"},
      {"shorter.txt", "I/O error: entry data does not match its recorded size"},
      {"stored.txt", "I/O error: entry data does not match its recorded size"},
      {"broken", "I/O error: invalid deflate data"},
  };
  for (const auto& [path, message] : reads) {
    // Opening alone must report the fault: an entry's data is unpacked and checked before a stream
    // is handed out, so a caller never gets half of a damaged file.
    const auto opened = zip->open_read(path);
    ASSERT_FALSE(opened) << path;
    EXPECT_EQ(opened.error().format_message(), message);
  }
}

TEST(ZipFs, RefusesBrokenContainers) {
  const Bytes good = write_zip({zip_file("a.txt", "abc"), zip_file("b.txt", "def")});
  // The end record takes 22 bytes when the archive has no comment. Within it, the disk number is
  // at 4, the entry counts for this disk and in total are at 8 and 10, and the directory offset is
  // at 16.
  const std::size_t end = good.size() - 22;
  const std::size_t directory = load_le32(good, end + 16);
  ZipEntrySpec large = zip_file("a.txt", "abc");
  large.zip64 = true;
  const Bytes good64 = write_zip({large}, true);
  // From the back, the ZIP64 archive ends with the 22-byte end record, a 20-byte locator and a
  // 56-byte ZIP64 record. The locator holds the record's offset at 8, and the record holds the
  // directory's offset at 48.
  const std::size_t locator = good64.size() - 22 - 20;
  const std::size_t record = locator - 56;
  const std::size_t directory64 = load_le64(good64, record + 48);
  // Four bytes in front shift everything, but the recorded offsets stay the same. The directory is
  // then looked for four bytes too early, so archives with leading data are refused.
  Bytes with_prefix = bytes_of("junk");
  with_prefix.insert(with_prefix.end(), good.begin(), good.end());
  // Changing only the total count makes the two counts disagree, which is reported as a multi-disk
  // archive. Setting both to 200 passes that check, but 200 headers of at least 46 bytes cannot
  // fit in a directory of two. A directory header is 46 bytes plus its name, so with "a.txt" the
  // second one starts at 51. Offsets 20 and 28 in a header are the packed size and the name
  // length. The last case shrinks the extra field to 8 bytes, room for just one 64-bit value.
  const std::pair<Bytes, const char*> cases[] = {
      {bytes_of("not an archive at all, just text"), "could not find the end of the central directory"},
      {{}, "could not find the end of the central directory"},
      {Bytes(good.begin(), good.end() - 1), "could not find the end of the central directory"},
      {patched(good, end + 4, {1}), "multi-disk ZIP archives are not supported"},
      {patched(good, end + 10, {200}), "multi-disk ZIP archives are not supported"},
      {patched(good, end + 8, {200, 0, 200}), "central directory is too small for its entry count"},
      {patched(good, end + 16, {0xF0, 0xFF}), "central directory runs past the end of the archive"},
      {patched(good, directory + 46 + 5, {0}), "invalid central directory header"},
      {with_prefix, "invalid central directory header"},
      {patched(good, directory + 28, {0xFF}), "central directory entry runs past the central directory"},
      {patched(good, 0, {'X'}), "invalid local file header"},
      {patched(good, directory + 20, {0xFF, 0xFF}), "entry data runs past the end of the archive"},
      {patched(good64, record, {'X'}), "invalid ZIP64 end of central directory record"},
      {patched(good64, locator + 8, {0xFF, 0xFF}), "invalid ZIP64 end of central directory locator"},
      {patched(good64, directory64 + 46 + 5 + 2, {8}), "invalid ZIP64 extra field"},
  };
  for (const auto& [bytes, detail] : cases) {
    const auto zip = mount(bytes);
    ASSERT_FALSE(zip) << detail;
    EXPECT_EQ(zip.error(), (VfsError{VfsError::InvalidArchive{"zip", detail}}));
  }
}

TEST(ZipArchive, RefusesAnIndexBeyondTheDirectory) {
  // With a single entry the only valid index is 0, so 1 is the first one out of range.
  auto archive = ZipArchive::open(std::make_unique<MemoryReadStream>(write_zip({zip_file("a", "a")})));
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->read(1).error().format_message(), "invalid archive (zip): specified file not found in archive");
}

TEST(ZipFs, EmptyArchiveHasOnlyTheRoot) {
  // A ZIP without entries still has an end record and mounts, unlike the zero-byte buffer that
  // RefusesBrokenContainers expects to fail.
  const auto zip = mount_ok(write_zip({}));
  ASSERT_TRUE(zip);
  EXPECT_TRUE(zip->is_valid());
  EXPECT_TRUE(zip->is_directory(""));
  EXPECT_TRUE(zip->is_directory("/"));
  EXPECT_EQ(listing(*zip, ""), std::vector<DirEntry>{});
}

TEST(ZipFs, OpeningGoesThroughTheParentView) {
  test::TempDir dir;
  const Bytes archive = write_zip({zip_file("in.txt", "inside")});
  dir.write("Game.zip", std::string(archive.begin(), archive.end()));
  // The archive is written to a real folder, and the parent view reads it through NativeFs. The
  // mounted file system must keep that view, which is checked by comparing backends.
  const auto parent = FileSystemView::from_filesystem(std::make_shared<NativeFs>(dir.path()));
  auto zip = ZipFs::open("Game.zip", parent);
  ASSERT_TRUE(zip);
  EXPECT_EQ(read_text(**zip, "in.txt"), "inside");
  ASSERT_TRUE((*zip)->parent_view());
  EXPECT_EQ((*zip)->parent_view()->backend(), parent.backend());

  // A ".tar" path is refused before the file is looked at (this one is
  // not even there).
  const auto tar = ZipFs::open("GAME.TAR", parent);
  ASSERT_FALSE(tar);
  EXPECT_EQ(tar.error().format_message(), "invalid archive (zip): skipping .tar file in ZipFs");
  // A missing file has to surface as an I/O error, not as an invalid archive, so callers can tell
  // the two apart.
  const auto missing = ZipFs::open("missing.zip", parent);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().io_error(), nullptr);
}

// A few bytes claiming gigabytes never get their claim allocated.
TEST(ZipFs, SizesAreBoundedBeforeAllocation) {
  // 4 << 30 is 2^32, one more than a 32-bit size field can hold, so this entry needs the ZIP64
  // form.
  ZipEntrySpec huge = zip_file("huge.bin", "tiny", 8);
  huge.zip64 = true;
  huge.recorded_size = std::uint64_t{4} << 30;
  // The reverse lie: 2 MiB of zeros pack into very little and claim to be 1000 bytes. Unpacking
  // has to stop soon after the claim is passed, because holding the full output would already
  // exceed the 1 MiB limit.
  ZipEntrySpec bomb = zip_file("bomb.bin", std::string(2u << 20, '\0'), 8);
  bomb.recorded_size = 1000;
  const auto zip = mount_ok(write_zip({huge, bomb}, true));
  ASSERT_TRUE(zip);
  EXPECT_EQ(zip->file_size("huge.bin"), std::uint64_t{4} << 30);

  // Starts after mounting, since building the bomb's contents takes 2 MiB by itself.
  const corvalen::test::AllocationCounter counter;
  const auto opened = zip->open_read("huge.bin");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().io_error()->kind, IoErrorKind::FileTooLarge);
  EXPECT_EQ(read_text(*zip, "bomb.bin"), "<I/O error: entry data does not match its recorded size>");
  EXPECT_LT(counter.allocated_bytes(), 1u << 20);
}

TEST(ZipFs, DeepNamesCannotFillMemory) {
  // The loop stops at 65000 bytes, which still fits the 16-bit name length of a ZIP header. It
  // makes 32500 nested folders whose full paths are 1, 3, 5 and so on bytes long, 32500 * 32500 or
  // about a billion bytes in total, from one short archive.
  std::string deep;
  while (deep.size() < 65000) deep += "a/";
  // The refusal must come from mounting itself, because that is when the implied folders are
  // indexed.
  const auto zip = mount(write_zip({zip_file(deep + "f", "x")}));
  ASSERT_FALSE(zip);
  EXPECT_EQ(zip.error().format_message(), "invalid archive (zip): directory names too long for the index");
}

}  // namespace
}  // namespace corvalen::vfs
