/*
 * Builds the quit question above a Yes / No list and answers it with a scene action. start sizes
 * and centres the two windows; update lets them move the cursor first, then reads CANCEL before
 * DECISION.
 */
#include "scenes/menu/end_game_scene.hpp"

#include <algorithm>
#include <string>

#include "lcf/database/database.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/sound/sound_front.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

constexpr std::int32_t kMusicFadeMs = 800;
constexpr std::int32_t kQuestionY = 72;
constexpr std::int32_t kCommandsY = 104;

}  // namespace

void EndGameScene::start(const runtime::GameParts& game) {
  const MenuOrigin o = menu_origin(game);
  const std::string& term = game.database.terms.exit_game_message;
  const std::string question = term.empty() ? "Are you sure you want to quit?" : term;
  // The text plus 16 pixels, kept between 80 and the menu's width: a 50 pixel text gives 66 and so
  // 80, a 100 pixel one gives 116.
  const std::int32_t width = std::clamp(measure_text(game, question).width + 16, 80, kMenuWidth);
  help_window_ = HelpWindow::with_system_graphic(game, o.x + (kMenuWidth - width) / 2, o.y + kQuestionY, width, 32);
  help_window_->set_text(game, question);
  command_window_ = CommandWindow::make(game, yes_no_commands(game), -1, 2);
  place_window(*command_window_, o.x + (kMenuWidth - command_window_->width) / 2, o.y + kCommandsY);
  // Index 0 is Yes and 1 is No. The cursor rectangle has to be updated after the index is set.
  command_window_->index = 1;
  command_window_->update_cursor_rect();
}

SceneAction EndGameScene::update(const runtime::GameParts& game) {
  if (help_window_) help_window_->update(game);
  if (command_window_) command_window_->update(game);
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!input.is_triggered(InputButton::DECISION)) return actions::None{};
  // Without a command window this is false, so DECISION then closes the question instead of
  // quitting.
  if (command_window_ && command_window_->index == 0) {
    play_system_se(game, kDecisionSe);
    runtime::fade_out_bgm(game.system, kMusicFadeMs, true, *game.audio);
    return actions::ReturnToTitle{};
  }
  play_system_se(game, kCancelSe);
  return actions::Pop{};
}

void EndGameScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(help_window_), shown(command_window_)});
}

}  // namespace corvalen::scenes
