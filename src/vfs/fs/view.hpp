// A FileSystemView is how the engine reaches every file: a base path over a
// shared backend, plus the shared DirectoryTree that makes lookups ignore
// letter case and Unicode form. A view is a small value; copies share
// backend and tree.
//
// Two kinds of view. The root view (empty base over the root backend,
// whose name is "[Root]") takes full host paths unchecked: only the host
// layer and the engine's own settings use it, never names from game data.
// Every other view takes relative names and refuses, before any lookup or
// open, those that could leave its base: absolute paths, drive letters,
// schemes, NUL bytes and ".." components, also after Unicode folding, and
// paths whose links lead outside the base.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vfs/fs/file_query.hpp"
#include "vfs/fs/file_system.hpp"
#include "vfs/fs/opened.hpp"
#include "vfs/fs/tree.hpp"

namespace corvalen::vfs {

class FileSystemView {
 public:
  // Lists the base through the tree once to set is_directory(); never fails.
  FileSystemView(FileSystemPtr backend, std::string base, std::shared_ptr<DirectoryTree> tree);

  // An empty base and a new, empty tree: a freshly mounted backend.
  static FileSystemView from_filesystem(FileSystemPtr backend);

  const std::string& base() const { return base_; }
  const FileSystemPtr& backend() const { return backend_; }
  const std::shared_ptr<DirectoryTree>& tree() const { return tree_; }
  // Whether the base listed as a directory when the view was made; not
  // refreshed later.
  bool is_directory() const { return is_directory_; }
  bool is_root() const { return is_root_; }

  // The base as the outermost backend sees it: the backend's root and the
  // base joined, behind the same of each view an archive was opened from
  // ("/games/Foo.zip/Sub" for the folder Sub of a mounted Foo.zip).
  std::string full_path() const;

  // A view of base/path sharing backend and tree, when that lists as a
  // directory; the empty path gives the base again.
  std::optional<FileSystemView> subview(std::string_view path) const;

  // Mounts base/path as a folder view (sharing this tree), an archive view,
  // or a view inside an archive; see archive_mount.hpp. Other than on the
  // root view, the path is checked like a lookup's, and the part of it
  // that exists on this backend must stay below the base.
  std::optional<FileSystemView> open_archive_view(std::string_view path) const;

  // The entries of base/path sorted by key; the empty path lists the base.
  std::optional<std::vector<TreeEntry>> list_directory(std::string_view path) const;

  // The real path, relative to the base, of the first file matching the
  // query. Never a directory.
  std::optional<std::string> find(const FileQuery& query) const;

  // Opens the path as given, without the tree; see open_file for lookups.
  VfsResult<OpenedFile> open_read(std::string_view path) const;

  // The writer's commit invalidates the parent folder in the tree.
  VfsResult<OpenedWriter> open_write(std::string_view path, bool append) const;

  // True when base/path is (or now is) a directory; creates missing levels.
  bool create_directory_all(std::string_view path, bool follow_links) const;

  // find, then open_read; nothing found is PathNotFound with the query's
  // name as given.
  VfsResult<OpenedFile> open_found(const FileQuery& query) const;

  // A plain lookup of `name` with the extensions tried in order.
  VfsResult<OpenedFile> open_file(std::string_view name, std::vector<std::string> extensions = {}) const;

  // open_file of directory/name; nothing found names that joined path.
  VfsResult<OpenedFile> open_in_directory(std::string_view directory, std::string_view name,
                                          std::vector<std::string> extensions = {}) const;

 private:
  struct BelowBase {
    // The base as stored (with its final "/"), and the rest of the path.
    std::string stored_base;
    std::string relative;
  };

  FileSystemView(FileSystemPtr backend, std::string base, std::shared_ptr<DirectoryTree> tree, bool is_directory);

  std::optional<BelowBase> below_base(const std::string& real_path) const;
  // Whether a real path from the tree lies below the base, links included.
  bool is_confined_real_path(const std::string& real_path) const;
  struct Reachable {
    // base/path, as the new base of a subview.
    std::string directory;
    ListedDirectory listed;
  };
  // The directory base/path listed through the tree, when this view may
  // reach it; the empty path is the base.
  std::optional<Reachable> list_reachable(std::string_view path) const;

  std::string base_;
  FileSystemPtr backend_;
  std::shared_ptr<DirectoryTree> tree_;
  bool is_directory_ = false;
  bool is_root_ = false;
};

// The answer of FileSystem::resolve_view: the backend mounts paths itself
// (every backend but the root one), has nothing for the path, or hands
// over the view to use instead.
struct ViewRedirect {
  struct NotRedirecting {};
  struct NoView {};
  std::variant<NotRedirecting, NoView, FileSystemView> value;
};

}  // namespace corvalen::vfs
