/*
 * Builds the item screen from a help line and an item list, and decides what a chosen item does.
 * Each update moves the windows first and then turns CANCEL or DECISION into a scene action for
 * the caller. use_item splits the usable items in two: some take effect at once, are consumed here
 * and drop back to the map, while the rest are passed to another screen and are not consumed here.
 */
#include "scenes/menu/item_scene.hpp"

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/menu/party_member.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;

// The item scene judges recovery items itself outside battle: they are
// never refused there, even without an effect.
bool usable_from_menu(const runtime::GameParts& game, std::int32_t id, const lcf::Item& item) {
  // In battle, a recovery item with occasion_field1 set falls through to the general check like
  // the other item types.
  if (item.type == runtime::item_type::kRecovery && !(game.in_battle && item.occasion_field1)) return true;
  return runtime::is_item_usable(game.party, id, nullptr, game.actors, game.in_battle, game.database,
                                 game.engine_flags);
}

// Opens the target screen on the first party position. With skill_id 0 the request carries just an
// item; the skill scene does the reverse and sends item_id 0.
SceneAction to_targets(std::int32_t item_id) {
  return actions::Push{requests::ActorTarget{.member_index = 0, .item_id = item_id, .skill_id = 0}};
}

}  // namespace

void ItemScene::start(const runtime::GameParts& game) {
  const MenuOrigin origin = menu_origin(game);
  help_window_ = HelpWindow::with_system_graphic(game, origin.x, origin.y, kMenuWidth, 32);
  item_window_ = ItemListWindow::make(game, origin.x, origin.y + 32, kMenuWidth, 208);
  item_window_->refresh(game);
  // A first row holding id 0 counts as nothing to select, so the cursor is hidden with -1 just as
  // for an empty list.
  item_window_->index = item_window_->item_count > 0 && item_window_->items.front() > 0 ? 0 : -1;
  item_window_->update_cursor_rect();
  item_window_->update_help(game, *help_window_);
}

void ItemScene::resume(const runtime::GameParts& game, SceneType) {
  if (!help_window_ || !item_window_) return;
  item_window_->refresh(game);
  item_window_->update_help(game, *help_window_);
}

SceneAction ItemScene::update(const runtime::GameParts& game) {
  if (help_window_) help_window_->update(game);
  // The help window is tested last so that the list still updates without one. The description is
  // redrawn only when the list's update returns true.
  if (item_window_ && item_window_->update(game) && help_window_) item_window_->update_help(game, *help_window_);
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (game.input.is_triggered(InputButton::DECISION)) return use_item(game);
  return actions::None{};
}

SceneAction ItemScene::use_item(const runtime::GameParts& game) {
  const lcf::Item* record = item_window_ ? item_window_->selected_item(game) : nullptr;
  // The index is read only once a record was found; a hidden cursor's -1 would turn into a huge
  // position in the cast.
  const std::int32_t id = record ? item_window_->items[static_cast<std::size_t>(item_window_->index)] : 0;
  if (record == nullptr || !usable_from_menu(game, id, *record)) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  play_system_se(game, kDecisionSe);
  const lcf::Item item = *record;
  if (item.type == runtime::item_type::kSwitch) {
    set_switch_from_menu(game, item.switch_id);
    runtime::consume_party_item(game.party, id, game.database);
    return actions::PopTo{SceneType::Map};
  }
  // An item that casts no skill, or whose skill id has no record, is treated as an ordinary item
  // and goes to the target screen.
  if (!runtime::item_casts_skill(item)) return to_targets(id);
  const lcf::Skill* skill = runtime::find_record(game.database.skills, item.skill_id);
  if (skill == nullptr) return to_targets(id);
  switch (skill->type) {
    case menu_skill_type::kSwitch:
      set_switch_from_menu(game, skill->switch_id);
      runtime::consume_party_item(game.party, id, game.database);
      return actions::PopTo{SceneType::Map};
    case menu_skill_type::kEscape:
      // Map id 0 means that no escape target is set. The check comes before consuming, so the item
      // is kept in that case.
      if (game.targets.escape_target().map_id == 0) return to_targets(id);
      runtime::consume_party_item(game.party, id, game.database);
      travel_to(game, game.targets.escape_target());
      return actions::PopTo{SceneType::Map};
    case menu_skill_type::kTeleport:
      // The user field holds the negated item id here and a plain actor id in the skill scene:
      // item 12 sends -12, actor 3 sends 3.
      return actions::Push{requests::Teleport{.user = -id, .skill_id = item.skill_id}};
    default: return to_targets(id);
  }
}

void ItemScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(help_window_), shown(item_window_)});
}

}  // namespace corvalen::scenes
