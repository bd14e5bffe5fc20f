/*
 * Extends a database with five pieces of equipment, four states and the words of the equipment and
 * status screens. It works on top of what `add_menu_records` leaves: items up to id 13 and states
 * up to id 2. Records are found by position, id minus one, so both lists are first brought to a
 * fixed length and the new records then follow in id order.
 */
#include "support/game/menu_equipment.hpp"

#include <string>
#include <utility>

#include "support/game/menu_game.hpp"

namespace corvalen::test {
namespace {

lcf::State state(std::int32_t id, std::string name) {
  lcf::State made;
  made.id = id;
  made.name = std::move(name);
  made.priority = 10;
  // Held outside battle too.
  made.type = 1;
  return made;
}

}  // namespace

void add_menu_equipment(lcf::Database& db) {
  namespace eq = menu_equipment;
  // Brings the list to 13 records so that the sword, id 14, lands at index 13; after
  // `add_menu_records` this changes nothing. Blank records added by the resize get their ids from
  // the loop.
  db.items.resize(eq::kSword - 1);
  for (std::int32_t id = 1; id < eq::kSword; ++id) db.items[static_cast<std::size_t>(id - 1)].id = id;
  lcf::Item sword = menu_item_record(eq::kSword, "Sword", 1);
  sword.atk_points1 = 30;
  lcf::Item axe = menu_item_record(eq::kAxe, "Axe", 1);
  axe.atk_points1 = 60;
  axe.two_handed = true;
  lcf::Item club = menu_item_record(eq::kClub, "Club", 1);
  club.atk_points1 = 5;
  // Flags count from zero: of the three actors only flag 0, actor 1, is set, so the others cannot
  // wear the club.
  club.actor_set = lcf::FlagSet(3);
  club.actor_set.set(0, true);
  lcf::Item shield = menu_item_record(eq::kShield, "Shield", 2);
  shield.def_points1 = 10;
  lcf::Item mail = menu_item_record(eq::kMail, "Mail", 3);
  mail.def_points1 = 20;
  mail.reverse_state_effect = true;
  // State 6 is flag 5, so the set needs six flags to reach it.
  mail.state_set = lcf::FlagSet(eq::kGuard);
  mail.state_set.set(eq::kGuard - 1, true);
  // The push order has to stay 14 to 18, as the header's ids say.
  for (lcf::Item* made : {&sword, &axe, &club, &shield, &mail}) db.items.push_back(std::move(*made));

  // Keeps states 1 and 2 and drops later ones, so Curse, id 3, gets index 2 and the three after it
  // follow.
  db.states.resize(eq::kCurse - 1);
  lcf::State curse = state(eq::kCurse, "Curse");
  curse.cursed = true;
  lcf::State might = state(eq::kMight, "Might");
  might.affect_attack = true;
  might.affect_type = 1;
  lcf::State weak = state(eq::kWeak, "Weak");
  weak.affect_attack = true;
  weak.affect_type = 0;
  db.states.push_back(std::move(curse));
  db.states.push_back(std::move(might));
  db.states.push_back(std::move(weak));
  db.states.push_back(state(eq::kGuard, "Guard"));

  lcf::Terms& terms = db.terms;
  terms.attack = "Attack";
  terms.defense = "Defense";
  terms.spirit = "Spirit";
  terms.agility = "Agility";
  terms.weapon = "Weapon";
  terms.shield = "Shield";
  terms.armor = "Armor";
  terms.helmet = "Helmet";
  terms.accessory = "Other";
  terms.status = "Status";
  terms.health_points = "HP";
  terms.spirit_points = "SP";
}

}  // namespace corvalen::test
