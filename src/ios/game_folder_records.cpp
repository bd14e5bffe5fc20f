// What the folder check learns from one record each: the title picture
// and the language ids.
#include <algorithm>

#include "ios/game_folder.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/asset_extensions.hpp"

namespace corvalen::ios {
namespace {

// Compares the last four bytes of the name, lower-cased, with the extension list, so "Title1.PNG"
// is looked up as ".png". Shorter names are refused first, because size() - 4 would wrap around.
bool is_picture_file_name(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string suffix = lcf::ascii_lower(name.substr(name.size() - 4));
  return std::ranges::find(vfs::picture_extensions(), suffix) != vfs::picture_extensions().end();
}

}  // namespace

std::optional<std::string> find_title_image(const vfs::FileSystemView& view, const lcf::Database& database) {
  if (const std::string& named = database.system.title_name; !named.empty()) {
    // A title name whose picture cannot be found is not the end: control falls through to the
    // folder listing.
    if (auto found = view.find(vfs::FileQuery{std::nullopt, "Title/" + named, vfs::picture_extensions(), false}))
      return found;
  }
  const auto listed = view.list_directory("Title");
  if (!listed) return std::nullopt;
  std::optional<std::string> first;
  for (const auto& entry : *listed) {
    if (!is_picture_file_name(entry.name)) continue;
    std::string path = "Title/" + entry.name;
    // Keeping the smallest path makes the result independent of the listing's order. All
    // candidates share the "Title/" prefix, so comparing paths compares the names.
    if (!first || path < *first) first = std::move(path);
  }
  return first;
}

std::vector<std::string> collect_language_ids(const std::vector<vfs::LanguageInfo>& languages) {
  std::vector<std::string> ids;
  ids.reserve(languages.size());
  for (const auto& language : languages) ids.push_back(language.id);
  return ids;
}

}  // namespace corvalen::ios
