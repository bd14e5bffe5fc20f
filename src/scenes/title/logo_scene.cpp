/*
 * Shows the built-in logo for a limited number of updates and then picks the scene that follows.
 * The start method resets the count, decodes the image and works out its place, which draw reuses
 * on each frame. The count runs in update even without a logo, so a failed decode delays nothing.
 */
#include "scenes/title/logo_scene.hpp"

#include "gfx/builtin/images.hpp"
#include "gfx/image/decode_image.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/title/new_game.hpp"
#include "scenes/title/screen_picture.hpp"

namespace corvalen::scenes {

void LogoScene::start(const runtime::GameParts& game) {
  frame_count_ = 0;
  // Dropped before decoding, so a failure leaves no logo from an earlier start.
  logo_.reset();
  auto decoded = gfx::decode_image(gfx::builtin::builtin_logo_png(), true, 0);
  if (!decoded || !*decoded) return;
  logo_ = std::move(*decoded);
  logo_x_ = (game.screen_width - static_cast<std::int32_t>(logo_->width())) / 2;
  logo_y_ = (game.screen_height - static_cast<std::int32_t>(logo_->height())) / 2;
}

SceneAction LogoScene::update(const runtime::GameParts& game) {
  ++frame_count_;
  // The count has already risen here, so the 60th update without a key is the one that ends the
  // scene.
  const bool ends = game.input.is_triggered(runtime::InputButton::DECISION) || frame_count_ >= kShownUpdates ||
                    game.input.is_triggered(runtime::InputButton::CANCEL);
  if (!ends) return runtime::scene_actions::None{};
  if (game.title_screen_enabled) return runtime::scene_actions::Replace{runtime::scene_requests::Title{}};
  // The new game is set up before the map is requested, because the map is told not to restore.
  start_new_game(game.record());
  return runtime::scene_actions::Replace{runtime::scene_requests::Map{.restore = false}};
}

void LogoScene::draw(const runtime::GameParts&, gfx::Bitmap& frame) {
  fill_black(frame);
  if (!logo_) return;
  frame.blit(logo_x_, logo_y_, *logo_,
             {0, 0, static_cast<std::int32_t>(logo_->width()), static_cast<std::int32_t>(logo_->height())},
             gfx::kFullOpacity, gfx::BlitMode::Normal);
}

}  // namespace corvalen::scenes
