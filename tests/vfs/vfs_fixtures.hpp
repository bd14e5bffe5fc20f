// Fixtures of the file-system tests: a temporary host folder, and an
// in-memory backend whose listing order and names the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/file_system.hpp"
#include "vfs/view.hpp"

namespace corvalen::vfs::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvalen-vfs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    // The canonical form, so tests can compare resolved paths.
    path_ = std::filesystem::canonical(pattern).string();
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view relative) const { return path_ + "/" + std::string(relative); }

  void write(std::string_view relative, std::string_view content) const {
    const std::filesystem::path file = *this / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  std::string read(std::string_view relative) const {
    std::ifstream in(*this / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void make_dir(std::string_view relative) const { std::filesystem::create_directories(*this / relative); }
  void link(std::string_view target, std::string_view relative) const {
    std::filesystem::create_symlink(std::string(target), *this / relative);
  }
  bool exists(std::string_view relative) const { return std::filesystem::exists(std::filesystem::symlink_status(*this / relative)); }
  // The names in a folder, sorted.
  std::vector<std::string> names(std::string_view relative = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(relative.empty() ? path_ : *this / relative))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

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

inline DirEntry file(std::string name) { return {std::move(name), false}; }
inline DirEntry folder(std::string name) { return {std::move(name), true}; }

}  // namespace corvalen::vfs::test
