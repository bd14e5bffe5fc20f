/*
 * Empties what one interpreter update left behind, in a fixed order: the interpreter's request,
 * then scene actions until none is pending, then the teleport. Each slot is reset as it is read,
 * so a second call with nothing newly posted records nothing.
 */
#include "support/interpreter/scene_stand_in.hpp"

#include <utility>
#include <variant>

#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {

namespace {

constexpr std::uint32_t kPlayer = 10001;
constexpr std::int32_t kKeepDirection = -1;

}  // namespace

void SceneStandIn::serve(runtime::GameState& state, Interpreter& interpreter) {
  GameStateBridge bridge(state);
  if (!std::holds_alternative<requests::None>(interpreter.request)) {
    // The pointer looks into the request itself, so the player is moved before the exchange below
    // replaces that value.
    if (const auto* quick = std::get_if<requests::QuickTeleport>(&interpreter.request)) {
      bridge.set_character_location(kPlayer, quick->map_id, quick->x, quick->y, kKeepDirection);
    }
    requests.push_back(std::exchange(interpreter.request, requests::None{}));
  }

  // A result may ask for another scene (a lost battle for the game over);
  // results are handed back once, so this ends.
  while (!std::holds_alternative<runtime::scene_actions::None>(state.pending_scene_action)) {
    // The slot is cleared before any result is applied; clearing it afterwards would wipe out an
    // action that the result posts.
    const runtime::SceneAction action = std::exchange(state.pending_scene_action, runtime::scene_actions::None{});
    const auto* push = std::get_if<runtime::scene_actions::Push>(&action);
    // An action other than a push is consumed without being recorded.
    if (push == nullptr) continue;
    scenes.push_back(push->request);
    if (std::holds_alternative<runtime::scene_requests::Shop>(push->request) && shop_result_) {
      interpreter.apply_shop_result(*shop_result_);
    }
    if (std::holds_alternative<runtime::scene_requests::Battle>(push->request) && battle_outcome_) {
      interpreter.apply_battle_result(bridge, *battle_outcome_);
    }
  }

  if (state.pending_teleport.pending) {
    const runtime::PendingTeleport teleport = std::exchange(state.pending_teleport, runtime::PendingTeleport{});
    bridge.set_character_location(kPlayer, teleport.map_id, teleport.x, teleport.y, teleport.direction);
    teleports.push_back(teleport);
  }
}

}  // namespace corvalen::interpreter::testing
