/*
 * Reads and appends through an owned descriptor, turning errno values into VfsError. FdReadStream
 * keeps its position in the kernel, so read, seek and read_to_end all continue from the same
 * offset. AppendWriter writes directly and ends with commit, after which write and a second commit
 * report a closed writer.
 */
#include "vfs/fs/fd_stream.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::vfs {
namespace {

VfsError stream_writer_closed() { return VfsError::io(IoError::own(IoErrorKind::BrokenPipe, "writer already closed")); }

}  // namespace

VfsResult<std::size_t> FdReadStream::read(std::span<std::uint8_t> buffer) {
  // Interrupted reads are retried here, so callers do not see EINTR; a count of 0 for a non-empty
  // buffer means the end of the file.
  while (true) {
    const ssize_t count = ::read(fd_.get(), buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return std::unexpected(VfsError::from_errno(errno));
  }
}

VfsResult<std::uint64_t> FdReadStream::seek(std::int64_t offset, SeekFrom origin) {
  const int whence = origin == SeekFrom::Start ? SEEK_SET : origin == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(fd_.get(), static_cast<off_t>(offset), whence);
  if (position < 0) return std::unexpected(VfsError::from_errno(errno));
  return static_cast<std::uint64_t>(position);
}

VfsResult<Bytes> FdReadStream::read_to_end() {
  struct stat info {};
  const off_t position = ::lseek(fd_.get(), 0, SEEK_CUR);
  // Pipes, devices and a position beyond the end have no usable remaining size, so they take the
  // general read.
  if (position < 0 || ::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < position)
    return ReadStream::read_to_end();
  // Counts from the current position: a 1000-byte file already read up to 200 needs 800 bytes.
  const auto size = static_cast<std::uint64_t>(info.st_size - position);
  // Too large: the general read gives the error.
  if (size > limits::kWholeFileBytes) return ReadStream::read_to_end();
  Bytes bytes(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    CORVALEN_ASSIGN_OR_RETURN(const auto count, read(std::span(bytes).subspan(filled)));
    // The file shrank after it was measured; the resize below then cuts off the unfilled tail.
    if (count == 0) break;
    filled += count;
  }
  bytes.resize(filled);
  // Whatever the file gained since it was measured, within the same limit.
  CORVALEN_ASSIGN_OR_RETURN(const Bytes rest, read_to_end_capped(*this, limits::kWholeFileBytes - filled));
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

VfsResult<std::size_t> AppendWriter::write(std::span<const std::uint8_t> bytes) {
  if (!fd_.is_open()) return std::unexpected(stream_writer_closed());
  // One attempt only: a short count or EINTR goes back to the caller.
  const ssize_t count = ::write(fd_.get(), bytes.data(), bytes.size());
  if (count < 0) return std::unexpected(VfsError::from_errno(errno));
  return static_cast<std::size_t>(count);
}

VfsResult<void> AppendWriter::flush() { return {}; }

VfsResult<void> AppendWriter::commit() {
  if (!fd_.is_open()) return std::unexpected(stream_writer_closed());
  if (const int error = fd_.close(); error != 0) return std::unexpected(VfsError::from_errno(error));
  return {};
}

}  // namespace corvalen::vfs
