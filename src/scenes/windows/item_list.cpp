/*
 * Lists the party's items by id, decides which entries are enabled and draws them. A refresh
 * rebuilds the ids, sizes the contents from their number and then draws the entries. The cursor
 * index is turned back into an item through the same vector, so the selection and the help text
 * follow the list as last refreshed. The actor, the purpose and the battle state are read again on
 * each call.
 */
#include "scenes/windows/item_list.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "lcf/database/terms.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {
namespace {

// How many of the actor's slots hold the item.
std::int32_t equipped_count(const runtime::GameActor& actor, std::int32_t item_id) {
  return static_cast<std::int32_t>(std::ranges::count(actor.saved.equipped, item_id));
}

}  // namespace

ItemListWindow ItemListWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height) {
  ItemListWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.columns = 2;
  return w;
}

const runtime::GameActor* ItemListWindow::actor(const runtime::GameParts& game) const {
  return has_actor ? find_actor(game, actor_id) : nullptr;
}

void ItemListWindow::refresh(const runtime::GameParts& game) {
  items.clear();
  for (const std::int16_t id : game.party.item_ids)
    if (id > 0) items.push_back(id);
  // lower_bound needs the ids ascending, so this relies on the order of the party's own list. An
  // equipped item the party also carries is not added twice: with 3, 7 and 9 listed, 5 goes in
  // before 7, and 7 is left alone.
  if (const runtime::GameActor* user = actor(game); user && game.in_battle) {
    for (const std::int16_t id : user->saved.equipped) {
      const lcf::Item* item = runtime::find_record(game.database.items, id);
      if (item == nullptr || !item->use_skill || item->skill_id <= 0) continue;
      const auto place = std::ranges::lower_bound(items, std::int32_t{id});
      if (place == items.end() || *place != id) items.insert(place, id);
    }
  }
  // The list keeps at least one entry, so the cursor has a row to stand on; draw_item leaves id 0
  // blank.
  if (items.empty()) items.push_back(0);
  item_count = static_cast<std::int32_t>(items.size());
  size_contents(game, true, "item");
  for (std::int32_t i = 0; i < item_count; ++i) draw_item(game, i);
}

void ItemListWindow::draw_item(const runtime::GameParts& game, std::int32_t i) {
  const Place place = entry_place(i);
  const std::int32_t id = items[static_cast<std::size_t>(i)];
  if (id <= 0) return;
  const lcf::Item* item = runtime::find_record(game.database.items, id);
  std::int32_t count = runtime::party_item_count(game.party, id);
  const runtime::GameActor* user = actor(game);
  // The slots of the actor that hold a skill item count too: 2 carried and 1 equipped show as 3.
  if (user && item && item->use_skill) count += equipped_count(*user, id);
  if (item == nullptr) return;
  const std::int32_t colour = is_enabled(game, id) ? 0 : 3;
  draw_text(game, place.x, place.y, colour, item->name);
  draw_count(game, place, lcf::term_or_default(game.database.terms.cext_item_number_separator, ":"), count, colour);
}

bool ItemListWindow::is_enabled(const runtime::GameParts& game, std::int32_t item_id) const {
  const lcf::Item* item = runtime::find_record(game.database.items, item_id);
  if (item == nullptr) return false;
  if (purpose == Purpose::Sale) return item->price > 0;
  // Recovery items are settled here and never reach the party's test: outside battle they are
  // enabled, in battle only with occasion_field1 unset.
  if (item->type == runtime::item_type::kRecovery) return !game.in_battle || !item->occasion_field1;
  return runtime::is_item_usable(game.party, item_id, actor(game), game.actors, game.in_battle, game.database,
                                 game.engine_flags);
}

const lcf::Item* ItemListWindow::selected_item(const runtime::GameParts& game) const {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return runtime::find_record(game.database.items, items[static_cast<std::size_t>(index)]);
}

void ItemListWindow::update_help(const runtime::GameParts& game, HelpWindow& help) const {
  const lcf::Item* item = selected_item(game);
  help.set_text(game, item ? std::string_view(item->description) : std::string_view());
}

}  // namespace corvalen::scenes
