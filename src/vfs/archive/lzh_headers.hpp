// The header walk of an LZH archive: levels 0, 1 and 2 with their
// extended headers, read into raw entries whose names are still the
// stored bytes. Where each entry's data lies is computed in 64 bits and
// compared with the archive's length before the walk moves there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

struct LzhRawEntry {
  // Stored name bytes with "/" between folders: the folder part (ending in
  // "/" when it came with the file name) and the file part.
  Bytes directory;
  Bytes file;
  // The length of the entry's data, extended headers excluded.
  std::uint64_t packed_size = 0;
  std::uint64_t unpacked_size = 0;
  std::uint64_t data_offset = 0;
  // The five stored bytes ("-lh5-").
  std::string method;
};

// Walks the headers from the start of the stream, `archive_size` bytes
// long, until an end mark (a 0 byte), the end of the stream or a header cut
// short in its first 21 bytes. Any other damage fails the whole walk with
// an "invalid archive (lzh)" error naming it; a failing stream gives its
// I/O error.
VfsResult<std::vector<LzhRawEntry>> read_lzh_headers(ReadStream& stream, std::uint64_t archive_size);

}  // namespace corvalen::vfs
