// The screens of a running game, bottom first. Only the top scene is
// updated and drawn; every change of screen goes through apply, which
// calls the scenes' protocol operations in a fixed order. Unwinding (Pop,
// PopTo, ReturnToTitle, Quit) never removes the bottom scene. A map made to
// restore a loaded game (Map with restore) never stacks over an older game:
// before it starts, every scene above the topmost title (or above the
// bottom when there is no title) is dropped without any scene call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/scene/scene_action.hpp"
#include "scenes/scene.hpp"

namespace corvalen::player {

struct ApplyResult {
  bool quit = false;
  // Meaningful only when quit is set.
  std::int32_t exit_code = 0;
};

struct StackUpdateResult {
  bool quit = false;
  std::int32_t exit_code = 0;
  // A game folder the top scene picked; the frame loop restarts on it.
  std::optional<std::string> selected_game;
};

// Draws `scene` into the game's frame. For the call the frame is taken out
// of the game state, which holds a 1 x 1 opaque black bitmap instead.
void draw_scene(scenes::Scene& scene, runtime::GameState& game);

class SceneStack {
 public:
  // Covers the top with an already built scene.
  void push(runtime::GameState& game, std::unique_ptr<scenes::Scene> scene);
  ApplyResult apply(runtime::GameState& game, runtime::SceneAction action);
  // Replace, with `between` run after the old top is removed (and has
  // stored what it keeps in the game) and before the new scene starts.
  void replace(runtime::GameState& game, const runtime::SceneRequest& request,
               const std::function<void()>& between = {});
  // The top scene's update and the action it returns, then the action game
  // code posted into the game state.
  StackUpdateResult update(runtime::GameState& game);
  // The top scene into the frame; nothing on an empty stack.
  void draw(runtime::GameState& game);
  // Bottom to top without the 0s; one 0 per scene when all are 0.
  std::vector<std::uint8_t> scene_types() const;

  bool contains(runtime::SceneType type) const;
  // The snapshot of the topmost scene that offers one; none when no scene
  // runs an interpreter.
  std::shared_ptr<const interpreter::InterpreterSnapshot> interpreter_snapshot() const;
  bool empty() const { return scenes_.empty(); }
  std::size_t size() const { return scenes_.size(); }
  scenes::Scene* top() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }

 private:
  std::unique_ptr<scenes::Scene> make_scene(const runtime::SceneRequest& request, runtime::GameState& game) const;
  runtime::SceneType top_type() const;
  // Draws the new top and hands it the results and the removed type.
  void uncover(runtime::GameState& game, runtime::SceneType from, std::uint8_t shop, std::uint8_t battle);
  // The load rule of the header for a scene made for `request`.
  void drop_covered_game(const runtime::SceneRequest& request);
  void pop(runtime::GameState& game);
  void pop_to(runtime::GameState& game, runtime::SceneType target);
  void return_to_title(runtime::GameState& game);
  // Removes every scene above the bottom, top first, each suspended
  // towards `next`.
  void clear_above_bottom(runtime::GameState& game, runtime::SceneType next);

  std::vector<std::unique_ptr<scenes::Scene>> scenes_;
};

}  // namespace corvalen::player
