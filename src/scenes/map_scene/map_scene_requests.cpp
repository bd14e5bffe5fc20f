// What the map scene serves for its interpreters and for game code: the
// interpreter requests, the pending teleport behind its erase and show
// transitions, and the picture of the map view those transitions use.
#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <variant>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/error_format.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/map_scene.hpp"
#include "scenes/map_scene/system_transitions.hpp"
#include "scenes/save_slots/save_slots.hpp"
#include "vfs/discovery/save_reader.hpp"

namespace corvalen::scenes {
namespace {

namespace requests = interpreter::requests;
namespace actions = runtime::scene_actions;

constexpr std::uint8_t kCrossFade = 0;
constexpr std::uint8_t kLastEraseKind = 36;
constexpr std::int32_t kFallbackEraseFrames = 30;
constexpr std::int32_t kLoadFadeFrames = 6;
constexpr double kNeutralTone = 100.0;

std::shared_ptr<gfx::Bitmap> black_screen(const runtime::GameParts& game) {
  // A negative size would turn into a huge unsigned one, so it is held at 0.
  return gfx::Bitmap::create_filled(static_cast<std::uint32_t>(std::max(game.screen_width, 0)),
                                    static_cast<std::uint32_t>(std::max(game.screen_height, 0)), 0xFF000000);
}

// What a new map does not carry over of the screen.
void reset_screen_for_new_map(const runtime::GameParts& game) {
  runtime::GameScreen& screen = game.screen;
  screen.movie_name.clear();
  screen.movie_rect = {};
  screen.stop_flash();
  screen.battle_animation_active = false;
  // One negative component resets the whole tone: -20, 100, 100, 100 becomes 100 throughout. A
  // tone without negative components carries over to the new map.
  if (std::ranges::any_of(screen.tone, [](double component) { return component < 0; })) {
    screen.tone.fill(kNeutralTone);
  }
  game.pictures.erase_on_map_change(game.windows);
}

}  // namespace

// Only ToTitle and ExitGame give back an action. The other requests handled here take effect at
// once and return nothing, as does a request type that matches no branch.
std::optional<SceneAction> MapScene::serve_request(const runtime::GameParts& game, const interpreter::InterpreterRequest& request) {
  if (const auto* show = std::get_if<requests::ShowScreen>(&request)) {
    show_screen(game, show->transition_type);
  } else if (const auto* erase = std::get_if<requests::EraseScreen>(&request)) {
    erase_screen(game, erase->transition_type);
  } else if (std::holds_alternative<requests::CallInn>(request)) {
    call_inn(game);
  } else if (const auto* quick = std::get_if<requests::QuickTeleport>(&request)) {
    // This replaces a teleport that was already pending. It is carried out in the same call, so no
    // erase or show transition runs, and direction and mode keep their defaults.
    game.pending_teleport =
        runtime::PendingTeleport{.map_id = quick->map_id, .x = quick->x, .y = quick->y, .pending = true};
    perform_teleport(game);
  } else if (std::holds_alternative<requests::ToTitle>(request)) {
    return actions::ReturnToTitle{};
  } else if (std::holds_alternative<requests::ExitGame>(request)) {
    return actions::Quit{.exit_code = 0};
  } else if (const auto* save = std::get_if<requests::Save>(&request)) {
    save_game(game, save->save_slot, save->save_result_var);
  } else if (const auto* load = std::get_if<requests::Load>(&request)) {
    load_game(game, load->save_slot);
  } else if (const auto* clone = std::get_if<requests::CloneMapEvent>(&request)) {
    // A map id below 1 stands for the map the player is on.
    const std::int32_t source_map = clone->map_id >= 1 ? clone->map_id : game.map.player.map_id;
    game.map.clone_event(source_map, clone->src_event_id, clone->x, clone->y, clone->target_event_id, clone->name,
                         game.file_system, game.user_config.player.prefer_cext_map_files.value, game.encoding,
                         game.record().refresh_context(), game.rng, game.log);
    refresh_renderer(game);
  } else if (const auto* destroy = std::get_if<requests::DestroyMapEvent>(&request)) {
    game.map.destroy_event(destroy->target_event_id);
    // The event's interpreter must go with it, or its commands would stay in the table under an id
    // the map no longer has.
    event_interpreters_.erase(destroy->target_event_id);
    refresh_renderer(game);
  }
  return std::nullopt;
}

void MapScene::show_screen(const runtime::GameParts& game, std::int32_t transition_type) {
  // A waiting teleport is carried out first, so the picture rendered below shows the destination.
  // Clearing the flag lets the next teleport start an erase of its own.
  if (game.pending_teleport.pending) {
    teleport_erase_started_ = false;
    perform_teleport(game);
  }
  screen_erased_ = false;
  // The range is checked before the cast to 8 bits: 256 would otherwise wrap to 0 and pass for the
  // cross fade. Values outside the range use kNoTransition.
  const bool known = transition_type >= 0 && transition_type <= gfx::kNoTransition;
  const auto kind = known ? static_cast<std::uint8_t>(transition_type) : gfx::kNoTransition;
  game.graphics.transition.start(kind, black_screen(game), render_view(game), std::nullopt, false);
}

void MapScene::erase_screen(const runtime::GameParts& game, std::int32_t transition_type) {
  // Picked before the flag is set: an erase on a screen that is already erased has to start from
  // black, or the hidden map would show up again.
  std::shared_ptr<gfx::Bitmap> from = screen_erased_ ? black_screen(game) : render_view(game);
  screen_erased_ = true;
  gfx::Transition& transition = game.graphics.transition;
  // Types 0 to 36 run at their own length. Others, such as -1 or 37, use kind 36 over 30 frames.
  if (transition_type >= 0 && transition_type <= kLastEraseKind) {
    transition.start_erase(static_cast<std::uint8_t>(transition_type), std::move(from), std::nullopt);
  } else {
    transition.start_erase(kLastEraseKind, std::move(from), kFallbackEraseFrames);
  }
}

void MapScene::call_inn(const runtime::GameParts& game) {
  // The music in the game's system state goes before the database's, which is used when the former
  // has no name.
  const lcf::Music& music =
      game.system.inn_music.name.empty() ? game.database.system.inn_music : game.system.inn_music;
  runtime::play_bgm(game.system, music, game.sound_context());
  interpreter::GameStateBridge bridge(game.record());
  for (const std::int16_t actor_id : game.party.party) bridge.full_heal_actor(actor_id);
  auto black = black_screen(game);
  if (spriteset_) spriteset_->update(game);
  auto picture = black_screen(game);
  // Unlike render_view, draw respects an erased screen, so the inn does not reveal a map an event
  // has hidden. It does not update the sprites, hence the update above.
  draw(game, *picture);
  game.graphics.transition.start(kCrossFade, std::move(black), std::move(picture), std::nullopt, false);
}

void MapScene::save_game(const runtime::GameParts& game, std::int32_t slot, std::int32_t result_variable) {
  // The interpreters have to be in the game state before the slot is written, or the file would
  // hold the states of an earlier store.
  store_interpreter_states(game);
  const bool saved = write_save_slot(game.record(), slot);
  // An id below 1 means no variable is wanted. It is set after the write, so the file itself holds
  // the variable's earlier value.
  if (result_variable >= 1) game.variables.set(result_variable, saved ? 1 : 0);
}

void MapScene::load_game(const runtime::GameParts& game, std::int32_t slot) {
  auto read = vfs::read_save_slot(game.file_system, game.encoding, slot);
  // An empty slot: the game goes on as it is.
  if (!read && read.error().stage != vfs::SaveReadFailure::Stage::Decode) return;
  const std::string name = vfs::save_slot_file_name(slot, false);
  // A slot that was found but could not be decoded is logged, and play goes on.
  if (!read) {
    game.log.log(lcf::LogLevel::Warning, fmt::format("Could not load {}: {}", name, read.error().reason));
    return;
  }
  if (auto loaded = game.record().load_save(std::move(*read)); !loaded) {
    game.log.log(lcf::LogLevel::Warning, fmt::format("Could not load {}: {}", name, loaded.error().format_message()));
    return;
  }
  // Must be set before setup, which otherwise would keep the main and common event interpreters of
  // the game that was just replaced.
  restore_ = true;
  setup(game);
  // The loaded map fades in from black, also when this map was erased.
  screen_erased_ = false;
  game.graphics.transition.start(kCrossFade, black_screen(game), render_view(game), kLoadFadeFrames, false);
}

void MapScene::refresh_renderer(const runtime::GameParts& game) {
  if (spriteset_) spriteset_->refresh_tilemaps(game);
}

// A teleport with transitions takes more than one call. The first starts the erase and returns
// true; the next finds teleport_erase_started_ set, carries the teleport out and starts the show
// transition.
bool MapScene::serve_pending_teleport(const runtime::GameParts& game) {
  if (!game.pending_teleport.pending) {
    teleport_erase_started_ = false;
    return false;
  }
  // From mode 2 on, or with the screen already erased, there is nothing to fade: the player moves
  // at once and the frame goes on with the new position.
  if (game.pending_teleport.mode >= 2 || screen_erased_) {
    teleport_erase_started_ = false;
    perform_teleport(game);
    return false;
  }
  gfx::Transition& transition = game.graphics.transition;
  // No erase is started when a finished transition has already left the screen erased. An erase
  // that is not running right after its start does not cost a frame either; the teleport then
  // follows in this same call.
  if (!teleport_erase_started_ && !(transition.erased && !transition.running())) {
    transition.start_erase(system_transition_kind(game.database.system, game.system, SystemTransition::TeleportErase),
                           render_view(game), std::nullopt);
    teleport_erase_started_ = true;
    // The teleport waits for the erase to end.
    if (transition.running()) return true;
  }
  teleport_erase_started_ = false;
  perform_teleport(game);
  if (screen_erased_) return false;
  transition.start(system_transition_kind(game.database.system, game.system, SystemTransition::TeleportShow),
                   black_screen(game), render_view(game), std::nullopt, false);
  // The frame ends here while the show transition runs; if it is already over, the update
  // continues.
  return transition.running();
}

void MapScene::perform_teleport(const runtime::GameParts& game) {
  if (!game.pending_teleport.pending) return;
  const std::int32_t previous_map = game.map.player.map_id;
  // The pending record is emptied before the move, so the same teleport cannot be carried out
  // twice; the rest works on the copy.
  const runtime::PendingTeleport teleport = std::exchange(game.pending_teleport, runtime::PendingTeleport{});
  game.record().teleport(teleport.map_id, teleport.x, teleport.y);
  // A negative direction keeps the way the player looks now.
  if (teleport.direction >= 0) {
    game.map.player.direction = teleport.direction;
    game.map.player.facing = teleport.direction;
  }
  // Within one map only the player moves: the screen effects, the message, the parallel
  // interpreters and the renderer stay as they are.
  if (teleport.map_id == previous_map) return;
  reset_screen_for_new_map(game);
  // The running commands no longer belong to an event of this map.
  for (interpreter::ExecutionFrame& frame : interpreter_.stack) frame.event_id = 0;
  interpreter::GameStateBridge(game.record()).close_message();
  // Kept in step with the player, otherwise resume would take the map for a changed one and run
  // the whole setup.
  map_id_ = game.map.player.map_id;
  event_interpreters_.clear();
  refresh_renderer(game);
}

std::shared_ptr<gfx::Bitmap> MapScene::render_view(const runtime::GameParts& game) {
  auto view = black_screen(game);
  if (spriteset_) {
    // Updated before drawing, so that after a teleport or a load the picture shows the new state
    // and not the sprites of the last frame. screen_erased_ is ignored here; callers that need
    // black check it themselves.
    spriteset_->update(game);
    spriteset_->draw(game, message_top(game), *view);
  }
  draw_message_windows(*view);
  return view;
}

}  // namespace corvalen::scenes
