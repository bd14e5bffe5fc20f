// The byte streams the backends hand out. A stream belongs to one caller;
// its errors are VfsError::Io unless a backend says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

using Bytes = std::vector<std::uint8_t>;

enum class SeekFrom : std::uint8_t { Start, Current, End };

class ReadStream {
 public:
  virtual ~ReadStream() = default;

  // Reads at most buffer.size() bytes; 0 means the end was reached.
  virtual VfsResult<std::size_t> read(std::span<std::uint8_t> buffer) = 0;

  // Moves the position; answers the new position from the start.
  virtual VfsResult<std::uint64_t> seek(std::int64_t offset, SeekFrom origin) = 0;

  // Everything from the position to the end. Fails with FileTooLarge past
  // limits::kWholeFileBytes: the data may come from an untrusted folder.
  virtual VfsResult<Bytes> read_to_end();
};

// Everything from the stream's position to the end, failing with
// FileTooLarge past `max_bytes`: for whole-file reads that deserve a
// tighter bound than read_to_end's.
VfsResult<Bytes> read_to_end_capped(ReadStream& stream, std::size_t max_bytes);

// commit() finishes a stream and is the only way to learn that its bytes
// arrived. An atomic writer changes its target only there, and one
// destroyed without it leaves the target as it was; an appending writer
// writes straight into its target and commit() closes it.
class WriteStream {
 public:
  virtual ~WriteStream() = default;

  // One write call; answers how many bytes it took.
  virtual VfsResult<std::size_t> write(std::span<const std::uint8_t> bytes) = 0;

  // Writes until every byte is taken, retrying interrupted calls; a call
  // that takes nothing fails with WriteZero.
  virtual VfsResult<void> write_all(std::span<const std::uint8_t> bytes);

  virtual VfsResult<void> flush() = 0;

  // Finishes the stream and reports every failure on the way; afterwards
  // writes fail.
  virtual VfsResult<void> commit() = 0;
};

}  // namespace corvalen::vfs
