// The player's update each map frame: its forced route, the menu and
// encounter calls, the triggers, a step from the input and what a step
// costs, then motion, animation, boarding and the camera.
#include <cstdint>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/terrain_effects.hpp"
#include "runtime/map/vehicles/vehicle_ride.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/sound/sound_front.hpp"

namespace corvalen::runtime {

namespace {

// A jump needs its own test beside the remaining step. The state can change within a frame, so
// update() asks again after each stage.
bool is_standing(const GameCharacter& character) { return !character.jumping && character.remaining_step == 0; }

// The character direction of a 4-way input (keypad numbers); -1 for none.
std::int32_t input_direction(std::int32_t dir4) {
  // The results are 0 up, 1 right, 2 down and 3 left, so keypad 6 gives 1. Callers test for a
  // negative result before they move.
  switch (dir4) {
    case 2: return 2;
    case 4: return 3;
    case 6: return 1;
    case 8: return 0;
    default: return -1;
  }
}

// Serves a pending encounter; true when a battle starts.
bool call_encounter(GameMap& map, MapUpdateContext& context) {
  BattleRequest request;
  if (!map.setup_encounter(request, context)) return false;
  context.pending_scene_action = scene_actions::Push{scene_requests::Battle{request}};
  return true;
}

void call_menu(GamePlayer& player, MapUpdateContext& context) {
  player.anim_count = 0;
  if (player.animation_type != page_animation::kFixedGraphic) player.anim_frame = 1;
  const lcf::Sound& own = context.system.decision_se;
  // The system record's own decision sound plays if it has a name, else the database's.
  play_sound(own.name.empty() ? context.database.system.decision_se : own, false, context.sound());
  context.pending_scene_action = scene_actions::Push{scene_requests::Menu{}};
}

// A step from the input; a blocked one touches what stands in front.
void step_by_input(GameMap& map, std::int32_t direction, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  // The flag is rebuilt from the route's setting, may be raised for this one move, and is put back
  // right after it, so the debug button does not outlast the step.
  player.through = player.move_route_through;
  if (context.test_play) {
    context.input.input_polled = true;
    if (context.input.is_pressed(InputButton::DEBUG_THROUGH)) player.through = true;
  }
  map.move_character(CharacterRef::player(), direction, context);
  player.through = player.move_route_through;
  // A move that succeeded has left the player mid-step. Still standing means the way was blocked,
  // and only then is the cell ahead touched.
  if (!is_standing(player)) return;
  const CellOffset step = direction_offset(direction);
  map.trigger_events_at({1, 2}, map.wrap_x(player.position_x + step.dx), map.wrap_y(player.position_y + step.dy),
                        false, true);
}

// What a step the player began costs and may meet.
void count_step(GameMap& map, MapUpdateContext& context) {
  // The counter stops at its maximum instead of overflowing.
  context.party.steps = lcf::saturating_add(context.party.steps, 1);
  if (apply_step_state_effects(context.party, context.actors, context.database, context.limits,
                               context.engine_flags)) {
    start_damage_flash(context.screen);
  }
  // This only raises encounter_calling. The battle itself is set up by update_standing in a later
  // frame, once the player stands again.
  GamePlayer::encounter_step(map, context);
}

// Everything the player does from standing: routes, calls, triggers and
// the input.
void update_standing(GameMap& map, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  if (update_airship_flight(map, context)) return;
  map.run_move_route(CharacterRef::player(), true, context);
  // A busy map drops a pending menu request but leaves a pending encounter in place.
  if (context.busy) {
    player.menu_calling = false;
    return;
  }
  // These returns come before the pending calls are read, so both flags stay set and are served in
  // a later frame.
  if (player.pause || player.move_route_overwrite || context.message.is_active()) return;
  // An encounter outranks the menu and clears its request too. If no battle results, the frame
  // goes on to the triggers and the input.
  if (player.encounter_calling) {
    player.encounter_calling = false;
    player.menu_calling = false;
    if (call_encounter(map, context)) return;
  } else if (player.menu_calling) {
    player.menu_calling = false;
    call_menu(player, context);
    return;
  }
  // Trigger 2 is the event touch. An event started here ends the frame's standing work before the
  // input can move the player away.
  map.trigger_events_here({2}, false, true);
  if (map.is_event_starting(context.database, context.switches)) return;

  const std::int32_t direction = input_direction(context.input.dir4);
  if (direction >= 0) step_by_input(map, direction, context);
  // Standing here means that no direction was held or that the move was blocked. The decision key
  // first tries to enter or leave a vehicle; action events are checked only if that did nothing.
  if (is_standing(player)) {
    context.input.input_polled = true;
    if (context.input.is_trigger_free(InputButton::DECISION) && !map.enter_exit_vehicle(context)) {
      map.check_action_events();
    }
  } else {
    count_step(map, context);
  }
}

// The party steps aboard a boat or ship once the step onto it ends.
void finish_boarding(GameMap& map) {
  GamePlayer& player = map.player;
  if (player.boarding) {
    player.boarding = false;
    player.aboard = true;
    player.facing = 3;
    // The lookup gives null for a number that is no vehicle kind, and the player then keeps the
    // present speed.
    if (const GameVehicle* vehicle = map.vehicle(static_cast<VehicleKind>(player.vehicle))) {
      player.move_speed = vehicle->move_speed;
    }
  }
  player.unboarding = false;
}

}  // namespace

void GamePlayer::update(GameMap& map, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  if (!player.active || player.processed) return;
  // Marks the player as done, so a second call returns at once until the flag is cleared
  // elsewhere.
  player.processed = true;

  // A step begun in here already advances in this frame, because the branches below test the
  // motion state afresh.
  if (is_standing(player)) update_standing(map, context);
  decay_flash(player);
  if (player.jumping) {
    advance_step(map, jump_step(player.move_speed), context);
  } else if (player.remaining_step > 0) {
    advance_step(map, walk_step(player.move_speed), context);
  } else {
    count_standing_frame(player, page_movement_frozen(context));
  }
  animate_character(player);
  // Tested after the motion, so boarding completes in the frame the step ends, and ride_vehicle
  // below already sees the player aboard.
  if (is_standing(player)) finish_boarding(map);
  if (player.aboard) ride_vehicle(map);
  update_pan(map, context);

  if (context.system.menu_allowed && !context.message.is_active() && !context.busy) {
    context.input.input_polled = true;
    // Only a request: update_standing has already run in this frame, so the menu opens in a later
    // one.
    if (context.input.is_trigger_free(InputButton::CANCEL)) player.menu_calling = true;
  }
}

void GamePlayer::advance_step(GameMap& map, std::int32_t step, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  // Read before end_step changes the player, because follow_scroll is given the state in which the
  // frame began.
  const bool was_jumping = player.jumping;
  end_step(player, step, player.own_move_frequency);
  follow_scroll(map, step, was_jumping, context);
  // Standing here means the step ended in this frame. The touch triggers on the new cell fire
  // then, but not while a forced route is in charge.
  if (!player.move_route_overwrite && is_standing(player)) map.trigger_events_here({1, 2}, false, true);
}

}  // namespace corvalen::runtime
