// How the battle comes onto the screen and leaves it.
#include "battle/core/battle_core.hpp"
#include "gfx/transition/screen_copy.hpp"
#include "lcf/database/database.hpp"
#include "scenes/fade_in.hpp"
#include "scenes/map_scene/system_transitions.hpp"

namespace corvalen::battle {
namespace {

constexpr std::uint8_t kFadeOut = 1;
constexpr std::int32_t kFadeFrames = 6;
constexpr std::uint8_t kCutToBlack = 36;

}  // namespace

void BattleCore::transition_in(const runtime::GameParts& game, runtime::SceneType previous) const {
  gfx::GraphicsContext& graphics = game.graphics;
  // Coming back from the debug scene is not a battle start, so the system's battle-start
  // transition is not shown again.
  if (previous == runtime::SceneType::Debug) {
    scenes::fade_in_from_black(graphics);
    return;
  }
  scenes::show_from_black(graphics, scenes::system_transition_kind(game.database.system, game.system,
                                                                  scenes::SystemTransition::BattleStartShow));
}

void BattleCore::transition_out(const runtime::GameParts& game, runtime::SceneType next) const {
  gfx::GraphicsContext& graphics = game.graphics;
  // The transition works on a copy of the frame as it stands now, so later drawing to
  // graphics.frame does not alter the picture being erased.
  const std::shared_ptr<const gfx::Bitmap> snapshot = gfx::screen_copy(graphics.frame);
  switch (next) {
    case runtime::SceneType::Placeholder:
    // Both scenes get the same fixed fade of 6 frames, whatever transition the game has set for
    // the end of a battle.
    case runtime::SceneType::Title: graphics.transition.start_erase(kFadeOut, snapshot, kFadeFrames); return;
    case runtime::SceneType::Debug: graphics.transition.start_erase(kCutToBlack, snapshot, std::nullopt); return;
    // Every other scene gets the erase chosen for the battle's end, looked up from the database
    // and the saved system together.
    default:
      graphics.transition.start_erase(
          scenes::system_transition_kind(game.database.system, game.system, scenes::SystemTransition::BattleEndErase),
          snapshot, std::nullopt);
  }
}

}  // namespace corvalen::battle
