/*
 * Draws three views of one actor: profile, gauges and parameters. Each refresh clears its window
 * first and then looks the actor up, so an unknown id leaves it blank instead of showing the
 * previous actor. None of them creates its contents or notices changes by itself: the caller sets
 * up the window, sets actor_id and calls refresh again when the actor changes.
 */
#include "scenes/windows/status.hpp"

#include <algorithm>
#include <string>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/displayed_parameters.hpp"
#include "scenes/windows/equip.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kGaugeLabelX = 1;
constexpr std::int32_t kGaugeValueRight = 90;
constexpr std::int32_t kGaugeMaximumRight = 138;
constexpr std::int32_t kParameterValueRight = 78;

}  // namespace

void StatusProfileWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const runtime::GameActor* actor = find_actor(game, actor_id);
  if (actor == nullptr) return;
  // The state text starts 60 pixels left of the contents' right edge: a width of 200 gives 184 -
  // 60 = 124.
  const std::int32_t state_x = std::max(width - 16, 0) - 60;
  draw_actor_face(game, *actor, 0, 0);
  draw_actor_name(*this, game, *actor, 0, 50);
  // 2003 games add the class line; the rest moves down one line.
  std::int32_t y = 66;
  // With the class line, class, title, state and level stand at 66, 82, 98 and 114; without it,
  // title, state and level stand at 66, 82 and 98.
  if (runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2003)) {
    draw_actor_class(*this, game, *actor, 0, y);
    y += 16;
  }
  draw_actor_title(*this, game, *actor, 0, y);
  draw_text(game, 0, y + 16, kLabelColour, game.database.terms.status);
  draw_actor_state(*this, game, actor->saved.status, state_x, y + 16);
  draw_actor_level(*this, game, *actor, 0, y + 32);
}

void StatusGaugeWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const runtime::GameActor* actor = find_actor(game, actor_id);
  if (actor == nullptr) return;
  const lcf::Terms& terms = game.database.terms;
  // The maximum arrives as finished text, not a number, because the EXP row gets its text from
  // next_exp_text; the HP and SP rows convert theirs first.
  const auto row = [&](const std::string& label, std::int32_t y, std::int32_t value, std::int32_t colour,
                       std::string maximum) {
    draw_gauge_row(*this, game,
                   {.label = label,
                    .label_x = kGaugeLabelX,
                    .y = y,
                    .value = std::to_string(value),
                    .colour = colour,
                    .value_right = kGaugeValueRight,
                    .maximum = std::move(maximum),
                    .maximum_right = kGaugeMaximumRight});
  };
  const auto& db = game.database;
  // The current value is read from the saved actor, while the maximum is calculated anew at each
  // refresh.
  row(terms.health_points, 2, actor->saved.current_hp, hp_colour(game, *actor),
      std::to_string(actor->calc_max_hp(true, db, game.engine_limits, game.engine_flags)));
  row(terms.spirit_points, 18, actor->saved.current_sp, sp_colour(game, *actor),
      std::to_string(actor->calc_max_sp(true, db, game.engine_limits)));
  row(terms.exp_short, 34, actor->saved.exp, 0, actor->next_exp_text(true, db, game.engine_limits, game.engine_flags));
}

void StatusParamWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const runtime::GameActor* actor = find_actor(game, actor_id);
  if (actor == nullptr) return;
  draw_parameter_rows(*this, game, displayed_parameters(game, *actor), 2, kParameterValueRight);
}

}  // namespace corvalen::scenes
