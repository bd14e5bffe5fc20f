/*
 * Builds the running game's record and brings it back to a starting state. reset_game_data and
 * new_game share one path: the variable range is checked, reset_values empties the stores, then
 * reset_cast rebuilds actors, party and map from the database. new_game then places the party
 * through the map's teleport, the same call that teleport makes, with setup_context supplying what
 * the map needs from the record.
 */
#include "runtime/state/game_state.hpp"

#include <fmt/format.h>

#include <utility>

#include "audio/service/audio_service.hpp"
#include "lcf/map/map.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::runtime {

// Halves are taken before subtracting: a 320 x 240 screen gives x = 160 - 80 = 80 and y = 120 - 16
// = 104.
ResetCountdown ResetCountdown::start(bool test_play, std::int32_t screen_width, std::int32_t screen_height) {
  ResetCountdown countdown;
  countdown.time_left = test_play ? kStartTestPlay : kStart;
  countdown.x = screen_width / 2 - kWidth / 2;
  countdown.y = screen_height / 2 - kHeight / 2;
  return countdown;
}

GameState::GameState(std::unique_ptr<Clock> time)
    : graphics(320, 240),
      audio(std::make_unique<audio::SimulatedAudio>()),
      time_source_(time ? std::move(time) : std::make_unique<SystemClock>()) {
  map = GameMap::create(database, map_tree);
  // The sink keeps this record's address, which holds because the record can't be copied or moved.
  graphics.image_cache.set_log_sink([this](lcf::LogLevel level, std::string_view text) { log.log(level, text); });
  clock.last_tick = time_source_->monotonic_now();
}

GameState::~GameState() = default;

bool GameState::rpg2003_rules() const { return uses_2003_rules(engine_flags, game_config.rpg2k3_commands.value); }

EventRefreshContext GameState::refresh_context() const {
  return EventRefreshContext{switches, variables, party, actors, engine_flags, rpg2003_rules()};
}

RuntimeResult<VariableRange> GameState::variable_range() const {
  const VariableRange range =
      GameVariables::compute_limits(engine_limits, database.system, engine_flags, game_config.maniac.value);
  // Equal bounds are refused as well, so a range that passes holds at least two values.
  if (range.min >= range.max) {
    return std::unexpected(
        RuntimeError::text(fmt::format("GameVariables: invalid range [{}, {}]", range.min, range.max)));
  }
  return range;
}

// Members are cleared or assigned in place, so references that a GameParts view holds to them stay
// bound. The global save is left alone, since new_game comes through here too.
void GameState::reset_values(VariableRange range) {
  switches.clear();
  variables.reset(range);
  strings.clear();
  system = lcf::SaveSystem{};
  screen.reset();
  pictures = GamePictures{};
  windows = GameWindows{};
  message = GameMessage{};
  targets.clear();
  key_patch = KeyPatch{};
}

// The actors come first because the party's setup is given them.
void GameState::reset_cast() {
  create_actors(actors, database, engine_limits, engine_flags);
  party = GameParty{};
  setup_new_game_party(party, database, actors);
  troop.enemies.clear();
  map.reset(database, map_tree);
}

MapSetupContext GameState::setup_context(const EventRefreshContext& refresh) {
  return MapSetupContext{
      .database = database,
      .map_tree = map_tree,
      .system = system,
      .refresh = refresh,
      .rng = rng,
      .file_system = file_system,
      .encoding = encoding,
      .prefer_xml = user_config.player.prefer_cext_map_files.value,
      .small_map = game_config.fake_resolution.value,
      .screen_width = screen_width,
      .screen_height = screen_height,
      .sound = sound_context(),
  };
}

RuntimeResult<void> GameState::reset_game_data() {
  CORVALEN_ASSIGN_OR_RETURN(const VariableRange range, variable_range());
  reset_values(range);
  global_save.reset();
  reset_cast();
  reset_countdown = ResetCountdown::start(test_play, screen_width, screen_height);
  clock.backlog = FrameClock::Duration{0};
  clock.smoothed_fps = 0.0f;
  clock.advance_count = 0;
  // Taken again here so that the time spent before the reset isn't measured as part of the next
  // frame.
  clock.last_tick = time_source_->monotonic_now();
  // Must follow reset_values, which resets the variables passed here.
  power_mode_mouse = apply_power_mode_boot(game_config, variables, file_system.count_save_files() > 0);
  return {};
}

RuntimeResult<void> GameState::new_game(std::optional<lcf::Map> start_map) {
  CORVALEN_ASSIGN_OR_RETURN(const VariableRange range, variable_range());
  reset_values(range);
  reset_cast();
  // A new game has no save to tell of: variable 1 starts at 0.
  power_mode_mouse = apply_power_mode_boot(game_config, variables, false);

  const lcf::Start& start = map_tree.start;
  std::int32_t map_id = start.party_map_id;
  // With a start map id of 0, a map handed in is entered as map 1; without one the game is reset
  // but no teleport happens, and that still counts as success.
  if (map_id < 1) {
    if (!start_map) return {};
    map_id = 1;
  }
  const EventRefreshContext refresh = refresh_context();
  map.teleport(map_id, start.party_x, start.party_y, std::move(start_map), setup_context(refresh));
  return {};
}

void GameState::teleport(std::int32_t map_id, std::int32_t x, std::int32_t y) {
  const EventRefreshContext refresh = refresh_context();
  map.teleport(map_id, x, y, std::nullopt, setup_context(refresh));
}

}  // namespace corvalen::runtime
