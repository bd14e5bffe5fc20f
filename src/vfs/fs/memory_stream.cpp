/*
 * Serves reads from a byte buffer held in memory, with one cursor that read advances and seek
 * moves.
 */
#include "vfs/fs/memory_stream.hpp"

#include <algorithm>
#include <limits>

namespace corvalen::vfs {

VfsResult<std::size_t> MemoryReadStream::read(std::span<std::uint8_t> buffer) {
  if (position_ >= bytes_.size()) return 0;
  const auto start = static_cast<std::size_t>(position_);
  const std::size_t count = std::min(buffer.size(), bytes_.size() - start);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), count, buffer.begin());
  position_ += count;
  return count;
}

VfsResult<std::uint64_t> MemoryReadStream::seek(std::int64_t offset, SeekFrom origin) {
  // Positions stay within the signed 64-bit range, as a file's do.
  constexpr auto kMaxPosition = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const std::uint64_t base = origin == SeekFrom::Start ? 0 : origin == SeekFrom::Current ? position_ : bytes_.size();
  // Negating in unsigned arithmetic keeps the lowest offset defined: INT64_MIN gives 2^63, where
  // negating the signed value would overflow.
  const std::uint64_t magnitude =
      offset < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(offset) : static_cast<std::uint64_t>(offset);
  // The base never exceeds kMaxPosition, so the subtraction cannot wrap. A refused seek returns
  // before position_ is touched.
  if (offset < 0 ? magnitude > base : magnitude > kMaxPosition - base)
    return std::unexpected(VfsError::io(IoError::own(IoErrorKind::InvalidInput, "invalid seek position")));
  position_ = offset < 0 ? base - magnitude : base + magnitude;
  return position_;
}

}  // namespace corvalen::vfs
