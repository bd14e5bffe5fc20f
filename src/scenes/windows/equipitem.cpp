/*
 * Lists the party's items that one slot of one actor can take. `refresh` filters the party's item
 * ids through `fits_equip_slot`, adds the empty entry, sizes the contents for the new count and
 * then draws names and counts. `selected_item` reads the same list, so it reflects the party as of
 * the last refresh.
 */
#include "scenes/windows/equipitem.hpp"

#include "lcf/database/database.hpp"
#include "lcf/database/terms.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kWeaponType = 1;
constexpr std::int32_t kShieldType = 2;

}  // namespace

bool fits_equip_slot(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t slot_index,
                     std::int32_t item_id) {
  const lcf::Item* item = runtime::find_record(game.database.items, item_id);
  if (item == nullptr || slot_index < 0 || slot_index > 4) return false;
  bool fits = false;
  // Only the second slot depends on the actor; elsewhere the type is the slot index plus one, so
  // index 2 takes type 3.
  if (slot_index == 1 && actor.saved.two_weapon)
    fits = item->type == kWeaponType && !item->two_handed;
  else if (slot_index == 1)
    fits = item->type == kShieldType;
  else
    fits = item->type == slot_index + 1;
  return fits && actor.is_item_allowed(item_id, game.database, game.engine_flags);
}

EquipItemWindow EquipItemWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height, std::int32_t actor_id, std::int32_t slot_index) {
  EquipItemWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.columns = 2;
  w.actor_id = actor_id;
  w.slot_index = slot_index;
  w.refresh(game);
  return w;
}

void EquipItemWindow::refresh(const runtime::GameParts& game) {
  items.clear();
  if (const runtime::GameActor* actor = find_actor(game, actor_id)) {
    for (const std::int16_t id : game.party.item_ids)
      if (fits_equip_slot(game, *actor, slot_index, id)) items.push_back(id);
  }
  // Added even when nothing fits or the actor is missing, so `item_count` is at least 1. The
  // drawing loop stops one short of it and leaves this entry blank.
  items.push_back(0);
  item_count = static_cast<std::int32_t>(items.size());
  size_contents(game, true, "equipment");
  const std::string separator = lcf::term_or_default(game.database.terms.cext_item_number_separator, ":");
  for (std::int32_t i = 0; i + 1 < item_count; ++i) {
    const std::int32_t id = items[static_cast<std::size_t>(i)];
    const Place place = entry_place(i);
    // The lookup can be dereferenced here because `fits_equip_slot` rejects ids without a record,
    // and the list was rebuilt in this same call.
    draw_text(game, place.x, place.y, 0, runtime::find_record(game.database.items, id)->name);
    draw_count(game, place, separator, runtime::party_item_count(game.party, id), 0);
  }
}

std::int32_t EquipItemWindow::selected_item() const {
  return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)] : 0;
}

}  // namespace corvalen::scenes
