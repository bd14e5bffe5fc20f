/*
 * Builds the menu game by adding items, skills, a poison state and menu terms to the database of
 * the small state game. `add_menu_records` edits a given database and can be used alone, while
 * `install_menu_game` puts the finished database and the map tree into a state, resets its data
 * and then teaches the first actor the skills. Items, skills and states sit at index id minus one,
 * so the order in which they are added is part of their meaning.
 */
#include "support/game/menu_game.hpp"

#include <string>
#include <utility>

#include "lcf/propagate.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::test {
namespace {

lcf::Item item(std::int32_t id, std::string name, std::int32_t type) {
  lcf::Item made;
  made.id = id;
  made.name = std::move(name);
  // Reads `made.name`, because `name` has just been moved from.
  made.description = made.name + " description";
  made.type = type;
  return made;
}

// Variance and magical rate are zeroed so that neither adds to the fixed power a caller sets;
// callers override the one-ally scope where they need another.
lcf::Skill skill(std::int32_t id, std::string name, std::int32_t type, std::int32_t sp_cost) {
  lcf::Skill made;
  made.id = id;
  made.name = std::move(name);
  made.description = made.name + " description";
  made.type = type;
  made.sp_cost = sp_cost;
  made.scope = 3;  // one ally
  made.variance = 0;
  made.magical_rate = 0;
  // No sound of its own: the menus play their system sound.
  made.sound_effect.name.clear();
  return made;
}

}  // namespace

lcf::Item menu_item_record(std::int32_t id, std::string name, std::int32_t type) {
  return item(id, std::move(name), type);
}

void add_menu_records(lcf::Database& db) {
  // Leaves the small game's items 1 to 3 in front, so Potion, id 4, lands at index 3.
  db.items.resize(3);
  lcf::Item potion = item(menu_item::kPotion, "Potion", 6);
  potion.recover_hp = 50;
  lcf::Item tonic = item(menu_item::kTonic, "Tonic", 6);
  tonic.recover_hp = 30;
  tonic.entire_party = true;
  lcf::Item bell = item(menu_item::kBell, "Bell", 10);
  bell.switch_id = kBellSwitch;
  bell.occasion_field2 = true;
  lcf::Item smoke = item(menu_item::kSmoke, "Smoke", 9);
  smoke.skill_id = menu_skill::kEscape;
  lcf::Item wing = item(menu_item::kWing, "Wing", 9);
  wing.skill_id = menu_skill::kTeleport;
  wing.uses = 1;
  lcf::Item charm = item(menu_item::kCharm, "Charm", 5);
  charm.half_sp_cost = true;
  lcf::Item dagger = item(menu_item::kDagger, "Dagger", 1);
  dagger.use_skill = true;
  dagger.skill_id = menu_skill::kHeal;
  lcf::Item herb = item(menu_item::kHerb, "Herb", 6);
  herb.recover_hp = 10;
  herb.occasion_field1 = true;
  lcf::Item lever = item(menu_item::kLever, "Lever", 9);
  lever.skill_id = menu_skill::kFlip;
  // These eight take ids 4 to 11 in this order. Stone and Lever follow as 12 and 13, which is why
  // the lever is pushed apart from the rest.
  for (lcf::Item* made : {&potion, &tonic, &bell, &smoke, &wing, &charm, &dagger, &herb})
    db.items.push_back(std::move(*made));
  db.items.push_back(item(menu_item::kStone, "Stone", 0));
  db.items.push_back(std::move(lever));

  lcf::Skill heal = skill(menu_skill::kHeal, "Heal", 0, 5);
  heal.power = 20;
  heal.affect_hp = true;
  lcf::Skill flip = skill(menu_skill::kFlip, "Flip", 3, 2);
  flip.switch_id = kFlipSwitch;
  lcf::Skill mend = skill(menu_skill::kMendAll, "Mend All", 0, 10);
  mend.scope = 4;
  mend.power = 20;
  mend.affect_hp = true;
  mend.sound_effect.name = "mend";
  // The flat cost is 0 because this skill is paid by percentage: with a maximum of 30 SP, 10
  // percent comes to 3.
  lcf::Skill focus = skill(menu_skill::kFocus, "Focus", 0, 0);
  focus.sp_type = 1;
  focus.sp_percent = 10;
  focus.power = 1;
  focus.affect_hp = true;
  db.skills = {std::move(heal), skill(menu_skill::kTeleport, "Teleport", 1, 8),
               skill(menu_skill::kEscape, "Escape", 2, 4), std::move(flip), std::move(mend), std::move(focus)};

  lcf::State poison;
  poison.id = kMenuPoison;
  poison.name = "Poison";
  poison.color = 2;
  poison.priority = 50;
  // Keeps state 1, the small game's "Dead", so that the poison becomes index 1 for id 2.
  db.states.resize(1);
  db.states.push_back(std::move(poison));

  lcf::Terms& terms = db.terms;
  terms.hp_short = "HP";
  terms.sp_short = "SP";
  terms.lvl_short = "Lv";
  terms.exp_short = "E";
  terms.normal_status = "Normal";
  terms.gold = "G";
  terms.possessed_items = "Owned";
  terms.sp_cost = "Cost";
}

// Replaces the database and map tree even when the reset then fails; in that case the error is
// returned and no skill is taught. No map is started here.
runtime::RuntimeResult<void> install_menu_game(runtime::GameState& state) {
  // Built once: a copy costs less than the building, and the menu fuzzer
  // installs the game for every input.
  static const lcf::Database built = [] {
    lcf::Database db = state_game_database();
    add_menu_records(db);
    return db;
  }();
  // Copies the shared database, so a test may change its own without touching the next install.
  state.database = built;
  state.map_tree = state_game_tree();
  CORVALEN_RETURN_IF_ERROR(state.reset_game_data());
  runtime::GameActor& alex = state.actors.front();
  // Skill ids run from 1 without gaps, so the list's size, 6, is also the last id. This has to
  // follow the reset, and it appends to what the actor already knows.
  for (std::int32_t id = 1; id <= static_cast<std::int32_t>(state.database.skills.size()); ++id)
    alex.saved.skills.push_back(static_cast<std::int16_t>(id));
  return {};
}

}  // namespace corvalen::test
