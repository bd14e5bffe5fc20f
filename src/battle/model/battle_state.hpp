// What one battle knows about itself, from its set-up on the game state to
// its tear-down, and the battle's side of the interpreter's BattleBridge:
// the battle's event pages reach the fight only through it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/animation_slot.hpp"
#include "battle/model/battler_ref.hpp"
#include "battle/model/pending_actions.hpp"
#include "interpreter/bridge/battle_bridge.hpp"

namespace corvalen::interpreter {
class Interpreter;
}

namespace corvalen::battle {

class BattleSpriteset;

// A damage number an event command asks the 2003 scene to show: kind 0
// names an actor by id, any other kind a troop member by index.
struct BattleEvent {
  std::int32_t target = 0;
  std::uint8_t kind = 0;
  std::int32_t value = 0;

  friend bool operator==(const BattleEvent&, const BattleEvent&) = default;
};

// What a battle is started with.
struct BattleSetup {
  std::int32_t troop_id = 0;
  std::string background_name;
  std::int32_t terrain_id = 0;
  // 1..4, any other value 0.
  std::int32_t condition = 0;
  // 1 or 2, any other value 0.
  std::int32_t formation = 0;
  bool escape_allowed = false;
};

class BattleState final : public interpreter::BattleBridge {
 public:
  BattleState();
  ~BattleState() override;
  BattleState(BattleState&&) noexcept;
  BattleState& operator=(BattleState&&) noexcept;

  // The animation on party members and the one on troop members.
  std::optional<AnimationSlot> slot_a;
  std::optional<AnimationSlot> slot_b;
  std::string background_name;
  std::vector<BattleEvent> event_queue;
  // The field, from set-up to tear-down.
  std::unique_ptr<BattleSpriteset> spriteset;
  PendingActions pending_actions;
  std::int32_t formation = 0;
  std::int32_t condition = 0;
  std::int32_t troop_id = 0;
  std::int32_t terrain_id = 0;
  // 0 at set-up; the scenes raise it at each turn's start.
  std::int32_t turn = 0;
  bool active = false;
  bool escape_allowed = false;
  // Asked for by an event command; the battle's frame step takes it.
  bool end_requested = false;
  bool party_commands_changed = false;

  // Prepares the game for the battle: the troop built (with its random
  // draws), every actor's per-battle block fresh with a random start value,
  // the party's armour states, the field built. Returns the battle's interpreter over the
  // troop's event pages.
  interpreter::Interpreter setup(const BattleSetup& setup, runtime::GameState& game);
  // Restores the game after the battle; nothing unless set up.
  void teardown(const runtime::GameParts& game);

  // Starts the database animation (ids below 1 name the first) on the
  // targets: those on the first target's side in one slot, the others in
  // the other. Returns the longer duration in frames; 0 when nothing
  // started. A negative explicit duration means none.
  std::int32_t show_animation(std::int32_t animation_id, std::span<const BattlerRef> targets,
                              std::array<std::uint8_t, 2> options, std::int32_t explicit_duration,
                              const runtime::GameParts& game);
  // One game frame of both slots; a slot is emptied at its duration.
  void update_animations(const runtime::GameParts& game);

  // --- BattleBridge ---
  bool battle_flag() override { return active; }
  // Every troop member is hidden or defeated; true for an empty troop.
  bool all_enemies_defeated(const runtime::GameState& state) override;
  std::int32_t turn_count() override { return turn; }
  std::int32_t battle_value() override { return condition; }
  bool is_escape_allowed() override { return escape_allowed; }
  void set_battle_background(runtime::GameState& state, std::string_view name) override;
  void request_battle_end(runtime::GameState& state) override;
  // Target kinds: 1 every existing troop member, 2 the actor by id, 3
  // every existing party member, any other a troop member by index. The
  // animation starts even without targets.
  std::int32_t show_battle_animation(runtime::GameState& state, std::int32_t animation_id,
                                     std::int32_t target_kind, std::int32_t target) override;
  void set_battle_flag(runtime::GameState& state) override;
  void queue_battle_event(std::uint8_t kind, std::int32_t target, std::int32_t amount) override;
  bool all_enemies_defeated_without_state() override { return false; }
  void set_battle_background_without_state(std::string_view) override {}
  void request_battle_end_without_state() override {}
  std::int32_t show_battle_animation_without_state(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  void set_battle_flag_without_state() override {}

 private:
  // Step 5 of set-up and tear-down alike.
  static void reset_actors(const runtime::GameParts& game);
};

}  // namespace corvalen::battle
