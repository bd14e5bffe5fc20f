// The path rules on any bytes. The first byte picks the extra separator (a
// game's own, or none); the rest is the path. Checks what each rule
// promises: normalising is stable and leaves no empty, "." or ".."
// component after the scheme prefix; an accepted relative path holds no
// "..", no leading separator, no scheme and no NUL, and is its own
// normalisation; a looked-up name has no drive either, also after folding,
// and joined to a base stays below it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lcf/text/file_name_key.hpp"
#include "vfs/fs/path_utils.hpp"

namespace {

using corvalen::vfs::ExtraSeparator;
namespace vfs = corvalen::vfs;

constexpr std::string_view kSeparators[] = {"", "\\", "\u00A5", "\u20A9"};

void require(bool condition) {
  if (!condition) std::abort();
}

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void check_normalized(std::string_view path, ExtraSeparator separator) {
  const std::string once = vfs::normalize_path(path, separator);
  require(vfs::normalize_path(once, separator) == once);
  require(holds(path, std::string_view("\0", 1)) || !holds(once, std::string_view("\0", 1)));

  const auto mark = path.find("://");
  const std::string_view prefix = mark == std::string_view::npos ? std::string_view() : path.substr(0, mark + 3);
  require(once.starts_with(prefix));
  std::string_view rest = std::string_view(once).substr(prefix.size());
  if (rest.starts_with('/')) rest.remove_prefix(1);
  if (rest.ends_with(":/")) rest.remove_suffix(1);  // a drive root keeps its "/"
  if (rest.empty()) return;
  for (const auto& component : vfs::split_path_components(rest, separator))
    require(!component.empty() && component != "." && component != "..");
}

bool starts_with_drive(std::string_view path) {
  const char first = path.empty() ? '\0' : path.front();
  const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  return letter && path.size() >= 2 && path[1] == ':';
}

// What every accepted relative path looks like. The drive check looks at
// the path as given, so "./C:/x" passes as "C:/x" (a plain folder name on
// the host), which a second validation would refuse.
void check_relative(const std::string& path) {
  require(!path.empty());
  require(!holds(path, std::string_view("\0", 1)) && !holds(path, "://") && !holds(path, "\\"));
  require(path.front() != '/');
  for (const auto& component : vfs::split_path_components(path))
    require(!component.empty() && component != "." && component != "..");
  require(vfs::normalize_path(path) == path);
  if (!starts_with_drive(path)) require(vfs::validate_relative_path(path) == path);
}

void check_validated(std::string_view path) {
  const auto validated = vfs::validate_relative_path(path);
  if (!validated) {
    const auto* io = validated.error().io_error();
    require(path.empty() ? io == nullptr : io != nullptr && io->message.starts_with("invalid VFS path '"));
    return;
  }
  check_relative(*validated);
}

void check_lookup(std::string_view path, ExtraSeparator separator) {
  const auto validated = vfs::validate_lookup_path(path, separator);
  if (!validated) return;
  check_relative(*validated);
  require(!starts_with_drive(*validated));
  const std::string key = corvalen::lcf::file_name_key(*validated);
  for (const auto& component : vfs::split_path_components(key)) require(component != "." && component != "..");
  require(vfs::normalize_path(vfs::join_path("base", *validated, separator), separator) == "base/" + *validated);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view chosen = kSeparators[data[0] % std::size(kSeparators)];
  const ExtraSeparator separator = chosen.empty() ? ExtraSeparator() : ExtraSeparator(chosen);
  const std::string_view path(reinterpret_cast<const char*>(data + 1), size - 1);
  check_normalized(path, separator);
  check_validated(path);
  check_lookup(path, separator);
  return 0;
}
