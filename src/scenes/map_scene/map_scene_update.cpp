// One frame of play on the map: MapScene::update and its steps.
#include <utility>
#include <variant>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/map_scene.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace requests = interpreter::requests;
namespace actions = runtime::scene_actions;
using interpreter::InterpreterRequest;
using runtime::InputButton;

// The database's common event when it runs as a parallel process now:
// trigger 4 and, when it has one, its switch ON.
const lcf::CommonEvent* active_parallel_common_event(const runtime::GameParts& game, std::int32_t id) {
  // Ids count from 1, so id 1 reads element 0. The range check has to come before the subtraction
  // and the lookup, as an id of 0 or one past the list has no record and yields null.
  const auto& common_events = game.database.commonevents;
  if (id < 1 || static_cast<std::size_t>(id) > common_events.size()) return nullptr;
  const lcf::CommonEvent& common_event = common_events[static_cast<std::size_t>(id) - 1];
  if (common_event.trigger != runtime::page_trigger::kParallel) return nullptr;
  if (common_event.switch_flag && !game.switches.get(common_event.switch_id)) return nullptr;
  return &common_event;
}

// The event's page when the event runs in parallel: not erased, its active
// page a parallel process with commands.
const lcf::EventPage* parallel_page(const runtime::GameEvent& event) {
  // The page can be null, so it is tested before its trigger and commands are read. A page without
  // commands counts as not parallel, which keeps the caller from pushing an empty frame for it.
  const lcf::EventPage* page = event.page();
  if (!event.character.active || page == nullptr || page->trigger != runtime::page_trigger::kParallel ||
      page->event_commands.empty()) {
    return nullptr;
  }
  return page;
}

// Runs the interpreter for the frame and collects the request it posts.
void run_parallel(interpreter::Interpreter& parallel, interpreter::RuntimeBridge& bridge,
                  std::vector<InterpreterRequest>& collected) {
  parallel.update(bridge, interpreter::null_battle_bridge(), true);
  // Taking the request out leaves None behind, so the same request is not collected again next
  // frame. Requests are gathered rather than served here, because serving waits until both
  // parallel passes are over.
  InterpreterRequest request = std::exchange(parallel.request, requests::None{});
  if (!std::holds_alternative<requests::None>(request)) collected.push_back(std::move(request));
}

// Requests after which the main interpreter's frame stops, even when serving them gave no scene
// action. serve_main_request asks this; requests from parallel processes are not checked against
// it.
bool ends_update(const InterpreterRequest& request) {
  return std::holds_alternative<requests::ShowScreen>(request) ||
         std::holds_alternative<requests::EraseScreen>(request) ||
         std::holds_alternative<requests::CallInn>(request);
}

}  // namespace

// The steps run in a fixed order: teleport, message window, main interpreter, parallel processes,
// map, sprites, then scene changes. A step that ends the frame returns at once and the later ones
// wait for another call. In the optional results, an empty one means carry on, while one holding
// actions::None ends the frame without changing scene.
SceneAction MapScene::update(const runtime::GameParts& game) {
  run_key_patch(game);
  // Once the erase has started the teleport is served at the top of each frame, and while that
  // returns true no interpreter runs and the map stands still.
  if ((teleport_erase_started_ || game.pending_teleport.pending) && serve_pending_teleport(game)) {
    return actions::None{};
  }
  update_message_window(game);
  // A request still held from before this frame is served first, so the interpreter does not run
  // on past something it is waiting for.
  if (auto ended = serve_main_request(game)) return std::move(*ended);
  // A new event may start only when the main interpreter has no frames left; otherwise the running
  // event goes on.
  if (interpreter_.stack.empty()) interpreter_.start_triggered_event(game.record());
  {
    interpreter::GameStateBridge bridge(game.record());
    interpreter_.update(bridge, interpreter::null_battle_bridge(), true);
  }
  // Serves what the interpreter posted just now, in the same frame. If this ends the frame, the
  // parallel processes and the map are not updated.
  if (auto ended = serve_main_request(game)) return std::move(*ended);

  std::vector<InterpreterRequest> requests;
  run_parallel_common_events(game, requests);
  run_parallel_map_events(game, requests);
  if (auto action = serve_parallel_requests(game, requests)) return std::move(*action);
  // While a screen transition runs, the interpreters above have had their turn but the map, the
  // sprites and the scene calls below are held back.
  if (game.graphics.transition.running()) return actions::None{};

  // The flag is true while the main interpreter has frames or a message is active. Parallel
  // processes do not count towards it.
  game.record().update_map(!interpreter_.stack.empty() || game.message.is_active());
  // Catches a teleport that became pending after the check at the top, before the sprites are
  // updated for the old position.
  if (game.pending_teleport.pending && serve_pending_teleport(game)) return actions::None{};
  if (spriteset_) spriteset_->update(game);
  // The posted action is swapped for None, so it is handed out once. It takes precedence over the
  // buttons read in check_scene_calls.
  SceneAction posted = std::exchange(game.record().pending_scene_action, actions::None{});
  if (!std::holds_alternative<actions::None>(posted)) {
    store_interpreter_states(game);
    return posted;
  }
  return check_scene_calls(game);
}

void MapScene::run_key_patch(const runtime::GameParts& game) {
  if (!game.game_config.key_patch.value) return;
  interpreter::GameStateKeyPatchHost host(game.record());
  game.key_patch.update(host);
}

void MapScene::update_message_window(const runtime::GameParts& game) {
  if (!message_window_) return;
  message_window_->update(game);
}

// Takes the main interpreter's request and clears it in one step, so the two calls in update
// cannot serve it twice. A scene action is returned after the interpreter states are stored; a
// request named by ends_update gives None, which still ends the frame; anything else gives an
// empty result and the frame goes on.
std::optional<SceneAction> MapScene::serve_main_request(const runtime::GameParts& game) {
  const InterpreterRequest request = std::exchange(interpreter_.request, requests::None{});
  if (std::holds_alternative<requests::None>(request)) return std::nullopt;
  if (auto action = serve_request(game, request)) {
    store_interpreter_states(game);
    return action;
  }
  if (ends_update(request)) return actions::None{};
  return std::nullopt;
}

void MapScene::run_parallel_common_events(const runtime::GameParts& game, std::vector<InterpreterRequest>& collected) {
  interpreter::GameStateBridge bridge(game.record());
  // By index: the list is the game's, and nothing below may keep a
  // reference into it across an interpreter's update.
  for (std::size_t slot = 0; slot < game.map.common_event_slots.size(); ++slot) {
    const std::int32_t id = game.map.common_event_slots[slot].common_event_id;
    // Read before the run, so an event that turns off its own switch and finishes in this run
    // keeps its interpreter until the next frame, where the empty stack gets it erased.
    const lcf::CommonEvent* active = active_parallel_common_event(game, id);
    auto found = common_event_interpreters_.find(id);
    if (active != nullptr) {
      if (found == common_event_interpreters_.end()) {
        found = common_event_interpreters_.emplace(id, interpreter::Interpreter(false)).first;
      }
      // Commands are pushed only onto an empty stack: a process that is partway through continues,
      // and one that has finished starts over from its first command.
      if (!active->event_commands.empty() && found->second.stack.empty()) {
        // A full stack is left as it is.
        (void)found->second.push_frame(bridge, interpreter::triggers::kParallel, interpreter::FrameKind::CommonEvent,
                                       active->event_commands, id, 0);
      }
    } else if (found == common_event_interpreters_.end()) {
      continue;
    } else if (found->second.stack.empty()) {
      common_event_interpreters_.erase(found);
      continue;
    }
    run_parallel(found->second, bridge, collected);
    // Switched off: it finished its commands and goes.
    if (active == nullptr && found->second.stack.empty()) common_event_interpreters_.erase(found);
  }
}

// Gives each parallel map event its own interpreter, kept by event id between frames. An event
// that stops being parallel still runs the commands it has left, and its interpreter is dropped
// when the stack is empty.
void MapScene::run_parallel_map_events(const runtime::GameParts& game, std::vector<InterpreterRequest>& collected) {
  interpreter::GameStateBridge bridge(game.record());
  for (std::size_t index = 0; index < game.map.events.size(); ++index) {
    const std::int32_t event_id = game.map.events[index].event_id;
    const lcf::EventPage* page = parallel_page(game.map.events[index]);
    auto found = event_interpreters_.find(event_id);
    if (page != nullptr) {
      if (found == event_interpreters_.end()) {
        found = event_interpreters_.emplace(event_id, interpreter::Interpreter(false)).first;
      }
      interpreter::Interpreter& parallel = found->second;
      // The event changed pages: the new page starts from its first command.
      if (!parallel.stack.empty() && parallel.stack.front().maniac_event_page_id > 0 &&
          parallel.stack.front().maniac_event_page_id != page->id) {
        // With page 2 on the stack and page 3 now active, the old frames go and the push below
        // starts page 3. A bottom frame whose page id is 0 is not compared and runs on.
        parallel.clear();
      }
      if (parallel.stack.empty()) {
        (void)parallel.push_frame(bridge, interpreter::triggers::kParallel, interpreter::FrameKind::MapEvent,
                                  page->event_commands, event_id, page->id);
      }
    } else if (found == event_interpreters_.end()) {
      continue;
    } else if (found->second.stack.empty()) {
      event_interpreters_.erase(found);
      continue;
    }
    run_parallel(found->second, bridge, collected);
    // The event is looked up again because the commands just run may have changed its page or the
    // list. The page found before the run is not reused.
    const runtime::GameEvent* event = game.map.find_event(event_id);
    const bool still_parallel = event != nullptr && parallel_page(*event) != nullptr;
    if (!still_parallel && found->second.stack.empty()) event_interpreters_.erase(found);
  }
}

std::optional<SceneAction> MapScene::serve_parallel_requests(const runtime::GameParts& game,
                                                             std::span<const InterpreterRequest> requests) {
  // Later requests are still served after one has given an action, since their effects must not be
  // lost. With two actions in one frame, the first is returned and the second dropped.
  std::optional<SceneAction> first;
  for (const InterpreterRequest& request : requests) {
    auto action = serve_request(game, request);
    if (action && !first) first = std::move(action);
  }
  if (first) store_interpreter_states(game);
  return first;
}

SceneAction MapScene::check_scene_calls(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  // A message window that is already closing counts as quiet, so the menu can open without waiting
  // for its last frames.
  const bool window_quiet = !message_window_ || !message_window_->visible ||
                            (message_window_->open_frames > 0 && message_window_->closing);
  if (interpreter_.stack.empty() && window_quiet) {
    // The menu needs the system's permission and the debug screen needs test play. If both are
    // asked for in one frame, the menu wins.
    const bool menu = input.is_trigger_free(InputButton::CANCEL) && game.system.menu_allowed;
    if (menu || (input.is_triggered(InputButton::DEBUG_MENU) && game.test_play)) {
      play_system_se(game, kDecisionSe);
      game.map.player.menu_calling = false;
      store_interpreter_states(game);
      if (menu) return actions::Push{runtime::scene_requests::Menu{.command_index = 0}};
      return actions::Push{runtime::scene_requests::Debug{}};
    }
  }
  // Outside the quiet check above, so settings open even during an event or a message.
  if (input.is_triggered(InputButton::SETTINGS_MENU)) {
    store_interpreter_states(game);
    return actions::Push{runtime::scene_requests::Settings{}};
  }
  if (input.is_triggered(InputButton::RESET)) return actions::ReturnToTitle{};
  // An empty party has no living member either, so it is ruled out first; otherwise a game without
  // party members would end at once.
  if (!game.party.party.empty() && !runtime::party_has_living_member(game.party, game.actors)) {
    return actions::Push{runtime::scene_requests::GameOver{}};
  }
  return actions::None{};
}

}  // namespace corvalen::scenes
