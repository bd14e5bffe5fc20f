/*
 * Splits the input between a command row and a folder list, with commands_focused_ telling which
 * of the two handlers runs. The windows and the root view exist only after start, and update does
 * nothing before that. Choosing a plain folder refills the list in place. Choosing a game stores
 * its path in selected_game_ and replaces the scene with the title, so the path has to be fetched
 * through take_selected_game.
 */
#include "scenes/engine/game_browser_scene.hpp"

#include <utility>

#include "runtime/input/input_state.hpp"
#include "scenes/engine/game_directory.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;

constexpr std::int32_t kListY = 64;
constexpr std::int32_t kShortListHeight = 32;
// From this height on, the list takes all the room below kListY: a height of 97 gives 97 - 64 = 33
// pixels. At 96 or less it gets the fixed 32, so the height can't shrink to nothing or turn
// negative.
constexpr std::int32_t kMinFullHeight = 97;

// The values are indices into the labels start passes to CommandWindow::make, so both must keep
// the same order.
enum BrowserCommand : std::int32_t { kBrowseGames, kBrowserSettings, kBrowserExit };

}  // namespace

void GameBrowserScene::start(const runtime::GameParts& game) {
  root_ = game.file_system.game_view;
  const std::int32_t w = game.screen_width, h = game.screen_height;
  help_window_ = HelpWindow::with_system_graphic(game, 0, 0, w, kHelpHeight);
  help_window_->set_text(game, "Select a Game");
  command_window_ = CommandWindow::make(game, {"Games", "Settings", "Exit"}, w, 1);
  place_window(*command_window_, 0, kHelpHeight);
  list_window_ = GameListWindow::make(game, 0, kListY, w, h >= kMinFullHeight ? h - kListY : kShortListHeight);
  show_directory(game, directory_);
  focus_commands(false);
}

// The folder comes in by value: start passes directory_ itself, and update_list a path taken from
// the list that is about to be replaced. Without a root view the list is filled with no entries.
void GameBrowserScene::show_directory(const runtime::GameParts& game, std::string folder) {
  directory_ = std::move(folder);
  auto entries = root_ ? scan_game_directory(*root_, directory_) : std::vector<GameEntry>{};
  list_window_->set_entries(game, directory_, std::move(entries));
}

void GameBrowserScene::focus_commands(bool on) {
  commands_focused_ = on;
  command_window_->active = on;
  list_window_->active = !on;
}

// The windows are updated before the buttons are read, so the handlers work with the index as it
// stands after this frame's update.
SceneAction GameBrowserScene::update(const runtime::GameParts& game) {
  if (!help_window_) return actions::None{};
  help_window_->update(game);
  command_window_->update(game);
  list_window_->update(game);
  return commands_focused_ ? update_commands(game) : update_list(game);
}

// CANCEL leads back to the list here, and from the list to the commands; only the Exit entry
// quits.
SceneAction GameBrowserScene::update_commands(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    focus_commands(false);
    return actions::None{};
  }
  if (!input.is_triggered(InputButton::DECISION)) return actions::None{};
  switch (command_window_->index) {
    case kBrowserSettings:
      play_system_se(game, kDecisionSe);
      return actions::Push{requests::Settings{}};
    case kBrowserExit:
      play_system_se(game, kDecisionSe);
      return actions::Quit{.exit_code = 0};
    case kBrowseGames:
      play_system_se(game, kDecisionSe);
      focus_commands(false);
      break;
    default:
      break;
  }
  return actions::None{};
}

SceneAction GameBrowserScene::update_list(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    focus_commands(true);
    return actions::None{};
  }
  const std::int32_t index = list_window_->index;
  const auto& entries = list_window_->entries;
  // The index is checked for being negative before the cast, which would turn -1 into a huge
  // position. An empty list also ends here.
  if (!input.is_triggered(InputButton::DECISION) || index < 0 || static_cast<std::size_t>(index) >= entries.size())
    return actions::None{};
  play_system_se(game, kDecisionSe);
  // This must stay a copy, since show_directory replaces the list's entries. The ".." entry is no
  // game, so it takes the same way as a sub-folder: from "a/b" it opens "a".
  const GameEntry entry = entries[static_cast<std::size_t>(index)];
  if (entry.is_game) {
    selected_game_ = entry.path;
    return actions::Replace{requests::Title{}};
  }
  show_directory(game, entry.path);
  return actions::None{};
}

void GameBrowserScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(help_window_), shown(command_window_), shown(list_window_)});
}

}  // namespace corvalen::scenes
