// A screen of the engine behind one interface. The scene stack owns the
// scenes and is the only caller of the protocol operations (start,
// resume, the transitions, suspend, update, draw, the results); the frame
// loop, the save code and the host call a few queries. A scene never makes
// or removes another: its update returns a SceneAction for the stack to
// carry out. The operations keep their fixed order; everything but the
// type, start, update and draw has a default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/context/text_layout.hpp"
#include "runtime/scene/scene_action.hpp"
#include "runtime/scene/scene_type.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::interpreter {
// What the host's engine-state report shows of a scene's interpreters.
struct InterpreterSnapshot;
}  // namespace corvalen::interpreter

namespace corvalen::scenes {

using runtime::SceneAction;
using runtime::SceneType;

// Results handed down to the scene below when a scene is removed.
inline constexpr std::uint8_t kNoShopResult = 2;
inline constexpr std::uint8_t kNoBattleResult = 255;

class Scene {
 public:
  virtual ~Scene() = default;

  virtual SceneType scene_type() const = 0;
  // Once, after the scene was made and before its first draw.
  virtual void start(const runtime::GameParts& game) = 0;
  // The scene is top again; `removed` is the type of the scene that left.
  virtual void resume(const runtime::GameParts& game, SceneType removed);
  // Fades in from black over 6 frames; the scene was just drawn.
  virtual void transition_in(const runtime::GameParts& game, SceneType previous);
  // Fades the frame out to black over 6 frames.
  virtual void transition_out(const runtime::GameParts& game, SceneType next);
  virtual void suspend(const runtime::GameParts& game, SceneType next);
  virtual SceneAction update(const runtime::GameParts& game) = 0;
  // `frame` is lent out of the game state for the call.
  virtual void draw(const runtime::GameParts& game, gfx::Bitmap& frame) = 0;
  virtual bool is_menu_scene() const;
  virtual bool is_play_scene() const;
  virtual void update_background(const runtime::GameParts& game);
  // The party changed during a battle: its battler sprites follow.
  virtual void reserved_hook_11(const runtime::GameParts& game);
  // A damage number of `value` over the party actor `actor_id`.
  virtual void reserved_hook_12(const runtime::GameParts& game, std::int32_t actor_id, std::int32_t value);
  virtual void refresh_layout(const runtime::GameParts& game);
  // The frame loop holds the update while this is above 0.
  virtual std::int32_t wait_frames() const;
  virtual void set_wait_frames(std::int32_t frames);
  // Every frame without a screen transition.
  virtual void tick_wait();
  virtual std::uint8_t shop_result() const;
  virtual std::uint8_t battle_result() const;
  // On the new top, only when a result was set.
  virtual void receive_result(const runtime::GameParts& game, SceneType removed, std::uint8_t shop, std::uint8_t battle);
  // The game folder picked in this scene, taken once.
  virtual std::optional<std::string> take_selected_game();
  virtual bool interpreter_flag() const;
  virtual bool has_running_event() const;
  virtual std::int32_t selected_index() const;
  virtual std::uint32_t choice_count() const;
  virtual bool is_message_active() const;
  virtual void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const;
  // None: the scene runs no interpreter.
  virtual std::shared_ptr<const interpreter::InterpreterSnapshot> interpreter_snapshot() const;
  // On the top scene, before a save is built.
  virtual void prepare_save(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
