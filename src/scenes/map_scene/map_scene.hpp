// The screen the game is played on. It owns the main interpreter, the
// interpreters of the parallel map events and parallel common events, the
// message window and the map renderer, and runs one frame of play in a
// fixed order: the key patch, a pending teleport, the message window, the
// main interpreter and its requests, the parallel interpreters and theirs,
// the world update, the renderer, and last the scene changes (the menu,
// the debug and settings screens, the game over).
//
// Whenever it is covered, before an action of its own (but the return to
// the title and the game over) and before a save, it stores its
// interpreters into the game state, so a save holds the running events;
// a scene made with `restore` rebuilds them from there.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "interpreter/core/interpreter.hpp"
#include "scenes/scene.hpp"
#include "scenes/spriteset_map/spriteset_map.hpp"
#include "scenes/windows/message.hpp"

namespace corvalen::scenes {

// Interpreters by map event id or common event id.
using InterpreterTable = std::map<std::int32_t, interpreter::Interpreter>;

class MapScene final : public Scene {
 public:
  // `restore`: the first setup rebuilds the interpreters from the states
  // saved in the game (after a load).
  explicit MapScene(bool restore);

  SceneType scene_type() const override { return SceneType::Map; }
  void start(const runtime::GameParts& game) override;
  void resume(const runtime::GameParts& game, SceneType removed) override;
  void transition_in(const runtime::GameParts& game, SceneType previous) override;
  void transition_out(const runtime::GameParts& game, SceneType next) override;
  void suspend(const runtime::GameParts& game, SceneType next) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_play_scene() const override { return true; }
  void update_background(const runtime::GameParts& game) override;
  // A battle's outcome or a shop's answer goes to the main interpreter's
  // waiting command.
  void receive_result(const runtime::GameParts& game, SceneType removed, std::uint8_t shop, std::uint8_t battle) override;
  // The main interpreter runs an event.
  bool interpreter_flag() const override;
  // Some interpreter waits for a key of KeyInputProc.
  bool has_running_event() const override;
  // The choice lines of the message shown.
  std::uint32_t choice_count() const override;
  // The message shown asks for a number.
  bool is_message_active() const override;
  void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const override;
  std::shared_ptr<const interpreter::InterpreterSnapshot> interpreter_snapshot() const override;
  void prepare_save(const runtime::GameParts& game) override;

  // For the current map: drops the map events' interpreters, rebuilds all
  // from the game's saved states when `restore` is set, makes the renderer
  // and the message window when missing and plays the map's music.
  void setup(const runtime::GameParts& game);
  // The main interpreter into the map's saved foreground state, each
  // parallel interpreter into its event's or common event's saved state
  // (none for those without one).
  void store_interpreter_states(const runtime::GameParts& game);

  // Serves one interpreter request; the scene change it asks for, if any.
  std::optional<SceneAction> serve_request(const runtime::GameParts& game, const interpreter::InterpreterRequest& request);
  // Serves the parallel interpreters' requests of a frame, every one of
  // them; the first scene change wins (after the states are stored).
  std::optional<SceneAction> serve_parallel_requests(const runtime::GameParts& game,
                                                     std::span<const interpreter::InterpreterRequest> requests);
  // Moves a pending teleport on: erase, carry out, show. True when the
  // frame's update must end here.
  bool serve_pending_teleport(const runtime::GameParts& game);
  // Carries a pending teleport out at once.
  void perform_teleport(const runtime::GameParts& game);
  // A new bitmap of the screen's size with the map and the message windows.
  std::shared_ptr<gfx::Bitmap> render_view(const runtime::GameParts& game);

  interpreter::Interpreter& main_interpreter() { return interpreter_; }
  const interpreter::Interpreter& main_interpreter() const { return interpreter_; }
  const InterpreterTable& event_interpreters() const { return event_interpreters_; }
  const InterpreterTable& common_event_interpreters() const { return common_event_interpreters_; }
  const std::optional<MessageWindow>& message_window() const { return message_window_; }
  bool screen_erased() const { return screen_erased_; }
  std::int32_t map_id() const { return map_id_; }

 private:
  // Steps of the update.
  void run_key_patch(const runtime::GameParts& game);
  // Serves the main interpreter's pending request; the frame ends with the
  // result when it holds a value (an action, or None after ShowScreen,
  // EraseScreen or CallInn).
  std::optional<SceneAction> serve_main_request(const runtime::GameParts& game);
  void run_parallel_common_events(const runtime::GameParts& game, std::vector<interpreter::InterpreterRequest>& requests);
  void run_parallel_map_events(const runtime::GameParts& game, std::vector<interpreter::InterpreterRequest>& requests);
  SceneAction check_scene_calls(const runtime::GameParts& game);
  void update_message_window(const runtime::GameParts& game);

  void restore_interpreters(const runtime::GameParts& game);
  // The message window's top, or where it would be.
  std::int32_t message_top(const runtime::GameParts& game) const;
  void draw_view(const runtime::GameParts& game, gfx::Bitmap& frame);
  void draw_message_windows(gfx::Bitmap& frame);

  // Requests with more than a line of work.
  void show_screen(const runtime::GameParts& game, std::int32_t transition_type);
  void erase_screen(const runtime::GameParts& game, std::int32_t transition_type);
  void call_inn(const runtime::GameParts& game);
  void save_game(const runtime::GameParts& game, std::int32_t slot, std::int32_t result_variable);
  void load_game(const runtime::GameParts& game, std::int32_t slot);
  void refresh_renderer(const runtime::GameParts& game);

  std::optional<SpritesetMap> spriteset_;
  interpreter::Interpreter interpreter_{true};
  std::optional<MessageWindow> message_window_;
  InterpreterTable event_interpreters_;
  InterpreterTable common_event_interpreters_;
  std::int32_t map_id_ = -1;
  bool restore_ = false;
  bool screen_erased_ = false;
  bool teleport_erase_started_ = false;
};

}  // namespace corvalen::scenes
