/*
 * Holds the teleport targets and the escape target in the save's own record type, so saving and
 * loading copy them unchanged. The id tells the two kinds apart: the setters write the map id for
 * a teleport target and 0 for the escape target, and load_save sorts the records by it.
 */
#include "runtime/values/game_targets.hpp"

#include <algorithm>

namespace corvalen::runtime {

namespace {

bool by_id(const TeleportTarget& a, const TeleportTarget& b) { return a.id < b.id; }

}  // namespace

void GameTargets::set_teleport_target(std::int32_t map_id, std::int32_t x, std::int32_t y, bool switch_on,
                                      std::int32_t switch_id) {
  TeleportTarget target{.id = map_id, .map_id = map_id, .map_x = x, .map_y = y, .switch_on = switch_on,
                        .switch_id = switch_id};
  // Searches by map id, so setting a map again replaces its target instead of adding a second.
  const auto found = std::find_if(teleport_.begin(), teleport_.end(),
                                  [map_id](const TeleportTarget& t) { return t.map_id == map_id; });
  if (found != teleport_.end()) {
    *found = target;
  } else {
    teleport_.push_back(target);
  }
  std::stable_sort(teleport_.begin(), teleport_.end(), by_id);
}

void GameTargets::remove_teleport_target(std::int32_t map_id) {
  std::erase_if(teleport_, [map_id](const TeleportTarget& t) { return t.map_id == map_id; });
}

void GameTargets::set_escape_target(std::int32_t map_id, std::int32_t x, std::int32_t y, bool switch_on,
                                    std::int32_t switch_id) {
  escape_ = {.id = 0, .map_id = map_id, .map_x = x, .map_y = y, .switch_on = switch_on, .switch_id = switch_id};
}

void GameTargets::clear() {
  teleport_.clear();
  escape_ = {};
}

std::vector<lcf::SaveTarget> GameTargets::to_save() const {
  std::vector<lcf::SaveTarget> saved;
  saved.reserve(teleport_.size() + 1);
  // Written even if no escape target was set, so the list has at least one record.
  saved.push_back(escape_);
  saved.insert(saved.end(), teleport_.begin(), teleport_.end());
  return saved;
}

void GameTargets::load_save(std::span<const lcf::SaveTarget> saved) {
  clear();
  for (const lcf::SaveTarget& target : saved) {
    if (target.id == 0) {
      escape_ = target;
    } else {
      teleport_.push_back(target);
    }
  }
  // Saved records may come in any order; those with equal ids keep the order they had.
  std::stable_sort(teleport_.begin(), teleport_.end(), by_id);
}

}  // namespace corvalen::runtime
