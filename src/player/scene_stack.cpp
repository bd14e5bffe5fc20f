/*
 * Carries out scene changes as ordered calls on the scenes. A push, replace or pop sends the
 * outgoing top transition_out and suspend, then the incoming scene starts or resumes, is drawn and
 * gets transition_in. update feeds the top scene's action and then the posted one through apply,
 * which picks the operation. Scenes share the GameState handed to these calls, so whether a
 * suspend runs before or after a load or reset decides whose state survives.
 */
#include "player/scene_stack.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "battle/core/battle_scene_factory.hpp"
#include "player/placeholder_scene.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/scene_factory.hpp"

namespace corvalen::player {

using runtime::SceneType;
namespace actions = runtime::scene_actions;

void draw_scene(scenes::Scene& scene, runtime::GameState& game) {
  // A scene that reads the game's frame inside draw sees the small bitmap, size included; anything
  // it stores there is overwritten by the move back.
  gfx::Bitmap frame = std::exchange(game.graphics.frame, *gfx::Bitmap::create_filled(1, 1, 0xFF000000));
  scene.draw(game, frame);
  game.graphics.frame = std::move(frame);
}

std::unique_ptr<scenes::Scene> SceneStack::make_scene(const runtime::SceneRequest& request,
                                                      runtime::GameState& game) const {
  if (const auto* battle = std::get_if<runtime::scene_requests::Battle>(&request)) {
    return battle::create_battle_scene(battle->request, game);
  }
  auto scene = scenes::create_scene(request);
  // Callers use the result at once without a null test, so a request the factory returns nothing
  // for gets a placeholder.
  if (!scene) scene = std::make_unique<PlaceholderScene>();
  return scene;
}

SceneType SceneStack::top_type() const { return scenes_.empty() ? SceneType::Placeholder : scenes_.back()->scene_type(); }

void SceneStack::push(runtime::GameState& game, std::unique_ptr<scenes::Scene> scene) {
  const SceneType old_type = top_type();
  const SceneType new_type = scene->scene_type();
  if (!scenes_.empty()) {
    scenes_.back()->transition_out(game, new_type);
    scenes_.back()->suspend(game, new_type);
  }
  // Not on the stack yet: during start and the first draw, top() is still the scene being covered.
  scene->start(game);
  draw_scene(*scene, game);
  scene->transition_in(game, old_type);
  scenes_.push_back(std::move(scene));
}

void SceneStack::uncover(runtime::GameState& game, SceneType from, std::uint8_t shop, std::uint8_t battle) {
  scenes::Scene& top = *scenes_.back();
  // One real result delivers both, so a shop result may arrive beside kNoBattleResult. Delivery
  // precedes resume, which can then act on it.
  if (shop != scenes::kNoShopResult || battle != scenes::kNoBattleResult) {
    top.receive_result(game, from, shop, battle);
  }
  top.resume(game, from);
  draw_scene(top, game);
  top.transition_in(game, from);
}

bool SceneStack::contains(SceneType type) const {
  return std::ranges::any_of(scenes_, [type](const auto& scene) { return scene->scene_type() == type; });
}

std::shared_ptr<const interpreter::InterpreterSnapshot> SceneStack::interpreter_snapshot() const {
  for (auto scene = scenes_.rbegin(); scene != scenes_.rend(); ++scene) {
    if (auto snapshot = (*scene)->interpreter_snapshot()) return snapshot;
  }
  return nullptr;
}

void SceneStack::drop_covered_game(const runtime::SceneRequest& request) {
  const auto* map = std::get_if<runtime::scene_requests::Map>(&request);
  if (map == nullptr || !map->restore || scenes_.empty()) return;
  // Kept: the bottom, or everything up to the topmost title.
  std::size_t kept = 1;
  // With four scenes and a title at index 1, i runs 4, 3, 2 and stops with kept = 2, so the upper
  // two go.
  for (std::size_t i = scenes_.size(); i > 1; --i) {
    if (scenes_[i - 1]->scene_type() == SceneType::Title) {
      kept = i;
      break;
    }
  }
  // The scenes above were suspended when they were covered; none of them
  // may write into the loaded game, so they go without any call.
  scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(kept), scenes_.end());
}

void SceneStack::replace(runtime::GameState& game, const runtime::SceneRequest& request,
                         const std::function<void()>& between) {
  const SceneType old_type = top_type();
  auto scene = make_scene(request, game);
  const SceneType new_type = scene->scene_type();
  if (!scenes_.empty()) {
    scenes_.back()->transition_out(game, new_type);
    scenes_.back()->suspend(game, new_type);
    // Unlike pop, this may empty the stack, as the bottom scene can be replaced too.
    scenes_.pop_back();
  }
  drop_covered_game(request);
  if (between) between();
  scene->start(game);
  draw_scene(*scene, game);
  scene->transition_in(game, old_type);
  scenes_.push_back(std::move(scene));
}

void SceneStack::pop(runtime::GameState& game) {
  if (scenes_.size() < 2) return;
  const SceneType from = top_type();
  const SceneType below = scenes_[scenes_.size() - 2]->scene_type();
  scenes::Scene& top = *scenes_.back();
  // Read while the scene still exists; pop_back destroys it before uncover runs.
  const std::uint8_t shop = top.shop_result();
  const std::uint8_t battle = top.battle_result();
  top.transition_out(game, below);
  top.suspend(game, below);
  scenes_.pop_back();
  uncover(game, from, shop, battle);
}

void SceneStack::pop_to(runtime::GameState& game, SceneType target) {
  if (scenes_.empty()) return;
  const SceneType from = top_type();
  if (scenes_.size() == 1 || from == target) return;
  std::uint8_t shop = scenes::kNoShopResult;
  std::uint8_t battle = scenes::kNoBattleResult;
  // The guard above ensures there is a scene to remove. For each result the topmost scene that has
  // one wins. If no scene has the target type, the walk ends by uncovering the bottom.
  do {
    scenes::Scene& top = *scenes_.back();
    if (shop == scenes::kNoShopResult) shop = top.shop_result();
    if (battle == scenes::kNoBattleResult) battle = top.battle_result();
    top.suspend(game, target);
    scenes_.pop_back();
  } while (scenes_.size() > 1 && top_type() != target);
  uncover(game, from, shop, battle);
}

void SceneStack::clear_above_bottom(runtime::GameState& game, SceneType next) {
  while (scenes_.size() > 1) {
    scenes_.back()->suspend(game, next);
    scenes_.pop_back();
  }
}

void SceneStack::return_to_title(runtime::GameState& game) {
  if (!game.title_screen_enabled) {
    // These suspends come before new_game, so what the scenes store cannot land in the newly
    // started state.
    clear_above_bottom(game, SceneType::Map);
    // A game whose data cannot start anew keeps running as it is; the map
    // scene then shows the state the reset left.
    (void)game.new_game();
    push(game, make_scene(runtime::scene_requests::Map{.restore = false}, game));
    return;
  }
  if (!contains(SceneType::Title)) {
    // Dropped without any call: the scenes above the bottom, lowest first.
    if (!scenes_.empty()) scenes_.erase(scenes_.begin() + 1, scenes_.end());
    push(game, make_scene(runtime::scene_requests::Title{}, game));
    return;
  }
  const SceneType from = top_type();
  // A title already on top skips the loop but is still resumed and redrawn, unlike in pop_to. Shop
  // and battle results of the removed scenes are not passed on.
  while (scenes_.size() > 1 && top_type() != SceneType::Title) {
    scenes_.back()->suspend(game, SceneType::Title);
    scenes_.pop_back();
  }
  scenes::Scene& title = *scenes_.back();
  title.resume(game, from);
  draw_scene(title, game);
  title.transition_in(game, from);
}

ApplyResult SceneStack::apply(runtime::GameState& game, runtime::SceneAction action) {
  if (auto* push_action = std::get_if<actions::Push>(&action)) {
    auto scene = make_scene(push_action->request, game);
    // Done before push, so that its transition_out and suspend reach the scene that is kept, not
    // one about to be dropped.
    drop_covered_game(push_action->request);
    push(game, std::move(scene));
  } else if (auto* replace_action = std::get_if<actions::Replace>(&action)) {
    replace(game, replace_action->request);
  } else if (std::holds_alternative<actions::Pop>(action)) {
    pop(game);
  } else if (auto* pop_to_action = std::get_if<actions::PopTo>(&action)) {
    pop_to(game, pop_to_action->type);
  } else if (std::holds_alternative<actions::ReturnToTitle>(action)) {
    return_to_title(game);
  } else if (auto* quit = std::get_if<actions::Quit>(&action)) {
    clear_above_bottom(game, SceneType::Placeholder);
    return {.quit = true, .exit_code = quit->exit_code};
  }
  return {};
}

StackUpdateResult SceneStack::update(runtime::GameState& game) {
  ApplyResult own;
  if (!scenes_.empty()) {
    runtime::SceneAction action = scenes_.back()->update(game);
    // A picked game ends the update at once: the scene's action is discarded and a posted one
    // stays pending.
    if (auto selected = scenes_.back()->take_selected_game()) {
      return {.selected_game = std::move(selected)};
    }
    own = apply(game, std::move(action));
  }
  // The slot is emptied before apply runs, so an action posted during this apply waits for the
  // next update, while one posted during the scene's own action runs now.
  const ApplyResult posted = apply(game, std::exchange(game.pending_scene_action, actions::None{}));
  // When both quit, the posted exit code wins: own 3 and posted 5 give 5.
  return {.quit = own.quit || posted.quit, .exit_code = posted.quit ? posted.exit_code : own.exit_code,
          .selected_game = std::nullopt};
}

void SceneStack::draw(runtime::GameState& game) {
  if (!scenes_.empty()) draw_scene(*scenes_.back(), game);
}

std::vector<std::uint8_t> SceneStack::scene_types() const {
  std::vector<std::uint8_t> types;
  for (const auto& scene : scenes_) {
    const auto type = static_cast<std::uint8_t>(scene->scene_type());
    if (type != 0) types.push_back(type);
  }
  // Types 0, 4, 0 give just 4, while 0, 0 stays 0, 0; an empty stack gives an empty list.
  if (types.empty()) types.assign(scenes_.size(), 0);
  return types;
}

}  // namespace corvalen::player
