/*
 * Runs the skill screen for one party member: a help line, a member line and the skill list.
 * member_index_ and remembered_skill_ are the state that counts, and refresh rebuilds the windows
 * from them after start, paging and resume. use_skill carries out escape and switch skills itself,
 * paying their SP and returning to the map; teleport skills and the others are pushed to a further
 * screen without payment here.
 */
#include "scenes/menu/skill_scene.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/menu/party_member.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;

}  // namespace

void SkillScene::start(const runtime::GameParts& game) {
  const MenuOrigin origin = menu_origin(game);
  help_window_ = HelpWindow::with_system_graphic(game, origin.x, origin.y, kMenuWidth, 32);
  actor_window_ = SkillActorWindow::make(game, origin.x, origin.y + 32);
  skill_window_ = SkillListWindow::make(game, origin.x, origin.y + 64, kMenuWidth, 176);
  refresh(game);
}

// Both windows get the same actor id before they are redrawn, so the member line and the list
// agree. The help text comes last because it depends on the final cursor row.
void SkillScene::refresh(const runtime::GameParts& game) {
  const std::int32_t actor_id = party_member_actor_id(game, member_index_);
  if (actor_window_) {
    actor_window_->actor_id = actor_id;
    actor_window_->refresh(game);
  }
  if (!skill_window_) return;
  SkillListWindow& skills = *skill_window_;
  skills.actor_id = actor_id;
  skills.refresh(game);
  // The remembered row is cut to the last one of this member's list: 6 in a list of four skills
  // gives 3.
  skills.index = static_cast<std::int32_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(skills.item_count - 1), remembered_skill_));
  skills.update_cursor_rect();
  if (help_window_) skills.update_help(game, *help_window_);
}

// A full refresh is needed because SP may have been spent while another screen was open; the
// cursor returns to the remembered skill.
void SkillScene::resume(const runtime::GameParts& game, SceneType) { refresh(game); }

SceneAction SkillScene::update(const runtime::GameParts& game) {
  if (help_window_) help_window_->update(game);
  if (actor_window_) actor_window_->update(game);
  if (skill_window_ && skill_window_->update(game)) {
    if (help_window_) skill_window_->update_help(game, *help_window_);
    // Kept in step with the cursor because refresh places the cursor from this value; a hidden
    // cursor is stored as row 0.
    remembered_skill_ = static_cast<std::uint64_t>(std::max(skill_window_->index, 0));
  }
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  // LEFT and RIGHT do not page here. The remembered row is reset before refresh reads it, so
  // another member's list starts at the top.
  if (page_member(game, member_index_, false)) {
    remembered_skill_ = 0;
    refresh(game);
    return actions::None{};
  }
  if (input.is_triggered(InputButton::DECISION)) return use_skill(game);
  return actions::None{};
}

SceneAction SkillScene::use_skill(const runtime::GameParts& game) {
  runtime::GameActor* actor = party_member(game, member_index_);
  const SkillListWindow* skills = skill_window_ ? &*skill_window_ : nullptr;
  const bool in_range = skills && skills->index >= 0 && static_cast<std::size_t>(skills->index) < skills->skills.size();
  const std::int32_t skill_id = in_range ? skills->skills[static_cast<std::size_t>(skills->index)] : 0;
  // The order of the tests matters: a skill id of 1 or more exists only when the window does, so
  // skills is not null when is_enabled is called.
  if (actor == nullptr || skill_id < 1 || !skills->is_enabled(game, skill_id)) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  const lcf::Skill* skill = runtime::find_record(game.database.skills, skill_id);
  if (skill == nullptr) return actions::None{};
  play_system_se(game, kDecisionSe);
  switch (skill->type) {
    case menu_skill_type::kTeleport:
      return actions::Push{requests::Teleport{.user = actor->saved.id, .skill_id = skill_id}};
    case menu_skill_type::kEscape:
      // Without an escape target the screen stays open and no SP is taken, as the check comes
      // before payment.
      if (game.targets.escape_target().map_id == 0) return actions::None{};
      pay_skill_sp(game, *actor, skill_id);
      travel_to(game, game.targets.escape_target());
      return actions::PopTo{SceneType::Map};
    case menu_skill_type::kSwitch:
      pay_skill_sp(game, *actor, skill_id);
      set_switch_from_menu(game, skill->switch_id);
      return actions::PopTo{SceneType::Map};
    default:
      // item_id 0 marks the request as a skill; the target screen opens on the member who uses it.
      return actions::Push{requests::ActorTarget{
          .member_index = static_cast<std::uint32_t>(member_index_), .item_id = 0, .skill_id = skill_id}};
  }
}

void SkillScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(help_window_), shown(actor_window_), shown(skill_window_)});
}

}  // namespace corvalen::scenes
