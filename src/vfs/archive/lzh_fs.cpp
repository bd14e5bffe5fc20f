/*
 * Turns the header list of an LZH archive into a mounted folder tree and unpacks its files on
 * demand. Mounting settles the name encoding first, because every path in the index is decoded
 * with it, then builds the entries together with a side table of where the packed bytes lie. An
 * entry's locator links the two: opening a file follows it to the side table, reads that range
 * from the shared stream and hands the bytes to the decoder. File data is not read while mounting,
 * so damage to it shows only when the file is opened.
 */
#include "vfs/archive/lzh_fs.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "vfs/archive/archive_index.hpp"
#include "vfs/archive/archive_io.hpp"
#include "vfs/archive/file_name_decoding.hpp"
#include "vfs/archive/lzh_decoder.hpp"
#include "vfs/archive/lzh_headers.hpp"
#include "vfs/fs/memory_stream.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kDirectoryMethod = "-lhd-";
// How many non-ASCII file names the encoding is guessed from.
constexpr std::size_t kEncodingSampleNames = 10;

// A given name wins. Otherwise the first ten file names holding a byte of 0x80 or above are run
// together as one sample; ASCII names are passed over because they tell nothing about the code
// page.
std::string choose_encoding(const std::vector<LzhRawEntry>& raw, std::string_view given) {
  if (!given.empty()) return std::string(given);
  Bytes sample;
  std::size_t names = 0;
  for (const auto& entry : raw) {
    if (names == kEncodingSampleNames) break;
    if (entry.method == kDirectoryMethod || std::ranges::none_of(entry.file, [](auto byte) { return byte >= 0x80; }))
      continue;
    sample.insert(sample.end(), entry.file.begin(), entry.file.end());
    ++names;
  }
  return names == 0 ? std::string("UTF-8") : guess_name_encoding(sample);
}

std::string decode_name(std::span<const std::uint8_t> bytes, std::string_view encoding) {
  // The swap comes after decoding: in Shift_JIS, 0x5C can be the second byte of a character, and
  // replacing it in the raw bytes would break that character.
  std::string text = decode_file_name(bytes, encoding);
  std::ranges::replace(text, '\\', '/');
  return text;
}

// `path` (a key) and each folder above it, the root aside; each parent's
// key is shorter than its child's.
void add_with_parents(std::set<std::string>& directories, std::string path) {
  while (!path.empty()) {
    // Taken before the insert, which moves `path` away.
    std::string parent = archive_key(split_parent(path).parent);
    directories.insert(std::move(path));
    path = std::move(parent);
  }
}

struct LzhIndex {
  std::vector<ArchiveEntry> entries;
  std::vector<LzhData> data;
};

// The index: one entry per stored file, then every folder (the root, the
// folders stored as "-lhd-" entries and every folder above an entry); of
// equal paths the later wins and a folder replaces a file. Paths are
// stored as their keys: whatever "//", "." or ".." a stored name holds,
// every entry can be looked up by its own path and no listing names "." or
// "..".
LzhIndex build_index(const std::vector<LzhRawEntry>& raw, std::string_view encoding) {
  LzhIndex index;
  std::set<std::string> directories{""};
  for (const auto& stored : raw) {
    const std::string directory = decode_name(stored.directory, encoding);
    std::string path = archive_key(directory + "/" + decode_name(stored.file, encoding));
    if (stored.method == kDirectoryMethod) {
      add_with_parents(directories, std::move(path));
      continue;
    }
    add_with_parents(directories, archive_key(directory));
    // The final folder can differ from the stored one: a file name "b\c.txt" stored under "a" lies
    // in "a/b".
    add_with_parents(directories, archive_key(split_parent(path).parent));
    // The locator is the slot the next line fills, so the two pushes must stay paired and in this
    // order.
    index.entries.push_back({std::move(path), false, stored.unpacked_size, index.data.size()});
    index.data.push_back({stored.packed_size, stored.data_offset, stored.method});
  }
  // Folders go last so that they win over a file of the same path. Their locator 0 points to no
  // data of their own.
  for (const auto& directory : directories) index.entries.push_back({directory, true, 0, 0});
  return index;
}

VfsError data_past_end() {
  return VfsError::io(IoError::own(IoErrorKind::Other, "LZH entry data runs past the end of the archive"));
}

}  // namespace

LzhFs::LzhFs(std::string path, std::optional<FileSystemView> parent, std::unique_ptr<ReadStream> stream,
             std::uint64_t archive_size, std::string encoding, std::vector<ArchiveEntry> entries,
             std::vector<LzhData> data)
    : ArchiveFs(std::move(path), std::move(parent), std::move(entries)),
      stream_(std::move(stream)),
      archive_size_(archive_size),
      encoding_(std::move(encoding)),
      data_(std::move(data)) {}

VfsResult<std::shared_ptr<LzhFs>> LzhFs::open(std::string path, const FileSystemView& parent,
                                              std::string_view encoding) {
  CORVALEN_ASSIGN_OR_RETURN(auto opened, parent.open_read(path));
  return from_stream(std::move(path), parent, std::move(opened.stream), encoding);
}

VfsResult<std::shared_ptr<LzhFs>> LzhFs::from_stream(std::string path, std::optional<FileSystemView> parent,
                                                     std::unique_ptr<ReadStream> stream, std::string_view encoding) {
  CORVALEN_ASSIGN_OR_RETURN(const auto size, stream_length(*stream));
  CORVALEN_ASSIGN_OR_RETURN(const auto raw, read_lzh_headers(*stream, size));
  // Reached when the first header is cut short or starts with a 0 byte; an archive holding just
  // folders still mounts.
  if (raw.empty()) return std::unexpected(lzh_format_error("archive contains no valid LZH entries"));
  std::string chosen = choose_encoding(raw, encoding);
  auto index = build_index(raw, chosen);
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<LzhFs>(new LzhFs(std::move(path), std::move(parent), std::move(stream), size,
                                          std::move(chosen), std::move(index.entries), std::move(index.data)));
}

std::string LzhFs::name() const { return fmt::format("[LZH] {} ({})", archive_path(), encoding_); }

VfsResult<std::unique_ptr<ReadStream>> LzhFs::open_entry(const ArchiveEntry& file, std::string_view) const {
  const LzhData& stored = data_[file.locator];
  const std::uint64_t unpacked_size = file.size.value_or(0);
  // Both sizes come from the header, and the packed one sizes the buffer below, so they are
  // checked before it is allocated.
  for (const std::uint64_t size : {stored.packed_size, unpacked_size})
    CORVALEN_RETURN_IF_ERROR(check_archive_entry_size(size));
  // Subtracting avoids an overflowing sum, and the first test keeps the difference from wrapping.
  // In an archive of 1000 bytes, offset 900 leaves 100, so a packed size of 200 is refused.
  if (stored.data_offset > archive_size_ || stored.packed_size > archive_size_ - stored.data_offset)
    return std::unexpected(data_past_end());

  Bytes packed(static_cast<std::size_t>(stored.packed_size));
  {
    // Seek and read share one lock, or another open could move the position between them.
    const std::lock_guard lock(stream_mutex_);
    CORVALEN_RETURN_IF_ERROR(stream_->seek(static_cast<std::int64_t>(stored.data_offset), SeekFrom::Start));
    CORVALEN_ASSIGN_OR_RETURN(const auto got, read_fully(*stream_, packed));
    if (got < packed.size()) return std::unexpected(data_past_end());
  }
  CORVALEN_ASSIGN_OR_RETURN(auto unpacked, decode_lzh_data(stored.method, packed, unpacked_size));
  return std::make_unique<MemoryReadStream>(std::move(unpacked));
}

}  // namespace corvalen::vfs
