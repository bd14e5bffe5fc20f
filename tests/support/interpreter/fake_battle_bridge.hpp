// A BattleBridge for tests: settable answers, every call recorded by name,
// and the animations shown and HP changes queued recorded with their
// arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"

namespace corvalen::interpreter::testing {

// Each override notes its name and then answers from the public fields, which a test may change
// between calls. The comma in the return statements runs note first and yields the field after it.
// Setters do not feed back into the answers: request_battle_end leaves in_battle as it was, and
// queued HP changes are kept but not applied.
class FakeBattleBridge final : public BattleBridge {
 public:
  bool in_battle = true;
  bool enemies_defeated = false;
  std::int32_t turns = 0;
  std::int32_t condition = 0;
  bool escape_allowed = true;
  std::int32_t animation_frames = 0;
  std::string background;
  // Holds views, not copies, so note must be given text that outlives the bridge; the string
  // literals passed below do.
  std::vector<std::string_view> calls;
  // Animation id, target kind, target.
  std::vector<std::array<std::int32_t, 3>> animations;
  // Kind, target, amount.
  std::vector<std::array<std::int32_t, 3>> queued_events;

  bool battle_flag() override { return note("battle_flag"), in_battle; }
  bool all_enemies_defeated(const runtime::GameState&) override {
    return note("all_enemies_defeated"), enemies_defeated;
  }
  std::int32_t turn_count() override { return note("turn_count"), turns; }
  std::int32_t battle_value() override { return note("battle_value"), condition; }
  bool is_escape_allowed() override { return note("is_escape_allowed"), escape_allowed; }
  void set_battle_background(runtime::GameState&, std::string_view name) override {
    note("set_battle_background");
    background = name;
  }
  void request_battle_end(runtime::GameState&) override { note("request_battle_end"); }
  std::int32_t show_battle_animation(runtime::GameState&, std::int32_t id, std::int32_t kind,
                                     std::int32_t target) override {
    animations.push_back({id, kind, target});
    return note("show_battle_animation"), animation_frames;
  }
  void set_battle_flag(runtime::GameState&) override { note("set_battle_flag"); }
  void queue_battle_event(std::uint8_t kind, std::int32_t target, std::int32_t amount) override {
    queued_events.push_back({kind, target, amount});
    note("queue_battle_event");
  }
  // Shares enemies_defeated with the variant that takes a GameState; the two differ in the name
  // noted, which shows a test the path taken.
  bool all_enemies_defeated_without_state() override {
    return note("all_enemies_defeated_without_state"), enemies_defeated;
  }
  // Drops the name, so background keeps what set_battle_background last stored.
  void set_battle_background_without_state(std::string_view) override {
    note("set_battle_background_without_state");
  }
  void request_battle_end_without_state() override { note("request_battle_end_without_state"); }
  std::int32_t show_battle_animation_without_state(std::int32_t id, std::int32_t kind, std::int32_t target) override {
    // Goes into the same list as the variant with a state, in call order.
    animations.push_back({id, kind, target});
    return note("show_battle_animation_without_state"), animation_frames;
  }
  void set_battle_flag_without_state() override { note("set_battle_flag_without_state"); }

 private:
  void note(std::string_view name) { calls.push_back(name); }
};

}  // namespace corvalen::interpreter::testing
