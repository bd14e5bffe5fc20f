// The battle's status window: one row per party member (or troop member
// in troop mode), at most four, with name, condition, HP and SP, and in
// the 2003 layouts the active-time gauges and the face panels drawn from
// the System2 graphic. The scenes place it and set `selection_mode`; the
// battle core refreshes it every frame.
#pragma once

#include <cstdint>

#include "battle/model/battler_ref.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::gfx {
class Bitmap;
}

namespace corvalen::battle {

// Which rows the cursor may stop on.
enum class StatusSelection : std::uint8_t { Any = 0, Living = 1, Dead = 2, GaugeFull = 3 };

struct BattleStatusWindow : scenes::SelectableWindow {
  bool troop_mode = false;
  StatusSelection selection_mode = StatusSelection::Any;
  // Where the gauge layout's face panels stand.
  std::int32_t gauge_panel_y = 24;

  // Built for the database's battle layout and drawn.
  static BattleStatusWindow make(runtime::GameState& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, bool troop_mode);

  std::int32_t row_y(std::int32_t row) const;

  void refresh(runtime::GameState& game);
  // The frame, a refresh when the row count changed (else the gauges),
  // and the cursor moved by the direction buttons to an allowed row.
  // Without `redraw` nothing is drawn, for a window refreshed later in the
  // same frame, whose redraw here would be wiped; the row count follows
  // the party all the same, as the cursor moves by it.
  void update(runtime::GameState& game, bool redraw = true);
  // The 2003 gauges and face panels; nothing in the 2000 layout.
  void draw_gauges(runtime::GameState& game);

  void draw_condition(runtime::GameState& game, const runtime::Battler& battler, std::int32_t x, std::int32_t y);
  // A gauge of 0..300000 from the System2 graphic.
  void draw_atb_gauge(const gfx::Bitmap& system2, std::int64_t gauge, std::int32_t x, std::int32_t y,
                      std::int32_t opacity);
  // 0..9999 in the System2 digits, right-aligned in 32 pixels.
  void draw_gauge_number(const gfx::Bitmap& system2, std::int64_t value, std::int32_t x, std::int32_t y);

 private:
  std::int32_t row_count(const runtime::GameState& game) const;
  bool row_selectable(std::int32_t row, runtime::GameState& game) const;
  void move_cursor(runtime::GameState& game);
  void update_cursor(const runtime::GameState& game);
  void draw_row(runtime::GameState& game, std::int32_t row);
  void draw_row_gauge(runtime::GameState& game, const gfx::Bitmap& system2, std::int32_t row);
  void draw_face_panel(runtime::GameState& game, const gfx::Bitmap& system2, std::int32_t row);
};

}  // namespace corvalen::battle
