/*
 * Lets the player rebuild the party order in two stages, picking and confirming, with confirming_
 * deciding which one gets the input. start copies the party into start_order_, whose positions
 * match the left window's rows, and picks append ids to new_order_. The right window is redrawn
 * from new_order_ after each change. The real party is written only when Yes is chosen, so leaving
 * earlier changes nothing.
 */
#include "scenes/menu/order.hpp"

#include <algorithm>
#include <string>

#include "runtime/actors/game_actor.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/party_sprite.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

constexpr std::int32_t kListWidth = 88;
constexpr std::int32_t kDisabledColour = 3;

// An id without an actor gives an empty name instead of being skipped, which keeps each row in
// step with its position in the id list.
std::string member_name(const runtime::GameParts& game, std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(game, actor_id);
  return actor ? std::string(actor->name(game.database)) : std::string();
}

std::vector<std::string> member_names(const runtime::GameParts& game, const std::vector<std::int32_t>& ids) {
  std::vector<std::string> names;
  for (const std::int32_t id : ids) names.push_back(member_name(game, id));
  return names;
}

// Hiding sets the index to -1, and so does showing a window without items; otherwise the cursor
// starts on the first row.
void show_cursor(CommandWindow& window, bool shown) {
  window.active = shown;
  window.index = shown && window.item_count > 0 ? 0 : -1;
  window.update_cursor_rect();
}

}  // namespace

void OrderScene::start(const runtime::GameParts& game) {
  const MenuOrigin o = menu_origin(game);
  start_order_.assign(game.party.party.begin(), game.party.party.end());
  new_order_.clear();
  confirming_ = false;
  left_window_ = CommandWindow::make(game, member_names(game, start_order_), kListWidth, 4);
  place_window(*left_window_, o.x + 60, o.y + 64);
  right_window_ = CommandWindow::make(game, std::vector<std::string>(start_order_.size()), kListWidth, 4);
  place_window(*right_window_, o.x + 172, o.y + 64);
  show_cursor(*right_window_, false);
  confirm_window_ = CommandWindow::make(game, yes_no_commands(game), kListWidth, 2);
  place_window(*confirm_window_, o.x + 116, o.y + 156);
  // The confirm window is built up front but stays hidden and inactive until the last member is
  // picked.
  confirm_window_->visible = false;
  confirm_window_->active = false;
}

void OrderScene::refresh_new_order(const runtime::GameParts& game) {
  if (!right_window_) return;
  // The row count stays at the party size and unfilled rows are empty, so names taken back
  // disappear. With three members and one pick the rows are that name and two blanks.
  std::vector<std::string> rows(start_order_.size());
  for (std::size_t i = 0; i < new_order_.size() && i < rows.size(); ++i) rows[i] = member_name(game, new_order_[i]);
  right_window_->set_commands(game, std::move(rows));
  right_window_->index = -1;
  right_window_->update_cursor_rect();
}

// The flag and the colour change together: pick refuses a row by its flag, and the colour shows
// the player why.
void OrderScene::enable_row(const runtime::GameParts& game, std::size_t row, bool enabled) {
  if (!left_window_ || row >= left_window_->enabled.size()) return;
  left_window_->enabled[row] = enabled;
  left_window_->draw_item(game, static_cast<std::int32_t>(row), enabled ? 0 : kDisabledColour);
}

SceneAction OrderScene::update(const runtime::GameParts& game) {
  for (auto* window : {&left_window_, &right_window_, &confirm_window_})
    if (*window) (*window)->update(game);
  return confirming_ ? confirm(game) : pick(game);
}

// new_order_ must not be empty; both callers check that first. The left row is found again by
// searching start_order_ for the id, since picks do not store their row.
void OrderScene::take_back_last(const runtime::GameParts& game) {
  const std::int32_t last = new_order_.back();
  new_order_.pop_back();
  const auto first = std::ranges::find(start_order_, last);
  if (first != start_order_.end()) enable_row(game, static_cast<std::size_t>(first - start_order_.begin()), true);
}

SceneAction OrderScene::pick(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    if (new_order_.empty()) return actions::Pop{};
    take_back_last(game);
    refresh_new_order(game);
    return actions::None{};
  }
  if (!input.is_triggered(InputButton::DECISION) || !left_window_) return actions::None{};
  const std::int32_t p = left_window_->index;
  const auto row = static_cast<std::size_t>(p);
  // The sign is tested before the cast value is used. A picked row is disabled, so it cannot be
  // entered twice, and equal sizes below therefore mean that every row has been picked.
  if (p < 0 || row >= start_order_.size() || row >= left_window_->enabled.size() || !left_window_->enabled[row]) {
    play_system_se(game, kBuzzerSe);
    return actions::None{};
  }
  play_system_se(game, kDecisionSe);
  new_order_.push_back(start_order_[row]);
  enable_row(game, row, false);
  refresh_new_order(game);
  if (new_order_.size() == start_order_.size()) {
    confirming_ = true;
    left_window_->active = false;
    if (confirm_window_) {
      confirm_window_->visible = true;
      show_cursor(*confirm_window_, true);
    }
  }
  return actions::None{};
}

SceneAction OrderScene::confirm(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  if (input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    // CANCEL undoes just the last pick, so the player returns to picking with one member left to
    // place.
    if (!new_order_.empty()) take_back_last(game);
    leave_confirming(game);
    return actions::None{};
  }
  if (!input.is_triggered(InputButton::DECISION)) return actions::None{};
  // Row 0 is Yes; any other row counts as No.
  if (confirm_window_ && confirm_window_->index == 0) {
    play_system_se(game, kDecisionSe);
    game.party.party.assign(new_order_.begin(), new_order_.end());
    // Comes after the assignment because the player's map sprite is worked out from the party, and
    // the first member may now be another one.
    runtime::leader_sprite(game.map.player, game.party, game.actors, game.database);
    return actions::Pop{};
  }
  play_system_se(game, kCancelSe);
  // The picks are cleared before leave_confirming, which redraws the right list from new_order_;
  // each left row also has to be enabled again.
  new_order_.clear();
  for (std::size_t row = 0; row < start_order_.size(); ++row) enable_row(game, row, true);
  leave_confirming(game);
  return actions::None{};
}

void OrderScene::leave_confirming(const runtime::GameParts& game) {
  confirming_ = false;
  refresh_new_order(game);
  if (confirm_window_) {
    confirm_window_->visible = false;
    confirm_window_->active = false;
  }
  if (left_window_) left_window_->active = true;
}

void OrderScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame, {shown(left_window_), shown(right_window_), shown(confirm_window_)});
}

}  // namespace corvalen::scenes
