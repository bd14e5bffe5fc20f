/*
 * Lets the player change one member's equipment in two steps: pick a slot, then pick an item for
 * it. choosing_item_ decides which of choose_slot and choose_item handles the buttons, and also
 * what the help text and the preview show. It therefore has to be set before update_help and
 * update_preview are called. remembered_slot_ links the two lists: it counts from 0, while the
 * calls that change equipment take slots from 1.
 */
#include "scenes/menu/equip_scene.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/menu/party_member.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

// Both lists' cursors are placed by their owner (no cursor: index -1).
void set_cursor(SelectableWindow& window, bool active, std::int32_t index) {
  window.active = active;
  window.index = index;
  window.update_cursor_rect();
}

}  // namespace

// Creates the windows for the member, with the item list inactive and without a cursor, then lets
// refresh fill in what depends on the member and the slot.
void EquipScene::start(const runtime::GameParts& game) {
  const MenuOrigin origin = menu_origin(game);
  const std::int32_t actor_id = party_member_actor_id(game, member_index_);
  help_window_ = HelpWindow::with_system_graphic(game, origin.x, origin.y, kMenuWidth, 32);
  status_window_ = make_actor_window<EquipStatusWindow>(game, origin.x, origin.y + 32, 124, 96, actor_id);
  equip_window_ = EquipWindow::make(game, origin.x + 124, origin.y + 32, 196, 96, actor_id);
  item_window_ = EquipItemWindow::make(game, origin.x, origin.y + 128, kMenuWidth, 112, actor_id, remembered_slot_);
  set_cursor(*item_window_, false, -1);
  choosing_item_ = false;
  refresh(game);
}

// The actor id is read again from the party position, because paging to another member changes
// whom the windows belong to. The preview is switched off first, so a new member does not show the
// last one's previewed values.
void EquipScene::refresh(const runtime::GameParts& game) {
  const std::int32_t actor_id = party_member_actor_id(game, member_index_);
  if (status_window_) {
    status_window_->actor_id = actor_id;
    status_window_->show_preview = false;
    status_window_->refresh(game);
  }
  if (equip_window_) {
    equip_window_->actor_id = actor_id;
    equip_window_->refresh(game);
    // Held to 4, the last of the five slots.
    equip_window_->index = std::min(4, remembered_slot_);
    equip_window_->update_cursor_rect();
  }
  if (item_window_) {
    item_window_->actor_id = actor_id;
    item_window_->slot_index = remembered_slot_;
    item_window_->refresh(game);
  }
  update_help(game);
}

void EquipScene::update_help(const runtime::GameParts& game) {
  if (!help_window_) return;
  // Stays 0 when the window in question is missing. When no item record is found, the text is
  // cleared, so no old description is left behind.
  std::int32_t item_id = 0;
  if (choosing_item_ && item_window_)
    item_id = item_window_->selected_item();
  else if (!choosing_item_ && equip_window_)
    item_id = equip_window_->selected_item();
  const lcf::Item* item = runtime::find_record(game.database.items, item_id);
  help_window_->set_text(game, item ? std::string_view(item->description) : std::string_view());
}

void EquipScene::update_preview(const runtime::GameParts& game) {
  if (!status_window_) return;
  const runtime::GameActor* actor = party_member(game, member_index_);
  if (choosing_item_ && actor) {
    // The copy alone wears the item (and, in 2003 games, loses the states
    // the armour it replaces imposed).
    runtime::GameActor copy = *actor;
    // Changes the list's index into a slot number: index 2 is slot 3. A cursor at -1 is treated as
    // index 0 and so gives slot 1.
    const std::int32_t slot = equip_window_ ? std::max(equip_window_->index, 0) + 1 : 1;
    const std::int32_t item_id = item_window_ ? item_window_->selected_item() : 0;
    // The item is put on the copy through the same kind of change a real one makes, so the
    // parameters computed from it include the effect of taking off the old item. The actor and the
    // inventory are untouched.
    copy.set_equipment(slot, item_id, game.database, game.engine_limits, game.engine_flags);
    status_window_->preview = displayed_parameters(game, copy);
    status_window_->show_preview = true;
    status_window_->refresh(game);
  } else if (!choosing_item_ && status_window_->show_preview) {
    status_window_->show_preview = false;
    status_window_->refresh(game);
  }
}

SceneAction EquipScene::update(const runtime::GameParts& game) {
  if (help_window_) help_window_->update(game);
  if (status_window_) status_window_->update(game);
  // A true result means the slot list needs its dependents brought up to date: the item list is
  // filled for the new slot before the help text is read.
  if (equip_window_ && equip_window_->update(game)) {
    remembered_slot_ = std::max(equip_window_->index, 0);
    if (item_window_) {
      item_window_->slot_index = remembered_slot_;
      item_window_->refresh(game);
    }
    update_help(game);
  }
  if (item_window_ && item_window_->update(game)) {
    update_help(game);
    update_preview(game);
  }
  // The windows are updated before the buttons are read, so a cursor move and DECISION in the same
  // frame act on the new position.
  if (!choosing_item_) return choose_slot(game);
  choose_item(game);
  return actions::None{};
}

SceneAction EquipScene::choose_slot(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  // Paging is possible only in this step, so the member cannot change while an item is being
  // picked for them.
  if (page_member(game, member_index_, true)) {
    refresh(game);
    return actions::None{};
  }
  if (!input.is_triggered(InputButton::DECISION)) return actions::None{};
  const runtime::GameActor* actor = party_member(game, member_index_);
  // A member whose equipment is locked can be looked at, but the item list does not open for them.
  if (actor && actor->is_equipment_locked(true, game.database)) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  play_system_se(game, kDecisionSe);
  choosing_item_ = true;
  if (equip_window_) equip_window_->active = false;
  // With no items to list there is no row to highlight, so the cursor stays at -1 even though the
  // list is active.
  if (item_window_) set_cursor(*item_window_, true, item_window_->item_count > 0 ? 0 : -1);
  update_help(game);
  update_preview(game);
  return actions::None{};
}

void EquipScene::choose_item(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    // Comes before update_preview, which takes the preview away only once choosing_item_ is false.
    leave_choosing();
    update_preview(game);
    update_help(game);
  } else if (input.is_triggered(InputButton::DECISION)) {
    play_system_se(game, kDecisionSe);
    const std::int32_t item_id = item_window_ ? item_window_->selected_item() : 0;
    // Works on the party and the real actor, unlike the preview. Slot index 0 is passed as 1.
    runtime::change_party_equipment(game.party, party_member_actor_id(game, member_index_), remembered_slot_ + 1,
                                    item_id, game.actors, game.database, game.engine_limits, game.engine_flags);
    // The item step is left first, so refresh then shows the slot's new item in the help text and
    // redraws the lists after the change.
    leave_choosing();
    refresh(game);
  }
}

void EquipScene::leave_choosing() {
  choosing_item_ = false;
  if (equip_window_) equip_window_->active = true;
  if (item_window_) set_cursor(*item_window_, false, -1);
}

void EquipScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame,
                   {shown(help_window_), shown(status_window_), shown(equip_window_), shown(item_window_)});
}

}  // namespace corvalen::scenes
