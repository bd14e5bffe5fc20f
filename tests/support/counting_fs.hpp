// A backend that passes every call to another and notes each one that
// reaches the files (questions, listings, opens, writes, link checks), so
// a test sees what a piece of work touched and how often it opened a path.
// Views over it can be made to replace a running game's views, sharing
// their directory caches.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vfs/fs/file_system.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::test {

class CountingFs final : public vfs::FileSystem {
 public:
  explicit CountingFs(vfs::FileSystemPtr inner) : inner_(std::move(inner)) {}

  // The opens of `path` (for the opens inside a base, the relative path
  // joined to the base).
  int opens(const std::string& path) const {
    const auto found = opens_.find(path);
    return found == opens_.end() ? 0 : found->second;
  }
  // Every call that reached the files since the last reset, as "what path".
  const std::vector<std::string>& calls() const { return calls_; }
  const vfs::FileSystemPtr& inner() const { return inner_; }
  void reset() {
    calls_.clear();
    opens_.clear();
  }

  std::string name() const override { return inner_->name(); }
  std::string root_path() const override { return inner_->root_path(); }
  std::optional<vfs::FileSystemView> parent_view() const override { return inner_->parent_view(); }
  bool is_valid() const override { return inner_->is_valid(); }

  bool is_file(std::string_view path) const override {
    note("is_file", path);
    return inner_->is_file(path);
  }
  bool is_directory(std::string_view path) const override {
    note("is_directory", path);
    return inner_->is_directory(path);
  }
  bool is_directory_ext(std::string_view path, bool follow_links) const override {
    note("is_directory", path);
    return inner_->is_directory_ext(path, follow_links);
  }
  bool exists(std::string_view path) const override {
    note("exists", path);
    return inner_->exists(path);
  }
  std::optional<std::uint64_t> file_size(std::string_view path) const override {
    note("file_size", path);
    return inner_->file_size(path);
  }
  vfs::VfsResult<std::vector<vfs::DirEntry>> list_directory(std::string_view path) const override {
    note("list_directory", path);
    return inner_->list_directory(path);
  }
  vfs::VfsResult<std::unique_ptr<vfs::ReadStream>> open_read(std::string_view path) const override {
    opened(path);
    return inner_->open_read(path);
  }
  vfs::VfsResult<std::unique_ptr<vfs::ReadStream>> open_read_in(std::string_view base,
                                                                std::string_view relative) const override {
    opened(joined(base, relative));
    return inner_->open_read_in(base, relative);
  }
  vfs::VfsResult<std::unique_ptr<vfs::WriteStream>> open_write(std::string_view path, bool append) const override {
    note("open_write", path);
    return inner_->open_write(path, append);
  }
  vfs::VfsResult<std::unique_ptr<vfs::WriteStream>> open_write_in(std::string_view base, std::string_view relative,
                                                                 bool append) const override {
    note("open_write", joined(base, relative));
    return inner_->open_write_in(base, relative, append);
  }
  vfs::VfsResult<vfs::Bytes> read_file(std::string_view path) const override {
    opened(path);
    return inner_->read_file(path);
  }
  vfs::VfsResult<void> write_file(std::string_view path, std::span<const std::uint8_t> bytes) const override {
    note("write_file", path);
    return inner_->write_file(path, bytes);
  }
  vfs::VfsResult<void> create_directory(std::string_view path, bool recursive) const override {
    note("create_directory", path);
    return inner_->create_directory(path, recursive);
  }
  vfs::VfsResult<void> create_directory_in(std::string_view base, std::string_view relative,
                                           bool recursive) const override {
    note("create_directory", joined(base, relative));
    return inner_->create_directory_in(base, relative, recursive);
  }
  bool is_confined(std::string_view base, std::string_view relative) const override {
    note("is_confined", joined(base, relative));
    return inner_->is_confined(base, relative);
  }
  bool is_writable() const override {
    note("is_writable", "");
    return inner_->is_writable();
  }
  vfs::ViewRedirect resolve_view(const vfs::FileSystemPtr& self, std::string_view path) const override {
    return inner_->resolve_view(self, path);
  }

 private:
  static std::string joined(std::string_view base, std::string_view relative) {
    return base.empty() ? std::string(relative) : std::string(base) + "/" + std::string(relative);
  }
  void note(std::string_view what, std::string_view path) const {
    calls_.push_back(std::string(what) + " " + std::string(path));
  }
  void opened(std::string_view path) const {
    note("open_read", path);
    ++opens_[std::string(path)];
  }

  vfs::FileSystemPtr inner_;
  mutable std::map<std::string, int, std::less<>> opens_;
  mutable std::vector<std::string> calls_;
};

// `view` over a counting backend in place of its own, with the same base
// and directory cache.
inline vfs::FileSystemView counted_view(const vfs::FileSystemView& view, const std::shared_ptr<CountingFs>& counting) {
  return vfs::FileSystemView(counting, view.base(), view.tree());
}

}  // namespace corvalen::test
