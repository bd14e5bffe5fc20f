// The read-only backend over an LZH archive (header levels 0 to 2), the
// format games were often shipped in; they play without being unpacked.
// Every header is read once when the archive is mounted into a sorted
// index; opening a file reads its packed bytes under the backend's lock
// and unpacks them, outside it, into memory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/archive/archive_fs.hpp"

namespace corvalen::vfs {

// What the index keeps of a stored file beside its entry, by the entry's
// locator.
struct LzhData {
  std::uint64_t packed_size = 0;
  std::uint64_t data_offset = 0;
  // As stored ("-lh5-").
  std::string method;
};

class LzhFs final : public ArchiveFs {
 public:
  // Opens `path` through the parent view (its error is returned as it is)
  // and builds the index. An empty encoding name guesses the names'
  // encoding from their bytes.
  static VfsResult<std::shared_ptr<LzhFs>> open(std::string path, const FileSystemView& parent,
                                                std::string_view encoding);

  // Builds the index over an open archive stream. Any format error fails
  // the whole archive as "invalid archive (lzh): ..."; a header cut short
  // in its first 21 bytes ends the archive there instead. Folders have the
  // size 0.
  static VfsResult<std::shared_ptr<LzhFs>> from_stream(std::string path, std::optional<FileSystemView> parent,
                                                       std::unique_ptr<ReadStream> stream, std::string_view encoding);

  // Given, guessed, or "UTF-8".
  const std::string& encoding() const { return encoding_; }

  // "[LZH] <path> (<encoding>)".
  std::string name() const override;

 private:
  LzhFs(std::string path, std::optional<FileSystemView> parent, std::unique_ptr<ReadStream> stream,
        std::uint64_t archive_size, std::string encoding, std::vector<ArchiveEntry> entries, std::vector<LzhData> data);

  // Unpacks the whole file. Entries larger than limits::kArchiveEntryBytes
  // are refused before anything is read; methods other than "-lh0-" and
  // "-lh4-" to "-lh7-" are listed but cannot be opened.
  VfsResult<std::unique_ptr<ReadStream>> open_entry(const ArchiveEntry& entry, std::string_view path) const override;

  // Guards the stream, whose position every read moves.
  mutable std::mutex stream_mutex_;
  std::unique_ptr<ReadStream> stream_;
  std::uint64_t archive_size_;
  std::string encoding_;
  std::vector<LzhData> data_;
};

}  // namespace corvalen::vfs
