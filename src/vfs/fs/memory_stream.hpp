// A seekable read stream over bytes it owns: what the archive backends
// hand out for a file they unpacked whole into memory, so the caller never
// touches the archive again.
#pragma once

#include "vfs/fs/stream.hpp"

namespace corvalen::vfs {

class MemoryReadStream final : public ReadStream {
 public:
  explicit MemoryReadStream(Bytes bytes) : bytes_(std::move(bytes)) {}

  VfsResult<std::size_t> read(std::span<std::uint8_t> buffer) override;
  // Like a file: a position past the end is allowed and reads nothing; a
  // position before the start is an invalid-input error.
  VfsResult<std::uint64_t> seek(std::int64_t offset, SeekFrom origin) override;

 private:
  Bytes bytes_;
  std::uint64_t position_ = 0;
};

}  // namespace corvalen::vfs
