/*
 * Maps virtual paths onto the host's folders. Queries build a host path by plain joining and ask
 * the status wrappers; a status that cannot be read comes back as false or none. Opens first
 * resolve base and relative name through resolve_write_path, then pass the result to host_open for
 * reading or to open_atomic_writer for writing. Folder creation resolves its target and then makes
 * the missing levels one by one. None of these calls changes the object, so they need no
 * particular order.
 */
#include "vfs/fs/native_fs.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/fd_stream.hpp"
#include "vfs/fs/host.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/fs/write_path.hpp"

namespace corvalen::vfs {
namespace {

// Creates `path`, and with `recursive` each missing level after the prefix
// `existing` (which is known to be there), mode 0777 before the umask.
VfsResult<void> make_directories(std::string_view existing, const std::string& path, bool recursive) {
  // mkdir takes a C string and would stop at the NUL, creating a folder under a shortened name.
  if (path.find('\0') != std::string::npos) return std::unexpected(VfsError::io(nul_in_path_error()));
  if (host_is_directory(path, true)) return {};
  const auto make = [](const std::string& level) -> VfsResult<void> {
    if (::mkdir(level.c_str(), 0777) == 0) return {};
    const int error = errno;
    // The level may have appeared since it was checked, made by another process; a folder there is
    // as good as one made here. A file of that name still fails with EEXIST.
    if (error == EEXIST && host_is_directory(level, true)) return {};
    return std::unexpected(VfsError::from_errno(error));
  };
  if (!recursive) return make(path);
  // With existing "/srv/game" and path "/srv/game/a/b", the search starts at 10, finds the slash
  // at 11 and makes "/srv/game/a". The next search finds none, so next becomes npos, substr gives
  // the whole path and the loop ends after it.
  std::size_t next = existing.size();
  while (next < path.size()) {
    next = path.find('/', next + 1);
    const std::string level = path.substr(0, next);
    if (host_is_directory(level, true)) continue;
    if (auto made = make(level); !made) return made;
  }
  return {};
}

}  // namespace

NativeFs::NativeFs(std::string root, std::optional<FileSystemView> parent_view, const WriterSystemCalls& calls)
    : root_(std::move(root)), parent_view_(std::move(parent_view)), calls_(&calls) {}

std::string NativeFs::name() const { return fmt::format("[Native] {}", root_); }

std::string NativeFs::root_path() const { return root_; }

std::optional<FileSystemView> NativeFs::parent_view() const { return parent_view_; }

bool NativeFs::is_valid() const { return exists({}); }

std::string NativeFs::host_path(std::string_view path) const {
  // An empty root with an empty path gives ".", so is_valid on a rootless backend tests the
  // current directory.
  std::string host = root_.empty() ? std::string(path) : path.empty() ? root_ : join_path(root_, path);
  return host.empty() ? "." : host;
}

bool NativeFs::is_file(std::string_view path) const { return host_is_file(host_path(path), false); }

bool NativeFs::is_directory(std::string_view path) const { return host_is_directory(host_path(path), true); }

bool NativeFs::is_directory_ext(std::string_view path, bool follow_links) const {
  return host_is_directory(host_path(path), follow_links);
}

bool NativeFs::exists(std::string_view path) const {
  const std::string host = host_path(path);
  // The followed status fails for a link whose target is gone; the second look examines the link
  // itself.
  return host_status(host, true) || host_status(host, false);
}

std::optional<std::uint64_t> NativeFs::file_size(std::string_view path) const {
  const auto status = host_status(host_path(path), true);
  if (!status) return std::nullopt;
  return static_cast<std::uint64_t>(status->st_size);
}

VfsResult<std::vector<DirEntry>> NativeFs::list_directory(std::string_view path) const {
  const std::string host = host_path(path);
  const auto cannot_open = [&] {
    return VfsError::io(IoError::own(IoErrorKind::NotFound, fmt::format("cannot open directory: {}", host)));
  };
  // opendir would cut the name at the NUL and list another folder. Both this case and a failed
  // opendir are reported as NotFound, whatever errno says.
  if (host.find('\0') != std::string::npos) return std::unexpected(cannot_open());
  const auto close_directory = [](DIR* directory) { ::closedir(directory); };
  const std::unique_ptr<DIR, decltype(close_directory)> directory(::opendir(host.c_str()), close_directory);
  if (!directory) return std::unexpected(cannot_open());
  std::vector<DirEntry> entries;
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string_view stored = entry->d_name;
    if (stored == "." || stored == "..") continue;
    bool is_directory = false;
    if (entry->d_type == DT_DIR) {
      is_directory = true;
    } else if (entry->d_type != DT_REG) {
      // Links and file systems that report DT_UNKNOWN need a status call. It uses the stored
      // bytes, since the decoded name may differ from the one on disk.
      is_directory = host_is_directory(host_join(host, stored), true);
    }
    entries.push_back({lcf::decode_utf8_lossy(lcf::as_bytes(stored)), is_directory});
  }
  return entries;
}

// Takes the resolver's result whole, so both read opens can pass a refusal straight through as
// their own error.
VfsResult<std::unique_ptr<ReadStream>> NativeFs::open_resolved(VfsResult<std::string> resolved) const {
  CORVALEN_ASSIGN_OR_RETURN(const std::string path, std::move(resolved));
  auto file = host_open(path, O_RDONLY);
  if (!file) return std::unexpected(VfsError::io(std::move(file.error())));
  return std::make_unique<FdReadStream>(std::move(*file));
}

VfsResult<std::unique_ptr<ReadStream>> NativeFs::open_read(std::string_view path) const {
  return open_resolved(resolve_write_path(root_, {}, path, false));
}

VfsResult<std::unique_ptr<ReadStream>> NativeFs::open_read_in(std::string_view base, std::string_view relative) const {
  return open_resolved(resolve_write_path(root_, base, relative, false));
}

VfsResult<std::unique_ptr<WriteStream>> NativeFs::open_write(std::string_view path, bool append) const {
  return open_write_in({}, path, append);
}

VfsResult<std::unique_ptr<WriteStream>> NativeFs::open_write_in(std::string_view base, std::string_view relative,
                                                               bool append) const {
  // Writes pass true as the last argument, where reads and is_confined pass false.
  CORVALEN_ASSIGN_OR_RETURN(const auto target, resolve_write_path(root_, base, relative, true));
  return open_atomic_writer(target, append, *calls_);
}

VfsResult<void> NativeFs::write_file(std::string_view path, std::span<const std::uint8_t> bytes) const {
  CORVALEN_ASSIGN_OR_RETURN(auto writer, open_write(path, false));
  // A failed write returns before commit, so the writer is released uncommitted and the target
  // keeps its old content.
  if (auto written = writer->write_all(bytes); !written) return written;
  return writer->commit();
}

VfsResult<void> NativeFs::create_directory(std::string_view path, bool recursive) const {
  // Without a root there is no base to resolve against: the path is used as given, and the empty
  // prefix makes the recursive walk start at its first level.
  if (root_.empty()) return make_directories({}, std::string(path), recursive);
  return create_directory_in({}, path, recursive);
}

VfsResult<void> NativeFs::create_directory_in(std::string_view base, std::string_view relative, bool recursive) const {
  CORVALEN_ASSIGN_OR_RETURN(const auto directory, resolve_directory_path(root_, base, relative));
  // The canonical base is the prefix known to exist, so the walk only looks at levels below it.
  // This needs directory.path to begin with that same text.
  return make_directories(directory.canonical_base, directory.path, recursive);
}

bool NativeFs::is_confined(std::string_view base, std::string_view relative) const {
  return resolve_write_path(root_, base, relative, false).has_value();
}

bool NativeFs::is_writable() const { return true; }

ViewRedirect NativeFs::resolve_view(const FileSystemPtr&, std::string_view) const {
  return {ViewRedirect::NotRedirecting{}};
}

}  // namespace corvalen::vfs
