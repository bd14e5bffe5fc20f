/*
 * Takes path texts apart, rebuilds them and checks them, without touching any file system. Most
 * functions first bring separators to "/" or split into components, then reassemble the kept
 * parts; scheme prefixes are set aside beforehand so that their slashes are not taken for
 * separators. The two validators share check_relative, which either answers a cleaned relative
 * path or names the rule that was broken. The extra separator has two readings, its whole text
 * when replacing and its first character when splitting, and validate_lookup_path tests both.
 */
#include "vfs/fs/path_utils.hpp"

#include <array>

#include <fmt/format.h>

#include "lcf/text/encoding.hpp"
#include "lcf/text/file_name_key.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::vfs {
namespace {

bool is_slash(char c) { return c == '/' || c == '\\'; }

// The extra separator's first character (one UTF-8 sequence), or empty.
std::string_view first_character(ExtraSeparator separator) {
  // An empty separator must stop here, because the decoder needs at least one byte. The decoder
  // reports through length how many bytes the first character takes.
  if (!separator || separator->empty()) return {};
  std::size_t length = 0;
  lcf::next_code_point(*separator, length);
  return separator->substr(0, length);
}

struct SchemeSplit {
  std::string_view prefix;
  std::string_view rest;
};

SchemeSplit split_scheme(std::string_view path) {
  const auto mark = path.find(kSchemeMark);
  if (mark == std::string_view::npos) return {{}, path};
  const auto end = mark + kSchemeMark.size();
  return {path.substr(0, end), path.substr(end)};
}

// Every occurrence of `separator` (when not empty) becomes "/", and so does
// every "\".
std::string replace_separators(std::string_view path, std::string_view separator) {
  std::string out;
  out.reserve(path.size());
  std::size_t i = 0;
  while (i < path.size()) {
    // The separator is matched as a byte sequence and skipped whole, so a two-byte "¥" in "a¥b"
    // leaves a single "/". Testing single bytes for "\" is sound in UTF-8, where bytes of longer
    // sequences are all 0x80 or above.
    if (!separator.empty() && path.substr(i).starts_with(separator)) {
      out += '/';
      i += separator.size();
    } else {
      out += path[i] == '\\' ? '/' : path[i];
      ++i;
    }
  }
  return out;
}

enum class Refusal { Nul, Uri, Absolute, Drive, Parent, Empty };

std::string_view reason_text(Refusal refusal) {
  switch (refusal) {
    case Refusal::Nul: return "NUL byte not allowed";
    case Refusal::Uri: return "URI namespace not allowed";
    case Refusal::Absolute: return "absolute paths are not allowed";
    case Refusal::Drive: return "drive-qualified paths are not allowed";
    case Refusal::Parent: return "parent traversal ('..') is not allowed";
    case Refusal::Empty: return "empty path after normalization";
  }
  return {};
}

// Quotes the path as the caller gave it, not the rewritten form in which the rule was broken.
VfsError refusal_error(std::string_view path, Refusal refusal) {
  return VfsError::io(IoError::own(IoErrorKind::PermissionDenied,
                                   fmt::format("invalid VFS path '{}': {}", path, reason_text(refusal))));
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The relative-path rules on a non-empty text. With `dot_is_traversal` a
// "." component is refused like ".." instead of dropped (for keys, where a
// "." can only come from folding a look-alike).
std::expected<std::string, Refusal> check_relative(std::string_view path, bool dot_is_traversal) {
  if (path.empty()) return std::unexpected(Refusal::Empty);
  if (path.find('\0') != std::string_view::npos) return std::unexpected(Refusal::Nul);
  if (path.find(kSchemeMark) != std::string_view::npos) return std::unexpected(Refusal::Uri);
  if (is_slash(path.front())) return std::unexpected(Refusal::Absolute);
  // Refuses "C:" and "C:name" as well as "C:/name", since each of them is tied to a drive.
  if (path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') return std::unexpected(Refusal::Drive);
  std::string out;
  out.reserve(path.size());
  std::size_t start = 0;
  // The bound includes path.size() so that a trailing slash yields one last empty component, which
  // is dropped. For "a//./b" the components are "a", "", "." and "b", and the answer is "a/b".
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_slash(path[end])) ++end;
    const std::string_view component = path.substr(start, end - start);
    if (component == ".." || (dot_is_traversal && component == ".")) return std::unexpected(Refusal::Parent);
    if (!component.empty() && component != ".") {
      if (!out.empty()) out += '/';
      out += component;
    }
    start = end + 1;
  }
  // A text such as "./." is not empty but has nothing left once its components are dropped;
  // answering "" would name the base folder itself.
  if (out.empty()) return std::unexpected(Refusal::Empty);
  return out;
}

}  // namespace

std::string to_forward_slashes(std::string_view path, ExtraSeparator separator) {
  // A "\" needs no separate match, because replace_separators already turns each one into "/".
  const std::string_view extra = separator && *separator != "\\" ? *separator : std::string_view{};
  return replace_separators(path, extra);
}

std::string join_path(std::string_view base, std::string_view relative, ExtraSeparator separator) {
  if (base.empty()) return to_forward_slashes(relative, separator);
  if (relative.empty()) return to_forward_slashes(base, separator);
  std::string joined(base);
  if (!base.ends_with('/')) joined += '/';
  joined += relative;
  return to_forward_slashes(joined, separator);
}

std::vector<std::string> split_path_components(std::string_view path, ExtraSeparator separator) {
  const std::string_view extra = first_character(separator);
  std::vector<std::string> components;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t width = 0;
    // Each separator closes the component before it, so "a//b" gives "a", "" and "b". The width is
    // the separator's byte length, more than 1 for a non-ASCII character.
    if (is_slash(path[i])) {
      width = 1;
    } else if (!extra.empty() && path.substr(i).starts_with(extra)) {
      width = extra.size();
    } else {
      ++i;
      continue;
    }
    components.emplace_back(path.substr(start, i - start));
    i += width;
    start = i;
  }
  components.emplace_back(path.substr(start));
  return components;
}

std::string normalize_path(std::string_view path, ExtraSeparator separator) {
  const auto [prefix, rest] = split_scheme(path);
  std::vector<std::string> kept;
  for (auto& component : split_path_components(rest, separator)) {
    if (component.empty() || component == ".") continue;
    // A ".." removes the last kept component, or vanishes when none is left: "a/../../b" becomes
    // "b". The result therefore never climbs above its start.
    if (component == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(component));
  }
  std::string result(prefix);
  if (rest.starts_with('/')) result += '/';
  // Kept components hold no separator, so joining them is concatenation.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += '/';
    result += kept[i];
  }
  // Splitting "C:/" keeps only "C:", so the slash that marks the drive root has to be put back.
  if (rest.size() > 1 && rest.ends_with(":/")) result += '/';
  return result;
}

ParentAndName split_parent(std::string_view path, ExtraSeparator separator) {
  if (path.empty()) return {};
  std::string text = to_forward_slashes(path, separator);
  const auto last = text.rfind('/');
  if (last == std::string::npos) return {{}, std::move(text)};
  const bool only_slash = text.find('/') == last;
  // Dropping the slash would change the parent's meaning here: "/a" gives "/" and "C:/a" gives
  // "C:/", while "/a/b" gives "/a". The test for last == 0 must come first, as it guards the
  // access to text[last - 1].
  const bool keeps_slash = only_slash && (last == 0 || text[last - 1] == ':');
  return {text.substr(0, keeps_slash ? last + 1 : last), text.substr(last + 1)};
}

std::vector<std::string> path_prefixes(std::string_view path, ExtraSeparator separator) {
  const auto [prefix, rest] = split_scheme(path);
  std::vector<std::string> prefixes;
  std::string running = rest.starts_with('/') ? "/" : "";
  for (const auto& component : split_path_components(rest, separator)) {
    if (component.empty() || component == ".") continue;
    running = join_path(running, component, separator);
    prefixes.push_back(running);
  }
  // Only the full path had the trailing slash, so only the last entry gets it back: "a/b/" gives
  // "a" and "a/b/".
  if (rest.ends_with('/') && !prefixes.empty()) prefixes.back() += '/';
  if (!prefix.empty()) {
    for (auto& entry : prefixes) entry.insert(0, prefix);
    // Inserted after the loop, or the scheme entry would receive its own prefix too.
    prefixes.insert(prefixes.begin(), std::string(prefix));
  }
  return prefixes;
}

// Taking "a.zip" off "a.zip/b" leaves "b", and equal texts leave an empty one. The comparison is
// by bytes, so case and separator style must agree.
std::string strip_path_prefix(std::string_view prefix, std::string_view path) {
  if (!path.starts_with(prefix)) return std::string(path);
  std::string_view rest = path.substr(prefix.size());
  if (!rest.empty() && is_slash(rest.front())) rest.remove_prefix(1);
  return std::string(rest);
}

bool is_archive_path(std::string_view name) {
  const std::string lowered = lcf::ascii_lower(name);
  const std::array<std::string_view, 3> extensions = {".zip", ".tar", ".lzh"};
  for (const auto extension : extensions)
    if (std::string_view(lowered).ends_with(extension)) return true;
  return is_game_package_path(name);
}

bool is_game_package_path(std::string_view name) {
  const std::string lowered = lcf::ascii_lower(name);
  // Must stay a named string while the array is in use, because the array only holds a view of it.
  // It is compared with a lowered name, so the prefix has to be lower case to match.
  const std::string engine_package = fmt::format(".{}", lcf::kEngineFamilyPrefix);
  const std::array<std::string_view, 3> extensions = {".corvalen", ".cext", engine_package};
  for (const auto extension : extensions)
    if (std::string_view(lowered).ends_with(extension)) return true;
  return false;
}

VfsResult<std::string> validate_relative_path(std::string_view path) {
  // Caught before check_relative so that an empty path is reported as not found rather than as a
  // refusal.
  if (path.empty()) return std::unexpected(VfsError::path_not_found({}));
  auto checked = check_relative(path, false);
  if (!checked) return std::unexpected(refusal_error(path, checked.error()));
  return std::move(*checked);
}

VfsResult<std::string> validate_lookup_path(std::string_view path, ExtraSeparator separator) {
  if (path.empty()) return std::unexpected(VfsError::path_not_found({}));
  // The tree splits at the separator's first character and joins at its
  // whole text; a name must pass under both readings.
  const std::string whole = to_forward_slashes(path, separator);
  // The readings can differ: with the separator "xy", the name "..xa" is one harmless-looking
  // component as a whole, but splitting at "x" exposes "..".
  if (auto checked = check_relative(whole, false); !checked) return std::unexpected(refusal_error(path, checked.error()));
  auto checked = check_relative(replace_separators(path, first_character(separator)), false);
  if (!checked) return std::unexpected(refusal_error(path, checked.error()));
  // Folding runs on the cleaned name and its output is only tested. The answer is the unfolded
  // result of the first-character reading.
  if (auto folded = check_relative(lcf::file_name_key(*checked), true); !folded)
    return std::unexpected(refusal_error(path, folded.error()));
  return std::move(*checked);
}

}  // namespace corvalen::vfs
