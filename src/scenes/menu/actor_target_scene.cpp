/*
 * Shows the chosen item or skill beside the party and applies it to the target when DECISION is
 * pressed. start builds both windows and places the cursor on one member or on the whole party;
 * update reads the buttons and passes on to the item or the skill path. Both paths ask
 * chosen_target for an actor id, where 0 stands for no single target, and redraw the windows after
 * a success. Item uses go through the party, while a skill is applied here to one actor at a time.
 */
#include "scenes/menu/actor_target_scene.hpp"

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/menu/party_member.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/menu_status.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

constexpr std::int32_t kWholePartyScope = 4;

bool skill_reaches_party(const runtime::GameParts& game, std::int32_t skill_id) {
  const lcf::Skill* skill = runtime::find_record(game.database.skills, skill_id);
  return skill && skill->scope == kWholePartyScope;
}

bool item_held(const runtime::GameParts& game, std::int32_t item_id) { return runtime::party_item_count(game.party, item_id) > 0; }

}  // namespace

// A recovery item carries its own whole-party flag; another item reaches the party only if it
// casts a skill whose scope does. An unknown item or skill id gives false, so the cursor then
// picks a single member.
bool ActorTargetScene::whole_party(const runtime::GameParts& game) const {
  if (!is_item_) return skill_reaches_party(game, skill_id_);
  const lcf::Item* item = runtime::find_record(game.database.items, item_id_);
  if (item == nullptr) return false;
  if (item->type == runtime::item_type::kRecovery) return item->entire_party;
  return runtime::item_casts_skill(*item) && skill_reaches_party(game, item->skill_id);
}

void ActorTargetScene::start(const runtime::GameParts& game) {
  const MenuOrigin origin = menu_origin(game);
  // An actor id of 0 means no such member, and the info window is then told it has no user.
  const std::int32_t user = party_member_actor_id(game, member_index_);
  TargetInfoWindow info = TargetInfoWindow::make(game, origin.x, origin.y);
  info.has_user = user != 0;
  info.user_actor_id = user;
  info.shown_id = is_item_ ? item_id_ : skill_id_;
  info.is_item = is_item_;
  info.refresh(game);
  info_window_ = std::move(info);
  target_window_ = TargetStatusWindow::make(game, origin.x + 136, origin.y);
  target_window_->refresh(game);
  if (whole_party(game))
    target_window_->index = kWholePartyIndex;
  else
    target_window_->index = game.party.party.empty() ? -1 : 0;
  target_window_->set_cursor_rect(member_cursor_rect(*target_window_));
}

SceneAction ActorTargetScene::update(const runtime::GameParts& game) {
  if (info_window_) info_window_->update(game);
  if (target_window_) target_window_->update(game);
  // CANCEL is read before DECISION, so pressing both in one frame closes the scene and uses
  // nothing.
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!game.input.is_triggered(InputButton::DECISION)) return actions::None{};
  return is_item_ ? use_item(game) : use_skill(game);
}

// 0 is also the answer when there is no target window or its cursor is at -1, as with an empty
// party. The whole-party test comes first, so the special cursor index is not looked up as a
// member.
std::int32_t ActorTargetScene::chosen_target(const runtime::GameParts& game) const {
  if (whole_party(game) || !target_window_ || target_window_->index < 0) return 0;
  return party_member_actor_id(game, static_cast<std::uint64_t>(target_window_->index));
}

void ActorTargetScene::redraw(const runtime::GameParts& game) {
  if (info_window_) info_window_->refresh(game);
  if (target_window_) target_window_->refresh(game);
}

SceneAction ActorTargetScene::use_item(const runtime::GameParts& game) {
  if (game.party.item_ids.empty()) return actions::Pop{};
  // The count is tested before the use and again after it. If the last one is used up, the scene
  // closes in the same frame; a failed use sounds the buzzer and stays open while the item is
  // held.
  if (item_held(game, item_id_)) {
    const std::int32_t target = chosen_target(game);
    const runtime::EffectContext ctx{game.database, game.engine_limits, game.engine_flags};
    if (runtime::use_party_item(game.party, item_id_, target != 0, target, game.actors, false, ctx, game.rng,
                                game.switches)) {
      play_system_se(game, kItemUseSe);
      redraw(game);
    } else {
      play_system_se(game, kBuzzerSe);
    }
  }
  return item_held(game, item_id_) ? SceneAction{actions::None{}} : SceneAction{actions::Pop{}};
}

SceneAction ActorTargetScene::use_skill(const runtime::GameParts& game) {
  runtime::GameActor* user = party_member(game, member_index_);
  if (user == nullptr) return actions::None{};
  const std::int32_t target = chosen_target(game);
  // Checked before any effect, so a skill the user cannot use now changes no one and costs
  // nothing.
  if (!user->can_use_skill(skill_id_, game.database, game.engine_limits, game.engine_flags)) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  // The user may be among the targets. The copy keeps the caster's values as they were before the
  // first effect, so the later members are not affected by changes to the user.
  const runtime::GameActor caster = *user;
  const runtime::EffectContext ctx{game.database, game.engine_limits, game.engine_flags};
  bool success = false;
  // The skill is applied before the earlier success is looked at. With the two sides of the ||
  // swapped, the first success would skip the remaining members.
  const auto apply = [&](std::int32_t actor_id) {
    if (runtime::GameActor* actor = find_actor(game, actor_id))
      success = actor->apply_skill(skill_id_, &caster, ctx, game.rng, game.switches) || success;
  };
  if (target != 0) {
    apply(target);
  } else {
    // Loops over a copy of the member list, so the loop does not depend on the party's own list
    // staying unchanged.
    const std::vector<std::int16_t> members = game.party.party;
    for (const std::int16_t id : members) apply(id);
  }
  if (!success) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  // Paid once however many members were affected, and only after at least one success. It is
  // charged to the live actor, not to the copy made for the effects.
  pay_skill_sp(game, *user, skill_id_);
  play_skill_sound(game, skill_id_, kItemUseSe);
  redraw(game);
  return actions::None{};
}

void ActorTargetScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(info_window_), shown(target_window_)});
}

}  // namespace corvalen::scenes
