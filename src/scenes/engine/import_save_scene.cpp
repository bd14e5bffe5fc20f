/*
 * Fills a help line and a status window once in start, then only waits for a button that pops the
 * scene.
 */
#include "scenes/engine/import_save_scene.hpp"

#include "runtime/input/input_state.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

constexpr std::int32_t kStatusHeight = 64;
constexpr std::int32_t kScanDone = 100;

}  // namespace

void ImportSaveScene::start(const runtime::GameParts& game) {
  const MenuOrigin o = menu_origin(game);
  help_window_ = HelpWindow::with_system_graphic(game, o.x, o.y, kMenuWidth, kHelpHeight);
  help_window_->set_text(game, "Import Savegame");
  status_window_ = ImportSaveWindow::make(game, o.x, o.y + kHelpHeight, kMenuWidth, kStatusHeight);
  // Progress and message are plain fields, so both are set before the one refresh that follows.
  status_window_->progress = kScanDone;
  status_window_->message = "No compatible savegames found.";
  status_window_->refresh(game);
}

SceneAction ImportSaveScene::update(const runtime::GameParts& game) {
  // start creates both windows together, so testing the help window covers the status window too.
  if (!help_window_) return actions::None{};
  help_window_->update(game);
  status_window_->update(game);
  game.input.input_polled = true;
  // Both buttons do the same, down to the cancel sound, because there is nothing here to confirm.
  if (game.input.is_triggered(InputButton::CANCEL) || game.input.is_triggered(InputButton::DECISION)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  return actions::None{};
}

void ImportSaveScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(help_window_), shown(status_window_)});
}

}  // namespace corvalen::scenes
