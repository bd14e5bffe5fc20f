/*
 * Finds package folders by listing host folders and comparing entry names with the known asset
 * folder names. The public search makes one pass over the base and, if that finds nothing, at most
 * one more over a nested folder. A pass tries the base itself, then the sub-folder names chosen by
 * the hint. The result is one text, in which several folders are joined by ':', while the folder
 * and font scans return lists.
 */
#include "ios/rtp_search.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "lcf/text/unicode.hpp"
#include "vfs/discovery/asset_extensions.hpp"
#include "vfs/fs/host.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/fs/write_path.hpp"

namespace corvalen::ios {
namespace {

// These names must stay in lower case, because an entry is lowered before it is compared with
// them. Their order is the order of trial.
constexpr std::array<std::string_view, 3> kNames2003{"2003", "rpg2003", "2k3"};
constexpr std::array<std::string_view, 3> kNames2000{"2000", "rpg2000", "2k"};
constexpr std::array<std::string_view, 4> kNamesAny{"2003", "2000", "rpg2003", "rpg2000"};
constexpr std::array<std::string_view, 3> kFontExtensions{"otf", "ttf", "ttc"};

bool is_directory(const std::string& path) { return vfs::host_is_directory(path, true); }

// The entry names of the folder, without "." and ".."; none when it cannot
// be listed. A name that is not UTF-8 comes with U+FFFD in it and so names
// nothing that can be found again.
std::optional<std::vector<std::string>> list_names(std::string_view folder) {
  // The host backend reads an empty path as the current folder; here it
  // names none.
  if (folder.empty()) return std::nullopt;
  const vfs::NativeFs host_folders{std::string{}};
  const auto entries = host_folders.list_directory(folder);
  if (!entries) return std::nullopt;
  std::vector<std::string> names;
  names.reserve(entries->size());
  for (const vfs::DirEntry& entry : *entries) names.push_back(entry.name);
  return names;
}

// Only the exact hints "2003" and "2000" pick their own list. Any other hint, or none, gets the
// mixed list, which tries 2003 first and lacks the "2k3" and "2k" forms.
std::span<const std::string_view> candidate_names(std::optional<std::string_view> hint) {
  if (hint == "2003") return kNames2003;
  if (hint == "2000") return kNames2000;
  return kNamesAny;
}

// base/name when it is a directory, else the first listed directory whose
// name equals `name` ignoring ASCII case.
std::optional<std::string> find_candidate(std::string_view base, std::string_view name) {
  if (std::string exact = vfs::host_join(base, name); is_directory(exact)) return exact;
  const auto names = list_names(base);
  if (!names) return std::nullopt;
  for (const std::string& entry : *names) {
    if (entry.size() != name.size() || lcf::ascii_lower(entry) != name) continue;
    // A plain file with a matching name does not end the loop; a later entry in another case may
    // still be the folder.
    if (std::string path = vfs::host_join(base, entry); is_directory(path)) return path;
  }
  return std::nullopt;
}

// The package folders below a candidate folder that holds none itself.
std::string collect_packages(const std::string& folder) {
  auto children = scan_rtp_candidates(folder);
  // Listing order is not relied on; sorting makes the joined text the same on each run.
  std::ranges::sort(children);
  std::string kept;
  for (const std::string& child : children) {
    std::string content = vfs::host_join(child, "content");
    // "content" is preferred over the sub-folder around it. With assets in /r/a/content and
    // directly in /r/b, the result is "/r/a/content:/r/b". The pointer refers to strings of this
    // iteration and must not outlive it.
    const std::string* package = looks_like_rtp_folder(content) ? &content
                                 : looks_like_rtp_folder(child) ? &child
                                                                : nullptr;
    if (package == nullptr) continue;
    if (!kept.empty()) kept += ':';
    kept += *package;
  }
  return kept.empty() ? folder : kept;
}

std::optional<std::string> locate(std::string_view base, std::optional<std::string_view> hint) {
  if (!is_directory(std::string(base))) return std::nullopt;
  if (looks_like_rtp_folder(base)) return lcf::decode_utf8_lossy(lcf::as_bytes(base));
  for (const std::string_view name : candidate_names(hint)) {
    const auto folder = find_candidate(base, name);
    if (!folder) continue;
    const auto entries = list_names(*folder);
    // An empty or unreadable folder passes the search on to the next name. A folder with any entry
    // ends it, even without asset folders: a "2003" holding one text file wins over a complete
    // "2000" when there is no hint.
    if (!entries || entries->empty()) continue;
    if (looks_like_rtp_folder(*folder)) return lcf::decode_utf8_lossy(lcf::as_bytes(*folder));
    return lcf::decode_utf8_lossy(lcf::as_bytes(collect_packages(*folder)));
  }
  return std::nullopt;
}

// Trailing slashes go first, so "/a/RTP//" gives "RTP"; a path of slashes alone gives an empty
// view. The result points into `path`.
std::string_view last_component(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool looks_like_rtp_folder(std::string_view folder) {
  const auto names = list_names(folder);
  if (!names) return false;
  return std::ranges::any_of(*names, [&](const std::string& name) {
    return std::ranges::find(vfs::kAssetFolderKeys, lcf::ascii_lower(name)) != vfs::kAssetFolderKeys.end() &&
           is_directory(vfs::host_join(folder, name));
  });
}

std::vector<std::string> scan_rtp_candidates(std::string_view folder) {
  std::vector<std::string> found;
  for (const std::string& name : list_names(folder).value_or(std::vector<std::string>{})) {
    if (std::string path = vfs::host_join(folder, name); is_directory(path)) found.push_back(std::move(path));
  }
  return found;
}

std::vector<std::string> scan_font_folder(std::string_view folder) {
  std::vector<std::string> found;
  for (const std::string& name : list_names(folder).value_or(std::vector<std::string>{})) {
    const auto dot = name.rfind('.');
    // For "a.ttf" the dot is at 1 and 5 - 1 - 1 = 3 passes; ".ttf" is refused because its dot is
    // at 0.
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 != 3) continue;
    const std::string extension = lcf::ascii_lower(std::string_view(name).substr(dot + 1));
    if (std::ranges::find(kFontExtensions, extension) == kFontExtensions.end()) continue;
    std::string path = vfs::host_join(folder, name);
    if (vfs::host_is_file(path, true)) found.push_back(std::move(path));
  }
  return found;
}

std::optional<std::string> locate_rtp(std::string_view base, std::optional<std::string_view> hint) {
  if (auto found = locate(base, hint)) return found;
  if (!is_directory(std::string(base)) || lcf::ascii_lower(last_component(base)) == "rtp") return std::nullopt;
  // The first nested folder that exists decides: if "corvalen/rtp" is there but yields nothing,
  // "rtp" is not tried. Calling locate, not locate_rtp, keeps the descent to a single step.
  if (std::string nested = vfs::host_join(vfs::host_join(base, "corvalen"), "rtp"); is_directory(nested))
    return locate(nested, hint);
  if (std::string nested = vfs::host_join(base, "rtp"); is_directory(nested)) return locate(nested, hint);
  return std::nullopt;
}

}  // namespace corvalen::ios
