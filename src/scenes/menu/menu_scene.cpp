/*
 * Runs the main menu as two input modes over one set of windows. In the first, choose_command acts
 * on the highlighted command; the commands that concern one member set selecting_actor_ and hand
 * the cursor to the status window. choose_member then reads the command window's unchanged index
 * to learn what the member was picked for. Row i of the command window stands for
 * command_codes_[i], so the labels, the enabled flags and the codes must keep the same order.
 */
#include "scenes/menu/menu_scene.hpp"

#include <algorithm>
#include <string>

#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/menu/party_member.hpp"
#include "scenes/windows/gold.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;

constexpr std::int32_t kCommandWidth = 88;

// The list comes from the database, except under the kRpg2000 flag or when the database lists
// nothing; then a fixed set of five is used.
std::vector<MenuCommand> menu_commands(const runtime::GameParts& game) {
  const auto& listed = game.database.system.menu_commands;
  if (runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2000) || listed.empty()) {
    return {MenuCommand::Item, MenuCommand::Skill, MenuCommand::Equip, MenuCommand::Save, MenuCommand::EndGame};
  }
  std::vector<MenuCommand> codes;
  // Codes outside 1 to 9 are dropped so that the cast gives a named command; order and duplicates
  // are kept. For example, 1, 0, 5, 12, 9 becomes Item, Status, EndGame. If nothing remains the
  // list is empty, which start handles with cursor -1.
  for (const std::int16_t code : listed)
    if (code >= 1 && code <= 9) codes.push_back(static_cast<MenuCommand>(code));
  return codes;
}

// The label names the mode now in force, not the one a press would switch to. Mode 1 is the wait
// mode; other values show as active.
std::string atb_label(const runtime::GameParts& game) {
  const lcf::Terms& terms = game.database.terms;
  if (game.system.atb_mode == 1) return terms.wait_on.empty() ? "Wait" : terms.wait_on;
  return terms.wait_off.empty() ? "Active" : terms.wait_off;
}

std::string command_label(const runtime::GameParts& game, MenuCommand code) {
  const lcf::Terms& t = game.database.terms;
  // An empty database term falls back to the English literal, so a command does not end up with a
  // blank label.
  const auto pick = [](const std::string& term, const char* literal) { return term.empty() ? literal : term; };
  switch (code) {
    case MenuCommand::Item: return pick(t.command_item, "Item");
    case MenuCommand::Skill: return pick(t.command_skill, "Skill");
    case MenuCommand::Equip: return pick(t.menu_equipment, "Equip");
    case MenuCommand::Save: return pick(t.menu_save, "Save");
    case MenuCommand::Status: return pick(t.status, "Status");
    case MenuCommand::Row: return pick(t.row, "Row");
    case MenuCommand::Order: return pick(t.order, "Order");
    case MenuCommand::AtbMode: return atb_label(game);
    case MenuCommand::EndGame: return pick(t.menu_quit, "End Game");
  }
  return {};
}

// Order needs two members to have something to swap. The commands under default, Item included,
// need at least one member, while Save follows the game's own permission flag.
bool command_enabled(const runtime::GameParts& game, MenuCommand code) {
  const std::size_t members = game.party.party.size();
  switch (code) {
    case MenuCommand::Save: return game.system.save_allowed;
    case MenuCommand::Order: return members >= 2;
    case MenuCommand::AtbMode:
    case MenuCommand::EndGame: return true;
    default: return members > 0;
  }
}

}  // namespace

void MenuScene::start(const runtime::GameParts& game) {
  const MenuOrigin origin = menu_origin(game);
  command_codes_ = menu_commands(game);
  std::vector<std::string> labels;
  for (const MenuCommand code : command_codes_) labels.push_back(command_label(game, code));
  CommandWindow commands = CommandWindow::make(game, std::move(labels), kCommandWidth, -1);
  place_window(commands, origin.x, origin.y);
  // The flags are worked out here once per start; resume leaves them as they are.
  for (std::size_t i = 0; i < command_codes_.size(); ++i) commands.enabled[i] = command_enabled(game, command_codes_[i]);
  commands.refresh(game);
  const std::uint64_t count = command_codes_.size();
  // The remembered row is cut to the last command: 7 with five commands gives 4. The empty list is
  // handled first, because count - 1 on an unsigned zero would wrap around.
  commands.index = count == 0 ? -1 : static_cast<std::int32_t>(std::min(remembered_index_, count - 1));
  commands.update_cursor_rect();
  command_window_ = std::move(commands);

  gold_window_ = Window::with_system_graphic(game, origin.x, origin.y + 208, kCommandWidth, 32);
  refresh_gold_window(*gold_window_, game);
  status_window_ = MenuStatusWindow::make(game, origin.x + kCommandWidth, origin.y);
  selecting_actor_ = false;
}

// Redraws what the opened screens can have changed, such as HP, order or gold. Mode and cursors
// are left alone, so a member pick goes on where it was.
void MenuScene::resume(const runtime::GameParts& game, SceneType) {
  if (status_window_) status_window_->refresh(game);
  if (gold_window_) refresh_gold_window(*gold_window_, game);
}

SceneAction MenuScene::update(const runtime::GameParts& game) {
  if (command_window_) command_window_->update(game);
  if (gold_window_) gold_window_->update(game);
  if (status_window_) {
    // The base class's update is called by name, and the cursor rectangle is then placed with
    // member_cursor_rect. That step comes second because the update may have moved the index.
    status_window_->SelectableWindow::update(game);
    status_window_->set_cursor_rect(member_cursor_rect(*status_window_));
  }
  return selecting_actor_ ? choose_member(game) : choose_command(game);
}

SceneAction MenuScene::choose_command(const runtime::GameParts& game) {
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    return actions::Pop{};
  }
  if (!game.input.is_triggered(InputButton::DECISION) || !command_window_) return actions::None{};
  CommandWindow& commands = *command_window_;
  // A hidden cursor (-1) is raised to row 0 before the cast; with an empty list the size checks
  // below then reject it with the buzzer.
  const std::int32_t i = std::max(commands.index, 0);
  const auto at = static_cast<std::size_t>(i);
  if (at >= commands.enabled.size() || at >= command_codes_.size() || !commands.enabled[at]) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  // Stored only for an accepted command, so a refused or cancelled press does not change where the
  // cursor starts next time.
  remembered_index_ = at;
  play_system_se(game, kDecisionSe);
  switch (command_codes_[at]) {
    case MenuCommand::Item: return actions::Push{requests::Item{}};
    case MenuCommand::Save: return actions::Push{requests::Save{}};
    case MenuCommand::Order: return actions::Push{requests::Order{}};
    case MenuCommand::EndGame: return actions::Push{requests::EndGame{}};
    case MenuCommand::AtbMode: toggle_atb_mode(game, i); return actions::None{};
    case MenuCommand::Skill:
    case MenuCommand::Equip:
    case MenuCommand::Status:
    case MenuCommand::Row:
      // Only the active flags change hands. The command window keeps its index, which
      // choose_member needs to tell Skill, Equip, Status and Row apart.
      selecting_actor_ = true;
      commands.active = false;
      if (status_window_) {
        status_window_->active = true;
        status_window_->index = game.party.party.empty() ? -1 : 0;
        status_window_->set_cursor_rect(member_cursor_rect(*status_window_));
      }
      return actions::None{};
  }
  return actions::None{};
}

void MenuScene::toggle_atb_mode(const runtime::GameParts& game, std::int32_t index) {
  // Any value other than 0 goes back to 0, so the mode is 0 or 1 after a toggle. The row's text is
  // then replaced, since its label depends on the mode.
  game.system.atb_mode = game.system.atb_mode == 0 ? 1 : 0;
  if (command_window_) command_window_->set_item_text(game, index, atb_label(game));
}

SceneAction MenuScene::choose_member(const runtime::GameParts& game) {
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    // Undoes the hand-over made in choose_command: the command window becomes active again and the
    // status cursor is hidden with -1. The menu itself stays open.
    selecting_actor_ = false;
    if (command_window_) command_window_->active = true;
    if (status_window_) {
      status_window_->active = false;
      status_window_->index = -1;
      status_window_->set_cursor_rect(member_cursor_rect(*status_window_));
    }
    return actions::None{};
  }
  if (!game.input.is_triggered(InputButton::DECISION)) return actions::None{};
  const auto at = static_cast<std::size_t>(command_window_ ? std::max(command_window_->index, 0) : 0);
  if (at >= command_codes_.size()) return actions::None{};
  play_system_se(game, kDecisionSe);
  // A hidden cursor counts as the first member; without the max, -1 would become a huge unsigned
  // position.
  const auto member = static_cast<std::uint32_t>(status_window_ ? std::max(status_window_->index, 0) : 0);
  switch (command_codes_[at]) {
    case MenuCommand::Skill: return actions::Push{requests::Skill{.member_index = member, .skill_index = 0}};
    case MenuCommand::Equip: return actions::Push{requests::Equip{.member_index = member, .slot_index = 0}};
    case MenuCommand::Status: return actions::Push{requests::Status{.member_index = member}};
    case MenuCommand::Row:
      // Flips between row 0 and 1 and stays in member selection, so several members can be changed
      // in turn. If the position names no actor, nothing changes.
      if (runtime::GameActor* actor = party_member(game, member)) {
        actor->saved.row = actor->saved.row == 0 ? 1 : 0;
        if (status_window_) status_window_->refresh(game);
      }
      return actions::None{};
    default: return actions::None{};
  }
}

void MenuScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(command_window_), shown(gold_window_), shown(status_window_)});
}

}  // namespace corvalen::scenes
