/*
 * Runs the title menu, from building its commands to acting on the chosen one. The start and
 * resume methods load the picture, build the command window and play the music. Each update then
 * moves the cursor and passes DECISION to decide, which looks up the row in command_kinds_. That
 * list and the window's rows are built together and must stay in the same order. With the title
 * screen disabled nothing is built, and the first update goes to the map.
 */
#include "scenes/title/title_scene.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/sound/sound_front.hpp"
#include "scenes/title/new_game.hpp"
#include "scenes/title/screen_picture.hpp"
#include "scenes/windows/system_sound.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;

constexpr std::int32_t kScreenWidth = 320;
constexpr std::int32_t kScreenHeight = 240;
// Where the commands stand below the picture's top, and the lowest their
// window may reach, on a 320 x 240 screen.
constexpr std::int32_t kCommandsTop = 148;
constexpr std::int32_t kCommandsBottom = 228;
constexpr std::int32_t kSemiTransparentBack = 160;
constexpr std::int32_t kMusicFadeMs = 800;

}  // namespace

bool any_save_file_exists(const runtime::GameParts& game) {
  const auto folder = game.file_system.save_view();
  // Without a save folder there is nothing to continue from, so the answer is no.
  if (!folder) return false;
  for (std::int32_t slot = 1; slot <= vfs::kSaveSlotCount; ++slot) {
    // Both file forms count for each slot, and the first hit ends the search.
    for (const bool xml : {false, true}) {
      if (folder->backend()->exists(vfs::join_path(folder->base(), vfs::save_slot_file_name(slot, xml)))) return true;
    }
  }
  return false;
}

void TitleScene::start(const runtime::GameParts& game) {
  // Reset before the title check, so a game without a title screen starts counting from 0 as well.
  game.system.frame_count = 0;
  if (!game.title_screen_enabled) return;
  load_picture(game);
  build_commands(game);
  play_music(game);
}

void TitleScene::resume(const runtime::GameParts& game, SceneType removed) {
  if (!game.title_screen_enabled) return;
  // Coming back from these scenes keeps the picture, cursor and music, and only makes the window
  // active again. Whether Continue is enabled is not checked anew here.
  if (removed == SceneType::Load || removed == SceneType::ImportSave) {
    if (command_window_) command_window_->active = true;
    return;
  }
  load_picture(game);
  build_commands(game);
  // The texts are rebuilt after a language change, but the music is left alone so that it does not
  // start over.
  if (removed != SceneType::Language) play_music(game);
}

void TitleScene::refresh_layout(const runtime::GameParts& game) {
  if (!game.title_screen_enabled) return;
  load_picture(game);
  build_commands(game);
}

void TitleScene::load_picture(const runtime::GameParts& game) {
  if (auto picture = load_screen_picture(game, gfx::ImageFolder::Title, game.database.system.title_name)) {
    title_picture_ = std::move(picture);
  }
}

void TitleScene::play_music(const runtime::GameParts& game) {
  runtime::play_bgm(game.system, game.database.system.title_music, game.sound_context());
}

void TitleScene::build_commands(const runtime::GameParts& game) {
  // Looked up at each build, so a save made since the last one enables Continue.
  continue_enabled_ = any_save_file_exists(game);
  const lcf::Terms& terms = game.database.terms;
  // Kinds and texts are filled in step, since decide uses the window's row as an index into the
  // kinds. A command added to one must be added to the other at the same place.
  command_kinds_ = {TitleCommand::NewGame, TitleCommand::Continue};
  std::vector<std::string> texts = {terms.new_game, terms.load_game};
  if (!game.file_system.translation.languages.empty()) {
    command_kinds_.push_back(TitleCommand::Language);
    texts.emplace_back("Language");
  }
  command_kinds_.push_back(TitleCommand::Shutdown);
  texts.push_back(terms.exit_game);

  CommandWindow window = CommandWindow::make(game, std::move(texts), -1, -1);
  // Three commands stand at 148. With Language there are four, and a window too tall to end by 228
  // moves up: a height of 96 gives 132.
  const std::int32_t offset =
      command_kinds_.size() == 3 ? kCommandsTop : std::min(kCommandsTop, kCommandsBottom - window.height);
  // The window is centred in a 320 x 240 area that is itself centred on the screen. On a 416-wide
  // screen a window 80 wide lands at 48 + 120 = 168.
  window.x = (game.screen_width - kScreenWidth) / 2 + (kScreenWidth - window.width) / 2;
  window.y = (game.screen_height - kScreenHeight) / 2 + offset;
  const std::int32_t continue_row = 1;
  if (continue_enabled_) {
    // With a save present the cursor starts on Continue; its drawn rectangle must be updated after
    // the index changes.
    window.index = continue_row;
    window.update_cursor_rect();
  } else {
    window.enabled[continue_row] = false;
    // Changing the flag alone does not repaint the row, so it is drawn again.
    window.draw_item(game, continue_row, 3);
  }
  if (runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2003) &&
      game.database.battlecommands.transparency != 0) {
    window.back_opacity = kSemiTransparentBack;
  }
  // The finished window replaces the old one whole, so a cursor position from before a rebuild is
  // lost.
  command_window_ = std::move(window);
}

SceneAction TitleScene::update(const runtime::GameParts& game) {
  if (!game.title_screen_enabled) {
    start_new_game(game.record());
    return actions::Replace{requests::Map{.restore = false}};
  }
  // The window moves first, so a DECISION in the same update acts on the row the cursor has just
  // reached.
  if (command_window_) command_window_->update(game);
  // Checked before DECISION, so the settings win when both are triggered.
  if (game.input.is_triggered(runtime::InputButton::SETTINGS_MENU)) return actions::Push{requests::Settings{}};
  if (game.input.is_triggered(runtime::InputButton::DECISION)) return decide(game);
  return actions::None{};
}

SceneAction TitleScene::decide(const runtime::GameParts& game) {
  // A missing window or a negative index counts as row 0, which is New Game.
  const std::int32_t row = command_window_ && command_window_->index > 0 ? command_window_->index : 0;
  if (static_cast<std::size_t>(row) >= command_kinds_.size()) return actions::None{};
  switch (command_kinds_[static_cast<std::size_t>(row)]) {
    case TitleCommand::NewGame:
      play_system_se(game, kDecisionSe);
      runtime::stop_bgm(game.system, *game.audio);
      start_new_game(game.record());
      // Pushed rather than replacing, so the title stays below the map and gets resume when the
      // map leaves.
      return actions::Push{requests::Map{.restore = false}};
    case TitleCommand::Continue:
      // A disabled row can still be chosen, so the refusal has to happen here.
      if (!continue_enabled_) {
        play_system_se(game, kBuzzerSe);
        return actions::None{};
      }
      play_system_se(game, kDecisionSe);
      return actions::Push{requests::Load{}};
    case TitleCommand::Language:
      play_system_se(game, kDecisionSe);
      return actions::Push{requests::Language{}};
    case TitleCommand::Shutdown:
      play_system_se(game, kDecisionSe);
      runtime::fade_out_bgm(game.system, kMusicFadeMs, true, *game.audio);
      return actions::Quit{.exit_code = 0};
  }
  return actions::None{};
}

void TitleScene::draw(const runtime::GameParts&, gfx::Bitmap& frame) {
  // Without a picture this paints black, so the commands still show on a clean background.
  draw_screen_picture(frame, title_picture_.get());
  if (command_window_) gfx::draw_window_skin(*command_window_, frame);
}

std::int32_t TitleScene::selected_index() const { return command_window_ ? command_window_->index : 0; }

void TitleScene::publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const {
  if (command_window_) command_window_->publish_text_lines(blocks, "choice", gfx::TextLayoutRole::Choice);
}

}  // namespace corvalen::scenes
