// The running game to a save and back: GameState::make_save and
// GameState::load_save.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "lcf/map/map.hpp"
#include "lcf/propagate.hpp"
#include "lcf/save/save.hpp"
#include "runtime/party/party_sprite.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::runtime {
namespace {

// Database ids count from 1, so id 1 is element 0; an id below 1 or above the list's length gives
// null.
const lcf::Actor* database_actor(const lcf::Database& db, std::int32_t id) {
  if (id < 1 || static_cast<std::size_t>(id) > db.actors.size()) return nullptr;
  return &db.actors[static_cast<std::size_t>(id - 1)];
}

// Goes from the party slot to an actor id and from that to the actor, and gives null when either
// step falls outside its list. The pointer aims into `actors` and lasts only until that vector is
// rebuilt.
const GameActor* party_actor(const GameParty& party, std::size_t slot, const std::vector<GameActor>& actors) {
  if (slot >= party.party.size()) return nullptr;
  const std::int32_t id = party.party[slot];
  if (id < 1 || static_cast<std::size_t>(id) > actors.size()) return nullptr;
  return &actors[static_cast<std::size_t>(id - 1)];
}

// The title of the save screen: the leader's name, level and HP and the
// first four members' faces.
lcf::SaveTitle save_title(const GameParty& party, const std::vector<GameActor>& actors, const lcf::Database& db,
                          double timestamp) {
  lcf::SaveTitle title;
  title.timestamp = timestamp;
  // Without a leader the name, level and HP keep the defaults of a new title.
  if (const GameActor* leader = party_actor(party, 0, actors)) {
    title.hero_name = std::string(leader->name(db));
    title.hero_level = leader->saved.level;
    title.hero_hp = leader->saved.current_hp;
  }
  const std::array<std::pair<std::string*, std::int32_t*>, 4> faces{{
      {&title.face1_name, &title.face1_id},
      {&title.face2_name, &title.face2_id},
      {&title.face3_name, &title.face3_id},
      {&title.face4_name, &title.face4_id},
  }};
  for (std::size_t slot = 0; slot < faces.size(); ++slot) {
    const GameActor* actor = party_actor(party, slot, actors);
    // A slot without an actor leaves its own face blank and does not move the later ones up: the
    // third member always fills face3.
    if (actor == nullptr) continue;
    auto [name, index] = faces[slot];
    // Name and index come from the same record, so a face set during play is never paired with the
    // database's index.
    if (!actor->saved.face_name.empty()) {
      *name = actor->saved.face_name;
      *index = actor->saved.face_id;
    } else if (const lcf::Actor* record = database_actor(db, actor->saved.id)) {
      *name = record->face_name;
      *index = record->face_index;
    }
  }
  return title;
}

}  // namespace

lcf::Save GameState::make_save(std::int32_t slot, double timestamp) const {
  lcf::Save save;
  save.title = save_title(party, actors, database, timestamp);
  // The whole record is copied first, because the slot and the three stores below overwrite fields
  // of it; load_save leaves those fields empty in `system`.
  save.system = system;
  save.system.save_slot = slot;
  save.system.switches = switches.to_save();
  save.system.variables = variables.to_save();
  save.system.maniac_strings = strings.to_save();
  save.screen = screen.to_save();
  save.pictures = pictures.to_save(engine_flags, game_config.dyn_rpg.value);
  save.cext_data.windows = windows.to_save();
  save.targets = targets.to_save();
  save.actors = actors_to_save(actors, engine_flags);
  save.inventory = party;
  map.write_save(save, database, map_tree);
  return save;
}

RuntimeResult<void> GameState::load_save(lcf::Save save, std::optional<lcf::Map> loaded_map) {
  // Checked before anything changes: a failed load keeps the running game.
  CORVALEN_ASSIGN_OR_RETURN(const VariableRange range, variable_range());

  switches.load_save(save.system.switches);
  // The range has to be set here, since loading the saved list replaces only the values.
  variables.reset(range);
  variables.load_save(save.system.variables);
  strings.load_save(save.system.maniac_strings);
  // The stores hold these now; the system record keeps no second copy.
  save.system.switches = {};
  save.system.variables.clear();
  save.system.maniac_strings.clear();
  // From here on `save.system` is moved from, so the frame count below is read from the member.
  system = std::move(save.system);
  loaded_frame_count = system.frame_count;

  screen.load_save(save.screen);
  pictures.load_save(save.pictures, log);
  windows.load_save(save.cext_data.windows, log);
  targets.load_save(save.targets);
  key_patch = KeyPatch{};

  create_actors(actors, database, engine_limits, engine_flags);
  // Saved actors are matched by position: with 10 actors and 8 saved entries the last two stay as
  // create_actors left them, and saved entries beyond the list are dropped.
  const std::size_t restored = std::min(actors.size(), save.actors.size());
  for (std::size_t i = 0; i < restored; ++i) {
    actors[i].load_from_save(save.actors[i], database, engine_limits, engine_flags);
  }
  // Comes after the loop because it is handed the restored actors.
  load_party_save(party, save.inventory, database, actors);

  map.reset(database, map_tree);
  // Must run before the map file is looked up, which takes its map id from `map.player`.
  restore_player_location(map.player, save.party_location, party, actors, database);
  const bool prefer_xml = user_config.player.prefer_cext_map_files.value;
  // A map passed in by the caller saves reading the file. If there is still none afterwards, an
  // empty map is used and the load goes on.
  if (!loaded_map) loaded_map = GameMap::load_map_file(map.player.map_id, file_system, prefer_xml, encoding, log);
  map.load_save(loaded_map ? std::move(*loaded_map) : lcf::Map{}, save.map_info, save.boat_location,
                save.ship_location, save.airship_location, save.foreground_event_execstate, save.panorama.pan_x,
                save.panorama.pan_y, save.common_events, database, map_tree, refresh_context(), rng, screen_width,
                screen_height);

  // Done after the saved variables are in place, so that it replaces whatever the save held in
  // variable 1.
  if (game_config.power_mode_2003.value > 0) variables.set(1, 1);
  return {};
}

}  // namespace corvalen::runtime
