/*
 * Draws party members as small sprites that show who can use the item on offer. `show_item`
 * redraws for a new item, and `advance`, meant to be called once a frame, redraws when the walk
 * reaches its next step. Both go through `refresh`, which clears the contents and draws each
 * member in a 32-pixel slot, choosing pose, opacity and marker from the item and the actor.
 */
#include "scenes/windows/shop_party.hpp"

#include <algorithm>
#include <array>

#include "gfx/context/graphics_context.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "scenes/spriteset_map/character_cells.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::size_t kShownMembers = 4;
constexpr std::int32_t kSlotWidth = 32;
constexpr std::int32_t kFacingDown = 2;
constexpr std::int32_t kStandingFrame = 1;
constexpr std::int32_t kFramesPerStep = 15;
// Four walking frames of 15 counts each; a different period would cut the cycle short or repeat
// part of it unevenly.
constexpr std::int32_t kCounterPeriod = 60;
// The walking cycle: middle, left, middle, right.
constexpr std::array<std::int32_t, 4> kWalkFrames = {1, 0, 1, 2};
constexpr std::int32_t kShieldItemType = 2;

// Only attack and defence count. No item gives 0, so an empty slot compares as 0.
std::int32_t equipment_bonus(const lcf::Item* item) { return item ? item->atk_points1 + item->def_points1 : 0; }

bool can_equip(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t item_id, const lcf::Item* item) {
  if (item == nullptr) return false;
  // An actor with two weapons is refused shields before the general permission check is asked.
  if (actor.saved.two_weapon && item->type == kShieldItemType) return false;
  return actor.is_item_allowed(item_id, game.database, game.engine_flags);
}

// "E" worn; for equipment "+", "-" or "=" against the slot it would take;
// nothing for other items.
std::string_view marker(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t item_id,
                        const lcf::Item& item) {
  const auto& slots = actor.saved.equipped;
  // Looks through all slots, so an item already worn anywhere is marked without a comparison.
  if (std::ranges::find(slots, item_id) != slots.end()) return "E";
  if (item.type < 1 || item.type > 5) return {};
  // Types 1 to 5 map to slots 0 to 4, and a slot beyond the saved list counts as empty. A worn
  // item with 10 attack and 2 defence gives 12, so one with 5 and 9, or 14, gets a plus.
  const auto slot = static_cast<std::size_t>(item.type - 1);
  const std::int32_t worn = slot < slots.size() ? slots[slot] : 0;
  const std::int32_t now = equipment_bonus(runtime::find_record(game.database.items, worn));
  const std::int32_t offered = equipment_bonus(&item);
  return offered > now ? "+" : offered < now ? "-" : "=";
}

}  // namespace

ShopPartyWindow ShopPartyWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height) {
  ShopPartyWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  return w;
}

void ShopPartyWindow::show_item(const runtime::GameParts& game, std::int32_t id) {
  // The same item is not redrawn, so a change in the party or its equipment needs a direct
  // `refresh`.
  if (item_id == id) return;
  item_id = id;
  refresh(game);
}

void ShopPartyWindow::advance(const runtime::GameParts& game) {
  anim_counter = (anim_counter + 1) % kCounterPeriod;
  // True at 0, 15, 30 and 45, the counts where the walking frame changes; other frames skip the
  // redraw.
  if (anim_counter % kFramesPerStep == 0) refresh(game);
}

void ShopPartyWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const auto& members = game.party.party;
  // The slot is the place in the party, so a member whose actor is not found leaves a gap.
  for (std::size_t s = 0; s < std::min(members.size(), kShownMembers); ++s) {
    if (const runtime::GameActor* actor = find_actor(game, members[s]))
      draw_member(game, *actor, static_cast<std::int32_t>(s));
  }
}

void ShopPartyWindow::draw_member(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t slot) {
  const lcf::Item* item = runtime::find_record(game.database.items, item_id);
  const bool equips = can_equip(game, actor, item_id, item);
  std::string_view name = actor.saved.sprite_name;
  std::int32_t index = actor.saved.sprite_id;
  // A sprite set on the actor wins; without one, name and index both come from the database
  // record, since the index only makes sense with its own sheet.
  if (name.empty()) {
    if (const lcf::Actor* record = runtime::find_record(game.database.actors, actor.saved.id)) {
      name = record->character_name;
      index = record->character_index;
    }
  }
  if (!name.empty()) {
    auto sheet = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::CharSet, name, true);
    // A sheet that fails to load leaves out only the sprite; the marker below is still drawn.
    if (sheet && *sheet) {
      const gfx::Bitmap& image = **sheet;
      const auto w = static_cast<std::int32_t>(image.width()), h = static_cast<std::int32_t>(image.height());
      // The sheet's size and the index select the character's block, and the cell is then taken
      // from that block by direction and frame. At count 45 the step is 3, which is frame 2.
      const CharsetBlock block = charset_block(name, w, h, false, index);
      const std::int32_t frame =
          equips ? kWalkFrames[static_cast<std::size_t>(anim_counter / kFramesPerStep % 4)] : kStandingFrame;
      const gfx::PixelRect cell = charset_cell(block, kFacingDown, frame);
      const std::int32_t opacity = equips ? 255 : 128;
      // A cell outside the sheet (a bad index from a save) draws nothing.
      if (cell.x >= 0 && cell.y >= 0 && cell.x + cell.width <= w && cell.y + cell.height <= h)
        contents_mut().blit(kSlotWidth * slot, 0, image, cell, gfx::Opacity{opacity, opacity, 0},
                            gfx::BlitMode::Normal);
    }
  }
  // Members who cannot use the item get no marker, even if it would compare as better.
  if (item == nullptr || !equips) return;
  const std::string_view mark = marker(game, actor, item_id, *item);
  // The marker sits in the right half of the slot: for slot 2, x is 32 * 2 + 16 = 80.
  if (!mark.empty()) draw_text(game, kSlotWidth * slot + 16, 20, 0, mark);
}

}  // namespace corvalen::scenes
