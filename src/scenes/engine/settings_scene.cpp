/*
 * Drives a command column and three panes that share the place to its right, with mode_ naming the
 * part that gets the input. Each change of part goes through enter, which sets the window flags
 * and the help text together. CANCEL in a pane returns to the commands, and CANCEL there pops the
 * scene. start has to run first, as it creates the windows that the other methods use unchecked
 * behind update's one test.
 */
#include "scenes/engine/settings_scene.hpp"

#include <array>

#include "runtime/input/input_state.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

constexpr std::int32_t kSettingsCommandWidth = 112;
// The pane starts where the command column ends, so the two together span 112 + 208 = 320 pixels.
constexpr std::int32_t kPageWidth = 208;
constexpr std::int32_t kPageHeight = 208;

// The values follow the order of the labels in start and index kCommandPage. The last one is no
// command but their number, 7, which sizes the table and the window.
enum SettingsCommand : std::int32_t { kUi, kVideo, kAudio, kInput, kEngine, kAbout, kSaveAndExit, kSettingsCommandCount };

// Gives the option page for each command. None marks those that update_commands handles by
// themselves: index 3, kInput, finds None and goes on to the key bindings. A new command needs its
// element at the same position, since a shorter list would still compile with the rest
// zero-filled.
constexpr std::array<SettingsPage, kSettingsCommandCount> kCommandPage{
    SettingsPage::Ui,     SettingsPage::Video, SettingsPage::Audio, SettingsPage::None,
    SettingsPage::Engine, SettingsPage::None,  SettingsPage::None};

constexpr std::string_view kCommandsHelp = "Corvalen Settings";
constexpr std::string_view kNoRowHelp = "Adjust setting with Left/Right";

}  // namespace

void SettingsScene::start(const runtime::GameParts& game) {
  const MenuOrigin o = menu_origin(game);
  help_window_ = HelpWindow::with_system_graphic(game, o.x, o.y, kMenuWidth, kHelpHeight);
  command_window_ = CommandWindow::make(game, {"UI", "Video", "Audio", "Input", "Engine", "About", "Save & Exit"},
                                        kSettingsCommandWidth, kSettingsCommandCount);
  place_window(*command_window_, o.x, o.y + kHelpHeight);
  const std::int32_t x = o.x + kSettingsCommandWidth, y = o.y + kHelpHeight;
  option_window_ = SettingsOptionWindow::make(game, x, y, kPageWidth, kPageHeight);
  key_binding_window_ = KeyBindingWindow::make(game, x, y, kPageWidth, kPageHeight);
  about_window_ = AboutWindow::make(game, x, y, kPageWidth, kPageHeight);
  // This comes last because enter writes to all the windows made above. It also hides the panes,
  // which lie on the same rectangle.
  enter(game, Mode::Commands);
}

// Exactly one part is on at a time. The command window only loses its active flag and isn't
// hidden, so the column remains beside an open pane.
void SettingsScene::enter(const runtime::GameParts& game, Mode mode) {
  mode_ = mode;
  command_window_->active = mode == Mode::Commands;
  option_window_->visible = option_window_->active = mode == Mode::Options;
  key_binding_window_->visible = key_binding_window_->active = mode == Mode::KeyBindings;
  about_window_->visible = mode == Mode::About;
  switch (mode) {
    case Mode::Commands:
      help_window_->set_text(game, kCommandsHelp);
      break;
    case Mode::Options:
      show_option_help(game);
      break;
    case Mode::KeyBindings:
      help_window_->set_text(game, "Configure button key bindings");
      break;
    case Mode::About:
      help_window_->set_text(game, "About Corvalen");
      break;
  }
}

void SettingsScene::show_option_help(const runtime::GameParts& game) {
  const std::string* help = option_window_->current_help();
  // current_help may return null, in which case the general hint is shown.
  help_window_->set_text(game, help ? std::string_view(*help) : kNoRowHelp);
}

void SettingsScene::back_to_commands(const runtime::GameParts& game) {
  play_system_se(game, kCancelSe);
  enter(game, Mode::Commands);
}

SceneAction SettingsScene::update(const runtime::GameParts& game) {
  if (!help_window_) return actions::None{};
  help_window_->update(game);
  game.input.input_polled = true;
  switch (mode_) {
    case Mode::Commands:
      return update_commands(game);
    case Mode::Options:
      update_options(game);
      break;
    case Mode::KeyBindings:
      update_key_bindings(game);
      break;
    case Mode::About:
      about_window_->update(game);
      if (game.input.is_triggered(InputButton::CANCEL) || game.input.is_triggered(InputButton::DECISION))
        back_to_commands(game);
      break;
  }
  return actions::None{};
}

SceneAction SettingsScene::update_commands(const runtime::GameParts& game) {
  command_window_->update(game);
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!input.is_triggered(InputButton::DECISION)) return actions::None{};
  play_system_se(game, kDecisionSe);
  const std::int32_t command = command_window_->index;
  // This keeps the table lookup in range when no entry is selected; the decision sound has already
  // played by then.
  if (command < 0 || command >= kSettingsCommandCount) return actions::None{};
  if (const SettingsPage page = kCommandPage[static_cast<std::size_t>(command)]; page != SettingsPage::None) {
    // The page is set before enter, because enter asks the option window for the current help and
    // would otherwise get that of the earlier page.
    option_window_->set_page(game, page);
    enter(game, Mode::Options);
  } else if (command == kInput) {
    // The binding pane opens on the DECISION button each time, and the refresh brings its content
    // in line with that.
    key_binding_window_->button = InputButton::DECISION;
    key_binding_window_->refresh(game);
    enter(game, Mode::KeyBindings);
  } else if (command == kAbout) {
    enter(game, Mode::About);
  } else if (command == kSaveAndExit) {
    return actions::Pop{};
  }
  return actions::None{};
}

// RIGHT and DECISION step a value forward, LEFT steps it back, and RIGHT wins if both are
// triggered in one frame. With no rows on the page there is nothing to change, but CANCEL still
// works.
void SettingsScene::update_options(const runtime::GameParts& game) {
  const bool moved = option_window_->update(game);
  const runtime::InputState& input = game.input;
  if (option_window_->active && !option_window_->rows.empty()) {
    if (input.is_triggered(InputButton::RIGHT) || input.is_triggered(InputButton::DECISION)) {
      option_window_->change(game, +1);
    } else if (input.is_triggered(InputButton::LEFT)) {
      option_window_->change(game, -1);
    }
  }
  if (moved) show_option_help(game);
  // CANCEL is handled last, so the help text that enter sets for the commands isn't overwritten by
  // an option's help in the same frame.
  if (input.is_triggered(InputButton::CANCEL)) back_to_commands(game);
}

void SettingsScene::update_key_bindings(const runtime::GameParts& game) {
  key_binding_window_->update(game);
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    back_to_commands(game);
  } else if (input.is_triggered(InputButton::DECISION) && key_binding_window_->index == key_binding_window_->reset_row()) {
    play_system_se(game, kDecisionSe);
    game.input.config.reset_button_mapping(key_binding_window_->button);
    key_binding_window_->refresh(game);
  }
}

void SettingsScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame,
                   {shown(help_window_), shown(command_window_), shown(option_window_), shown(key_binding_window_),
                    shown(about_window_)});
}

}  // namespace corvalen::scenes
