// The interpreter's only way into a running battle. The map's interpreters
// get the null implementation, which answers as if no battle ran; a battle
// scene hands its own to the battle's interpreter.
//
// The operations that change the battle come in pairs: one with the game
// state handle the RuntimeBridge offers, and one without it for a bridge
// that offers none. Implementations act only in the first form; the second
// does nothing (or answers false or 0).
#pragma once

#include <cstdint>
#include <string_view>

namespace corvalen::runtime {
class GameState;
}

namespace corvalen::interpreter {

class BattleBridge {
 public:
  virtual ~BattleBridge() = default;

  virtual bool battle_flag() = 0;
  virtual bool all_enemies_defeated(const runtime::GameState& state) = 0;
  virtual std::int32_t turn_count() = 0;
  // With b = 0: turn == a; otherwise turn >= a and (turn - a) a multiple
  // of b. Computed in 64 bits, so no input overflows.
  virtual bool is_turn_condition_met(std::int32_t turn, std::int32_t a, std::int32_t b);
  // The battle condition (1..4, else 0).
  virtual std::int32_t battle_value() = 0;
  virtual bool is_escape_allowed() = 0;
  virtual void set_battle_background(runtime::GameState& state, std::string_view name) = 0;
  // The battle finishes with result 3 at its next update.
  virtual void request_battle_end(runtime::GameState& state) = 0;
  // Target kinds: 0 troop member by index, 1 every living troop member, 2
  // actor by id, 3 every living party member. The length in frames.
  virtual std::int32_t show_battle_animation(runtime::GameState& state, std::int32_t animation_id,
                                             std::int32_t target_kind, std::int32_t target) = 0;
  // The battle rebuilds its command lists at its next update.
  virtual void set_battle_flag(runtime::GameState& state) = 0;
  // kind 0 an actor by id, 1 a troop member by index.
  virtual void queue_battle_event(std::uint8_t kind, std::int32_t target, std::int32_t amount) = 0;
  virtual bool all_enemies_defeated_without_state() = 0;
  virtual void set_battle_background_without_state(std::string_view name) = 0;
  virtual void request_battle_end_without_state() = 0;
  virtual std::int32_t show_battle_animation_without_state(std::int32_t animation_id, std::int32_t target_kind,
                                                           std::int32_t target) = 0;
  virtual void set_battle_flag_without_state() = 0;
};

// No battle runs: false, 0, escape allowed, and nothing happens.
class NullBattleBridge final : public BattleBridge {
 public:
  bool battle_flag() override { return false; }
  bool all_enemies_defeated(const runtime::GameState&) override { return false; }
  std::int32_t turn_count() override { return 0; }
  std::int32_t battle_value() override { return 0; }
  bool is_escape_allowed() override { return true; }
  void set_battle_background(runtime::GameState&, std::string_view) override {}
  void request_battle_end(runtime::GameState&) override {}
  std::int32_t show_battle_animation(runtime::GameState&, std::int32_t, std::int32_t, std::int32_t) override {
    return 0;
  }
  void set_battle_flag(runtime::GameState&) override {}
  void queue_battle_event(std::uint8_t, std::int32_t, std::int32_t) override {}
  bool all_enemies_defeated_without_state() override { return false; }
  void set_battle_background_without_state(std::string_view) override {}
  void request_battle_end_without_state() override {}
  std::int32_t show_battle_animation_without_state(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  void set_battle_flag_without_state() override {}
};

// The one shared null bridge; it holds no data.
NullBattleBridge& null_battle_bridge();

}  // namespace corvalen::interpreter
