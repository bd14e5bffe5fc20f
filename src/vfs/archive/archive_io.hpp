// Reading helpers shared by the archive backends: reads that fill a
// buffer, the length of a stream, and little-endian fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vfs/fs/stream.hpp"

namespace corvalen::vfs {

// Reads until `buffer` is full or the stream ends; answers how many bytes
// arrived.
VfsResult<std::size_t> read_fully(ReadStream& stream, std::span<std::uint8_t> buffer);

// The stream's length; the position is left where it was.
VfsResult<std::uint64_t> stream_length(ReadStream& stream);

// Little-endian fields; the caller keeps `offset` plus the width inside
// `bytes`.
std::uint16_t load_le16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t load_le32(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint64_t load_le64(std::span<const std::uint8_t> bytes, std::size_t offset);

}  // namespace corvalen::vfs
