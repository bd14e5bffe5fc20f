/*
 * Gives callers a window on one folder of a backend, with paths relative to base_. Outside a root
 * view, a non-empty path is first checked by validate_lookup_path, then joined to the base or
 * handed to the backend beside it. Lookups go through the shared DirectoryTree, whose answers are
 * stored spellings; below_base cuts the base off again before the confinement check. Writing and
 * creating folders must invalidate the tree, or later lookups would miss the new names.
 */
#include "vfs/fs/view.hpp"

#include "lcf/propagate.hpp"
#include "lcf/text/file_name_key.hpp"
#include "vfs/archive/archive_mount.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kRootBackendName = "[Root]";

ExtraSeparator separator_of(const FileQuery& query) {
  return query.separator ? ExtraSeparator(*query.separator) : std::nullopt;
}

// Equal bytes settle it without computing two keys.
bool same_key(std::string_view a, std::string_view b) { return a == b || lcf::file_name_key(a) == lcf::file_name_key(b); }

}  // namespace

// The arguments are copied, not moved: the last one still reads tree, backend and base, and the
// order in which arguments are evaluated is not fixed. Listing the base here also fills the cache
// for it.
FileSystemView::FileSystemView(FileSystemPtr backend, std::string base, std::shared_ptr<DirectoryTree> tree)
    : FileSystemView(backend, base, tree, tree->list(*backend, base).has_value()) {}

FileSystemView::FileSystemView(FileSystemPtr backend, std::string base, std::shared_ptr<DirectoryTree> tree,
                               bool is_directory)
    : base_(std::move(base)), backend_(std::move(backend)), tree_(std::move(tree)), is_directory_(is_directory) {
  // Reads the members, since the parameters have been moved from. Another backend's view with an
  // empty base is no root view, so its paths are still checked.
  is_root_ = base_.empty() && backend_->root_path().empty() && backend_->name() == kRootBackendName;
}

FileSystemView FileSystemView::from_filesystem(FileSystemPtr backend) {
  return FileSystemView(std::move(backend), {}, std::make_shared<DirectoryTree>());
}

// The real path comes back in its stored spelling, which may differ from
// the base in case or form: the base's components are compared by key.
std::optional<FileSystemView::BelowBase> FileSystemView::below_base(const std::string& real_path) const {
  const std::string base = normalize_path(base_);
  if (base.empty()) return BelowBase{{}, real_path};
  auto parts = split_path_components(base);
  // An empty last component would demand a second "/" in the real path and match nothing.
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  std::size_t position = 0;
  // With base "Games/Foo" and real path "games/foo/Save01.lsd", position goes from 0 to 6 to 10,
  // which gives the stored base "games/foo/" and the rest "Save01.lsd".
  for (const auto& part : parts) {
    const auto end = real_path.find('/', position);
    if (end == std::string::npos || !same_key(std::string_view(real_path).substr(position, end - position), part))
      return std::nullopt;
    position = end + 1;
  }
  // The base itself is not below the base.
  if (position >= real_path.size()) return std::nullopt;
  return BelowBase{real_path.substr(0, position), real_path.substr(position)};
}

bool FileSystemView::is_confined_real_path(const std::string& real_path) const {
  const auto below = below_base(real_path);
  return below && backend_->is_confined(below->stored_base, below->relative);
}

std::optional<FileSystemView::Reachable> FileSystemView::list_reachable(std::string_view path) const {
  std::string directory;
  if (is_root_ || path.empty()) {
    directory = join_path(base_, path);
  } else {
    const auto relative = validate_lookup_path(path);
    if (!relative) return std::nullopt;
    directory = join_path(base_, *relative);
  }
  // Listing comes before the confinement check because only the listing tells the stored spelling
  // that the check works on.
  auto listed = tree_->list(*backend_, directory);
  if (!listed) return std::nullopt;
  if (!is_root_ && !path.empty() && !is_confined_real_path(listed->real_path)) return std::nullopt;
  return Reachable{std::move(directory), std::move(*listed)};
}

std::string FileSystemView::full_path() const {
  std::string path = join_path(backend_->root_path(), base_);
  // Works from the inside out: each enclosing view puts its backend's root and its own base in
  // front of what is there so far.
  for (auto parent = backend_->parent_view(); parent; parent = parent->backend()->parent_view())
    path = join_path(join_path(parent->backend()->root_path(), parent->base()), path);
  return path;
}

std::optional<FileSystemView> FileSystemView::subview(std::string_view path) const {
  auto reachable = list_reachable(path);
  if (!reachable) return std::nullopt;
  // The view shares this one's tree, so listings and invalidations count for both. It keeps the
  // path as asked, not the stored spelling, and need not list again.
  return FileSystemView(backend_, std::move(reachable->directory), tree_, true);
}

std::optional<FileSystemView> FileSystemView::open_archive_view(std::string_view path) const {
  if (is_root_ || path.empty()) return vfs::open_archive_view(backend_, tree_, join_path(base_, path));
  const auto relative = validate_lookup_path(path);
  // An archive path that fails either check is refused before anything is mounted.
  if (!relative || !existing_part_is_confined(*backend_, base_, *relative)) return std::nullopt;
  // The qualifier is needed: the member of the same name hides the free function.
  return vfs::open_archive_view(backend_, tree_, join_path(base_, *relative));
}

std::optional<std::vector<TreeEntry>> FileSystemView::list_directory(std::string_view path) const {
  auto reachable = list_reachable(path);
  if (!reachable) return std::nullopt;
  // A member of a local is not moved by a plain return; without std::move the entries would be
  // copied.
  return std::move(reachable->listed.entries);
}

std::optional<std::string> FileSystemView::find(const FileQuery& query) const {
  const ExtraSeparator separator = separator_of(query);
  const bool root = is_root_;
  FileQuery lookup = query;
  if (root) {
    lookup.name = join_path(base_, query.name, separator);
  } else {
    const auto checked = validate_lookup_path(query.name, separator);
    if (!checked) return std::nullopt;
    // The validated name has "/" for the game's separator already; the
    // base is a host path, where that character is no separator.
    lookup.name = join_path(base_, *checked);
    lookup.separator.reset();
  }
  const auto real_path = tree_->find(*backend_, lookup);
  if (!real_path) return std::nullopt;
  // The answer is relative to the base, so it can go straight to open_read of the same view.
  auto below = below_base(*real_path);
  if (!below || (!root && !backend_->is_confined(below->stored_base, below->relative))) return std::nullopt;
  return std::move(below->relative);
}

VfsResult<OpenedFile> FileSystemView::open_read(std::string_view path) const {
  if (path.empty()) return std::unexpected(VfsError::path_not_found({}));
  // A root view has an empty base, so joining with base_ or with {} names the same path.
  if (is_root_) {
    CORVALEN_ASSIGN_OR_RETURN(auto stream, backend_->open_read(join_path({}, path)));
    return OpenedFile{join_path(base_, path), std::move(stream)};
  }
  CORVALEN_ASSIGN_OR_RETURN(const auto relative, validate_lookup_path(path));
  // Base and relative path go separately, so the backend can tell which part has to stay inside
  // the other.
  CORVALEN_ASSIGN_OR_RETURN(auto stream, backend_->open_read_in(base_, relative));
  return OpenedFile{join_path(base_, relative), std::move(stream)};
}

VfsResult<OpenedWriter> FileSystemView::open_write(std::string_view path, bool append) const {
  if (path.empty()) return std::unexpected(VfsError::path_not_found({}));
  std::string joined;
  VfsResult<std::unique_ptr<WriteStream>> writer;
  if (is_root_) {
    joined = join_path(base_, path);
    writer = backend_->open_write(join_path({}, path), append);
  } else {
    CORVALEN_ASSIGN_OR_RETURN(const auto relative, validate_lookup_path(path));
    joined = join_path(base_, relative);
    writer = backend_->open_write_in(base_, relative, append);
  }
  CORVALEN_ASSIGN_OR_RETURN(auto stream, std::move(writer));
  // The closure holds the tree itself, so it works after this view is gone. It must be made before
  // `joined` is moved away below. For "saves/Save01.lsd" it forgets the listing of "saves", where
  // the new name has to show up.
  auto on_close = [tree = tree_, parent = split_parent(joined).parent] { tree->invalidate(parent); };
  return OpenedWriter(std::move(joined), std::move(stream), std::move(on_close));
}

bool FileSystemView::create_directory_all(std::string_view path, bool follow_links) const {
  std::string full;
  if (is_root_) {
    full = join_path({}, path);
    if (backend_->is_directory_ext(full, follow_links)) return true;
    if (!backend_->create_directory(full, true)) return false;
  } else {
    const auto relative = validate_lookup_path(path);
    if (!relative) return false;
    full = join_path(base_, *relative);
    // A folder that is there already changes nothing, so the cache is kept.
    if (backend_->is_directory_ext(full, follow_links)) return true;
    if (!backend_->create_directory_in(base_, *relative, true)) return false;
  }
  // Forgetting the parent also drops the missing folders whose keys start with its key. A folder
  // asked for before it was created would otherwise stay missing.
  tree_->invalidate(split_parent(full).parent);
  return true;
}

VfsResult<OpenedFile> FileSystemView::open_found(const FileQuery& query) const {
  const auto found = find(query);
  if (!found) return std::unexpected(VfsError::path_not_found(query.name));
  // The file can vanish between the lookup and this call; the error is then that of the open.
  return open_read(*found);
}

VfsResult<OpenedFile> FileSystemView::open_file(std::string_view name, std::vector<std::string> extensions) const {
  return open_found(FileQuery{std::nullopt, std::string(name), std::move(extensions), false});
}

VfsResult<OpenedFile> FileSystemView::open_in_directory(std::string_view directory, std::string_view name,
                                                        std::vector<std::string> extensions) const {
  // The directory goes through the same lookup as the name, so its letter case may differ from the
  // stored one too.
  return open_file(join_path(directory, name), std::move(extensions));
}

}  // namespace corvalen::vfs
