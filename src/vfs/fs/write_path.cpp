/*
 * Turns a base folder and a relative path into a host path in steps that stop at the first error.
 * confine checks the text of the relative path and resolves the base, walk_links looks at the
 * components on disk one by one, and resolve_read or resolve_write builds the answer and tests it
 * against the base once more. A folder to be created skips that last step, as it may not exist
 * yet. When root and base are both empty, the path is handed back before any of this.
 */
#include "vfs/fs/write_path.hpp"

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "vfs/fs/host.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

VfsError denied(std::string message) { return VfsError::io(IoError::own(IoErrorKind::PermissionDenied, std::move(message))); }

// What confine establishes once for the later steps: the base with its links resolved, and a
// relative path that passed validate_relative_path. path_is_inside compares plain text, so the
// base has to be in resolved form.
struct Confinement {
  std::string canonical_base;
  std::string validated;
};

// How walk_links treats a link in the final place: writing refuses it wherever it points, while
// reading and folder creation accept one that resolves inside the base.
enum class LastLink { Refuse, Check };

// With both parts empty the result is empty, which the two public resolvers take as the sign to
// skip the checks.
std::string base_folder(std::string_view root, std::string_view base) {
  if (root.empty()) return std::string(base);
  if (base.empty()) return std::string(root);
  return join_path(root, base);
}

// A refused name ends here before the base is looked up. The base folder must resolve, or the
// whole request fails with that error.
VfsResult<Confinement> confine(std::string_view folder, std::string_view relative) {
  CORVALEN_ASSIGN_OR_RETURN(auto validated, validate_relative_path(relative));
  auto canonical = host_canonical(folder);
  if (!canonical) return std::unexpected(VfsError::io(std::move(canonical.error())));
  return Confinement{std::move(*canonical), std::move(validated)};
}

// Appends the components one at a time; every link met must resolve inside
// the base. Components that do not exist yet are passed over.
VfsResult<void> walk_links(const Confinement& confinement, std::string_view relative, LastLink last_link) {
  const std::string_view validated = confinement.validated;
  std::string partial = confinement.canonical_base;
  std::size_t start = 0;
  while (start < validated.size()) {
    auto end = validated.find('/', start);
    if (end == std::string_view::npos) end = validated.size();
    partial = host_join(partial, validated.substr(start, end - start));
    start = end + 1;
    // Asks about the link itself, not its target; a followed status would never report a link.
    const auto status = host_status(partial, false);
    if (!status || !S_ISLNK(status->st_mode)) continue;
    if (last_link == LastLink::Refuse && end == validated.size())
      return std::unexpected(denied(fmt::format("refusing to write through symlink: {}", relative)));
    // The whole partial path is resolved, so a link behind an accepted link is judged by where it
    // really ends. A link that fails to resolve ends the walk with an error, unlike a missing
    // component.
    const auto resolved = host_canonical(partial);
    if (!resolved) return std::unexpected(VfsError::io(resolved.error()));
    if (!path_is_inside(confinement.canonical_base, *resolved))
      return std::unexpected(denied(fmt::format("symlink escapes root directory: {}", relative)));
  }
  return {};
}

VfsResult<std::string> resolve_read(const Confinement& confinement, std::string_view relative) {
  auto resolved = host_canonical(host_join(confinement.canonical_base, confinement.validated));
  if (!resolved) return std::unexpected(VfsError::io(std::move(resolved.error())));
  if (!path_is_inside(confinement.canonical_base, *resolved))
    return std::unexpected(denied(fmt::format("path escapes root directory: {}", relative)));
  return std::move(*resolved);
}

// Resolves only the parent, as the file itself may not exist yet. For the base /data and
// "save/a.lsd", /data/save is resolved and tested, then "a.lsd" is joined to the result.
VfsResult<std::string> resolve_write(const Confinement& confinement, std::string_view relative) {
  const std::string candidate = host_join(confinement.canonical_base, confinement.validated);
  const auto slash = candidate.rfind('/');
  if (slash == std::string::npos)
    return std::unexpected(denied(fmt::format("invalid write path: {}", relative)));
  // Below the base "/" a file such as /a.lsd has its only slash at 0, and cutting there would
  // leave an empty parent.
  const std::string_view parent = slash == 0 ? std::string_view("/") : std::string_view(candidate).substr(0, slash);
  const std::string_view name = std::string_view(candidate).substr(slash + 1);
  const auto resolved_parent = host_canonical(parent);
  if (!resolved_parent) return std::unexpected(VfsError::io(resolved_parent.error()));
  if (!path_is_inside(confinement.canonical_base, *resolved_parent))
    return std::unexpected(denied(fmt::format("write path escapes root directory: {}", relative)));
  if (name.empty()) return std::unexpected(denied(fmt::format("missing filename in write path: {}", relative)));
  std::string target = host_join(*resolved_parent, name);
  if (const auto status = host_status(target, false); status && S_ISLNK(status->st_mode))
    return std::unexpected(denied(fmt::format("refusing to overwrite symlink: {}", relative)));
  return target;
}

}  // namespace

std::string host_join(std::string_view base, std::string_view name) {
  std::string joined(base);
  if (!joined.empty() && !joined.ends_with('/')) joined += '/';
  joined += name;
  return joined;
}

// A shared prefix is not enough: the next character must be "/", unless the base already ends in
// one. Without that exception /a would not count as inside "/".
bool path_is_inside(std::string_view base, std::string_view path) {
  if (!path.starts_with(base)) return false;
  return path.size() == base.size() || base.ends_with('/') || path[base.size()] == '/';
}

VfsResult<std::string> resolve_write_path(std::string_view root, std::string_view base, std::string_view relative,
                                          bool for_write) {
  const std::string folder = base_folder(root, base);
  if (folder.empty()) return std::string(relative);
  CORVALEN_ASSIGN_OR_RETURN(const auto confinement, confine(folder, relative));
  CORVALEN_RETURN_IF_ERROR(walk_links(confinement, relative, for_write ? LastLink::Refuse : LastLink::Check));
  return for_write ? resolve_write(confinement, relative) : resolve_read(confinement, relative);
}

VfsResult<ConfinedDirectory> resolve_directory_path(std::string_view root, std::string_view base,
                                                    std::string_view relative) {
  const std::string folder = base_folder(root, base);
  if (folder.empty()) return ConfinedDirectory{{}, std::string(relative)};
  CORVALEN_ASSIGN_OR_RETURN(auto confinement, confine(folder, relative));
  CORVALEN_RETURN_IF_ERROR(walk_links(confinement, relative, LastLink::Check));
  // Joined but not resolved, since some levels may still be missing. It must be built before
  // canonical_base is moved out below.
  std::string path = host_join(confinement.canonical_base, confinement.validated);
  return ConfinedDirectory{std::move(confinement.canonical_base), std::move(path)};
}

}  // namespace corvalen::vfs
