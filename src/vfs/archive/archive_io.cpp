/*
 * Builds exact reads, a length query and little-endian loads on top of a stream's read and seek
 * and plain byte spans, passing stream errors on to the caller.
 */
#include "vfs/archive/archive_io.hpp"

#include "lcf/propagate.hpp"

namespace corvalen::vfs {

// A single read may deliver less than asked, so it is repeated on the unfilled tail. A stream that
// ends early is no error: the caller must compare the count with the buffer's size.
VfsResult<std::size_t> read_fully(ReadStream& stream, std::span<std::uint8_t> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    CORVALEN_ASSIGN_OR_RETURN(const auto count, stream.read(buffer.subspan(filled)));
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

VfsResult<std::uint64_t> stream_length(ReadStream& stream) {
  const auto position = stream.seek(0, SeekFrom::Current);
  if (!position) return position;
  const auto length = stream.seek(0, SeekFrom::End);
  if (!length) return length;
  // If this seek fails, the length is withheld, since the position was not restored.
  if (const auto back = stream.seek(static_cast<std::int64_t>(*position), SeekFrom::Start); !back) return back;
  return length;
}

std::uint16_t load_le16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // Bytes 34 12 give 0x1234.
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t load_le32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(load_le16(bytes, offset)) |
         (static_cast<std::uint32_t>(load_le16(bytes, offset + 2)) << 16);
}

std::uint64_t load_le64(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint64_t>(load_le32(bytes, offset)) |
         (static_cast<std::uint64_t>(load_le32(bytes, offset + 4)) << 32);
}

}  // namespace corvalen::vfs
