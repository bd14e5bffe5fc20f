// The map's events as a whole: the tables of which events watch which
// switch or variable, the page refresh of every event, and the events that
// game code clones and destroys while the map runs.

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

using WatchTable = std::unordered_map<std::uint32_t, std::vector<std::int32_t>>;

// Tables are keyed by the id's bits, so that any id a page names has a key.
std::uint32_t watch_key(std::int32_t id) { return static_cast<std::uint32_t>(id); }

void watch(WatchTable& table, std::int32_t id, std::int32_t event_id) {
  std::vector<std::int32_t>& watchers = table[watch_key(id)];
  if (std::find(watchers.begin(), watchers.end(), event_id) == watchers.end()) watchers.push_back(event_id);
}

// An emptied list stays in the table.
void unwatch(WatchTable& table, std::int32_t id, std::int32_t event_id) {
  if (const auto found = table.find(watch_key(id)); found != table.end()) std::erase(found->second, event_id);
}

// Drops every (watched id, event id) pair from the table in one pass over
// each list it names; emptied lists stay, as with unwatch.
void unwatch_all(WatchTable& table, std::vector<std::pair<std::uint32_t, std::int32_t>> drops) {
  std::sort(drops.begin(), drops.end());
  for (auto group = drops.begin(); group != drops.end();) {
    const auto end = std::find_if(group, drops.end(), [key = group->first](const auto& d) { return d.first != key; });
    if (const auto found = table.find(group->first); found != table.end()) {
      std::erase_if(found->second, [&](std::int32_t id) {
        return std::binary_search(group, end, std::pair{group->first, id});
      });
    }
    group = end;
  }
}

bool is_watched(const WatchTable& table, std::int32_t id) {
  const auto found = table.find(watch_key(id));
  return found != table.end() && !found->second.empty();
}

// The place after the last entry whose id is at most `id`: a sorted list
// stays sorted, and a copy with an id already present lands after it.
template <typename List, typename IdOf>
auto insertion_point(List& list, std::int32_t id, IdOf id_of) {
  const auto last_at_most = std::find_if(list.rbegin(), list.rend(), [&](const auto& e) { return id_of(e) <= id; });
  return last_at_most.base();
}

// The first stored event with the id.
template <typename Events>
auto find_stored(Events& events, std::int32_t id) {
  return std::find_if(events.begin(), events.end(), [id](const lcf::Event& e) { return e.id == id; });
}

}  // namespace

void GameMap::watch_event_pages(const lcf::Event& stored) {
  for (const lcf::EventPage& page : stored.pages) {
    const lcf::EventPageCondition& condition = page.condition;
    if (condition.flags.switch_a) watch(switch_watchers, condition.switch_a_id, stored.id);
    if (condition.flags.switch_b) watch(switch_watchers, condition.switch_b_id, stored.id);
    if (condition.flags.variable) watch(variable_watchers, condition.variable_id, stored.id);
  }
}

void GameMap::refresh_all_pages(const EventRefreshContext& refresh, GameRng& rng) {
  if (player.map_id > 0) {
    for (GameEvent& event : events) event.refresh_page(refresh, rng);
  }
  need_refresh = false;
}

void GameMap::on_switch_changed(std::int32_t switch_id) {
  if (!need_refresh && is_watched(switch_watchers, switch_id)) need_refresh = true;
}

void GameMap::on_variable_changed(std::int32_t variable_id) {
  if (!need_refresh && is_watched(variable_watchers, variable_id)) need_refresh = true;
}

bool GameMap::clone_event(std::int32_t source_map_id, std::int32_t source_event_id, std::int32_t x, std::int32_t y,
                          std::int32_t new_id, std::string_view new_name, const vfs::GameFileSystem& files,
                          bool prefer_xml, std::string_view encoding, const EventRefreshContext& refresh, GameRng& rng,
                          GameLog& log) {
  std::optional<lcf::Event> copy;
  if (source_map_id == player.map_id) {
    const auto found = find_stored(loaded_map.events, source_event_id);
    if (found != loaded_map.events.end()) copy = *found;
  } else if (std::optional<lcf::Map> other = load_map_file(source_map_id, files, prefer_xml, encoding, log)) {
    const auto found = find_stored(other->events, source_event_id);
    if (found != other->events.end()) copy = std::move(*found);
  }
  if (!copy) return false;

  std::int32_t id = new_id;
  if (id < 1) {
    const std::int32_t last = loaded_map.events.empty() ? 0 : loaded_map.events.back().id;
    if (last == std::numeric_limits<std::int32_t>::max()) {
      log.log(lcf::LogLevel::Warning, fmt::format("CloneMapEvent: no event id is left after {}; not cloned", last));
      return false;
    }
    id = last + 1;
  }
  const bool replaces = new_id >= 1 && find_stored(loaded_map.events, id) != loaded_map.events.end();
  if (loaded_map.events.size() - (replaces ? 1 : 0) >= limits::kMaxMapEvents) {
    log.log(lcf::LogLevel::Warning,
            fmt::format("CloneMapEvent: the map already holds {} events; not cloned", limits::kMaxMapEvents));
    return false;
  }
  if (new_id >= 1) destroy_event(id);

  copy->id = id;
  copy->x = x;
  copy->y = y;
  if (!new_name.empty()) copy->name = new_name;
  watch_event_pages(*copy);
  GameEvent event = GameEvent::create(player.map_id, *copy, refresh, rng);
  event.character.cext_clone_map_id = static_cast<std::uint32_t>(source_map_id);
  event.character.cext_clone_event_id = static_cast<std::uint32_t>(source_event_id);
  loaded_map.events.insert(insertion_point(loaded_map.events, id, [](const lcf::Event& e) { return e.id; }),
                           *std::move(copy));
  events.insert(insertion_point(events, id, [](const GameEvent& e) { return e.event_id; }), std::move(event));
  need_refresh = true;
  return true;
}

bool GameMap::destroy_event(std::int32_t event_id) {
  const auto stored = find_stored(loaded_map.events, event_id);
  if (stored != loaded_map.events.end()) {
    for (const lcf::EventPage& page : stored->pages) {
      unwatch(switch_watchers, page.condition.switch_a_id, event_id);
      unwatch(switch_watchers, page.condition.switch_b_id, event_id);
      unwatch(variable_watchers, page.condition.variable_id, event_id);
    }
    loaded_map.events.erase(stored);
  }
  std::erase_if(events, [event_id](const GameEvent& e) { return e.event_id == event_id; });
  need_refresh = true;
  return true;
}

void GameMap::destroy_events(std::span<const std::int32_t> sorted_ids) {
  const auto destroyed = [sorted_ids](std::int32_t id) {
    return std::binary_search(sorted_ids.begin(), sorted_ids.end(), id);
  };
  // (watched id, event id) pairs to drop, gathered from the pages of every
  // stored event that goes, so each watch list is filtered once.
  std::vector<std::pair<std::uint32_t, std::int32_t>> switch_drops;
  std::vector<std::pair<std::uint32_t, std::int32_t>> variable_drops;
  for (const lcf::Event& stored : loaded_map.events) {
    if (!destroyed(stored.id)) continue;
    for (const lcf::EventPage& page : stored.pages) {
      switch_drops.emplace_back(watch_key(page.condition.switch_a_id), stored.id);
      switch_drops.emplace_back(watch_key(page.condition.switch_b_id), stored.id);
      variable_drops.emplace_back(watch_key(page.condition.variable_id), stored.id);
    }
  }
  unwatch_all(switch_watchers, std::move(switch_drops));
  unwatch_all(variable_watchers, std::move(variable_drops));
  std::erase_if(loaded_map.events, [&](const lcf::Event& e) { return destroyed(e.id); });
  std::erase_if(events, [&](const GameEvent& e) { return destroyed(e.event_id); });
  need_refresh = true;
}

GameEvent* GameMap::find_event(std::int32_t event_id) {
  const auto found =
      std::find_if(events.begin(), events.end(), [event_id](const GameEvent& e) { return e.event_id == event_id; });
  return found == events.end() ? nullptr : &*found;
}

}  // namespace corvalen::runtime
