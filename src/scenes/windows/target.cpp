/*
 * Draws what is about to be used and the party members it can be used on. The info window takes
 * the fields its caller sets and shows either an item with its count or a skill with its cost. The
 * status window draws one band per member and derives its cursor from the index, after each
 * refresh and each update.
 */
#include "scenes/windows/target.hpp"

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/menu_status.hpp"

namespace corvalen::scenes {

TargetInfoWindow TargetInfoWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y) {
  TargetInfoWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, 136, 64);
  // The contents are the window less 16 pixels each way: 136 x 64 leaves 120 x 48.
  w.create_contents(120, 48);
  return w;
}

void TargetInfoWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const std::int32_t cw = static_cast<std::int32_t>(contents_mut().width());
  const lcf::Terms& terms = game.database.terms;
  if (is_item) {
    const lcf::Item* item = runtime::find_record(game.database.items, shown_id);
    if (item == nullptr) return;
    draw_text(game, 0, 2, 0, item->name);
    draw_text(game, 0, 26, 1, terms.possessed_items);
    draw_text(game, cw, 26, 0, fmt::format("{}", runtime::party_item_count(game.party, shown_id)), kRightAligned);
    return;
  }
  const lcf::Skill* skill = runtime::find_record(game.database.skills, shown_id);
  if (skill == nullptr) return;
  draw_text(game, 0, 2, 0, skill->name);
  draw_text(game, 0, 26, 1, terms.sp_cost);
  const runtime::GameActor* user = has_user ? find_actor(game, user_actor_id) : nullptr;
  // Without a user, or when the user's id names no actor, the database's plain cost is shown
  // instead of the actor's own.
  const std::int32_t cost =
      user ? user->skill_sp_cost(shown_id, game.database, game.engine_limits, game.engine_flags) : skill->sp_cost;
  draw_text(game, cw, 26, 0, fmt::format("{}", cost), kRightAligned);
}

TargetStatusWindow TargetStatusWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y) {
  TargetStatusWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, 184, 240);
  w.line_height = 56;
  // 224 pixels hold four bands of 56, the line height set above.
  w.create_contents(168, 224);
  return w;
}

void TargetStatusWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  item_count = static_cast<std::int32_t>(game.party.party.size());
  const std::int32_t d = hp_digits(game);
  // The maxima are drawn only if they fit. In contents 168 wide, 3 digits need 24 * 3 + 96 = 168
  // and just fit; 4 digits need 192 and do not.
  const bool show_max = 24 * d + 96 <= static_cast<std::int32_t>(contents_mut().width());
  // SP starts further right when HP also shows its maximum: 114 for 3 digits with maxima, 100 for
  // 4 digits without.
  const std::int32_t sp_x = show_max ? 12 * d + 78 : 6 * d + 76;
  std::int32_t y = 0;
  for (const runtime::GameActor* actor : drawn_members(game)) {
    draw_actor_face(game, *actor, 0, y);
    draw_actor_name(*this, game, *actor, 56, y + 2);
    draw_actor_level(*this, game, *actor, 56, y + 18);
    draw_actor_state(*this, game, actor->saved.status, 98, y + 18);
    draw_actor_hp(*this, game, *actor, 56, y + 34, d, show_max);
    draw_actor_sp(*this, game, *actor, sp_x, y + 34, d, show_max);
    y += kMemberBand;
  }
  set_cursor_rect(member_cursor_rect(*this));
}

void TargetStatusWindow::update(const runtime::GameParts& game) {
  // With the whole party chosen, only the plain window update runs, so the selectable window's
  // input handling cannot move the index.
  if (index <= kWholePartyIndex)
    Window::update(game);
  else
    SelectableWindow::update(game);
  // Set after the base update, so the band cursor replaces whatever rectangle that update left and
  // follows a changed index.
  set_cursor_rect(member_cursor_rect(*this));
}

}  // namespace corvalen::scenes
