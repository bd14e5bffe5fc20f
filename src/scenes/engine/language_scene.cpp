/*
 * Builds one command entry per language and, on DECISION, loads the chosen translation and applies
 * it to the database and the map tree. The labels, codes_ and helps_ are filled in step, so one
 * cursor index serves all three. The scene pops after a choice as well as on CANCEL, and only the
 * choice touches the game's texts.
 */
#include "scenes/engine/language_scene.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/state/game_state.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

constexpr std::int32_t kLanguageListWidth = 200;
constexpr std::int32_t kMaxRows = 10;
constexpr std::int32_t kCommandX = 60;
constexpr std::int32_t kCommandY = 48;

}  // namespace

void LanguageScene::start(const runtime::GameParts& game) {
  std::vector<std::string> labels{"Default"};
  // Entry 0 stands for the game's own texts, so the translation at position 0 of the languages
  // list becomes entry 1. Whatever is added to one of the three lists must be added to the others.
  codes_ = {""};
  helps_ = {"Play in the game's original language."};
  for (const vfs::LanguageInfo& language : game.file_system.translation.languages) {
    labels.push_back(language.name.empty() ? language.id : language.name);
    codes_.push_back(language.id);
    helps_.push_back(language.description.empty() ? fmt::format("Switch language to {}", language.id)
                                                  : language.description);
  }
  const MenuOrigin o = menu_origin(game);
  help_window_ = HelpWindow::with_system_graphic(game, o.x, o.y, kMenuWidth, kHelpHeight);
  help_window_->set_text(game, helps_.front());
  // The rows are counted before the labels are moved away, as the size can't be relied on
  // afterwards. With 3 labels the window gets 3 rows, with 15 it gets 10.
  const auto rows = static_cast<std::int32_t>(std::min<std::size_t>(labels.size(), kMaxRows));
  command_window_ = CommandWindow::make(game, std::move(labels), kLanguageListWidth, rows);
  place_window(*command_window_, o.x + kCommandX, o.y + kCommandY);
}

std::size_t LanguageScene::current_entry() const {
  // A negative index is raised to 0 before the cast, since -1 would become the largest size_t and
  // fail the callers' range checks.
  return static_cast<std::size_t>(std::max(command_window_->index, 0));
}

SceneAction LanguageScene::update(const runtime::GameParts& game) {
  if (!help_window_) return actions::None{};
  help_window_->update(game);
  // The help line is set again only when the window's update returns true, and start has already
  // set the text of the first entry.
  if (command_window_->update(game) && current_entry() < helps_.size())
    help_window_->set_text(game, helps_[current_entry()]);
  game.input.input_polled = true;
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!game.input.is_triggered(InputButton::DECISION)) return actions::None{};
  if (const std::size_t entry = current_entry(); entry < codes_.size()) {
    play_system_se(game, kDecisionSe);
    // The language changes the game's files and map tree: the whole record.
    runtime::GameState& record = game.record();
    vfs::Translation& translation = record.file_system.translation;
    // A language that cannot be loaded leaves the one before active; the
    // texts are applied again either way.
    (void)translation.load_language(codes_[entry]);
    // Loading comes first, because both apply calls work from the translation that is active at
    // that moment.
    translation.apply_to_database(game.database);
    translation.apply_to_map_tree(record.map_tree);
  }
  return actions::Pop{};
}

void LanguageScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(help_window_), shown(command_window_)});
}

}  // namespace corvalen::scenes
