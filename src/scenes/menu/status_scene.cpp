/*
 * Shows one party member in four windows and makes all of them again when the player pages to
 * another. build derives everything from member_index_, so that index is the only state that
 * carries over between members; update runs the windows before it looks at the keys.
 */
#include "scenes/menu/status_scene.hpp"

#include "runtime/input/input_state.hpp"
#include "scenes/menu/party_member.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {

void StatusScene::build(const runtime::GameParts& game) {
  // The right column stacks 64, 80 and 96 pixels, 240 in all, and starts at x 124 where the
  // profile window ends.
  const MenuOrigin o = menu_origin(game);
  const std::int32_t actor_id = party_member_actor_id(game, member_index_);
  profile_window_ = make_actor_window<StatusProfileWindow>(game, o.x, o.y, 124, 208, actor_id);
  gauge_window_ = make_actor_window<StatusGaugeWindow>(game, o.x + 124, o.y, 196, 64, actor_id);
  param_window_ = make_actor_window<StatusParamWindow>(game, o.x + 124, o.y + 64, 196, 80, actor_id);
  // The slots are only shown here: no cursor ever.
  equip_window_ = EquipWindow::make(game, o.x + 124, o.y + 144, 196, 96, actor_id);
  equip_window_->active = false;
  equip_window_->index = -1;
  equip_window_->update_cursor_rect();
}

SceneAction StatusScene::update(const runtime::GameParts& game) {
  if (profile_window_) profile_window_->update(game);
  if (gauge_window_) gauge_window_->update(game);
  if (param_window_) param_window_->update(game);
  if (equip_window_) equip_window_->update(game);
  // CANCEL returns before the paging, so a frame with both keys closes the screen and builds
  // nothing.
  if (game.input.is_triggered(runtime::InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return runtime::scene_actions::Pop{};
  }
  if (page_member(game, member_index_, true)) build(game);
  return runtime::scene_actions::None{};
}

void StatusScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame,
                   {shown(profile_window_), shown(gauge_window_), shown(param_window_), shown(equip_window_)});
}

}  // namespace corvalen::scenes
