/*
 * Classifies a folder by looking for marker files through the view, and tidies the names of
 * missing assets. The name tests go through find_name, and is_project joins the three playable
 * layouts for both detect_project_kind and find_game_package. Nothing is stored between calls, and
 * the order of the tests decides the answer when several markers are present.
 */
#include "vfs/fs/finder.hpp"

#include <algorithm>

#include "lcf/engine_flags.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/ext_guesser.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

// The stock "Harmony.dll" of the updated releases.
constexpr std::uint64_t kStockHarmonyBytes = 473'600;
// Executables larger than these belong to the updated releases.
constexpr std::int64_t kRpg2000StockExeBytes = 735'000;
constexpr std::int64_t kRpg2003StockExeBytes = 927'000;

// Passes no extensions, so the name must match as given; the result is the path found, relative to
// the view's base.
std::optional<std::string> find_name(const FileSystemView& view, std::string_view name, bool wildcard = false) {
  return view.find(FileQuery{std::nullopt, std::string(name), {}, wildcard});
}

bool has(const FileSystemView& view, std::string_view name) { return find_name(view, name).has_value(); }

bool has_match(const FileSystemView& view, std::string_view pattern) {
  return find_name(view, pattern, true).has_value();
}

// The two fixed name pairs are tried first; guessing among renamed files happens only when both
// are absent.
bool is_project(const FileSystemView& view) {
  return is_rpg_rt_project(view) || is_xml_project(view) || is_renamed_project(view);
}

bool has_mp3_music(const FileSystemView& view) {
  const auto entries = view.list_directory("music");
  return entries && std::any_of(entries->begin(), entries->end(), [](const TreeEntry& entry) {
           // A folder named "x.mp3" does not count as music.
           return !entry.is_directory && entry.key.ends_with(".mp3");
         });
}

}  // namespace

std::optional<std::uint64_t> found_file_size(const FileSystemView& view, std::string_view name) {
  const auto found = find_name(view, name);
  if (!found) return std::nullopt;
  // Uses the path that the lookup returned, not the requested name, because the backend is asked
  // directly and the letter case may differ.
  return view.backend()->file_size(join_path(view.base(), *found));
}

bool is_rpg_rt_project(const FileSystemView& view) { return has(view, "RPG_RT.ldb") && has(view, "RPG_RT.lmt"); }

bool is_xml_project(const FileSystemView& view) { return has(view, "LOAM_RT.ndb") && has(view, "LOAM_RT.nmt"); }

bool is_renamed_project(const FileSystemView& view) {
  // A candidate with an empty extension counts as not found, and both are needed.
  const GuessedFiles guessed = guess_database_files(view);
  return !guessed.first.extension.empty() && !guessed.second.extension.empty();
}

// The first match wins, so a playable project that also holds "nw.dll" is still Playable.
ProjectKind detect_project_kind(const FileSystemView& view) {
  if (is_project(view)) return ProjectKind::Playable;
  if (has_match(view, "RGSS10??.dll")) return ProjectKind::Rgss10Dll;
  if (has_match(view, "RGSS20??.dll")) return ProjectKind::Rgss20Dll;
  if (has_match(view, "System/RGSS30?.dll")) return ProjectKind::Rgss30Dll;
  if (has(view, "nw.dll")) return ProjectKind::NwDll;
  if (has(view, "GuruGuruSMF4.dll")) return ProjectKind::GuruGuruSmf4Dll;
  if (has(view, "RPG_RT.rs1")) return ProjectKind::EncryptedManiac;
  // This marker alone is not enough: without either companion file the result is None.
  if (has(view, "SWNAME.DAT")) {
    if (has(view, "GEOLOGY.DAT")) return ProjectKind::SwnameWithGeology;
    if (has_match(view, "*.RPG")) return ProjectKind::SwnameWithRpgFile;
  }
  return ProjectKind::None;
}

std::optional<FileSystemView> find_game_package(const FileSystemView& view) {
  const auto entries = view.list_directory({});
  if (!entries) return std::nullopt;
  const TreeEntry* package = nullptr;
  for (const auto& entry : *entries) {
    if (!is_game_package_path(entry.name)) continue;
    // A second package ends the search at once, so the result never depends on the listing order.
    if (package != nullptr) return std::nullopt;
    package = &entry;
  }
  if (package == nullptr) return std::nullopt;
  // The view's own mount checks the name and keeps a linked package from
  // leading outside the folder.
  auto mounted = view.open_archive_view(package->name);
  // A package that mounts but holds no project counts as no package at all.
  if (!mounted || !is_project(*mounted)) return std::nullopt;
  return mounted;
}

bool detect_engine_revision_flag(const FileSystemView& view, std::uint32_t engine, bool japanese_encoding) {
  // Any "Harmony.dll" but the stock one rules the music out as a sign.
  const auto harmony_size = found_file_size(view, "Harmony.dll");
  // With MP3 music, a missing "Harmony.dll" or one of exactly 473,600 bytes gives true; another
  // size moves on to the executable.
  if ((!harmony_size || *harmony_size == kStockHarmonyBytes) && has_mp3_music(view)) return true;
  if (const auto exe_size = found_file_size(view, "RPG_RT.exe")) {
    // A known executable size settles the question: for 2003, 927,000 bytes gives false and
    // 927,001 gives true. The engine and encoding are used only when no size is known.
    const std::int64_t limit =
        (engine & lcf::engine_flags::kRpg2000) != 0 ? kRpg2000StockExeBytes : kRpg2003StockExeBytes;
    return static_cast<std::int64_t>(*exe_size) > limit;
  }
  return (engine & lcf::engine_flags::kRpg2003) != 0 || japanese_encoding;
}

// "Picture//../a.png" becomes "Picture/a.png", because ".." is dropped and does not cancel the
// part before it; "C:/x/a.png" becomes "a.png".
std::string normalize_asset_path(std::string_view path) {
  const std::string trimmed(lcf::trim_white_space(path));
  if (trimmed.empty()) return {};
  std::string_view text = trimmed;
  bool absolute = text.starts_with('/') || text.starts_with('\\');
  // A drive letter: the second character is ":".
  std::size_t first_length = 0;
  // Measures the first character in bytes, so the colon is looked for after a whole character even
  // when that takes several bytes.
  lcf::next_code_point(text, first_length);
  if (text.size() > first_length && text[first_length] == ':') {
    text.remove_prefix(first_length + 1);
    absolute = true;
  }
  std::string joined;
  std::string last;
  for (auto& part : split_path_components(text)) {
    if (part.empty() || part == "." || part == "..") continue;
    if (!joined.empty()) joined += '/';
    joined += part;
    // Must follow the append above, since the move empties part.
    last = std::move(part);
  }
  return absolute ? last : joined;
}

}  // namespace corvalen::vfs
