// One battler's action for one turn: what it does (the kind and its
// payload), who does it, on whom, and the result of its current target.
// The scenes and the strategies build actions with the constructors of
// action_targets.hpp, charge and aim them there, and carry them out with
// action_execution.hpp, target by target.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "battle/model/battler_ref.hpp"
#include "lcf/database/skill.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::interpreter {
class BattleBridge;
class Interpreter;
class RuntimeBridge;
}  // namespace corvalen::interpreter

namespace corvalen::battle {

class BattleState;

// The interpreter whose Maniac battle hooks an applied result fires.
struct HookContext {
  interpreter::Interpreter& interpreter;
  interpreter::RuntimeBridge& bridge;
  interpreter::BattleBridge& battle;
};

enum class BattleActionKind : std::uint8_t {
  None = 0,
  Attack = 1,
  Skill = 2,
  Item = 3,
  Defend = 4,
  Observe = 5,
  Charge = 6,
  SelfDestruct = 7,
  Escape = 8,
  Transform = 9,
  DoNothing = 10,
};

// Whom the action reaches: a whole side, or the targets chosen for it.
enum class TargetScope : std::uint8_t { Party = 0, Troop = 1, Chosen = 2 };

enum class StateChangeKind : std::uint16_t { Inflicted = 1, AlreadyHeld = 2, Removed = 3, ReleasedByDamage = 4 };

struct StateChange {
  StateChangeKind kind = StateChangeKind::Inflicted;
  std::uint16_t state_id = 0;

  friend bool operator==(const StateChange&, const StateChange&) = default;
};

// One rank step (+1 or -1) of an attribute's resistance.
struct AttributeShift {
  std::int16_t attribute_id = 0;
  std::int16_t step = 0;

  friend bool operator==(const AttributeShift&, const AttributeShift&) = default;
};

struct AttackPayload {
  // 1, or 2 for an enemy's double attack.
  std::int32_t repeat = 1;
  // Hits of the first weapon when a two-weapon attack splits its hits;
  // -1 when the hits are not split.
  std::int32_t first_weapon_hits = -1;
  // The user's charge flag when the action was built.
  bool charged = false;
};

struct SkillPayload {
  lcf::Skill skill;
  // The item the skill is cast through, if any.
  std::optional<lcf::Item> item;
};

struct ItemPayload {
  lcf::Item item;
};

struct SelfDestructPayload {
  // Until the effect on the user was applied.
  bool pending = true;
};

struct TransformPayload {
  std::int32_t enemy_id = 0;
};

using ActionPayload =
    std::variant<std::monostate, AttackPayload, SkillPayload, ItemPayload, SelfDestructPayload, TransformPayload>;

// A change of HP, SP or a battle parameter, when `set`; `absorb`: the user
// gains what the target loses.
struct ValueChange {
  std::int32_t change = 0;
  bool set = false;
  bool absorb = false;

  friend bool operator==(const ValueChange&, const ValueChange&) = default;
};

// The battle parameters in the order their changes apply.
enum class BattleParameter : std::uint8_t { Attack = 0, Defense = 1, Spirit = 2, Agility = 3 };

// What the action does to its current target.
struct ActionResult {
  ValueChange hp;
  ValueChange sp;
  // Indexed by BattleParameter.
  std::array<ValueChange, 4> parameters{};
  std::vector<StateChange> state_changes;
  std::vector<AttributeShift> attribute_shifts;
  // Switch turned ON by a switch skill or item; 0: none.
  std::int32_t switch_id = 0;
  bool success = false;
  // The effect helps the target.
  bool positive = false;
  bool critical = false;
  // A state change took death from a target that was dead then.
  bool death_removed = false;

  // Back to no effect, keeping the lists' storage: an action clears its
  // result for every target it executes on.
  void clear();

  friend bool operator==(const ActionResult&, const ActionResult&) = default;
};

struct BattleAction {
  std::vector<BattlerRef> targets;
  // Targets chosen when the action was built; resolving cuts a chosen list
  // back to it.
  std::uint64_t chosen_count = 0;
  // The current target; the list length: none.
  std::uint64_t current = 0;
  ActionResult result;
  // Switches an enemy's action pattern turns when the action is carried out.
  std::vector<std::int32_t> switches_on;
  std::vector<std::int32_t> switches_off;
  ActionPayload payload;
  BattlerRef source;
  // The target whose reflection turned the action round.
  std::optional<BattlerRef> reflected_from;
  std::int32_t hits_done = 0;
  std::int32_t hit_count = 1;
  TargetScope target_scope = TargetScope::Chosen;
  BattleActionKind kind = BattleActionKind::None;

  // --- Targets and costs (action_targets.cpp) ---
  // The hit count from the user's weapons; `split` lets two weapons strike
  // their own hits one after the other.
  void compute_hit_count(bool split, const runtime::GameParts& game);
  // Which weapons strike the next hit: 0 all, 1 the first, 2 the second.
  std::uint8_t weapon_choice() const;
  bool is_valid_target(const BattlerRef& target, const runtime::GameParts& game) const;
  // Once, when the action starts: the targets fixed and the costs paid.
  // Whether a valid current target exists.
  bool resolve_targets(const runtime::GameParts& game);
  bool next_target(const runtime::GameParts& game);
  // A skill meeting a target that reflects magic turns round.
  bool apply_reflection(const runtime::GameParts& game);
  bool add_targets(bool redirect, std::uint64_t index, const runtime::GameParts& game);
  bool is_still_usable(const runtime::GameParts& game) const;
  // Starts the animation on the valid targets and the dead party members;
  // the frames it lasts (0: none).
  std::int32_t start_animation(std::int32_t animation_id, BattleState& battle, const runtime::GameParts& game) const;
  void apply_switches(const runtime::GameParts& game) const;

  // --- Presentation (action_presentation.cpp) ---
  std::int32_t battler_pose() const;
  std::int32_t movement(const runtime::GameParts& game) const;
  std::int32_t animation_id(std::int32_t index, const runtime::GameParts& game) const;
  std::optional<lcf::Sound> sound_effect(const runtime::GameParts& game) const;

  // --- Execution (action_execution.cpp) ---
  // Rolls the result on the current target (battle condition c).
  bool execute(std::int32_t condition, const runtime::GameParts& game);
  // Writes the result into the battlers, switches and states.
  void apply_result(const runtime::GameParts& game, const HookContext* hooks);

  bool has_current() const { return current < targets.size(); }
  const BattlerRef& current_target() const { return targets[current]; }
  // The payload when it is of the given type.
  template <typename Payload>
  Payload* payload_as() {
    return std::get_if<Payload>(&payload);
  }
  template <typename Payload>
  const Payload* payload_as() const {
    return std::get_if<Payload>(&payload);
  }
};

}  // namespace corvalen::battle
