// The battle's status window: one row per party member (or troop member
// in troop mode), at most four, with name, condition, HP and SP, and in
// the 2003 layouts the active-time gauges and the face panels drawn from
// the System2 graphic. The scenes place it and set `selection_mode`; the
// battle core refreshes it every frame, and a refresh draws only when
// something the window shows changed since its last drawing: a value, a
// name, a state, a face, a gauge's fill by a pixel, the selection where it
// hides a gauge, the layout, the fonts or the graphics, or the contents
// drawn over by others.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "battle/model/battler_ref.hpp"
#include "gfx/bitmap/bitmap.hpp"
#include "gfx/text/font.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::lcf {
struct State;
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
  static BattleStatusWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, bool troop_mode);

  std::int32_t row_y(std::int32_t row) const;

  // Draws the rows and gauges anew, unless nothing they show changed.
  void refresh(const runtime::GameParts& game);
  // The frame, a refresh when the row count changed (else the gauges),
  // and the cursor moved by the direction buttons to an allowed row.
  // Without `redraw` nothing is drawn, for a window refreshed later in the
  // same frame, whose redraw here would be wiped; the row count follows
  // the party all the same, as the cursor moves by it.
  void update(const runtime::GameParts& game, bool redraw = true);
  // The 2003 gauges and face panels; nothing in the 2000 layout.
  void draw_gauges(const runtime::GameParts& game);

  void draw_condition(const runtime::GameParts& game, const runtime::Battler& battler, std::int32_t x, std::int32_t y);
  // A gauge of 0..300000 from the System2 graphic.
  void draw_atb_gauge(const gfx::Bitmap& system2, std::int64_t gauge, std::int32_t x, std::int32_t y,
                      std::int32_t opacity);
  // 0..9999 in the System2 digits, right-aligned in 32 pixels.
  void draw_gauge_number(const gfx::Bitmap& system2, std::int64_t value, std::int32_t x, std::int32_t y);

 private:
  // An active-time gauge as drawn: its fill in pixels and whether it is
  // full (the full fill has its own colour).
  struct GaugeKey {
    std::int32_t fill = 0;
    bool at_full = false;
    bool past_full = false;
    friend bool operator==(const GaugeKey&, const GaugeKey&) = default;
  };
  // What the drawing reads of one row.
  struct RowKey {
    bool present = false;
    std::string name;
    const lcf::State* state = nullptr;
    std::int64_t hp = 0;
    std::int64_t sp = 0;
    // The maxima of the texts and of the face panel's fills.
    std::int64_t text_max_hp = 0;
    std::int64_t text_max_sp = 0;
    std::int64_t fill_max_hp = 0;
    std::int64_t fill_max_sp = 0;
    GaugeKey gauge;
    std::string face_name;
    std::int32_t face_index = 0;
    friend bool operator==(const RowKey&, const RowKey&) = default;
  };
  // Everything a refresh draws from; equal keys draw equal contents.
  struct DrawnKey {
    std::array<RowKey, 4> rows;
    std::int32_t item_count = 0;
    std::int32_t index = 0;
    std::int32_t line_height = 0;
    std::int32_t gauge_panel_y = 0;
    bool troop_mode = false;
    std::int32_t engine_flags = 0;
    std::int32_t battle_type = 0;
    std::int32_t window_size = 0;
    std::int32_t transparency = 0;
    bool rpg2k_battle_system = false;
    bool small_actor_hp = false;
    bool small_actor_sp = false;
    std::int32_t enemy_hp_limit = 0;
    std::int32_t enemy_sp_limit = 0;
    std::string hp_term;
    std::string sp_term;
    std::string normal_term;
    gfx::SharedFont font;
    gfx::SharedFont exfont;
    gfx::ChangeStamp system_graphic;
    gfx::ChangeStamp system2;
    gfx::ChangeStamp contents;
    friend bool operator==(const DrawnKey&, const DrawnKey&) = default;
  };
  // Set by each drawing, with the contents' stamp after it.
  std::optional<DrawnKey> drawn;

  DrawnKey drawn_key(const runtime::GameParts& game) const;
  RowKey row_key(const runtime::GameParts& game, std::int32_t row) const;
  std::int32_t row_count(const runtime::GameParts& game) const;
  bool row_selectable(std::int32_t row, const runtime::GameParts& game) const;
  void move_cursor(const runtime::GameParts& game);
  void update_cursor(const runtime::GameParts& game);
  void draw_row(const runtime::GameParts& game, std::int32_t row);
  void draw_row_gauge(const runtime::GameParts& game, const gfx::Bitmap& system2, std::int32_t row);
  void draw_face_panel(const runtime::GameParts& game, const gfx::Bitmap& system2, std::int32_t row);
};

}  // namespace corvalen::battle
