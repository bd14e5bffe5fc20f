#include "vfs/archive/lzh_headers.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/archive/archive_io.hpp"
#include "vfs/archive/lzh_decoder.hpp"

namespace corvalen::vfs {
namespace {

// The part every header level shares.
constexpr std::size_t kCommonHeaderBytes = 21;
constexpr std::size_t kLevel2FixedBytes = 26;

bool is_known_method(std::span<const std::uint8_t> id) {
  const std::string_view lh = "01234567d";
  const std::string_view lz = "45s";
  if (id[0] != '-' || id[1] != 'l' || id[4] != '-') return false;
  const char kind = static_cast<char>(id[3]);
  return (id[2] == 'h' && lh.find(kind) != std::string_view::npos) ||
         (id[2] == 'z' && lz.find(kind) != std::string_view::npos);
}

// Folder names written by DOS and Windows archivers use "\" or 0xFF.
Bytes with_slashes(std::span<const std::uint8_t> name, bool ff_is_separator) {
  Bytes converted(name.begin(), name.end());
  for (auto& byte : converted)
    if (byte == '\\' || (ff_is_separator && byte == 0xFF)) byte = '/';
  return converted;
}

// The stream is read from a known position, kept here, so that every
// read is checked against the bytes the archive still holds.
class HeaderReader {
 public:
  HeaderReader(ReadStream& stream, std::uint64_t archive_size) : stream_(stream), archive_size_(archive_size) {}

  std::uint64_t position() const { return position_; }

  VfsResult<void> seek(std::uint64_t position) {
    CORVALEN_RETURN_IF_ERROR(stream_.seek(static_cast<std::int64_t>(position), SeekFrom::Start));
    position_ = position;
    return {};
  }

  // Up to `count` bytes; fewer only at the end of the archive.
  VfsResult<Bytes> read(std::size_t count) {
    const std::uint64_t left = archive_size_ - std::min(position_, archive_size_);
    Bytes bytes(static_cast<std::size_t>(std::min<std::uint64_t>(count, left)));
    CORVALEN_ASSIGN_OR_RETURN(const auto got, read_fully(stream_, bytes));
    bytes.resize(got);
    position_ += got;
    return bytes;
  }

  // Exactly `count` bytes, else the format error `truncated`.
  VfsResult<Bytes> read_exactly(std::size_t count, std::string_view truncated) {
    auto bytes = read(count);
    if (bytes && bytes->size() < count) return std::unexpected(lzh_format_error(std::string(truncated)));
    return bytes;
  }

 private:
  ReadStream& stream_;
  std::uint64_t archive_size_;
  std::uint64_t position_ = 0;
};

// Levels 0 and 1: the header size H counts the bytes from offset 2 on,
// and their 8-bit sum is the checksum at offset 1.
VfsResult<Bytes> read_checked_header(HeaderReader& reader, const Bytes& common, int level) {
  const std::size_t size = common[0];
  const std::size_t minimum = level == 0 ? 20 : 25;
  if (size < minimum) return std::unexpected(lzh_format_error(fmt::format("level {} header too small", level)));
  auto rest = reader.read_exactly(size + 2 - kCommonHeaderBytes, fmt::format("truncated level {} header", level));
  if (!rest) return rest;
  Bytes header = common;
  header.insert(header.end(), rest->begin(), rest->end());
  const auto sum = std::accumulate(header.begin() + 2, header.end(), 0u);
  if ((sum & 0xFFu) != common[1])
    return std::unexpected(lzh_format_error(fmt::format("level {} header checksum mismatch", level)));
  return header;
}

// Follows the chain of extended headers from `size`; a name (type 1) or
// folder (type 2) replaces the entry's part. Answers their total size.
VfsResult<std::uint64_t> read_extended_headers(HeaderReader& reader, std::uint16_t size, LzhRawEntry& entry) {
  std::uint64_t total = 0;
  while (size != 0) {
    if (size < 3) return std::unexpected(lzh_format_error("LZH extended header too short"));
    CORVALEN_ASSIGN_OR_RETURN(const auto header, reader.read_exactly(size, "truncated LZH extended header"));
    const std::span<const std::uint8_t> data = std::span(header).subspan(1, size - 3u);
    if (header[0] == 1) entry.file.assign(data.begin(), data.end());
    if (header[0] == 2) entry.directory = with_slashes(data, true);
    total += size;
    size = load_le16(header, size - 2u);
  }
  return total;
}

// Reads the rest of the header that starts at `start` with the 21 bytes
// `common`; the next header follows the entry's data.
VfsResult<LzhRawEntry> read_entry(HeaderReader& reader, const Bytes& common, std::uint64_t start) {
  const std::span<const std::uint8_t> method_id = std::span(common).subspan(2, 5);
  if (!is_known_method(method_id))
    return std::unexpected(
        lzh_format_error(fmt::format("unknown LZH method {}", lcf::decode_utf8_lossy(method_id))));
  const int level = common[20];
  if (level > 2) return std::unexpected(lzh_format_error(fmt::format("unsupported LZH header level {}", level)));

  LzhRawEntry entry;
  entry.method.assign(method_id.begin(), method_id.end());
  const std::uint64_t packed_size = load_le32(common, 7);
  entry.unpacked_size = load_le32(common, 11);

  if (level == 0) {
    CORVALEN_ASSIGN_OR_RETURN(const auto header, read_checked_header(reader, common, 0));
    const std::size_t name_size = header[21];
    if (name_size >= header.size() - kCommonHeaderBytes)
      return std::unexpected(lzh_format_error("level 0 filename exceeds header"));
    const Bytes name = with_slashes(std::span(header).subspan(22, name_size), false);
    const auto last_slash = std::ranges::find(name.rbegin(), name.rend(), '/').base();
    entry.directory.assign(name.begin(), last_slash);
    entry.file.assign(last_slash, name.end());
    entry.packed_size = packed_size;
    entry.data_offset = start + header.size();
  } else if (level == 1) {
    CORVALEN_ASSIGN_OR_RETURN(const auto header, read_checked_header(reader, common, 1));
    const std::size_t name_size = header[21];
    if (name_size + 6 > header.size() - kCommonHeaderBytes)
      return std::unexpected(lzh_format_error("level 1 filename exceeds header"));
    entry.file.assign(header.begin() + 22, header.begin() + 22 + static_cast<std::ptrdiff_t>(name_size));
    CORVALEN_ASSIGN_OR_RETURN(const auto extended,
                              read_extended_headers(reader, load_le16(header, header.size() - 2), entry));
    // The packed size counts the extended headers too.
    entry.packed_size = packed_size - std::min(packed_size, extended);
    entry.data_offset = reader.position();
  } else {
    const std::uint64_t total_size = load_le16(common, 0);
    if (total_size < kLevel2FixedBytes) return std::unexpected(lzh_format_error("level 2 header too small"));
    CORVALEN_ASSIGN_OR_RETURN(const auto fixed,
                              reader.read_exactly(kLevel2FixedBytes - kCommonHeaderBytes, "truncated level 2 header"));
    CORVALEN_RETURN_IF_ERROR(read_extended_headers(reader, load_le16(fixed, 3), entry));
    entry.packed_size = packed_size;
    entry.data_offset = std::max(reader.position(), start + total_size);
  }
  return entry;
}

}  // namespace

VfsResult<std::vector<LzhRawEntry>> read_lzh_headers(ReadStream& stream, std::uint64_t archive_size) {
  HeaderReader reader(stream, archive_size);
  std::vector<LzhRawEntry> entries;
  std::uint64_t start = 0;
  // Each header moves on by at least its 21 common bytes, and the walk
  // stops at the archive's end.
  while (start < archive_size) {
    CORVALEN_RETURN_IF_ERROR(reader.seek(start));
    CORVALEN_ASSIGN_OR_RETURN(const auto common, reader.read(kCommonHeaderBytes));
    if (common.empty() || common[0] == 0 || common.size() < kCommonHeaderBytes) break;
    CORVALEN_ASSIGN_OR_RETURN(auto entry, read_entry(reader, common, start));
    start = entry.data_offset + entry.packed_size;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace corvalen::vfs
