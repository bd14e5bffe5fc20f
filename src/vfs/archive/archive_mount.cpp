#include "vfs/archive/archive_mount.hpp"

#include <string>
#include <variant>
#include <vector>

#include "vfs/archive/lzh_fs.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/archive/tar_fs.hpp"
#include "vfs/archive/zip_fs.hpp"

namespace corvalen::vfs {
namespace {

// ZIP first, then LZH, then TAR: the first backend that reads the file
// mounts it, whatever its extension says.
std::optional<FileSystemPtr> mount_archive(const std::string& name, const FileSystemView& parent) {
  if (auto zip = ZipFs::open(name, parent)) return *zip;
  if (auto lzh = LzhFs::open(name, parent, {})) return *lzh;
  if (auto tar = TarFs::open(name, parent)) return *tar;
  return std::nullopt;
}

// The archive's root, or its one top folder when that is all it holds.
std::optional<FileSystemView> archive_root_view(const FileSystemView& archive) {
  const auto listed = archive.list_directory({});
  if (!listed || listed->size() != 1 || !listed->front().is_directory) return archive;
  return archive.subview(listed->front().name);
}

}  // namespace

std::optional<FileSystemView> open_archive_view(const FileSystemPtr& backend,
                                                const std::shared_ptr<DirectoryTree>& tree, std::string_view path) {
  ViewRedirect redirect = backend->resolve_view(backend, path);
  if (auto* view = std::get_if<FileSystemView>(&redirect.value)) return std::move(*view);
  if (std::holds_alternative<ViewRedirect::NoView>(redirect.value)) return std::nullopt;

  if (backend->is_directory_ext(path, true)) {
    if (!backend->exists(path)) return std::nullopt;
    FileSystemView view(backend, std::string(path), tree);
    if (!view.is_directory()) return std::nullopt;
    return view;
  }

  // The deepest folder on the path; the backend's root (first) is one.
  std::vector<std::string> prefixes = path_prefixes(path);
  if (prefixes.empty() || !prefixes.front().empty()) prefixes.insert(prefixes.begin(), std::string());
  std::size_t folder = prefixes.size() - 1;
  while (folder > 0 && !backend->is_directory_ext(prefixes[folder], true)) --folder;
  if (folder + 1 == prefixes.size()) return std::nullopt;

  // The archive file is the next step below it; the rest of the path lies
  // inside the archive.
  const std::string& candidate = prefixes[folder + 1];
  const ParentAndName split = split_parent(candidate);
  if (!backend->is_file(candidate) || !is_archive_path(split.name)) return std::nullopt;
  const std::string rest = strip_path_prefix(candidate, prefixes.back());
  // The folder as split_parent gives it: below the root that keeps a
  // leading "/", so "/x.zip" is opened in "/" and not in the backend's
  // relative root.
  const FileSystemView parent(backend, split.parent, tree);
  const auto archive = mount_archive(split.name, parent);
  if (!archive) return std::nullopt;

  const FileSystemView archive_view = FileSystemView::from_filesystem(*archive);
  if (!archive_view.is_directory()) return std::nullopt;
  if (rest.empty()) return archive_root_view(archive_view);
  return archive_view.open_archive_view(rest);
}

bool existing_part_is_confined(const FileSystem& backend, std::string_view base, std::string_view relative) {
  std::string_view part = relative;
  while (!part.empty()) {
    if (backend.exists(join_path(base, part))) return backend.is_confined(base, part);
    const auto slash = part.rfind('/');
    if (slash == std::string_view::npos) break;
    part = part.substr(0, slash);
  }
  return true;
}

}  // namespace corvalen::vfs
