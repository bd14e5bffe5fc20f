/*
 * Picks font files for two slots and offers them to an AddFont callback until it accepts one for
 * each. The folder list from font_search_folders is passed by the caller to
 * register_session_fonts, which walks it with fixed name tables, one pair per slot. Each candidate
 * from those tables must exist and be accepted by the callback, otherwise the search moves on.
 * Nothing is kept between calls.
 */
#include "ios/session/session_fonts.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "ios/rtp_search.hpp"
#include "vfs/fs/host.hpp"

namespace corvalen::ios {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kFirstNames = {"NotoSansCJKsc-Regular.otf", "NotoSansCJK-Regular.ttc",
                                                         "Konatu.ttf", "ume-pmo3.ttf"};
// Android's own fonts, looked up as written wherever the engine runs.
constexpr std::array<std::string_view, 3> kFirstSystemFonts = {
    "/system/fonts/NotoSansCJK-Regular.ttc", "/system/fonts/NotoSerifCJK-Regular.ttc",
    "/system/fonts/DroidSansFallback.ttf"};
// Slot 1 has its own order of preference; the system list below puts the serif face ahead of the
// sans one, the reverse of slot 0.
constexpr std::array<std::string_view, 3> kSecondNames = {"ume-tmo3.ttf", "KonatuTohaba.ttf",
                                                          "NotoSansCJKsc-Regular.otf"};
constexpr std::array<std::string_view, 3> kSecondSystemFonts = {
    "/system/fonts/NotoSerifCJK-Regular.ttc", "/system/fonts/NotoSansCJK-Regular.ttc",
    "/system/fonts/DroidSansFallback.ttf"};

// The callback is not called for a missing file, and a file it refuses counts the same as a
// missing one.
bool try_file(const std::string& path, std::int32_t slot, const AddFont& add) {
  return vfs::host_is_file(path, true) && add(path, slot);
}

// Each name across the folders, then each system path.
template <std::size_t Names, std::size_t System>
bool try_candidates(const std::array<std::string_view, Names>& names, const std::vector<std::string>& folders,
                    const std::array<std::string_view, System>& system, std::int32_t slot, const AddFont& add) {
  // Names are the outer loop, so a preferred name in the last folder beats a lesser name in the
  // first one.
  for (const std::string_view name : names) {
    for (const std::string& folder : folders) {
      if (try_file((fs::path(folder) / name).string(), slot, add)) return true;
    }
  }
  return std::ranges::any_of(system, [&](std::string_view path) { return try_file(std::string(path), slot, add); });
}

}  // namespace

std::vector<std::string> font_search_folders(const std::optional<std::string>& own_dir,
                                             const std::optional<std::string>& fonts_dir) {
  std::vector<std::string> folders;
  const auto add = [&](const std::string& folder) {
    // Duplicates are found by comparing text, so two spellings of one folder can both be listed.
    if (vfs::host_is_directory(folder, true) && std::ranges::find(folders, folder) == folders.end()) {
      folders.push_back(folder);
    }
  };
  if (own_dir) add(*own_dir);
  if (fonts_dir) {
    fs::path fonts(*fonts_dir);
    // A trailing slash leaves an empty file name: "/a/Fonts/" must first become "/a/Fonts", or the
    // folder beside it would come out as "/a/Fonts/translation" instead of "/a/translation".
    if (!fonts.has_filename()) fonts = fonts.parent_path();
    add((fonts.parent_path() / "translation").string());
    add(*fonts_dir);
  }
  return folders;
}

void register_session_fonts(const std::optional<std::string>& font_path, const std::vector<std::string>& folders,
                            const std::optional<std::string>& fonts_dir, const AddFont& add) {
  const bool first = (font_path && try_file(*font_path, 0, add)) ||
                     try_candidates(kFirstNames, folders, kFirstSystemFonts, 0, add);
  if (!first && fonts_dir && vfs::host_is_directory(*fonts_dir, true)) {
    std::vector<std::string> files = scan_font_folder(*fonts_dir);
    if (!files.empty()) {
      // Sorting makes the choice independent of the order in which the folder was scanned.
      std::ranges::sort(files);
      (void)add(files.front(), 0);
    }
  }
  (void)try_candidates(kSecondNames, folders, kSecondSystemFonts, 1, add);
}

}  // namespace corvalen::ios
