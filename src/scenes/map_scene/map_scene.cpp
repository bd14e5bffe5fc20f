// The map scene's set-up, stored states, the scene protocol, drawing and
// queries. The frame's update is in map_scene_update.cpp, the requests and
// teleports in map_scene_requests.cpp.
#include "scenes/map_scene/map_scene.hpp"

#include <algorithm>
#include <ranges>
#include <utility>

#include "gfx/transition/screen_copy.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/fade_in.hpp"
#include "scenes/map_scene/interpreter_states.hpp"
#include "scenes/map_scene/system_transitions.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kMessageWidth = 320;
constexpr std::int32_t kMessageHeight = 80;
constexpr std::uint8_t kFade = 1;
// Used when the debug screen opens, at the kind's own length.
constexpr std::uint8_t kCutToOld = 36;

}  // namespace

MapScene::MapScene(bool restore) : restore_(restore) {}

void MapScene::start(const runtime::GameParts& game) { setup(game); }

// Runs on start, on a resume onto another map and after a load, so members may already exist: the
// renderer is then refreshed instead of rebuilt, and the message window is kept with whatever it
// shows.
void MapScene::setup(const runtime::GameParts& game) {
  map_id_ = game.map.player.map_id;
  teleport_erase_started_ = false;
  // The table is keyed by event id, and ids of the new map can equal those of the old one, so an
  // entry left here would run for the wrong event. Common events do not belong to a map; their
  // interpreters stay unless the states are restored.
  event_interpreters_.clear();
  if (restore_) {
    restore_interpreters(game);
    // Restoring happens once. With the flag left set, a later setup on a map change would replace
    // the running interpreters with stored states.
    restore_ = false;
  }
  if (spriteset_) {
    spriteset_->refresh_tilemaps(game);
  } else {
    spriteset_.emplace(game);
  }
  if (!message_window_) {
    // On a 320 by 240 screen this gives x = (320 - 320) / 2 = 0 and y = 240 - 80 = 160. On a wider
    // screen, say 426, x is 53 and the window stays centred at the bottom edge.
    message_window_ = MessageWindow::make(game, (game.screen_width - kMessageWidth) / 2,
                                          game.screen_height - kMessageHeight, kMessageWidth, kMessageHeight);
  }
  game.map.play_map_music(game.map_tree, game.system, game.sound_context());
}

void MapScene::restore_interpreters(const runtime::GameParts& game) {
  const SaveFlags flags = save_flags(game);
  interpreter_.clear();
  common_event_interpreters_.clear();
  // Here any frame with commands is enough, while a parallel state needs them in its first frame.
  // Without one the main interpreter stays cleared.
  if (std::ranges::any_of(game.map.foreground_exec_state.stack,
                          [](const lcf::SaveEventExecFrame& frame) { return !frame.commands.empty(); })) {
    interpreter_.restore_save_state(game.map.foreground_exec_state, flags.is_2003, flags.maniac);
  }
  for (runtime::GameEvent& event : game.map.events) {
    if (!event.parallel_interpreter || !runs_commands(*event.parallel_interpreter)) continue;
    interpreter::Interpreter restored = restored_interpreter(*event.parallel_interpreter, flags);
    // A first frame with page id 0 does not say which page it came from, so it takes the id of the
    // event's current page. It stays 0 when the event has no page.
    if (!restored.stack.empty() && restored.stack.front().maniac_event_page_id == 0) {
      const lcf::EventPage* page = event.page();
      restored.stack.front().maniac_event_page_id = page != nullptr ? page->id : 0;
    }
    event_interpreters_.insert_or_assign(event.event_id, std::move(restored));
  }
  for (const runtime::CommonEventSlot& slot : game.map.common_event_slots) {
    if (!slot.state || !runs_commands(*slot.state)) continue;
    common_event_interpreters_.insert_or_assign(slot.common_event_id, restored_interpreter(*slot.state, flags));
  }
}

// Every event and every slot is written, also those without an interpreter: their old state is
// replaced by none, so a finished parallel event does not come back on the next restore.
void MapScene::store_interpreter_states(const runtime::GameParts& game) {
  const SaveFlags flags = save_flags(game);
  game.map.foreground_exec_state = interpreter_.to_save_state(flags.is_2003, flags.maniac);
  for (runtime::GameEvent& event : game.map.events) {
    event.parallel_interpreter = saved_state_of(event_interpreters_, event.event_id, flags);
  }
  for (runtime::CommonEventSlot& slot : game.map.common_event_slots) {
    slot.state = saved_state_of(common_event_interpreters_, slot.common_event_id, flags);
  }
}

void MapScene::resume(const runtime::GameParts& game, SceneType removed) {
  if (removed == SceneType::Debug) {
    // The debug screen may have started an event by adding a frame to the
    // saved state.
    const SaveFlags flags = save_flags(game);
    // Both depths are counted in saved form. With 2 frames running, a saved stack of 3 means one
    // was added and the interpreter is reloaded from it; a saved stack of 2 leaves the interpreter
    // as it is.
    const std::size_t running = interpreter_.to_save_state(flags.is_2003, flags.maniac).stack.size();
    if (game.map.foreground_exec_state.stack.size() > running) {
      interpreter_.restore_save_state(game.map.foreground_exec_state, flags.is_2003, flags.maniac);
    }
  } else if (removed == SceneType::Battle) {
    // An empty name means that there is no music to go back to, and nothing new is started.
    if (!game.system.before_battle_music.name.empty()) {
      runtime::play_bgm(game.system, game.system.before_battle_music,
                        game.sound_context());
    }
    game.pictures.erase_on_battle_end(game.windows);
  }
  // map_id_ still names the map this scene was last set up for, so a difference means the player
  // was moved while the scene was covered. The interpreters and the renderer then belong to the
  // old map and need the full setup.
  if (game.map.player.map_id != map_id_) {
    setup(game);
  } else if (spriteset_) {
    for (ShadowSprite& shadow : spriteset_->shadow_sprites()) shadow.load_graphic(game);
  }
}

void MapScene::transition_in(const runtime::GameParts& game, SceneType previous) {
  // A screen erased by an event stays black after the return; a fade here would reveal the map
  // before a ShowScreen request does.
  if (screen_erased_) return;
  if (previous != SceneType::Battle) {
    fade_in_from_black(game.graphics);
    return;
  }
  show_from_black(game.graphics,
                  system_transition_kind(game.database.system, game.system, SystemTransition::BattleEndShow));
}

// The choice of scene also decides whether an erased screen survives. Battle, Debug, Settings and
// Language keep screen_erased_, so transition_in starts nothing on the way back; the game over and
// the remaining scenes clear it, so the map can fade in again.
void MapScene::transition_out(const runtime::GameParts& game, SceneType next) {
  gfx::Transition& transition = game.graphics.transition;
  switch (next) {
    case SceneType::Battle:
      transition.start_erase(
          system_transition_kind(game.database.system, game.system, SystemTransition::BattleStartErase),
          gfx::screen_copy(game.graphics.frame), std::nullopt);
      return;
    case SceneType::Debug:
      transition.start_erase(kCutToOld, gfx::screen_copy(game.graphics.frame), std::nullopt);
      return;
    case SceneType::GameOver:
      screen_erased_ = false;
      transition.start_erase(kFade, gfx::screen_copy(game.graphics.frame), std::nullopt);
      return;
    case SceneType::Settings:
    case SceneType::Language:
      break;
    default:
      screen_erased_ = false;
  }
  fade_out_to_black(game.graphics);
}

void MapScene::suspend(const runtime::GameParts& game, SceneType) {
  game.map.player.menu_calling = false;
  store_interpreter_states(game);
}

void MapScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  const gfx::Transition& transition = game.graphics.transition;
  // Black stands in for the map only while no transition runs; during one the map itself is drawn.
  // The message windows are drawn in both cases, so a message can be read on an erased screen.
  if ((screen_erased_ || transition.erased) && !transition.running()) {
    frame.fill_blend({0, 0, static_cast<std::int32_t>(frame.width()), static_cast<std::int32_t>(frame.height())},
                     0xFF000000);
  } else if (spriteset_) {
    spriteset_->draw(game, message_top(game), frame);
  }
  draw_message_windows(frame);
}

void MapScene::draw_message_windows(gfx::Bitmap& frame) {
  if (!message_window_) return;
  gfx::draw_window_skin(*message_window_, frame);
  gfx::draw_window_skin(message_window_->number_window, frame);
  gfx::draw_window_skin(message_window_->gold_window, frame);
}

std::int32_t MapScene::message_top(const runtime::GameParts& game) const {
  return message_window_ ? message_window_->y : game.screen_height - kMessageHeight;
}

void MapScene::update_background(const runtime::GameParts& game) {
  if (spriteset_) spriteset_->refresh_tilemaps(game);
}

// Each result counts only together with the scene that gives it. The "no result" values leave the
// interpreter's waiting command untouched.
void MapScene::receive_result(const runtime::GameParts& game, SceneType removed, std::uint8_t shop, std::uint8_t battle) {
  if (removed == SceneType::Battle && battle != kNoBattleResult) {
    interpreter::GameStateBridge bridge(game.record());
    interpreter_.apply_battle_result(bridge, battle);
  } else if (removed == SceneType::Shop && shop != kNoShopResult) {
    // 1: something was bought or sold.
    interpreter_.apply_shop_result(shop == 1);
  }
}

bool MapScene::interpreter_flag() const { return !interpreter_.stack.empty(); }

bool MapScene::has_running_event() const {
  const auto waits = [](const interpreter::Interpreter& i) { return i.key_input_wait.wait; };
  return waits(interpreter_) || std::ranges::any_of(event_interpreters_ | std::views::values, waits) ||
         std::ranges::any_of(common_event_interpreters_ | std::views::values, waits);
}

std::uint32_t MapScene::choice_count() const {
  if (!message_window_ || !message_window_->visible) return 0;
  const runtime::MessageContent& message = message_window_->message;
  if (message.choice_start < 0) return 0;
  // With 4 lines and choice_start 1 the count is 3. A start beyond the last line, or a message
  // without lines, gives a negative difference, which is held at 0 before the cast to unsigned. A
  // negative start means the message has no choices.
  const std::int64_t lines = message.lines ? static_cast<std::int64_t>(message.lines->size()) : 0;
  return static_cast<std::uint32_t>(std::max<std::int64_t>(lines - message.choice_start, 0));
}

bool MapScene::is_message_active() const {
  return message_window_ && message_window_->visible && message_window_->number_window.visible;
}

void MapScene::publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const {
  if (!screen_erased_ && message_window_) message_window_->publish_text_layout(blocks);
}

std::shared_ptr<const interpreter::InterpreterSnapshot> MapScene::interpreter_snapshot() const {
  // The snapshot describes the main interpreter; of the parallel ones it is given just the number,
  // map events and common events together.
  return std::make_shared<const interpreter::InterpreterSnapshot>(
      interpreter_.debug_snapshot(event_interpreters_.size() + common_event_interpreters_.size()));
}

void MapScene::prepare_save(const runtime::GameParts& game) { store_interpreter_states(game); }

}  // namespace corvalen::scenes
