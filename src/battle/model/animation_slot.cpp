/*
 * Runs a database animation on a list of battlers and applies its side effects. start builds the
 * slot and settles its duration; each advance then steps the player, hands the returned cues to
 * apply_animation_cues and counts a frame. Drawing is separate: the cues only change the sound,
 * the screen and the battlers' data.
 */
#include "battle/model/animation_slot.hpp"

#include <memory>
#include <utility>
#include <variant>

#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "lcf/arith.hpp"
#include "runtime/screen/game_screen.hpp"
#include "runtime/sound/sound_front.hpp"

namespace corvalen::battle {
namespace {

// Animation scope that plays over the whole screen.
constexpr std::int32_t kScreenScope = 1;

// An empty name and a failed load both give null, and start goes on without a sheet.
std::shared_ptr<gfx::Bitmap> load_sheet(const runtime::GameParts& game, const lcf::Animation& record) {
  if (record.animation_name.empty()) return nullptr;
  const auto folder = record.large ? gfx::ImageFolder::Battle2 : gfx::ImageFolder::Battle;
  auto sheet = game.graphics.image_cache.load(game.file_system, folder, record.animation_name, true);
  return sheet ? *sheet : nullptr;
}

// Targets are resolved at the moment of the cue, so one that no longer resolves is skipped while
// the others still get the effect.
template <typename Apply>
void for_each_target(const AnimationSlot& slot, const runtime::GameParts& game, Apply apply) {
  for (const BattlerRef& target : slot.targets)
    if (auto battler = resolve(target, game)) apply(battler->battler_data_mut());
}

}  // namespace

AnimationSlot AnimationSlot::start(const lcf::Animation& record, std::vector<BattlerRef> targets,
                                   std::array<std::uint8_t, 2> options, std::int32_t explicit_duration,
                                   const runtime::GameParts& game) {
  AnimationSlot slot{gfx::BattleAnimation(record, load_sheet(game, record)), std::move(targets), 0, 0, options};
  slot.animation.screen = record.scope == kScreenScope;
  slot.animation.position = record.position;
  slot.animation.large_cells = record.large;
  slot.animation.shakes = true;
  const std::int32_t full = slot.animation.end;
  // With an end of 40, an explicit 25 is kept, while -1, 40 and 60 all give 40. An explicit 0
  // makes the slot done before its first advance.
  slot.duration = explicit_duration >= 0 && explicit_duration < full ? explicit_duration : full;
  return slot;
}

void AnimationSlot::advance(const runtime::GameParts& game) {
  apply_animation_cues(*this, animation.update(gfx::Pixel{}), game);
  // The count saturates, so a slot advanced past its duration stays done.
  elapsed = lcf::saturating_add(elapsed, 1);
}

void apply_animation_cues(const AnimationSlot& slot, const std::vector<gfx::BattleAnimationEffect>& cues,
                          const runtime::GameParts& game) {
  for (const gfx::BattleAnimationEffect& cue : cues) {
    if (const auto* sound = std::get_if<gfx::PlaySound>(&cue)) {
      const lcf::Sound played{.name = sound->name, .volume = sound->volume, .tempo = sound->tempo,
                              .balance = sound->balance};
      runtime::play_sound(played, false, game.sound_context());
    } else if (const auto* flash = std::get_if<gfx::ScreenFlash>(&cue)) {
      game.screen.flash(flash->red, flash->green, flash->blue, flash->strength, 1, false);
    } else if (const auto* target_flash = std::get_if<gfx::TargetFlash>(&cue)) {
      for_each_target(slot, game, [&](runtime::BattlerData& data) {
        data.flash_red = target_flash->red;
        data.flash_green = target_flash->green;
        data.flash_blue = target_flash->blue;
        data.flash_intensity = target_flash->strength;
        // The flash is set for a single frame and overwrites one already on the target; of two
        // target flashes in one list the later wins.
        data.flash_time = 1;
      });
    } else if (const auto* shake = std::get_if<gfx::ShakeScreen>(&cue)) {
      game.screen.shake(shake->strength, shake->speed, shake->duration);
    } else if (const auto* target_shake = std::get_if<gfx::ShakeTarget>(&cue)) {
      for_each_target(slot, game, [&](runtime::BattlerData& data) {
        data.shake_strength = target_shake->strength;
        data.shake_speed = target_shake->speed;
        data.shake_time = target_shake->duration;
      });
    }
  }
}

}  // namespace corvalen::battle
