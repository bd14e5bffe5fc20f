/*
 * Draws the rows of party members or enemies in battle, at most four, and the cursor over them, in
 * a layout picked by the database's battle settings. `refresh` compares a key of what the drawing
 * reads with the key of the last drawing, and repaints the rows, then the gauges, when they
 * differ. `update` takes a cheaper path: while the row count holds it repaints just the gauges,
 * then handles input and places the cursor rectangle. Both bring `item_count` up to date first,
 * since drawing, keys and cursor steps loop over it.
 */
#include "battle/windows/battle_status_window.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "battle/rules/battle_formulas.hpp"
#include "gfx/bitmap/bitmap.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battle/atb_gauge.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battle/game_troop.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kMaxRows = 4;
constexpr std::int32_t kNormalColour = 0;
constexpr std::int32_t kLabelColour = 1;
constexpr std::int32_t kCrisisColour = 4;
constexpr std::int32_t kKnockedOutColour = 5;
constexpr std::uint8_t kRightAligned = 2;
// The width of a full gauge fill, in pixels.
constexpr std::int64_t kFillWidth = 25;
constexpr std::int32_t kFacePanelWidth = 80;

// The value is cast straight from the database with no range check. For an actor's row, one
// outside these three ends in the last `else` of `draw_row` and the `default` of `draw_row_gauge`,
// and so is drawn as Traditional.
enum class BattleType : std::int32_t { Traditional = 0, Alternative = 1, Gauge = 2 };

BattleType battle_type(const runtime::GameParts& game) {
  return static_cast<BattleType>(game.database.battlecommands.battle_type);
}

bool small_window(const runtime::GameParts& game) {
  return is_rpg2003(game) && game.database.battlecommands.window_size == 1;
}

// The alternative layout's see-through gauges: the selected row shows no
// gauge. Nowhere else does the selection change what the window draws.
bool hides_selected_gauge(const runtime::GameParts& game) {
  return !uses_2000_layout(game) && battle_type(game) == BattleType::Alternative &&
         game.database.battlecommands.transparency != 0;
}

// Tells whether the limit fits in three digits; callers then pass 3 instead of 4 to the HP and SP
// drawing and shift their columns by 6 pixels.
bool below_1000(const runtime::GameParts& game, runtime::LimitKind kind) {
  return runtime::resolve_limit(kind, game.engine_limits, game.database.system, game.engine_flags) < 1000;
}

// A database enemy limit that is set and below 1000.
bool small_enemy_limit(std::int32_t limit) { return limit < 1000 && limit != -1; }

// Knocked out is tested first, as 0 HP would also count as a crisis. The quarter is rounded down:
// of 30, 7 is a crisis and 8 is not. With a maximum of 0 the colour stays normal, so a battler
// without any SP is not marked.
std::int32_t value_colour(std::int64_t value, std::int64_t maximum, bool hp) {
  if (hp && value == 0) return kKnockedOutColour;
  return maximum > 0 && value <= maximum / 4 ? kCrisisColour : kNormalColour;
}

std::string number(std::int64_t value) { return fmt::format("{}", value); }

gfx::Opacity uniform(std::int32_t opacity) { return {opacity, opacity, 0}; }

// The width of a fill of `value` out of `maximum`, at most a full gauge;
// nothing for a maximum of 0, a full gauge for a negative one.
std::int32_t fill_width(std::int64_t value, std::int64_t maximum) {
  if (maximum == 0) return 0;
  if (maximum < 0) return kFillWidth;
  // Multiplying first keeps the fraction: 30 of 100 gives 750 / 100 = 7 pixels, where dividing
  // first would give 0. 150 of 100 comes to 37 and is cut to 25.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value * kFillWidth / maximum, 0, kFillWidth));
}

// Stretches `source` sideways to `width` at its own height, so a fill is one tile scaled, not
// repeated.
void draw_fill(gfx::Bitmap& contents, const gfx::Bitmap& system2, std::int32_t width, std::int32_t x, std::int32_t y,
               gfx::PixelRect source, std::int32_t opacity) {
  if (width <= 0) return;
  gfx::blit_scaled(contents, {x, y, width, source.height}, system2, source, uniform(opacity), gfx::BlitMode::Normal);
}

}  // namespace

BattleStatusWindow BattleStatusWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height, bool troop_mode) {
  BattleStatusWindow w;
  std::int32_t vertical_padding = 8;
  if (small_window(game)) {
    // The small window overrides the caller's height: 68 less 2 * 5 of padding leaves 58, enough
    // for four rows of 14 and the height `draw_gauges` clears.
    height = 68;
    vertical_padding = 5;
  }
  static_cast<scenes::SelectableWindow&>(w) = scenes::SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.troop_mode = troop_mode;
  w.line_height = small_window(game) ? 14 : 16;
  w.gauge_panel_y = small_window(game) ? 17 : 24;
  if (battle_type(game) == BattleType::Gauge) {
    // Face panels are placed from the window's own corner, so here the contents span the whole
    // window without padding.
    w.padding_x = 0;
    w.padding_y = 0;
    w.opacity = 0;
    w.create_contents(width, height);
  } else {
    w.padding_x = 4;
    w.padding_y = vertical_padding;
    w.create_contents(std::max(width - 8, 0), std::max(height - 2 * vertical_padding, 0));
  }
  w.index = -1;
  w.refresh(game);
  return w;
}

// The eighth sets the text down a little: row 3 is at 3 * 16 + 2 = 50, or at 3 * 14 + 1 = 43 in
// the small window.
std::int32_t BattleStatusWindow::row_y(std::int32_t row) const { return row * line_height + line_height / 8; }

std::int32_t BattleStatusWindow::row_count(const runtime::GameParts& game) const {
  const std::size_t members = troop_mode ? game.troop.enemies.size() : game.party.party.size();
  return static_cast<std::int32_t>(std::min<std::size_t>(members, kMaxRows));
}

void BattleStatusWindow::refresh(const runtime::GameParts& game) {
  item_count = row_count(game);
  DrawnKey key = drawn_key(game);
  if (key == drawn) return;
  clear_contents();
  for (std::int32_t row = 0; row < item_count; ++row) draw_row(game, row);
  draw_gauges(game);
  // The key was built with the stamp of the contents before drawing. It takes the new stamp here,
  // or the next call would find a difference made by this very drawing and repaint again.
  key.contents = contents->change_stamp();
  drawn = std::move(key);
}

// Gathers the values the drawing depends on. Whatever `draw_row` or a gauge method newly reads has
// to be added here or in `row_key`, or a change in it would leave the old picture standing. Rows
// past `item_count` stay at their defaults, and the System2 stamp does too in the 2000 layout,
// which draws no gauges.
BattleStatusWindow::DrawnKey BattleStatusWindow::drawn_key(const runtime::GameParts& game) const {
  const lcf::Database& db = game.database;
  DrawnKey key{
      .rows = {},
      .item_count = item_count,
      // A cursor move draws nothing anew unless the selection hides a gauge.
      .index = hides_selected_gauge(game) ? index : -1,
      .line_height = line_height,
      .gauge_panel_y = gauge_panel_y,
      .troop_mode = troop_mode,
      .engine_flags = game.engine_flags,
      .battle_type = db.battlecommands.battle_type,
      .window_size = db.battlecommands.window_size,
      .transparency = db.battlecommands.transparency,
      .rpg2k_battle_system = db.system.cext_use_rpg2k_battle_system,
      .small_actor_hp = below_1000(game, runtime::LimitKind::ActorMaxHp),
      .small_actor_sp = below_1000(game, runtime::LimitKind::ActorMaxSp),
      .enemy_hp_limit = db.system.cext_max_enemy_hp,
      .enemy_sp_limit = db.system.cext_max_enemy_sp,
      .hp_term = db.terms.hp_short,
      .sp_term = db.terms.sp_short,
      .normal_term = db.terms.normal_status,
      .font = scenes::main_font(game),
      .exfont = game.graphics.exfont,
      .system_graphic = system_graphic ? system_graphic->change_stamp() : gfx::ChangeStamp{},
      .system2 = {},
      .contents = contents ? contents->change_stamp() : gfx::ChangeStamp{},
  };
  for (std::int32_t row = 0; row < item_count; ++row) key.rows[static_cast<std::size_t>(row)] = row_key(game, row);
  if (!uses_2000_layout(game)) {
    auto system2 = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::System2,
                                                  db.system.system2_name, true);
    if (system2 && *system2) key.system2 = (*system2)->change_stamp();
  }
  return key;
}

BattleStatusWindow::RowKey BattleStatusWindow::row_key(const runtime::GameParts& game, std::int32_t row) const {
  const lcf::Database& db = game.database;
  // A gauge is keyed by its drawn width, not its raw value, so a rise of less than a pixel causes
  // no repaint. Both tests for full are kept because `draw_face_panel` switches tiles at exactly
  // full and `draw_atb_gauge` at full or above.
  const auto gauge_key = [](std::int64_t gauge) {
    return GaugeKey{fill_width(gauge, runtime::kAtbGaugeFull), gauge == runtime::kAtbGaugeFull,
                    gauge >= runtime::kAtbGaugeFull};
  };
  RowKey key;
  if (troop_mode) {
    const auto battler = resolve(BattlerRef::enemy(static_cast<std::uint64_t>(row)), game);
    if (!battler) return key;
    key.present = true;
    key.name = battler->name(db);
    key.state = battler->top_priority_state(db);
    key.hp = battler->hp();
    key.sp = battler->sp();
    key.text_max_hp = battler->base_max_hp(db, game.engine_limits, game.engine_flags);
    key.text_max_sp = battler->base_max_sp(db, game.engine_limits);
    key.gauge = gauge_key(battler->battler_data().battle_value);
    return key;
  }
  runtime::GameActor* actor = scenes::find_actor(game, game.party.party[static_cast<std::size_t>(row)]);
  if (actor == nullptr) return key;
  const runtime::Battler battler(*actor);
  key.present = true;
  key.name = actor->name(db);
  key.state = battler.top_priority_state(db);
  key.hp = actor->saved.current_hp;
  key.sp = actor->saved.current_sp;
  key.text_max_hp = actor->calc_max_hp(true, db, game.engine_limits, game.engine_flags);
  key.text_max_sp = actor->calc_max_sp(true, db, game.engine_limits);
  // Kept apart from the text maxima: `draw_face_panel` measures its bars against these, and the
  // Traditional row takes its HP colour from this HP maximum.
  key.fill_max_hp = battler.max_hp(db, game.engine_limits, game.engine_flags);
  key.fill_max_sp = battler.max_sp(db, game.engine_limits);
  key.gauge = gauge_key(actor->battler.battle_value);
  key.face_name = actor->saved.face_name;
  key.face_index = actor->saved.face_id;
  return key;
}

// Paints the part of a row that `update` does not repaint on its own. What goes with a gauge is
// left to `draw_row_gauge`: the bars of a Gauge panel, and an actor's HP and SP in the Alternative
// layout. A row whose battler is not found stays empty.
void BattleStatusWindow::draw_row(const runtime::GameParts& game, std::int32_t row) {
  const std::int32_t y = row_y(row);
  const bool layout_2000 = uses_2000_layout(game);
  const BattleType type = battle_type(game);
  const lcf::Database& db = game.database;
  if (troop_mode) {
    const BattlerRef ref = BattlerRef::enemy(static_cast<std::uint64_t>(row));
    const auto battler = resolve(ref, game);
    if (!battler) return;
    draw_text(game, 4, y, kNormalColour, battler->name(db));
    const std::int64_t hp = battler->hp();
    const std::int64_t max_hp = battler->base_max_hp(db, game.engine_limits, game.engine_flags);
    if (layout_2000) {
      // Each small limit moves the columns by 6 pixels. With neither, the HP label is at 130, the
      // value ends at 166 and the maximum at 196; with only a small HP limit these are 136, 166
      // and 190; with both, 142, 172 and 196.
      const std::int32_t k = small_enemy_limit(db.system.cext_max_enemy_hp) ? 1 : 0;
      const std::int32_t f = small_enemy_limit(db.system.cext_max_enemy_sp) ? 1 : 0;
      draw_condition(game, *battler, k != 0 && f != 0 ? 86 : 80, y);
      scenes::draw_gauge_row(*this, game,
                             {.label = db.terms.hp_short,
                              .label_x = 130 + 6 * f + 6 * k,
                              .y = y,
                              .value = number(hp),
                              .colour = value_colour(hp, max_hp, true),
                              .value_right = f != 0 ? 172 : 166,
                              .maximum = number(max_hp),
                              .maximum_right = 196 + 6 * f - 6 * k});
      // Enemy SP is shown without its maximum, which still decides the colour.
      const std::int64_t sp = battler->sp();
      scenes::draw_gauge_row(*this, game,
                             {.label = db.terms.sp_short,
                              .label_x = f != 0 ? 202 : 196,
                              .y = y,
                              .value = number(sp),
                              .colour = value_colour(sp, battler->base_max_sp(db, game.engine_limits), false),
                              .value_right = 232,
                              .maximum = std::nullopt,
                              .maximum_right = 0});
    } else if (type == BattleType::Traditional) {
      draw_condition(game, *battler, 84, y);
      draw_text(game, 160, y, value_colour(hp, max_hp, true), number(hp), kRightAligned);
    } else {
      draw_condition(game, *battler, 80, y);
    }
    return;
  }
  runtime::GameActor* actor = scenes::find_actor(game, game.party.party[static_cast<std::size_t>(row)]);
  if (actor == nullptr) return;
  // Only the face is drawn here. `draw_face_panel` draws it again with the bars once the System2
  // graphic is loaded; without that graphic this face is all the panel shows.
  if (type == BattleType::Gauge) {
    draw_actor_face(game, *actor, kFacePanelWidth * row, gauge_panel_y);
    return;
  }
  scenes::draw_actor_name(*this, game, *actor, 4, y);
  const runtime::Battler battler(*actor);
  if (layout_2000) {
    // The HP column starts at 130 and moves right by 6 for each limit below 1000, so at 136 with
    // one and 142 with both. SP starts at 196, or at 202 when its own limit is small.
    const std::int32_t a = below_1000(game, runtime::LimitKind::ActorMaxHp) ? 1 : 0;
    const std::int32_t b = below_1000(game, runtime::LimitKind::ActorMaxSp) ? 1 : 0;
    draw_condition(game, battler, a != 0 && b != 0 ? 86 : 80, y);
    scenes::draw_actor_hp(*this, game, *actor, (b != 0 ? 136 : 130) + 6 * a, y, a != 0 ? 3 : 4, true);
    scenes::draw_actor_sp(*this, game, *actor, b != 0 ? 202 : 196, y, b != 0 ? 3 : 4, false);
  } else if (type == BattleType::Alternative) {
    draw_condition(game, battler, 80, y);
  } else {
    draw_condition(game, battler, 84, y);
    const std::int64_t hp = battler.hp();
    const std::int64_t max_hp = battler.max_hp(game.database, game.engine_limits, game.engine_flags);
    draw_text(game, 160, y, value_colour(hp, max_hp, true), number(hp), kRightAligned);
  }
}

void BattleStatusWindow::draw_condition(const runtime::GameParts& game, const runtime::Battler& battler, std::int32_t x,
                                        std::int32_t y) {
  if (const lcf::State* state = battler.top_priority_state(game.database))
    draw_text(game, x, y, state->color, state->name);
  else
    draw_text(game, x, y, kNormalColour, game.database.terms.normal_status);
}

// Also runs alone from `update`, over contents that already hold the rows, so it must not count on
// an empty canvas.
void BattleStatusWindow::draw_gauges(const runtime::GameParts& game) {
  if (uses_2000_layout(game)) return;
  // Empties the strip that the gauges and SP numbers are drawn over again, for all rows at once:
  // four rows take 56 pixels in the small window and 64 otherwise.
  if (battle_type(game) == BattleType::Alternative) clear_rect({192, 0, 45, small_window(game) ? 58 : 64});
  auto system2 = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::System2,
                                                game.database.system.system2_name, true);
  if (!system2 || !*system2) return;
  for (std::int32_t row = 0; row < item_count; ++row) draw_row_gauge(game, **system2, row);
}

void BattleStatusWindow::draw_row_gauge(const runtime::GameParts& game, const gfx::Bitmap& system2, std::int32_t row) {
  const BattleType type = battle_type(game);
  // The gauge tile is 16 high and starts 2 above the text position: with rows of 16, row 1 has its
  // text at 18 and its gauge at 16, filling the row exactly.
  const std::int32_t y = row_y(row) - 2;
  const bool alternative = type == BattleType::Alternative;
  const bool see_through = hides_selected_gauge(game);
  const bool shown = !see_through || row != index;
  const std::int32_t opacity = alternative && !see_through ? 96 : 255;
  if (troop_mode) {
    const auto battler = resolve(BattlerRef::enemy(static_cast<std::uint64_t>(row)), game);
    if (battler && shown)
      draw_atb_gauge(system2, battler->battler_data().battle_value, alternative ? 192 : 156, y, opacity);
    return;
  }
  runtime::GameActor* actor = scenes::find_actor(game, game.party.party[static_cast<std::size_t>(row)]);
  if (actor == nullptr) return;
  const std::int64_t gauge = actor->battler.battle_value;
  switch (type) {
    case BattleType::Alternative: {
      if (shown) draw_atb_gauge(system2, gauge, 192, y, opacity);
      const std::int32_t a = below_1000(game, runtime::LimitKind::ActorMaxHp) ? 1 : 0;
      const std::int32_t b = below_1000(game, runtime::LimitKind::ActorMaxSp) ? 1 : 0;
      // Drawn after the gauge so that the numbers lie on top of it, and here rather than in
      // `draw_row` because each gauge repaint covers them. The columns are those of the 2000
      // layout.
      scenes::draw_actor_hp(*this, game, *actor, 130 + 6 * (a + b), row_y(row), a != 0 ? 3 : 4, true);
      scenes::draw_actor_sp(*this, game, *actor, b != 0 ? 202 : 196, row_y(row), b != 0 ? 3 : 4, false);
      break;
    }
    case BattleType::Gauge: draw_face_panel(game, system2, row); break;
    default: draw_atb_gauge(system2, gauge, 156, y, 255); break;
  }
}

// The actor must exist: the lookup is dereferenced unchecked, and `draw_row_gauge` has already
// returned for a missing one.
void BattleStatusWindow::draw_face_panel(const runtime::GameParts& game, const gfx::Bitmap& system2, std::int32_t row) {
  runtime::GameActor& actor = *scenes::find_actor(game, game.party.party[static_cast<std::size_t>(row)]);
  const runtime::Battler battler(actor);
  const std::int32_t x0 = kFacePanelWidth * row;
  const std::int32_t p = gauge_panel_y;
  gfx::Bitmap& canvas = contents_mut();
  // Clears the area of the two numbers, 4 digits of 8 pixels, so that digits of an earlier, longer
  // value do not remain.
  clear_rect({x0 + 40, p, 32, 48});
  draw_actor_face(game, actor, x0, p);
  canvas.blit(x0 + 32, p, system2, {0, 32, 16, 48}, gfx::kFullOpacity, gfx::BlitMode::Normal);
  // The 16 pixel middle of the frame is stretched to 25, the width of a full fill, which puts the
  // right end at 48 + 25 = 73.
  gfx::blit_scaled(canvas, {x0 + 48, p, 25, 48}, system2, {16, 32, 16, 48}, gfx::kFullOpacity,
                   gfx::BlitMode::Normal);
  canvas.blit(x0 + 73, p, system2, {32, 32, 16, 48}, gfx::kFullOpacity, gfx::BlitMode::Normal);

  const std::int64_t hp = battler.hp();
  const std::int64_t max_hp = battler.max_hp(game.database, game.engine_limits, game.engine_flags);
  const std::int64_t sp = battler.sp();
  const std::int64_t max_sp = battler.max_sp(game.database, game.engine_limits);
  const std::int64_t gauge = actor.battler.battle_value;
  // A full bar uses the tile at 64, any other the one at 48. The three bars take their tiles from
  // y 32, 48 and 64 and stand 16 apart. HP of 50 out of 200 fills 50 * 25 / 200 = 6 pixels.
  const auto full_x = [](bool full) { return full ? 64 : 48; };
  draw_fill(canvas, system2, fill_width(hp, max_hp), x0 + 48, p, {full_x(hp == max_hp), 32, 16, 16}, 255);
  draw_fill(canvas, system2, fill_width(sp, max_sp), x0 + 48, p + 16, {full_x(sp == max_sp), 48, 16, 16}, 255);
  draw_fill(canvas, system2, fill_width(gauge, runtime::kAtbGaugeFull), x0 + 48, p + 32,
            {full_x(gauge == runtime::kAtbGaugeFull), 64, 16, 16}, 255);
  // The numbers come last: they span 40 to 71 and the bars begin at 48, so bars drawn later would
  // cover the digits.
  draw_gauge_number(system2, hp, x0 + 40, p);
  draw_gauge_number(system2, sp, x0 + 40, p + 16);
}

// The frame is two ends of 16 pixels with a middle stretched to 25 between them, so the right end
// sits at 16 + 25 = 41 and the fill starts at 16, over the middle.
void BattleStatusWindow::draw_atb_gauge(const gfx::Bitmap& system2, std::int64_t gauge, std::int32_t x,
                                        std::int32_t y, std::int32_t opacity) {
  gfx::Bitmap& canvas = contents_mut();
  canvas.blit(x, y, system2, {0, 64, 16, 16}, uniform(opacity), gfx::BlitMode::Normal);
  canvas.blit(x + 41, y, system2, {32, 64, 16, 16}, uniform(opacity), gfx::BlitMode::Normal);
  gfx::blit_scaled(canvas, {x + 16, y, 25, 16}, system2, {16, 64, 16, 16}, uniform(opacity), gfx::BlitMode::Normal);
  // Below this point `fill_width` rounds to 0, so there is nothing to fill.
  if (gauge * kFillWidth < runtime::kAtbGaugeFull) return;
  draw_fill(canvas, system2, fill_width(gauge, runtime::kAtbGaugeFull), x + 16, y,
            {gauge >= runtime::kAtbGaugeFull ? 64 : 48, 64, 16, 16}, opacity);
}

void BattleStatusWindow::draw_gauge_number(const gfx::Bitmap& system2, std::int64_t value, std::int32_t x,
                                           std::int32_t y) {
  // There are four digit columns, so larger values show as 9999 and negative ones as 0.
  const auto v = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 9999));
  gfx::Bitmap& canvas = contents_mut();
  std::int32_t place = 1000;
  for (std::int32_t column = 0; column < 4; ++column, place /= 10) {
    // Leading zeros stay blank; the units always show.
    if (v < place && place > 1) continue;
    // For 305 the thousands are skipped, then 305 / 100 % 10 = 3, 305 / 10 % 10 = 0 and 305 % 10 =
    // 5 pick the digits.
    const std::int32_t digit = v / place % 10;
    canvas.blit(x + 8 * column, y, system2, {8 * digit, 80, 8, 16}, gfx::kFullOpacity, gfx::BlitMode::Normal);
  }
}

// `row` must be below `item_count`, since the party is indexed without a check. A row whose
// battler does not resolve cannot be chosen in any mode.
bool BattleStatusWindow::row_selectable(std::int32_t row, const runtime::GameParts& game) const {
  const BattlerRef ref =
      troop_mode ? BattlerRef::enemy(static_cast<std::uint64_t>(row))
                 : BattlerRef::actor(game.party.party[static_cast<std::size_t>(row)]);
  const auto battler = resolve(ref, game);
  if (!battler) return false;
  // Both conditions are needed: a battler with HP left but in the death state counts as dead, and
  // so does one at 0 HP without that state.
  const bool living = battler->hp() >= 1 && !battler->has_state(runtime::kDeathState);
  switch (selection_mode) {
    case StatusSelection::Living: return living;
    case StatusSelection::Dead: return !living;
    case StatusSelection::GaugeFull: return battler->battler_data().battle_value >= runtime::kAtbGaugeFull;
    default: return true;
  }
}

void BattleStatusWindow::move_cursor(const runtime::GameParts& game) {
  using runtime::InputButton;
  const runtime::InputState& input = game.input;
  game.input.input_polled = true;
  const bool backward = input.is_repeated(InputButton::UP) || input.is_repeated(InputButton::LEFT) ||
                        input.is_triggered(InputButton::SCROLL_UP);
  const bool forward = input.is_repeated(InputButton::DOWN) || input.is_repeated(InputButton::RIGHT) ||
                       input.is_triggered(InputButton::SCROLL_DOWN);
  if (!forward && !backward) return;
  // The sound plays before the search, so it is heard even when no other row can be chosen and the
  // cursor stays.
  scenes::play_system_se(game, scenes::kCursorSe);
  // Going back is a step of `item_count - 1`, which keeps the sum from turning negative: with 4
  // rows, from row 0, (0 + 3) % 4 = 3. Forward wins when both directions are pressed.
  const std::int32_t step = forward ? 1 : item_count - 1;
  // Tries each other row once and skips those the selection mode refuses; `index` changes only
  // when one is found.
  for (std::int32_t tried = 1, row = index; tried < item_count; ++tried) {
    row = (row + step) % item_count;
    if (row_selectable(row, game)) {
      index = row;
      return;
    }
  }
}

void BattleStatusWindow::update_cursor(const runtime::GameParts& game) {
  if (battle_type(game) == BattleType::Gauge || index < 0) {
    set_cursor_rect({0, 0, 0, 0});
    return;
  }
  const auto contents_width = contents ? static_cast<std::int32_t>(contents->width()) : 0;
  // Uses the plain row height without the small offset of `row_y`, so the bar frames the text: row
  // 2 of 16 starts at 32, its text at 34.
  set_cursor_rect({0, index * line_height, contents_width, line_height});
}

void BattleStatusWindow::update(const runtime::GameParts& game, bool redraw) {
  scenes::Window::update(game);
  // With `redraw` off only the count follows the party or troop, and nothing is painted. With it
  // on, a changed count goes through `refresh`, otherwise just the gauges are repainted; a change
  // of name, state or HP in a row needs a call to `refresh`.
  if (!redraw)
    item_count = row_count(game);
  else if (row_count(game) != item_count)
    refresh(game);
  else
    draw_gauges(game);
  // Runs after the count is current, so the rows it tries exist, and before `update_cursor`, so
  // the rectangle follows the move in the same call. An index of -1, as set by `make`, takes no
  // input.
  if (active && item_count > 0 && index >= 0) move_cursor(game);
  update_cursor(game);
}

}  // namespace corvalen::battle
