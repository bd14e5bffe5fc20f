// What the folder check learns from one record each: the title picture,
// the patch list, the Maniac test and the language ids.
#include <fmt/format.h>

#include <algorithm>

#include "ios/game_folder.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/asset_extensions.hpp"

namespace corvalen::ios {
namespace {

// Common-event triggers only the Maniac patch defines.
constexpr std::int32_t kManiacTriggerFirst = 6;
constexpr std::int32_t kManiacTriggerLast = 7;
// Event-command codes only the Maniac patch defines.
constexpr std::int32_t kManiacCommandFirst = 3001;
constexpr std::int32_t kManiacCommandLast = 3099;

bool has_maniac_command(const std::vector<lcf::EventCommand>& commands) {
  return std::ranges::any_of(commands, [](const lcf::EventCommand& command) {
    return command.code >= kManiacCommandFirst && command.code <= kManiacCommandLast;
  });
}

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

bool database_uses_maniac(const lcf::Database& database) {
  for (const auto& common : database.commonevents) {
    if (common.trigger >= kManiacTriggerFirst && common.trigger <= kManiacTriggerLast) return true;
    if (has_maniac_command(common.event_commands)) return true;
  }
  return std::ranges::any_of(database.troops, [](const lcf::Troop& troop) {
    return std::ranges::any_of(troop.pages, [](const lcf::TroopPage& page) {
      return has_maniac_command(page.event_commands);
    });
  });
}

std::vector<std::string> collect_language_ids(const std::vector<vfs::LanguageInfo>& languages) {
  std::vector<std::string> ids;
  ids.reserve(languages.size());
  for (const auto& language : languages) ids.push_back(language.id);
  return ids;
}

}  // namespace corvalen::ios
