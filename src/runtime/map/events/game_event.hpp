// One map event at run time: its movement record, the page whose start
// conditions hold, the stored event it came from and, for a parallel page,
// the state of the interpreter that runs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "lcf/map/map.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "lcf/save/save_map_event.hpp"
#include "runtime/map/characters/game_character.hpp"

namespace corvalen::lcf {
struct SaveInventory;
}

namespace corvalen::runtime {

class GameMap;
class GameRng;
class GameSwitches;
class GameVariables;
struct GameActor;
struct MapUpdateContext;
using GameParty = lcf::SaveInventory;

// How a page starts (its trigger).
namespace page_trigger {
inline constexpr std::int32_t kDecisionKey = 0;
inline constexpr std::int32_t kPlayerTouch = 1;
inline constexpr std::int32_t kEventTouch = 2;
inline constexpr std::int32_t kAutorun = 3;
inline constexpr std::int32_t kParallel = 4;
}  // namespace page_trigger

// What page conditions read; built by the caller for each refresh.
struct EventRefreshContext {
  const GameSwitches& switches;
  const GameVariables& variables;
  const GameParty& party;
  const std::vector<GameActor>& actors;
  std::int32_t engine_flags = 0;
  // The 2003 bit, else the game's RPG2k3Commands setting.
  bool rpg2003 = false;
};

// Whether the page's start conditions hold, tested in the editor's order.
bool page_conditions_met(const lcf::EventPage& page, const EventRefreshContext& context);

struct GameEvent {
  std::optional<std::size_t> active_page;
  GameCharacter character;
  std::int32_t event_id = 0;
  // Position in the active page's own move route.
  std::int32_t page_route_index = 0;
  // Started, waiting for the map scene to run it.
  bool starting = false;
  bool triggered_by_decision_key = false;
  lcf::Event event;
  // Present while the active page is parallel; the map scene runs it.
  std::optional<lcf::SaveEventExecState> parallel_interpreter;
  // The active page's frequency, restored when a forced route ends.
  std::int32_t page_move_frequency = 2;

  // Built on `map_id` at the stored event's cell, with its page chosen.
  static GameEvent create(std::int32_t map_id, const lcf::Event& stored, const EventRefreshContext& context,
                          GameRng& rng);

  // The active page, or none.
  const lcf::EventPage* page() const;

  // Chooses the page again: the last page whose conditions hold wins; the
  // same page changes nothing.
  void refresh_page(const EventRefreshContext& context, GameRng& rng);
  // True for every autorun page; starts it when it can.
  bool check_autorun();
  // Started by the player; `face_player` turns it toward the player's cell,
  // the near way round on a looping map.
  bool start(bool by_decision_key, bool face_player, std::int32_t player_x, std::int32_t player_y, bool loop_x,
             bool loop_y, std::int32_t map_width, std::int32_t map_height);

  lcf::SaveMapEvent to_save() const;
  void apply_save(const lcf::SaveMapEvent& saved);

  // The per-frame update of the event at `index` (forced route, autorun,
  // touch, page movement, flash, motion, animation).
  static void update(GameMap& map, std::size_t index, MapUpdateContext& context);
  // The page movements.
  static void move_random(GameMap& map, std::size_t index, MapUpdateContext& context);
  static void move_back_and_forth(GameMap& map, std::size_t index, bool vertical, MapUpdateContext& context);
  static void move_toward_player(GameMap& map, std::size_t index, bool toward, MapUpdateContext& context);
  static void check_event_touch(GameMap& map, std::size_t index, MapUpdateContext& context);
};

}  // namespace corvalen::runtime
