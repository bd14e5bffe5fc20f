/*
 * Lets the player pick a destination and carries out the teleport in one frame. start fills the
 * window, update reads its cursor and, on a valid choice, pays, sounds, leaves the vehicle,
 * travels and closes down to the map in that order. Until DECISION falls on a valid target nothing
 * is paid, so CANCEL costs nothing.
 */
#include "scenes/menu/teleport_scene.hpp"

#include "runtime/actors/game_actor.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/sound/sound_front.hpp"
#include "scenes/menu/party_member.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

}  // namespace

void TeleportScene::start(const runtime::GameParts& game) {
  const MenuOrigin origin = menu_origin(game);
  teleport_window_ = TeleportWindow::make(game, origin.x, origin.y, kMenuWidth, kMenuHeight);
  teleport_window_->refresh(game);
}

SceneAction TeleportScene::update(const runtime::GameParts& game) {
  if (teleport_window_) teleport_window_->update(game);
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!game.input.is_triggered(InputButton::DECISION)) return actions::None{};
  const std::int32_t index = teleport_window_ ? teleport_window_->index : -1;
  // A missing window gives index -1, and that test comes first, so the window is not dereferenced.
  // An empty target list ends here too: index 0 is not below size 0.
  if (index < 0 || static_cast<std::size_t>(index) >= teleport_window_->targets.size()) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  const runtime::TeleportTarget target = teleport_window_->targets[static_cast<std::size_t>(index)];
  pay(game);
  play_skill_sound(game, skill_id_, kDecisionSe);
  game.map.leave_vehicle_now(game.system, game.sound_context());
  travel_to(game, target);
  return actions::PopTo{SceneType::Map};
}

// The sign of caster_ picks the cost: -5 uses up item 5, while 5 charges actor 5 the SP of
// skill_id_. An actor that is not found, or a skill id of 0 or less, pays nothing, and the
// teleport still goes on.
void TeleportScene::pay(const runtime::GameParts& game) {
  if (caster_ < 0) {
    runtime::consume_party_item(game.party, -caster_, game.database);
  } else if (runtime::GameActor* actor = find_actor(game, caster_); actor && skill_id_ > 0) {
    pay_skill_sp(game, *actor, skill_id_);
  }
}

void TeleportScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(teleport_window_)});
}

}  // namespace corvalen::scenes
