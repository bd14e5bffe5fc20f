// Streams over host file descriptors: the read stream of NativeFs and the
// plain appending writer (appends go straight into the target; there is
// nothing to replace atomically).
#pragma once

#include "vfs/fs/host.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::vfs {

class FdReadStream final : public ReadStream {
 public:
  explicit FdReadStream(UniqueFd fd) : fd_(std::move(fd)) {}

  VfsResult<std::size_t> read(std::span<std::uint8_t> buffer) override;
  VfsResult<std::uint64_t> seek(std::int64_t offset, SeekFrom origin) override;
  // A regular file's bytes are read straight into a result of the file's
  // size rather than grown through a buffer (game databases run to
  // megabytes); the limit is ReadStream::read_to_end's.
  VfsResult<Bytes> read_to_end() override;

 private:
  UniqueFd fd_;
};

// Commit closes the file and reports the close; flush has nothing to do.
class AppendWriter final : public WriteStream {
 public:
  explicit AppendWriter(UniqueFd fd) : fd_(std::move(fd)) {}

  VfsResult<std::size_t> write(std::span<const std::uint8_t> bytes) override;
  VfsResult<void> flush() override;
  VfsResult<void> commit() override;

 private:
  UniqueFd fd_;
};

}  // namespace corvalen::vfs
