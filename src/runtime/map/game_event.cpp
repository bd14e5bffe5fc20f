/*
 * Gives event and map operations fixed results that depend on no argument, except that creating an
 * event carries over the stored data. No page condition is met and no event has a page, so a
 * caller that tests page() for null, as start_events_on does, passes over each event. The void
 * functions leave their objects unchanged, and the saved states handed back are default ones.
 */
#include "runtime/map/game_event.hpp"

#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

bool page_conditions_met(const lcf::EventPage&, const EventRefreshContext&) { return false; }
// Copies the whole stored event and repeats its id in event_id, the field that id lookups compare;
// everything else keeps GameEvent's defaults.
GameEvent GameEvent::create(std::int32_t, const lcf::Event& stored, const EventRefreshContext&, GameRng&) {
  GameEvent event;
  event.event = stored;
  event.event_id = stored.id;
  return event;
}
const lcf::EventPage* GameEvent::page() const { return nullptr; }
void GameEvent::refresh_page(const EventRefreshContext&, GameRng&) {}
bool GameEvent::check_autorun() { return false; }
bool GameEvent::start(bool, bool, std::int32_t, std::int32_t, bool, bool, std::int32_t, std::int32_t) { return false; }
lcf::SaveMapEvent GameEvent::to_save() const { return {}; }
void GameEvent::apply_save(const lcf::SaveMapEvent&) {}

void GameMap::watch_event_pages(const lcf::Event&) {}
void GameMap::refresh_all_pages(const EventRefreshContext&, GameRng&) {}
void GameMap::on_switch_changed(std::int32_t) {}
void GameMap::on_variable_changed(std::int32_t) {}
bool GameMap::clone_event(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::string_view,
                          const vfs::GameFileSystem&, bool, std::string_view, const EventRefreshContext&, GameRng&) {
  return false;
}
bool GameMap::destroy_event(std::int32_t) { return true; }
GameEvent* GameMap::find_event(std::int32_t) { return nullptr; }
lcf::SaveEventExecState GameMap::save_common_event_state(const CommonEventSlot&, const lcf::Database&) { return {}; }
void GameMap::restore_common_event_state(CommonEventSlot&, const lcf::SaveEventExecState&) {}

}  // namespace corvalen::runtime
