// Fixtures of the file-system tests: the temporary host folder, an
// in-memory backend whose listing order and names the test chooses, and the
// backend that counts the calls reaching another.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/base/temp_dir.hpp"
#include "support/counting_fs.hpp"

#include "vfs/fs/file_system.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs::test {

using corvalen::test::TempDir;

// Folders as lists of entries in the order given. Counts listings, so tests
// see what the cache saves.
class MemoryFs final : public ReadOnlyFileSystem {
 public:
  explicit MemoryFs(std::string name = "[Memory]") : name_(std::move(name)) {}

  // Adds the folder (and, without entries, leaves it empty).
  void add_folder(const std::string& path, std::vector<DirEntry> entries = {}) { folders_[path] = std::move(entries); }

  int listings() const { return listings_; }

  std::string name() const override { return name_; }
  std::string root_path() const override { return {}; }
  std::optional<FileSystemView> parent_view() const override { return std::nullopt; }
  bool is_valid() const override { return true; }
  bool is_file(std::string_view) const override { return false; }
  bool is_directory(std::string_view path) const override { return folders_.contains(std::string(path)); }
  bool is_directory_ext(std::string_view path, bool) const override { return is_directory(path); }
  bool exists(std::string_view path) const override { return is_directory(path); }
  std::optional<std::uint64_t> file_size(std::string_view) const override { return std::nullopt; }
  VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const override {
    ++listings_;
    const auto found = folders_.find(std::string(path));
    if (found == folders_.end()) return std::unexpected(VfsError::path_not_found(std::string(path)));
    return found->second;
  }
  VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const override {
    opened_.emplace_back(path);
    return std::unexpected(VfsError::unsupported("memory"));
  }
  VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const override {
    opened_.push_back(std::string(base) + "|" + std::string(relative));
    return std::unexpected(VfsError::unsupported("memory"));
  }

  // The paths given to the opens, "base|relative" for open_read_in.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::string name_;
  std::map<std::string, std::vector<DirEntry>> folders_;
  mutable int listings_ = 0;
  mutable std::vector<std::string> opened_;
};

using corvalen::test::CountingFs;

inline DirEntry file(std::string name) { return {std::move(name), false}; }
inline DirEntry folder(std::string name) { return {std::move(name), true}; }

}  // namespace corvalen::vfs::test
