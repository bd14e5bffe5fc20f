// What the folder check learns from one record each: the title picture,
// the patch list and the language ids.
#include <fmt/format.h>

#include <algorithm>

#include "ios/game_folder.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/asset_extensions.hpp"

namespace corvalen::ios {
namespace {

bool is_picture_file_name(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string suffix = lcf::ascii_lower(name.substr(name.size() - 4));
  return std::ranges::find(vfs::picture_extensions(), suffix) != vfs::picture_extensions().end();
}

}  // namespace

std::optional<std::string> find_title_image(const vfs::FileSystemView& view, const lcf::Database& database) {
  if (const std::string& named = database.system.title_name; !named.empty()) {
    if (auto found = view.find(vfs::FileQuery{std::nullopt, "Title/" + named, vfs::picture_extensions(), false}))
      return found;
  }
  const auto listed = view.list_directory("Title");
  if (!listed) return std::nullopt;
  std::optional<std::string> first;
  for (const auto& entry : *listed) {
    if (!is_picture_file_name(entry.name)) continue;
    std::string path = "Title/" + entry.name;
    if (!first || path < *first) first = std::move(path);
  }
  return first;
}

std::vector<std::string> list_enabled_patches(const runtime::GameConfig& config) {
  std::vector<std::string> patches;
  for (const runtime::BoolParam* param :
       {&config.extended, &config.destiny, &config.dyn_rpg, &config.common_this_event, &config.pic_unlock,
        &config.key_patch, &config.rpg2k3_commands}) {
    if (param->value) patches.push_back(param->text);
  }
  for (const runtime::IntParam* param :
       {&config.maniac, &config.anti_lag_switch, &config.direct_menu, &config.power_mode_2003}) {
    if (param->value > 0) patches.push_back(fmt::format("{} ({})", param->text, param->value));
  }
  return patches;
}

std::vector<std::string> collect_language_ids(const std::vector<vfs::LanguageInfo>& languages) {
  std::vector<std::string> ids;
  ids.reserve(languages.size());
  for (const auto& language : languages) ids.push_back(language.id);
  return ids;
}

}  // namespace corvalen::ios
