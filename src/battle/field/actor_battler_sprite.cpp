/*
 * Runs one actor's pose on the battle field and paints it. set_pose restarts the frame counter and
 * picks the source, a battle animation in animation_ or a sheet row in sprite_; update advances
 * whichever is in use and applies the loop mode when the pose runs out. A pose that returns to
 * idle goes through choose_idle_pose, which derives the next pose from the battler's condition and
 * may call set_pose again. draw reads place, facing and tint afresh but doesn't advance the pose,
 * so update has to run once a frame. The battler is looked up by actor id on use, not held.
 */
#include "battle/field/actor_battler_sprite.hpp"

#include <algorithm>
#include <array>

#include "battle/field/draw_key.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kCellsPerStep = 10;
// The sheet columns of one cycle of a pose, by tens of frames.
constexpr std::array<std::int32_t, 5> kColumns = {0, 1, 2, 1, 0};
// A short pose ends once columns 0, 1 and 2 have had their ten frames; a long one also spends ten
// on column 1 on the way back.
constexpr std::int32_t kShortPose = 30;
constexpr std::int32_t kLongPose = 40;
// States whose battler animation id stands for these poses.
constexpr std::int32_t kStateDeadPose = 4;
constexpr std::int32_t kStateBadPose = 100;
constexpr std::int32_t kAnimationPose = 1;

bool long_pose(std::int32_t p) { return p >= 9 && p <= 11; }

}  // namespace

const lcf::BattlerAnimation* actor_battler_animation(std::int32_t actor_id, const runtime::GameParts& game) {
  if (is_rpg2000(game)) return nullptr;
  const runtime::GameActor* actor = runtime::find_record(game.actors, actor_id);
  const lcf::Actor* record = runtime::find_record(game.database.actors, actor_id);
  if (actor == nullptr) return nullptr;
  std::int32_t id = actor->saved.battler_animation;
  if (id <= 0) {
    // A saved class below 0 defers to the database actor's class. A saved 0 means no class, so the
    // actor's own animation is used below.
    const std::int32_t class_id = actor->saved.class_id >= 0 ? actor->saved.class_id
                                                             : (record != nullptr ? record->class_id : 0);
    if (class_id > 0) {
      const lcf::Class* job = runtime::find_record(game.database.classes, class_id);
      id = job != nullptr ? job->battler_animation : 0;
    } else {
      id = record != nullptr ? record->battler_animation : 0;
    }
  }
  return runtime::find_record(game.database.battleranimations, std::max(id, 1));
}

// Any other option or condition gives 0, which leaves the facing to the battler's mirror flag. The
// spriteset asks here for enemies too.
std::int32_t fixed_facing(std::int32_t option, std::int32_t condition, const runtime::GameParts& game) {
  const bool kept = (option == 1 || option == 2) && (condition == 0 || condition == 1) && !uses_2000_layout(game);
  return kept ? option : 0;
}

ActorBattlerSprite::ActorBattlerSprite(std::int32_t actor_id, std::int32_t condition, const runtime::GameParts& game)
    : actor_id_(actor_id) {
  const ScreenPoint at = position(game);
  sprite_.x = at.x;
  sprite_.y = at.y;
  // The origin is the middle of the cell, so the actor's point marks the centre of the picture and
  // not its corner.
  sprite_.origin_x = sprite_.origin_y = kCell / 2;
  facing_mode_ = fixed_facing(game.database.battlecommands.cext_fixed_actor_facing_direction, condition, game);
  // 24 is half a cell, so the key sorts by the lower edge of the picture: an actor at y 100 sorts
  // as 124.
  z = battle_draw_key(std::int64_t{at.y} + 24, BattlerTag::Actor, actor_id);
  set_pose(pose::kIdle, PoseLoop::Repeat, 0, game);
  // Has to follow set_pose, which clears the flag. In update_sheet it also gives the idle pose the
  // 40-frame cycle.
  done_ = true;
}

ScreenPoint ActorBattlerSprite::position(const runtime::GameParts& game) const {
  const auto battler = resolve(BattlerRef::actor(actor_id_), game);
  if (!battler) return battle_area_offset(game);
  return battler_screen_point(*battler, game, false);
}

bool ActorBattlerSprite::defending(const runtime::GameParts& game) const {
  const auto battler = resolve(BattlerRef::actor(actor_id_), game);
  return battler && battler->is_defending();
}

bool ActorBattlerSprite::mirrored(const runtime::GameParts& game) const {
  const auto battler = resolve(BattlerRef::actor(actor_id_), game);
  return battler && battler->battler_data().mirrored;
}

const lcf::BattlerAnimationPose* ActorBattlerSprite::pose_record(const runtime::GameParts& game) const {
  const lcf::BattlerAnimation* animation = actor_battler_animation(actor_id_, game);
  if (animation == nullptr) return nullptr;
  // Poses count from 1, so pose 1 reads poses[0]; a pose past the list gives null.
  const auto index = static_cast<std::size_t>(std::max(pose_ - 1, 0));
  return index < animation->poses.size() ? &animation->poses[index] : nullptr;
}

void ActorBattlerSprite::set_pose(std::int32_t p, PoseLoop loop, std::int32_t animation, const runtime::GameParts& game) {
  pose_ = p == pose::kBadStateRequest ? pose::kBadState : p;
  loop_ = loop;
  counter_ = 0;
  // No real column is -1, so the next update_sheet is sure to set the source rectangle, even for
  // the same column as before.
  column_ = -1;
  done_ = false;
  const lcf::BattlerAnimationPose* record = pose_record(game);
  // Without a record the pose number and loop mode have changed, but the graphic stays what it
  // was; in a new sprite that is none, as no_graphic_ starts true.
  if (record == nullptr) return;
  if (record->animation_type == kAnimationPose) {
    const std::int32_t id = animation > 0 ? animation : record->battle_animation_id;
    const lcf::Animation* played = runtime::find_record(game.database.animations, id);
    // Cleared before the lookup result is used, so a missing animation leaves an empty slot and
    // no_graphic_ keeps draw from painting.
    animation_.reset();
    no_graphic_ = played == nullptr;
    if (played != nullptr) {
      animation_ = AnimationSlot::start(*played, {}, {0, 0}, -1, game);
      animation_->animation.mirror = mirrored(game);
    }
    return;
  }
  animation_.reset();
  no_graphic_ = record->battler_name.empty();
  sheet_row_ = record->battler_index;
  if (no_graphic_) return;
  auto sheet = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::BattleCharSet,
                                              record->battler_name, true);
  if (sheet && *sheet) sprite_.set_bitmap(*sheet);
  // Row 3 starts at 3 * 48 = 144. The product is made in 64 bits and then saturated, so a huge row
  // index can't overflow.
  const std::int64_t row = std::int64_t{sheet_row_} * kCell;
  sprite_.src_rect = {0, lcf::saturating_cast<std::int32_t>(row), kCell, kCell};
}

void ActorBattlerSprite::choose_idle_pose(const runtime::GameParts& game) {
  std::int32_t chosen = pose::kIdle;
  PoseLoop loop = PoseLoop::Repeat;
  const auto battler = resolve(BattlerRef::actor(actor_id_), game);
  const lcf::State* state = battler ? battler->top_priority_state(game.database) : nullptr;
  // Defending outranks any state. The death-state test further down is reached only when the actor
  // has no battler animation; otherwise the state's own animation id decides.
  if (defending(game)) {
    chosen = pose::kDefending;
  } else if (actor_battler_animation(actor_id_, game) != nullptr && state != nullptr) {
    const std::int32_t v = state->battler_animation_id;
    if (v == kStateBadPose) {
      chosen = pose::kBadState;
    } else if (v == kStateDeadPose) {
      // v + 1 would give pose 5 here as well; the separate case is there to hold the pose instead
      // of repeating it.
      chosen = pose::kDead;
      loop = PoseLoop::Hold;
    } else {
      chosen = v + 1;
    }
  } else if (state != nullptr && state->id == runtime::kDeathState) {
    chosen = pose::kDead;
    loop = PoseLoop::Hold;
  }
  // An idle pose already running isn't restarted, so its cycle goes on smoothly. One that was set
  // to return must be set again even if the pose is the same, or its loop mode would stay and it
  // would end up here on each update.
  if (chosen != pose_ || loop_ == PoseLoop::ReturnToIdle) set_pose(chosen, loop, 0, game);
  done_ = true;
}

void ActorBattlerSprite::update(const runtime::GameParts& game) {
  const auto battler = resolve(BattlerRef::actor(actor_id_), game);
  const bool hidden = !battler || battler->is_hidden();
  // States may have changed while the actor was hidden, so the pose is chosen anew when it comes
  // back into view.
  if (was_hidden_ && !hidden) choose_idle_pose(game);
  was_hidden_ = hidden;
  ++counter_;
  if (pose_ <= 0 || !is_rpg2003(game)) return;
  if (animation_)
    update_animation(game);
  else
    update_sheet(game);
  // The battle's start turns the actor after its sprite was made, so an
  // animation pose already playing follows the flag as well.
  if (animation_) animation_->animation.mirror = mirrored(game);
  const std::int64_t key_base = battler ? std::int64_t{battler->battler_data().battle_y} + 24 : 24;
  z = battle_draw_key(key_base, BattlerTag::Actor, actor_id_);
}

void ActorBattlerSprite::update_animation(const runtime::GameParts& game) {
  AnimationSlot& slot = *animation_;
  slot.animation.update(gfx::Pixel{});
  ++slot.elapsed;
  if (!slot.done()) return;
  switch (loop_) {
    // choose_idle_pose may reset animation_, which slot refers into, so slot must not be used
    // after this call. For the same reason update tests animation_ again before it sets the mirror
    // flag.
    case PoseLoop::ReturnToIdle: choose_idle_pose(game); break;
    case PoseLoop::Repeat:
      // The frame and the elapsed count go back together; resetting only one would put the length
      // of the next round out of step with the picture.
      slot.animation.set_frame(0);
      slot.elapsed = 0;
      break;
    case PoseLoop::Hold:
      slot.animation.set_frame(std::max(slot.duration - 1, 0));
      slot.elapsed = slot.duration - 1;
      done_ = true;
      break;
  }
}

void ActorBattlerSprite::update_sheet(const runtime::GameParts& game) {
  // Counter 25 gives entry 2, column 2; the limit of 4 keeps any higher counter inside the table.
  // A defending actor stands still at step 0.
  const std::int32_t step = defending(game) ? 0 : kColumns[static_cast<std::size_t>(std::min(counter_ / kCellsPerStep, 4))];
  // Mirrored, the columns run 2, 1, 0 instead of 0, 1, 2.
  const std::int32_t shown = mirrored(game) ? 2 - step : step;
  if (shown != column_) {
    column_ = shown;
    const std::int64_t row = std::int64_t{sheet_row_} * kCell;
    sprite_.src_rect = {column_ * kCell, lcf::saturating_cast<std::int32_t>(row), kCell, kCell};
  }
  // Once done_ is set even a short pose counts to 40, so a repeating idle pose passes column 1 on
  // its way back to 0 instead of jumping there from 2.
  const std::int32_t duration = long_pose(pose_) || done_ ? kLongPose : kShortPose;
  if (counter_ < duration) return;
  switch (loop_) {
    case PoseLoop::Hold:
      // One short of the end, so the next update reaches it again. With done_ set the counter then
      // settles between 39 and 40, and the step stays at the table's last entry, 0.
      counter_ = duration - 1;
      done_ = true;
      break;
    case PoseLoop::Repeat: counter_ = 0; break;
    case PoseLoop::ReturnToIdle: choose_idle_pose(game); break;
  }
}

void ActorBattlerSprite::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  const auto battler = resolve(BattlerRef::actor(actor_id_), game);
  if (!battler || battler->is_hidden() || no_graphic_ || !visible) return;
  const ScreenPoint at = position(game);
  if (animation_) {
    // An animation pose returns here, so the fixed facing, tone and flash set below apply to sheet
    // poses only.
    animation_->animation.draw_at(frame, at.x, at.y);
    return;
  }
  sprite_.flip_x = facing_mode_ == 0 ? mirrored(game) : facing_mode_ == 1;
  sprite_.tone = game.screen.tone_color();
  sprite_.flash_colour = battler_flash_colour(battler->battler_data());
  sprite_.x = at.x;
  sprite_.y = at.y;
  sprite_.opacity = 255;
  sprite_.draw(frame);
}

}  // namespace corvalen::battle
