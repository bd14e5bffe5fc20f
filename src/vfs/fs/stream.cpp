/*
 * Turns the single read and write calls of the streams into loops: reading until a call gives 0
 * bytes, writing until nothing is left.
 */
#include "vfs/fs/stream.hpp"

#include <array>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::vfs {

VfsResult<Bytes> ReadStream::read_to_end() { return read_to_end_capped(*this, limits::kWholeFileBytes); }

VfsResult<Bytes> read_to_end_capped(ReadStream& stream, std::size_t max_bytes) {
  Bytes bytes;
  std::array<std::uint8_t, 64 * 1024> chunk;
  while (true) {
    CORVALEN_ASSIGN_OR_RETURN(const auto count, stream.read(chunk));
    if (count == 0) return bytes;
    // bytes.size() stays within max_bytes, so the subtraction cannot wrap. With a limit of 10 and
    // 8 bytes held, 2 more are kept and 3 fail.
    if (count > max_bytes - bytes.size())
      return std::unexpected(
          VfsError::io(IoError::own(IoErrorKind::FileTooLarge, fmt::format("file larger than {} bytes", max_bytes))));
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
  }
}

VfsResult<void> WriteStream::write_all(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto count = write(bytes);
    if (!count) {
      const IoError* io = count.error().io_error();
      // The same span goes out again, since only a successful call advances it.
      if (io != nullptr && io->kind == IoErrorKind::Interrupted) continue;
      return std::unexpected(count.error());
    }
    // Going on after 0 bytes could loop for ever.
    if (*count == 0)
      return std::unexpected(VfsError::io(IoError::own(IoErrorKind::WriteZero, "failed to write whole buffer")));
    bytes = bytes.subspan(*count);
  }
  return {};
}

}  // namespace corvalen::vfs
