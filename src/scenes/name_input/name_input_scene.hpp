// The hero's name typed on the on-screen keyboard: the actor's face, the
// name so far and the keyboard. CANCEL takes back the last character;
// "Done" stores a name that is not empty into the actor and leaves.
#pragma once

#include <cstdint>
#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/keyboard.hpp"
#include "scenes/windows/name_edit.hpp"
#include "scenes/windows/name_face.hpp"

namespace corvalen::scenes {

class NameInputScene final : public Scene {
 public:
  // `page`: the keyboard page to start on; `show_current_name`: start
  // from the actor's name instead of an empty one.
  NameInputScene(std::int32_t actor_id, std::int32_t page, bool show_current_name)
      : actor_id_(actor_id), page_(page), show_current_name_(show_current_name) {}

  SceneType scene_type() const override { return SceneType::NameInput; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  const std::optional<NameFaceWindow>& face_window() const { return face_window_; }
  const std::optional<NameEditWindow>& name_window() const { return name_window_; }
  const std::optional<KeyboardWindow>& keyboard_window() const { return keyboard_window_; }

 private:
  SceneAction press_key(const runtime::GameParts& game);

  std::optional<NameFaceWindow> face_window_;
  std::optional<NameEditWindow> name_window_;
  std::optional<KeyboardWindow> keyboard_window_;
  std::int32_t actor_id_;
  std::int32_t page_;
  bool show_current_name_;
};

}  // namespace corvalen::scenes
