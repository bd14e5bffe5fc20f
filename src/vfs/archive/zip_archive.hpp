// The ZIP container: the end-of-central-directory record behind an
// optional comment, the ZIP64 records, the central directory, each entry's
// local header, and stored or deflated data with its CRC-32. Names come
// out as the raw bytes stored; deciding what they mean is the backend's
// business. Every size, count and offset is checked against the archive's
// length before it is used.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

struct ZipEntryRecord {
  // As stored in the central directory, undecoded.
  Bytes name;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint64_t local_header_offset = 0;
  // Where the entry's data starts, found from its local header at opening.
  std::uint64_t data_offset = 0;
  std::uint32_t crc32 = 0;
  std::uint16_t flags = 0;
  // For AES entries, the method inside the AES record.
  std::uint16_t method = 0;
  bool aes = false;
};

class ZipArchive {
 public:
  // Reads the central directory and every local header. A failure is the
  // reader's own text.
  static std::expected<ZipArchive, std::string> open(std::unique_ptr<ReadStream> stream);

  // In central-directory order.
  const std::vector<ZipEntryRecord>& entries() const { return entries_; }

  // The whole unpacked content of entry `index`. Refusals (encrypted data,
  // an unknown method, a failed seek) are invalid-archive errors of kind
  // "zip"; a CRC-32 mismatch ("Invalid checksum") or a read failure is an
  // I/O error. Decoding stops at the recorded size, which is checked
  // against limits::kArchiveEntryBytes first.
  VfsResult<Bytes> read(std::uint64_t index);

 private:
  ZipArchive(std::unique_ptr<ReadStream> stream, std::vector<ZipEntryRecord> entries)
      : stream_(std::move(stream)), entries_(std::move(entries)) {}

  VfsResult<Bytes> read_stored(const ZipEntryRecord& entry);
  VfsResult<Bytes> read_deflated(const ZipEntryRecord& entry);

  std::unique_ptr<ReadStream> stream_;
  std::vector<ZipEntryRecord> entries_;
};

}  // namespace corvalen::vfs
