/*
 * Routes each path to a backend chosen by its scheme and passes the rest of the path on. Nearly
 * all operations go through resolve, which pairs a registered backend with the text after "://";
 * the backend then does the work and its result is returned unchanged. Queries turn an unknown
 * scheme into false or none, while opens and changes return it as an error. The bare root has no
 * backend behind it and is answered here. Calls taking a base choose the backend from the base, or
 * from the relative path when the base is empty, except for is_confined.
 */
#include "vfs/fs/root_fs.hpp"

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "vfs/archive/archive_mount.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kRootScheme = "root://";

// The root can be written in two ways. Its own scheme is not among the entries the constructor
// registers.
bool is_root_directory(std::string_view path) { return path.empty() || path == kRootScheme; }

}  // namespace

// With an empty root the native backend takes its paths as host paths. This entry also keeps
// registry_ from being empty, which the calls to back() rely on.
RootFs::RootFs() { registry_.emplace_back("file", std::make_shared<NativeFs>(std::string())); }

VfsResult<RootFs::Resolved> RootFs::resolve(std::string_view path) const {
  const auto mark = path.find(kSchemeMark);
  // A path without a scheme goes to the entry registered last, so the order of registration
  // matters.
  if (mark == std::string_view::npos) return Resolved{registry_.back().second, std::string(path)};
  const std::string_view scheme = path.substr(0, mark);
  for (const auto& [registered, backend] : registry_)
    if (registered == scheme) return Resolved{backend, std::string(path.substr(mark + kSchemeMark.size()))};
  return std::unexpected(VfsError::path_not_found(fmt::format("unsupported namespace: {}://", scheme)));
}

std::string RootFs::name() const { return "[Root]"; }

std::string RootFs::root_path() const { return {}; }

std::optional<FileSystemView> RootFs::parent_view() const { return std::nullopt; }

bool RootFs::is_valid() const { return true; }

bool RootFs::is_file(std::string_view path) const {
  const auto resolved = resolve(path);
  return resolved && resolved->target->is_file(resolved->rest);
}

bool RootFs::is_directory(std::string_view path) const {
  if (is_root_directory(path)) return true;
  const auto resolved = resolve(path);
  return resolved && resolved->target->is_directory(resolved->rest);
}

bool RootFs::is_directory_ext(std::string_view path, bool follow_links) const {
  if (is_root_directory(path)) return true;
  const auto resolved = resolve(path);
  return resolved && resolved->target->is_directory_ext(resolved->rest, follow_links);
}

bool RootFs::exists(std::string_view path) const {
  if (is_root_directory(path)) return true;
  const auto resolved = resolve(path);
  return resolved && resolved->target->exists(resolved->rest);
}

std::optional<std::uint64_t> RootFs::file_size(std::string_view path) const {
  const auto resolved = resolve(path);
  if (!resolved) return std::nullopt;
  return resolved->target->file_size(resolved->rest);
}

VfsResult<std::vector<DirEntry>> RootFs::list_directory(std::string_view path) const {
  if (path.empty()) {
    std::vector<DirEntry> schemes;
    for (const auto& [scheme, backend] : registry_) schemes.push_back({fmt::format("{}://", scheme), true});
    return schemes;
  }
  CORVALEN_ASSIGN_OR_RETURN(const auto resolved, resolve(path));
  return resolved.target->list_directory(resolved.rest);
}

VfsResult<std::unique_ptr<ReadStream>> RootFs::open_read(std::string_view path) const {
  CORVALEN_ASSIGN_OR_RETURN(const auto resolved, resolve(path));
  return resolved.target->open_read(resolved.rest);
}

VfsResult<std::unique_ptr<ReadStream>> RootFs::open_read_in(std::string_view base, std::string_view relative) const {
  // With no base the relative path may carry a scheme of its own, so it is routed like a full
  // path. Otherwise only the base is searched for one, and the backend receives the relative part
  // untouched and applies its own checks.
  if (base.empty()) return open_read(relative);
  CORVALEN_ASSIGN_OR_RETURN(const auto resolved, resolve(base));
  return resolved.target->open_read_in(resolved.rest, relative);
}

VfsResult<std::unique_ptr<WriteStream>> RootFs::open_write(std::string_view path, bool append) const {
  CORVALEN_ASSIGN_OR_RETURN(const auto resolved, resolve(path));
  return resolved.target->open_write(resolved.rest, append);
}

VfsResult<std::unique_ptr<WriteStream>> RootFs::open_write_in(std::string_view base, std::string_view relative,
                                                              bool append) const {
  // The same routing as for reading; the append flag is passed through to the backend.
  if (base.empty()) return open_write(relative, append);
  CORVALEN_ASSIGN_OR_RETURN(const auto resolved, resolve(base));
  return resolved.target->open_write_in(resolved.rest, relative, append);
}

VfsResult<void> RootFs::write_file(std::string_view path, std::span<const std::uint8_t> bytes) const {
  CORVALEN_ASSIGN_OR_RETURN(auto writer, open_write(path, false));
  // Returning here releases the writer without commit, so a partly written text is not committed.
  if (auto written = writer->write_all(bytes); !written) return written;
  return writer->commit();
}

VfsResult<void> RootFs::create_directory(std::string_view path, bool recursive) const {
  CORVALEN_ASSIGN_OR_RETURN(const auto resolved, resolve(path));
  return resolved.target->create_directory(resolved.rest, recursive);
}

VfsResult<void> RootFs::create_directory_in(std::string_view base, std::string_view relative, bool recursive) const {
  // Follows the rule of the opens: an empty base lets the relative path choose the backend.
  if (base.empty()) return create_directory(relative, recursive);
  CORVALEN_ASSIGN_OR_RETURN(const auto resolved, resolve(base));
  return resolved.target->create_directory_in(resolved.rest, relative, recursive);
}

bool RootFs::is_confined(std::string_view base, std::string_view relative) const {
  // The scheme is taken from the base alone, and an unknown one counts as not confined.
  const auto resolved = resolve(base);
  return resolved && resolved->target->is_confined(resolved->rest, relative);
}

// Speaks for the backend that receives paths without a scheme, not for all registered ones.
bool RootFs::is_writable() const { return registry_.back().second->is_writable(); }

ViewRedirect RootFs::resolve_view(const FileSystemPtr& self, std::string_view path) const {
  if (path.starts_with(kRootScheme)) {
    if (path == kRootScheme) return {FileSystemView::from_filesystem(self)};
    return {ViewRedirect::NoView{}};
  }
  const auto resolved = resolve(path);
  if (!resolved) return {ViewRedirect::NoView{}};
  // Other paths are offered to the archive opener with a new, empty directory tree, so nothing
  // cached for another view is shared. An unknown scheme and a failed open both end as NoView, and
  // the error itself is dropped.
  auto view = open_archive_view(resolved->target, std::make_shared<DirectoryTree>(), resolved->rest);
  if (!view) return {ViewRedirect::NoView{}};
  return {std::move(*view)};
}

}  // namespace corvalen::vfs
