/*
 * Extends the small game's database with the records that party, actor and battle tests need, puts
 * it into a game state and fills that state's troop from it. Each new record goes to the end of
 * its list with the next id, because a lookup such as the troop's takes the list index to be the
 * id less one. Install the game before starting its battle, since the start reads both the troop
 * and its enemies from the state's own database.
 */
#include "support/game/state_game_party.hpp"

#include <string>
#include <utility>

#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::test {
namespace {

lcf::Item equipment(std::int32_t id, std::string name, std::int32_t type) {
  lcf::Item item;
  item.id = id;
  item.name = std::move(name);
  item.type = type;
  return item;
}

lcf::State state_record(std::int32_t id, std::string name, std::int32_t type) {
  lcf::State state;
  state.id = id;
  state.name = std::move(name);
  state.type = type;
  return state;
}

}  // namespace

lcf::Database party_game_database() {
  lcf::Database db = state_game_database();
  for (const auto& [id, name] : {std::pair{4, "Dana"}, std::pair{5, "Evan"}}) {
    lcf::Actor actor = db.actors.front();
    // The copy of actor 1 keeps its parameters and starting values; only id and name differ. The
    // small game ends at actor 3, so ids 4 and 5 carry on the numbering.
    actor.id = id;
    actor.name = name;
    db.actors.push_back(std::move(actor));
  }

  lcf::Item sword = equipment(party_item::kSword, "Sword", 1);
  sword.atk_points1 = 30;
  lcf::Item greatsword = equipment(party_item::kGreatsword, "Greatsword", 1);
  greatsword.atk_points1 = 50;
  greatsword.two_handed = true;
  lcf::Item mail = equipment(party_item::kMail, "Mail", 3);
  mail.reverse_state_effect = true;
  mail.state_set = lcf::FlagSet(5);
  // Flags count from 0 and state ids from 1, so kGuarded (5) sets flag 4, the last of the five.
  mail.state_set.set(party_state::kGuarded - 1, true);
  db.items.push_back(std::move(sword));
  db.items.push_back(std::move(greatsword));
  db.items.push_back(equipment(party_item::kShield, "Shield", 2));
  db.items.push_back(std::move(mail));
  db.items.push_back(equipment(party_item::kHelm, "Helm", 4));
  db.items.push_back(equipment(party_item::kRing, "Ring", 5));

  lcf::State stop = state_record(party_state::kStop, "Stop", 1);
  stop.restriction = 1;
  lcf::State power = state_record(party_state::kPower, "Power", 1);
  power.affect_attack = true;
  // Type 1 doubles the attack; type 0, given to the next state, halves it.
  power.affect_type = 1;
  lcf::State weak = state_record(party_state::kWeak, "Weak", 1);
  weak.affect_attack = true;
  weak.affect_type = 0;
  db.states.push_back(std::move(stop));
  db.states.push_back(std::move(power));
  db.states.push_back(std::move(weak));
  db.states.push_back(state_record(party_state::kGuarded, "Guarded", 0));

  for (std::int32_t id = 1; id <= 3; ++id) {
    lcf::Skill skill;
    skill.id = id;
    skill.name = "Skill" + std::to_string(id);
    db.skills.push_back(std::move(skill));
  }
  lcf::Class knight;
  knight.id = 1;
  knight.name = "Knight";
  knight.parameters = db.actors.front().parameters;
  db.classes.push_back(std::move(knight));
  for (std::int32_t id = 1; id <= 2; ++id) {
    lcf::Attribute attribute;
    attribute.id = id;
    attribute.name = "Element" + std::to_string(id);
    db.attributes.push_back(std::move(attribute));
  }

  lcf::Enemy slime;
  slime.id = 1;
  slime.name = "Slime";
  slime.max_hp = 50;
  slime.max_sp = 20;
  slime.attack = 40;
  db.enemies.push_back(std::move(slime));
  lcf::Troop troop;
  troop.id = kPartyGameTroopId;
  troop.name = "Slimes";
  for (const std::int32_t enemy_id : {1, 1, 99}) {
    lcf::TroopMember member;
    // The id is taken before the member is added, giving 1, 2 and 3, and x follows from it: 140,
    // 180 and 220.
    member.id = static_cast<std::int32_t>(troop.members.size()) + 1;
    member.enemy_id = enemy_id;
    member.x = 100 + 40 * member.id;
    member.y = 120;
    troop.members.push_back(member);
  }
  db.troops.push_back(std::move(troop));
  // As a database read from files: the EXP curves get the engine's values.
  lcf::apply_actor_fixups(db);
  return db;
}

runtime::RuntimeResult<void> install_party_game(runtime::GameState& state) {
  state.database = party_game_database();
  state.map_tree = state_game_tree();
  // The reset comes last so that it works from the new database and map tree.
  return state.reset_game_data();
}

void start_party_game_battle(runtime::GameState& state) {
  // Clearing first keeps a second call from adding three more enemies to the old ones.
  state.troop.enemies.clear();
  for (const lcf::TroopMember& member : state.database.troops.at(kPartyGameTroopId - 1).members) {
    state.troop.enemies.push_back(runtime::GameEnemy::create(member, state.database, state.rng));
  }
  state.in_battle = true;
}

}  // namespace corvalen::test
