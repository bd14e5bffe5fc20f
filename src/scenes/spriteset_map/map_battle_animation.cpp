/*
 * Plays the battle animation that the screen currently asks for, over the map. update compares the
 * request with the animation it holds, builds or drops it, advances it one step and plays the
 * sounds of that step; draw places whatever is still held. The request lives in the screen state,
 * and update clears its active flag there when the animation ends.
 */
#include "scenes/spriteset_map/map_battle_animation.hpp"

#include <algorithm>
#include <memory>
#include <variant>

#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/screen/game_screen.hpp"
#include "runtime/sound/sound_front.hpp"
#include "scenes/spriteset_map/map_view.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kTargetPlayer = 10001;
constexpr std::int32_t kTargetBoat = 10002;
constexpr std::int32_t kTargetShip = 10003;
constexpr std::int32_t kTargetAirship = 10004;
// The event with id 0, which only a save can hold.
constexpr std::int32_t kTargetEventZero = 10005;
// Far outside any screen, yet safe to offset in 32 bits.
constexpr std::int64_t kFarOff = std::int64_t{1} << 24;

const runtime::GameCharacter* target_character(const runtime::GameMap& map, std::int32_t target) {
  switch (target) {
    case kTargetPlayer: return &map.player;
    case kTargetBoat: return &map.boat;
    case kTargetShip: return &map.ship;
    case kTargetAirship: return &map.airship;
    default: break;
  }
  const std::int32_t event_id = target == kTargetEventZero ? 0 : target;
  for (const auto& event : map.events)
    if (event.event_id == event_id) return &event.character;
  return nullptr;
}

std::shared_ptr<gfx::Bitmap> load_sheet(const runtime::GameParts& game, const lcf::Animation& animation) {
  if (animation.animation_name.empty()) return nullptr;
  const auto folder = animation.large ? gfx::ImageFolder::Battle2 : gfx::ImageFolder::Battle;
  auto sheet = game.graphics.image_cache.load(game.file_system, folder, animation.animation_name, true);
  // update builds the animation even when this gives null, so a missing sheet does not cancel the
  // request.
  return sheet ? *sheet : nullptr;
}

}  // namespace

void MapBattleAnimation::update(const runtime::GameParts& game) {
  runtime::GameScreen& screen = game.screen;
  if (!screen.battle_animation_active) {
    animation_.reset();
    id_ = 0;
    return;
  }
  const std::int32_t wanted = screen.battle_animation[0];
  // An ended animation can leave its id behind, so the test for an empty slot is what lets the
  // same id start again from the beginning.
  if (!animation_ || id_ != wanted) {
    // Recorded before the range check, so while an older animation is held, an id outside the
    // database is checked once and the older one plays on.
    id_ = wanted;
    const auto& animations = game.database.animations;
    if (wanted >= 1 && static_cast<std::size_t>(wanted) <= animations.size()) {
      const lcf::Animation& record = animations[static_cast<std::size_t>(wanted) - 1];
      animation_.emplace(record, load_sheet(game, record));
      // Sheets of "Battle2" hold 128-pixel cells.
      animation_->large_cells = record.large;
    }
  }
  if (!animation_) return;
  const runtime::SoundContext sounds = game.sound_context();
  // The step is given the current screen flash and returns its effects; only sound cues are acted
  // on here.
  for (const auto& effect : animation_->update(screen.flash_color())) {
    if (const auto* sound = std::get_if<gfx::PlaySound>(&effect)) {
      const lcf::Sound cue{.name = sound->name, .volume = sound->volume, .tempo = sound->tempo, .balance = sound->balance};
      runtime::play_sound(cue, false, sounds);
    }
  }
  // Tested after the effects are handled, so cues of the last step are still played.
  if (animation_->finished()) {
    screen.battle_animation_active = false;
    animation_.reset();
  }
}

AnimationAnchor map_battle_animation_anchor(const runtime::GameParts& game, const MapPlacement& placement) {
  const auto* target = target_character(game.map, game.screen.battle_animation[1]);
  if (target == nullptr) return {game.screen_width / 2, game.screen_height / 2};
  const ScreenPosition at = screen_position(*target, current_map_view(game));
  const auto to_screen = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kFarOff, kFarOff));
  };
  // The character's middle and feet: standing at column 2, row 3 with the view and offsets at 0, x
  // is 48 - 8 = 40 and y is 48 + 16 = 64.
  return {to_screen(at.x - 8 + placement.offset_x), to_screen(at.drawn_y + placement.offset_y)};
}

void MapBattleAnimation::draw(const runtime::GameParts& game, const MapPlacement& placement, gfx::Bitmap& frame) {
  if (!animation_) return;
  // Worked out on each draw, so the animation follows a target that moves.
  const AnimationAnchor at = map_battle_animation_anchor(game, placement);
  // A global animation repeats one screen size off on every side.
  animation_->draw(frame, at.x, at.y, game.screen.battle_animation_global,
                   {at.x, at.y, game.screen_width, game.screen_height});
}

}  // namespace corvalen::scenes
