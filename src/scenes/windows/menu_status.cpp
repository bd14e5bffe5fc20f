/*
 * Draws the party's members in bands and works out the cursor around one band or all of them. A
 * refresh clears the contents, draws the members that name an actor from top to bottom and sets
 * the cursor last, because its height for the whole party depends on the item count set before.
 */
#include "scenes/windows/menu_status.hpp"

#include <algorithm>

#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kWidth = 232;
constexpr std::int32_t kHeight = 240;
constexpr std::int32_t kMemberLineHeight = 56;
// The HP and SP column lies right of the name column.
constexpr std::int32_t kLeftmostGauge = 134;

}  // namespace

std::vector<const runtime::GameActor*> drawn_members(const runtime::GameParts& game) {
  std::vector<const runtime::GameActor*> members;
  for (const std::int16_t id : game.party.party)
    if (const runtime::GameActor* actor = find_actor(game, id)) members.push_back(actor);
  return members;
}

gfx::PixelRect member_cursor_rect(const SelectableWindow& window) {
  // 52 pixels on the left stay outside the cursor and 16 go to the frame: a width of 232 gives
  // 164, which ends at the contents' edge, 216.
  const std::int32_t width = window.width - 68;
  if (window.index <= kWholePartyIndex)
    return {52, 0, width, std::max<std::int32_t>(kMemberBand * window.item_count - 10, 0)};
  // The whole-party index is negative too, so it has to be tested before this.
  if (window.index < 0) return {0, 0, 0, 0};
  return {52, kMemberBand * window.index, width, 48};
}

MenuStatusWindow MenuStatusWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y) {
  MenuStatusWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, kWidth, kHeight);
  w.line_height = kMemberLineHeight;
  w.active = false;
  w.create_contents(kWidth - 16, kHeight - 16);
  w.refresh(game);
  return w;
}

void MenuStatusWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  item_count = static_cast<std::int32_t>(game.party.party.size());
  const std::int32_t d = hp_digits(game);
  // More digits push the column to the left: 3 digits give 232 - 36 - 34 = 162 and 4 give 150,
  // while 6 would give 126 and are held at 134.
  const std::int32_t hx = std::max(width - 12 * d - 34, kLeftmostGauge);
  const bool rpg2000 = runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2000);
  std::int32_t y = 0;
  for (const runtime::GameActor* actor : drawn_members(game)) {
    draw_actor_face(game, *actor, 0, y);
    draw_actor_name(*this, game, *actor, 56, y + 2);
    draw_actor_title(*this, game, *actor, 144, y + 2);
    draw_actor_level(*this, game, *actor, 56, y + 18);
    draw_actor_state(*this, game, actor->saved.status, 98, y + 18);
    if (rpg2000)
      draw_actor_exp(*this, game, *actor, 56, y + 34);
    else
      draw_actor_class(*this, game, *actor, 56, y + 34);
    draw_actor_hp(*this, game, *actor, hx, y + 18, d, true);
    draw_actor_sp(*this, game, *actor, hx, y + 34, d, true);
    y += kMemberBand;
  }
  set_cursor_rect(member_cursor_rect(*this));
}

}  // namespace corvalen::scenes
