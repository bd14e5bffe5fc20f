/*
 * Carries a battle's state from set-up to tear-down and answers the event interpreter while it
 * runs. Set-up resets the flags, slots and pending actions, then prepares the troop, the actors
 * and the field in that order, and hands back the interpreter that runs the troop's pages.
 * Animations asked for by events become target lists, fill one or both slots and are advanced
 * frame by frame until they are done. Requests such as ending the battle are just noted in fields
 * for the frame code to pick up. Tear-down undoes the set-up, and does nothing when no battle is
 * active.
 */
#include "battle/model/battle_state.hpp"

#include <algorithm>
#include <utility>

#include "battle/field/battle_spriteset.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/database/database.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kMaxCondition = 4;
constexpr std::int32_t kMaxFormation = 2;
// The random start value of a battler's effect counter: 0..63.
constexpr std::uint32_t kStartValueMask = 63;
// Maniac battle hook kinds.
constexpr std::int32_t kHookKinds = 5;

enum class EnemyCommandTarget : std::int32_t { LivingTroop = 1, Actor = 2, LivingParty = 3 };

// Falls back to 0, not to the nearest bound: a condition of 5 becomes 0 rather than 4.
std::int32_t within(std::int32_t value, std::int32_t highest) { return value >= 0 && value <= highest ? value : 0; }

std::vector<BattlerRef> existing(Side side, const runtime::GameParts& game) {
  std::vector<BattlerRef> members = side_battlers(side, game);
  std::erase_if(members, [&](const BattlerRef& ref) { return !battler_exists(ref, game); });
  return members;
}

}  // namespace

// The special members are defined here because the header only forward-declares BattleSpriteset,
// and destroying or replacing the unique_ptr needs the complete type.
BattleState::BattleState() = default;
BattleState::~BattleState() = default;
BattleState::BattleState(BattleState&&) noexcept = default;
BattleState& BattleState::operator=(BattleState&&) noexcept = default;

// Covers every actor of the game, not just the party, and takes one number per actor in list
// order. Leaving an actor out would shift all later draws. A draw of 200 gives a counter of 8,
// while a forced 200 is clamped to 63.
void BattleState::reset_actors(const runtime::GameParts& game) {
  for (runtime::GameActor& actor : game.actors) {
    actor.reset_battler();
    actor.battler.frame_counter =
        game.rng.forced ? std::clamp<std::int32_t>(game.rng.forced_value, 0, kStartValueMask)
                        : static_cast<std::int32_t>(game.rng.next_u32() & kStartValueMask);
  }
}

interpreter::Interpreter BattleState::setup(const BattleSetup& setup, runtime::GameState& game) {
  troop_id = setup.troop_id;
  active = true;
  background_name = setup.background_name;
  terrain_id = setup.terrain_id;
  condition = within(setup.condition, kMaxCondition);
  formation = within(setup.formation, kMaxFormation);
  escape_allowed = setup.escape_allowed;
  turn = 0;
  end_requested = false;
  party_commands_changed = false;
  event_queue.clear();

  // The object can serve several battles, so animations and actions left by an earlier one must
  // not reach this one.
  slot_a.reset();
  slot_b.reset();
  pending_actions.clear();

  game.in_battle = true;
  game.party.turns = 0;

  // The troop takes its random numbers before the actors take theirs; swapping the two calls would
  // change both for the same generator state.
  game.troop.setup(troop_id, game.database, game.rng);
  reset_actors(game);
  // Armour states come after the reset, so they land on fresh battle data. The party list may hold
  // ids that name no actor, and those are skipped.
  for (const std::int16_t id : game.party.party) {
    if (id >= 1 && static_cast<std::size_t>(id) <= game.actors.size())
      game.actors[static_cast<std::size_t>(id) - 1].apply_armor_states(true, game.database, game.engine_flags);
  }

  // An unknown troop id leaves this null; the battle then still starts, with an interpreter that
  // has no pages.
  const lcf::Troop* troop = nullptr;
  if (troop_id >= 1 && static_cast<std::size_t>(troop_id) <= game.database.troops.size())
    troop = &game.database.troops[static_cast<std::size_t>(troop_id) - 1];
  auto interpreter = interpreter::Interpreter::new_for_battle(troop != nullptr ? troop->pages
                                                                               : std::vector<lcf::TroopPage>{});
  for (std::int32_t kind = 0; kind < kHookKinds; ++kind) interpreter.maniac_battle_hooks[kind] = {0, 0};
  // Built last, since it is given the game with troop and party already prepared.
  spriteset = std::make_unique<BattleSpriteset>(background_name, terrain_id, condition, game);
  return interpreter;
}

void BattleState::teardown(const runtime::GameParts& game) {
  // A second call must stop here, or it would draw new start values and erase pictures again.
  if (!active) return;
  spriteset.reset();
  slot_a.reset();
  slot_b.reset();
  pending_actions.clear();

  // Background, condition, formation and turn keep their last values until the next set-up
  // overwrites them.
  active = false;
  terrain_id = 0;
  game.in_battle = false;

  // Goes through resolve, so party ids without an actor are passed over.
  for (const std::int16_t id : game.party.party) {
    if (auto battler = resolve(BattlerRef::actor(id), game))
      battler->remove_battle_states(game.database, game.engine_limits, game.engine_flags);
  }
  reset_actors(game);
  game.troop.setup(0, game.database, game.rng);
  game.pictures.erase_on_battle_end(game.windows);
}

std::int32_t BattleState::show_animation(std::int32_t animation_id, std::span<const BattlerRef> targets,
                                         std::array<std::uint8_t, 2> options, std::int32_t explicit_duration,
                                         const runtime::GameParts& game) {
  // Ids are 1-based; 0 and 1 both lead to index 0. An empty database fails the next check even for
  // that index, and nothing starts.
  const auto index = static_cast<std::size_t>(std::max(animation_id - 1, 0));
  if (index >= game.database.animations.size()) return 0;
  const lcf::Animation& record = game.database.animations[index];

  // Without targets this is false, so an animation with an empty group goes into the party slot.
  const bool troop_first = !targets.empty() && targets.front().is_enemy();
  std::vector<BattlerRef> first_group;
  std::vector<BattlerRef> second_group;
  for (const BattlerRef& target : targets)
    (target.tag == targets.front().tag ? first_group : second_group).push_back(target);

  AnimationSlot first = AnimationSlot::start(record, std::move(first_group), options, explicit_duration, game);
  std::int32_t duration = first.duration;
  std::optional<AnimationSlot> second;
  if (!second_group.empty()) {
    second = AnimationSlot::start(record, std::move(second_group), options, explicit_duration, game);
    duration = std::max(duration, second->duration);
  }
  // The slot follows the side, not the order of the targets: with a troop member in front, the
  // first group goes to slot_b and any party members to slot_a.
  auto& first_slot = troop_first ? slot_b : slot_a;
  auto& second_slot = troop_first ? slot_a : slot_b;
  first_slot = std::move(first);
  // Without a second group the other slot is left alone, so an animation already running there
  // goes on.
  if (second) second_slot = std::move(second);
  return duration;
}

void BattleState::update_animations(const runtime::GameParts& game) {
  for (auto* slot : {&slot_a, &slot_b}) {
    if (!*slot) continue;
    (*slot)->advance(game);
    // Emptied in the same frame it finishes, so a filled slot means a running animation.
    if ((*slot)->done()) slot->reset();
  }
}

bool BattleState::all_enemies_defeated(const runtime::GameState& state) {
  // The check only reads the troop.
  const runtime::GameParts game(const_cast<runtime::GameState&>(state));
  return std::ranges::none_of(side_battlers(kTroopSide, game),
                              [&](const BattlerRef& ref) { return battler_exists(ref, game); });
}

void BattleState::set_battle_background(runtime::GameState&, std::string_view name) { background_name = name; }

void BattleState::request_battle_end(runtime::GameState&) { end_requested = true; }

std::int32_t BattleState::show_battle_animation(runtime::GameState& state, std::int32_t animation_id,
                                                std::int32_t target_kind, std::int32_t target) {
  std::vector<BattlerRef> targets;
  // The raw kind is cast unchecked, and values without an enumerator take the default branch: kind
  // 0 with target 2 names the third troop member.
  switch (static_cast<EnemyCommandTarget>(target_kind)) {
    case EnemyCommandTarget::LivingTroop: targets = existing(kTroopSide, state); break;
    case EnemyCommandTarget::LivingParty: targets = existing(kPartySide, state); break;
    case EnemyCommandTarget::Actor:
      // Actor ids start at 1 and troop indices at 0, hence the different bounds in the two
      // branches. A target out of range leaves the list empty instead of ending the call.
      if (target >= 1 && static_cast<std::size_t>(target) <= state.actors.size())
        targets.push_back(BattlerRef::actor(target));
      break;
    default:
      if (target >= 0 && static_cast<std::size_t>(target) < state.troop.enemies.size())
        targets.push_back(BattlerRef::enemy(static_cast<std::uint64_t>(target)));
      break;
  }
  return show_animation(animation_id, targets, {0, 0}, -1, state);
}

void BattleState::set_battle_flag(runtime::GameState&) { party_commands_changed = true; }

void BattleState::queue_battle_event(std::uint8_t kind, std::int32_t target, std::int32_t amount) {
  // The braces follow the field order of BattleEvent, target before kind, which differs from the
  // parameter order.
  event_queue.push_back({target, kind, amount});
}

}  // namespace corvalen::battle
