/*
 * Turns a battler's place in the party or troop, the battle condition and its sprite size into a
 * point in the battle area. On the grid path both position functions reduce the battler to a count
 * and a slot, look up fractions for them, and let dx and dy scale those by the grid that
 * battle_grid picks; the condition then decides the side. Otherwise the point comes from the
 * database or the troop member. Nothing is cached, so a result holds only while the party, the
 * rows and the hidden flags stay as they are.
 */
#include "battle/field/battler_positions.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/model/battle_state.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battle/game_troop.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/party/game_party.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int64_t kAreaWidth = 320;
constexpr std::int64_t kAreaHeight = 240;
constexpr std::size_t kMaxCount = 8;
constexpr std::int32_t kBackAttack = 2;
constexpr std::int32_t kPincer = 3;
constexpr std::int32_t kSurround = 4;
constexpr std::int32_t kDefaultSpriteSide = 48;

// Fractions of the grid by [count - 1][position].
using Fractions = std::array<std::array<double, kMaxCount>, kMaxCount>;

// Rows are zero-filled past their count, so a position has to stay below it; the callers cap the
// count at 8 and the slot at count - 1. Fraction 0 is the top of the grid with the full sideways
// shift, 1 the bottom with none.
constexpr Fractions kF1 = {{
    {0.5},
    {0, 1},
    {0, 0.5, 1},
    {0, 0.33, 0.66, 1},
    {0, 0.25, 0.5, 0.75, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};
constexpr Fractions kF2 = {{
    {0.5},
    {0, 1},
    {0, 1, 0.5},
    {0, 0.75, 0.25, 1},
    {0, 0.5, 1, 0.25, 0.75},
    {0, 0.4, 0.8, 0.2, 0.6, 1},
    {0, 0.33, 0.66, 1, 0.25, 0.5, 1},
    {0, 0.28, 0.56, 0.84, 0.14, 0.42, 0.7, 0.98},
}};
constexpr Fractions kF3 = {{
    {0.5},
    {0.5, 0.5},
    {0, 0.5, 1},
    {0, 0, 1, 1},
    {0, 0.33, 0.5, 0.66, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};
// Horizontal steps in pixels by [count - 1][position].
constexpr std::array<std::array<std::int32_t, kMaxCount>, kMaxCount> kX = {{
    {0},
    {24, 0},
    {48, 48, 0},
    {48, 48, 0, 0},
    {56, 56, 56, 8, 8},
    {56, 56, 56, 8, 8, 0},
    {64, 64, 64, 64, 16, 16, 16},
    {64, 64, 64, 64, 16, 16, 16, 16},
}};

constexpr BattleGrid kDefaultGrid{112, 392, 16000};
constexpr BattleGrid kSecondFormationGrid{132, 196, 24000};

// The default inclination of 16000 shifts by 16 pixels at fraction 0, 8 at 0.5 and 0 at 1. The
// count must be at least 1, since it indexes the table less one.
std::int64_t dx(const BattleGrid& grid, const Fractions& f, std::size_t count, std::size_t position) {
  return lcf::saturating_cast<std::int32_t>(grid.inclination / 1000.0 * (1 - f[count - 1][position]));
}

// The elongation is an angle in thousandths of a radian: the default 392 spreads the slots over
// sin(0.392) x 120, about 45.8 pixels.
std::int64_t dy(const BattleGrid& grid, const Fractions& f, std::size_t count, std::size_t position) {
  return lcf::saturating_cast<std::int32_t>(std::sin(grid.elongation / 1000.0) * 120 * f[count - 1][position]);
}

std::int32_t to_i32(std::int64_t value) { return lcf::saturating_cast<std::int32_t>(value); }

// Below `half` gives `half`, else at most the area's height less `half`.
std::int64_t clamp_y(std::int64_t y, std::int64_t half) { return y < half ? half : std::min(y, kAreaHeight - half); }

}  // namespace

BattleGrid battle_grid(const BattleState& battle, const runtime::GameParts& game) {
  // The formation counts only here; an id of 1 or more without a record gets the default grid even
  // in formation 2.
  if (battle.terrain_id < 1) return battle.formation == 2 ? kSecondFormationGrid : kDefaultGrid;
  const lcf::Terrain* terrain = runtime::find_record(game.database.terrains, battle.terrain_id);
  if (terrain == nullptr) return kDefaultGrid;
  return {terrain->grid_top_y, terrain->grid_elongation, terrain->grid_inclination};
}

BattlePosition actor_battle_position(const BattleState& battle, std::int32_t actor_id,
                                     std::optional<SpriteSize> sprite, const runtime::GameParts& game) {
  const SpriteSize size = sprite.value_or(SpriteSize{kDefaultSpriteSide, kDefaultSpriteSide});
  const std::int64_t hw = size.width / 2;
  const std::int64_t hh = size.height / 2;
  const auto battler = resolve(BattlerRef::actor(actor_id), game);
  // The row offset: half a sprite for the front row, 0 for the back row. An actor that does not
  // resolve counts as front row.
  const std::int64_t s = battler && battler->is_back_row() ? 0 : hw;
  const std::int32_t condition = battle.condition;
  std::int64_t x = 0;
  std::int64_t y = 0;
  if (game.database.battlecommands.placement != 0) {
    const auto& party = game.party.party;
    const auto found = std::ranges::find(party, actor_id);
    const std::size_t p = found == party.end() ? 0 : static_cast<std::size_t>(found - party.begin());
    const std::size_t c = std::clamp<std::size_t>(party.size(), 1, kMaxCount);
    const std::size_t slot = std::min(p, c - 1);
    const BattleGrid grid = battle_grid(battle, game);
    const std::int64_t ox = dx(grid, kF1, c, slot);
    const std::int64_t oy = dy(grid, condition == kPincer ? kF2 : kF1, c, slot);
    switch (condition) {
      case kBackAttack: x = ox + 2 * hw - s; break;
      case kPincer: x = p % 2 == 1 ? hw + s + ox : kAreaWidth - hw - s - ox; break;
      case kSurround: x = hw / 2 - s + 160; break;
      // A lone 48 x 48 actor on the default grid has ox = 8, so the front row stands at 320 - 24 -
      // 24 - 8 = 264 and the back row at 288.
      default: x = kAreaWidth - hw - s - ox; break;
    }
    y = grid.top + oy - hh;
  } else {
    const lcf::Actor* record = runtime::find_record(game.database.actors, actor_id);
    const std::int64_t bx = record != nullptr ? record->battle_x : 0;
    x = (condition == kBackAttack ? kAreaWidth - bx : bx) - s;
    y = record != nullptr ? record->battle_y : 0;
  }
  // Both branches pass through this clamp, so database positions also keep the sprite's width
  // inside the area; y is not limited.
  if (x < hw)
    x = hw;
  else if (x >= kAreaWidth - hw)
    x = kAreaWidth - hw;
  return {to_i32(x), to_i32(y)};
}

BattlePosition enemy_battle_position(const BattleState& battle, std::size_t troop_index,
                                     std::optional<SpriteSize> sprite, const runtime::GameParts& game) {
  const auto& members = game.troop.enemies;
  if (troop_index >= members.size()) return {};
  const runtime::GameEnemy& member = members[troop_index];
  const SpriteSize size = sprite.value_or(SpriteSize{});
  const std::int64_t hw = size.width / 2;
  const std::int64_t hh = size.height / 2;
  const std::int32_t condition = battle.condition;
  const lcf::Troop* troop = runtime::find_record(game.database.troops, battle.troop_id);
  const bool aligned = battle.active && troop != nullptr && troop->auto_alignment;
  const std::int64_t own_x = member.member.x;
  const std::int64_t own_y = member.member.y;
  // Conditions 0 to 2 keep the member's own position unless an active battle's troop asks for
  // alignment; pincer and surround go on to the grid regardless.
  if (condition >= 0 && condition <= kBackAttack && !aligned)
    return {to_i32(condition == kBackAttack ? kAreaWidth - own_x : own_x), to_i32(clamp_y(own_y, hh))};

  // A hidden member takes the slot of its index among all members.
  std::size_t visible = members.size();
  std::size_t j = troop_index;
  if (!member.battler.hidden) {
    visible = static_cast<std::size_t>(
        std::ranges::count_if(members, [](const runtime::GameEnemy& e) { return !e.battler.hidden; }));
    // Counting only the visible members ahead closes the gaps: with the first of three hidden, the
    // second takes slot 0 of 2.
    j = static_cast<std::size_t>(std::count_if(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(troop_index),
                                               [](const runtime::GameEnemy& e) { return !e.battler.hidden; }));
  }
  if (visible == 0) return {to_i32(own_x), to_i32(own_y)};
  const std::size_t c = std::min(visible, kMaxCount);
  const std::size_t slot = std::min(j, c - 1);
  const BattleGrid grid = battle_grid(battle, game);
  const std::int64_t ox = dx(grid, kF1, c, slot);
  const std::int64_t oy = dy(grid, battle.terrain_id >= 1 && condition == kSurround ? kF3 : kF2, c, slot);
  const std::int64_t step = kX[c - 1][std::min(j, kMaxCount - 1)];
  std::int64_t x = 0;
  switch (condition) {
    case kBackAttack: x = kAreaWidth - (hw + step + ox); break;
    case kPincer: x = j % 2 == 1 ? 176 : 144; break;
    case kSurround: x = j % 2 == 1 ? hw + ox + 16 : 304 - (hw + ox); break;
    // Two visible members 32 pixels wide on the default grid stand at 16 + 24 + 16 = 56 and 16 + 0
    // + 0 = 16; a back attack mirrors the first to 264.
    default: x = hw + step + ox; break;
  }
  return {to_i32(x), to_i32(clamp_y(grid.top + oy - hh, hh))};
}

}  // namespace corvalen::battle
