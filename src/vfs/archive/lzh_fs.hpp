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

#include "vfs/fs/file_system.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

struct LzhEntry {
  // "/"-separated, without a leading "/"; the root is "".
  std::string path;
  // Sizes and offset are 0 for directories.
  std::uint64_t packed_size = 0;
  std::uint64_t unpacked_size = 0;
  std::uint64_t data_offset = 0;
  // As stored ("-lh5-"); directories carry "-lhd-".
  std::string method;
  bool is_directory = false;
};

class LzhFs final : public ReadOnlyFileSystem {
 public:
  // Opens `path` through the parent view (its error is returned as it is)
  // and builds the index. An empty encoding name guesses the names'
  // encoding from their bytes.
  static VfsResult<std::shared_ptr<LzhFs>> open(std::string path, const FileSystemView& parent,
                                                std::string_view encoding);

  // Builds the index over an open archive stream. Any format error fails
  // the whole archive as "invalid archive (lzh): ..."; a header cut short
  // in its first 21 bytes ends the archive there instead.
  static VfsResult<std::shared_ptr<LzhFs>> from_stream(std::string path, std::optional<FileSystemView> parent,
                                                       std::unique_ptr<ReadStream> stream, std::string_view encoding);

  // The entry under archive_key(path); exact matches only.
  const LzhEntry* lookup(std::string_view path) const;
  // Sorted by path bytes, one entry per path.
  const std::vector<LzhEntry>& entries() const { return entries_; }
  // Given, guessed, or "UTF-8".
  const std::string& encoding() const { return encoding_; }

  // "[LZH] <path> (<encoding>)".
  std::string name() const override;
  std::string root_path() const override;
  std::optional<FileSystemView> parent_view() const override;
  bool is_valid() const override;
  bool is_file(std::string_view path) const override;
  bool is_directory(std::string_view path) const override;
  // Archives hold no links.
  bool is_directory_ext(std::string_view path, bool follow_links) const override;
  bool exists(std::string_view path) const override;
  // The unpacked size; 0 for directories.
  std::optional<std::uint64_t> file_size(std::string_view path) const override;
  VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const override;
  // Unpacks the whole file. Entries larger than limits::kArchiveEntryBytes
  // are refused before anything is read; methods other than "-lh0-" and
  // "-lh4-" to "-lh7-" are listed but cannot be opened.
  VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const override;
  VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const override;

 private:
  LzhFs(std::string path, std::optional<FileSystemView> parent, std::unique_ptr<ReadStream> stream,
        std::uint64_t archive_size, std::string encoding, std::vector<LzhEntry> entries);

  std::string path_;
  std::optional<FileSystemView> parent_;
  // Guards the stream, whose position every read moves.
  mutable std::mutex stream_mutex_;
  std::unique_ptr<ReadStream> stream_;
  std::uint64_t archive_size_;
  std::string encoding_;
  std::vector<LzhEntry> entries_;
};

}  // namespace corvalen::vfs
