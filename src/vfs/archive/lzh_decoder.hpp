// Unpacking of LZH entries: stored data ("-lh0-") and the static-Huffman
// LZSS family "-lh4-" to "-lh7-". The packed bytes come from untrusted
// archives: every code table is checked before it is used, no symbol or
// distance indexes out of range, and the output never grows past the
// size the header recorded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

// A format error of an LZH archive: "invalid archive (lzh): <detail>".
VfsError lzh_format_error(std::string detail);

// The unpacked bytes of one entry, exactly `unpacked_size` of them.
// Packed data that ends early reads on as zero bits, as archivers wrote
// it. An unpacked size beyond limits::kArchiveEntryBytes is refused before
// anything is reserved. Methods other than the five above are unsupported
// ("-lh1-" to "-lh3-", "-lzs-", "-lz4-", "-lz5-").
VfsResult<Bytes> decode_lzh_data(std::string_view method, std::span<const std::uint8_t> packed,
                                 std::uint64_t unpacked_size);

}  // namespace corvalen::vfs
