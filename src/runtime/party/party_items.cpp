// Using items from the party's inventory.
#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/battler_records/state_rules.hpp"
#include "runtime/party/game_party.hpp"

namespace corvalen::runtime {

namespace {

// The actor a member id names, or none.
template <typename Actors>
auto* member_actor(Actors& actors, std::int32_t actor_id) {
  return actor_id < 1 || static_cast<std::uint64_t>(actor_id) > actors.size()
             ? nullptr
             : &actors[static_cast<std::size_t>(actor_id - 1)];
}

// Restriction 1 is the only value that stops a member here; a member under another restriction
// still counts as able to act.
bool can_move(const GameActor& actor, const lcf::Database& db) {
  return state_restriction(actor.saved.status, db.states) != 1;
}

// The member who casts the item's skill: the highest level among those
// who can act and may use the item, the first on a tie.
const GameActor* strongest_caster(const GameParty& party, std::int32_t item_id, const std::vector<GameActor>& actors,
                                  const lcf::Database& db, std::int32_t flags) {
  const GameActor* best = nullptr;
  for (const std::int16_t id : party.party) {
    const GameActor* actor = member_actor(actors, id);
    if (actor == nullptr || !can_move(*actor, db) || !actor->is_item_allowed(item_id, db, flags)) continue;
    // The strict comparison keeps the earlier member on equal levels: with levels 12, 20 and 20
    // the second member is chosen. If nobody qualifies, null goes back and use_party_item gives
    // up.
    if (best == nullptr || actor->saved.level > best->saved.level) best = actor;
  }
  return best;
}

}  // namespace

bool is_item_usable(const GameParty& party, std::int32_t item_id, const GameActor* actor,
                    const std::vector<GameActor>& actors, bool in_battle, const lcf::Database& db,
                    std::int32_t flags) {
  // With an actor, is_item_allowed decides; without one, only the id's sign is checked here and
  // the lookup below rejects ids that have no record.
  if (actor != nullptr ? !actor->is_item_allowed(item_id, db, flags) : item_id < 1) return false;
  const lcf::Item* item = find_record(db.items, item_id);
  if (item == nullptr) return false;
  // This branch returns before the switch on type, so an item flagged use_skill is judged by its
  // skill alone. In battle any existing skill will do; outside battle its scope must be 2, 3 or 4.
  if (item->use_skill) {
    const lcf::Skill* skill = find_record(db.skills, item->skill_id);
    if (skill == nullptr) return false;
    return in_battle || (skill->scope >= 2 && skill->scope <= 4);
  }
  switch (item->type) {
    // The flag occasion_field1 matters in battle only, where it bars the item; outside battle it
    // is not looked at.
    case item_type::kRecovery: return !in_battle || !item->occasion_field1;
    case item_type::kSkillBook:
    case item_type::kParameter: return !in_battle;
    case item_type::kSwitch: return in_battle ? item->occasion_battle : item->occasion_field2;
    case item_type::kSkill: {
      const lcf::Skill* skill = find_record(db.skills, item->skill_id);
      if (skill == nullptr || !skill_usable_by_kind(*skill, in_battle, db.states.size())) return false;
      // Skill types 1 to 3 need no able member. The other types go on to the search below, which
      // looks through the whole party and not just at `actor`.
      if (skill->type >= 1 && skill->type <= 3) return true;
      return std::ranges::any_of(party.party, [&](std::int16_t id) {
        const GameActor* member = member_actor(actors, id);
        return member != nullptr && can_move(*member, db) && member->is_item_allowed(item_id, db, flags);
      });
    }
    default: return false;
  }
}

bool use_party_item(GameParty& party, std::int32_t item_id, bool single, std::int32_t target_id,
                    std::vector<GameActor>& actors, bool in_battle, const EffectContext& ctx, GameRng& rng,
                    GameSwitches& switches) {
  const lcf::Database& db = ctx.db;
  const lcf::Item* item = item_id < 1 ? nullptr : find_record(db.items, item_id);
  if (item == nullptr) return false;
  const GameActor* user = nullptr;
  if (item_casts_skill(*item)) {
    const lcf::Skill* skill = find_record(db.skills, item->skill_id);
    if (skill == nullptr) return false;
    // Scope 2 leaves `user` null, so each target is checked in its own right and apply_item gets
    // no caster. The other scopes need a caster, and without one the item is neither applied nor
    // spent.
    if (skill->scope != 2) {
      user = strongest_caster(party, item_id, actors, db, ctx.flags);
      if (user == nullptr) return false;
    }
  }
  const auto usable = [&](const GameActor* actor) {
    return is_item_usable(party, item_id, actor, actors, in_battle, db, ctx.flags);
  };
  if (single) {
    GameActor* target = member_actor(actors, target_id);
    // The target must exist even when the usability question goes to the caster.
    if (target == nullptr || !usable(user != nullptr ? user : target)) return false;
    if (!target->apply_item(item_id, user, ctx, rng, switches)) return false;
    consume_party_item(party, item_id, db);
    return true;
  }
  bool effect = false;
  // The loop walks a copy of the ids, so it does not depend on party.party staying unchanged.
  const std::vector<std::int16_t> members = party.party;
  for (const std::int16_t id : members) {
    GameActor* member = member_actor(actors, id);
    // The caster is asked again for each member. `user` points into `actors`, so what an earlier
    // pass did to the caster counts in the next check.
    if (member == nullptr || !usable(user != nullptr ? user : member)) continue;
    if (member->apply_item(item_id, user, ctx, rng, switches)) effect = true;
  }
  // One use is spent for the whole party, however many members were affected, and none when nobody
  // was.
  if (effect) consume_party_item(party, item_id, db);
  return effect;
}

}  // namespace corvalen::runtime
