/*
 * Edits a name in its own window and writes it to the actor only at the end. start makes the face,
 * name and keyboard windows, update turns CANCEL into an erase and DECISION into press_key, and
 * press_key either switches the page, appends a character or finishes. Until the finishing key the
 * actor's saved name is untouched.
 */
#include "scenes/name_input/name_input_scene.hpp"

#include "runtime/actors/game_actor.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

}  // namespace

void NameInputScene::start(const runtime::GameParts& game) {
  const MenuOrigin o = menu_origin(game);
  face_window_ = NameFaceWindow::make(game, o.x + 96, o.y + 8, 64, 64, actor_id_);
  name_window_ = NameEditWindow::make(game, o.x + 160, o.y + 40, 128, 32);
  if (const runtime::GameActor* actor = find_actor(game, actor_id_); actor && show_current_name_) {
    // The name is assigned directly, not through append, so the window needs its own refresh to
    // show it.
    name_window_->name = actor->name(game.database);
    name_window_->refresh(game);
  }
  keyboard_window_ = KeyboardWindow::make(game, o.x, o.y + 80, kMenuWidth, 160, page_);
}

SceneAction NameInputScene::update(const runtime::GameParts& game) {
  if (face_window_) face_window_->update(game);
  if (name_window_) name_window_->update(game);
  if (keyboard_window_) keyboard_window_->update(game);
  // CANCEL does not leave the scene, even with nothing left to erase; it then just makes no sound.
  // It also wins over DECISION in the same frame.
  if (game.input.is_triggered(InputButton::CANCEL)) {
    if (name_window_ && name_window_->erase_last(game)) play_system_se(game, kCancelSe);
    return actions::None{};
  }
  if (game.input.is_triggered(InputButton::DECISION) && keyboard_window_) return press_key(game);
  return actions::None{};
}

SceneAction NameInputScene::press_key(const runtime::GameParts& game) {
  const std::string_view key = keyboard_window_->selected();
  // A cell without a key is ignored silently, before the decision sound.
  if (key.empty()) return actions::None{};
  play_system_se(game, kDecisionSe);
  if (key == kSymbolKey || key == kLetterKey) {
    keyboard_window_->keyboard_page = key == kSymbolKey ? kSymbolPage : 0;
    keyboard_window_->refresh(game);
  } else if (key == kDoneKey) {
    runtime::GameActor* actor = find_actor(game, actor_id_);
    // With an empty name or no such actor nothing is stored, but the scene closes all the same, so
    // the old name stays.
    if (name_window_ && !name_window_->name.empty() && actor) actor->saved.name = name_window_->name;
    return actions::Pop{};
  } else if (name_window_) {
    name_window_->append(game, key == kSpaceKey ? std::string_view(" ") : key);
  }
  return actions::None{};
}

void NameInputScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(face_window_), shown(name_window_), shown(keyboard_window_)});
}

}  // namespace corvalen::scenes
