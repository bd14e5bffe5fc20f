// The host's save and load commands: a save of the running game into a
// slot file, and a save file read back and played on a new map scene.
#include <fmt/format.h>

#include <utility>

#include "player/player.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/save_slots/save_slots.hpp"
#include "vfs/discovery/save_reader.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::player {
namespace {

using runtime::SceneType;

constexpr std::int32_t kLoadFadeMs = 800;

PlayerError save_write_error(const std::string& name, const scenes::SaveWriteFailure& failure) {
  switch (failure.stage) {
    case scenes::SaveWriteFailure::Stage::Encode:
      return PlayerError::platform(fmt::format("LSD serialize error: {}", failure.reason));
    case scenes::SaveWriteFailure::Stage::Create:
      return PlayerError::platform(fmt::format("Cannot write {}: {}", name, failure.reason));
    case scenes::SaveWriteFailure::Stage::Write:
      break;
  }
  return PlayerError::platform(fmt::format("I/O error writing {}: {}", name, failure.reason));
}

// A save this engine did not write knows no animation types: its party and
// vehicles walk with the default one.
void clear_foreign_animation_types(lcf::Save& save) {
  if (save.cext_data.version != 0) return;
  save.party_location.animation_type = 0;
  save.boat_location.animation_type = 0;
  save.ship_location.animation_type = 0;
  save.airship_location.animation_type = 0;
}

PlayerError read_error(const std::string& name, const vfs::SaveReadFailure& failure) {
  using Stage = vfs::SaveReadFailure::Stage;
  switch (failure.stage) {
    case Stage::NoSaveFolder:
      return PlayerError::platform(fmt::format("Save filesystem unavailable: {}", failure.reason));
    case Stage::NotFound:
      return PlayerError::platform(fmt::format("Save file not found: {}", name));
    case Stage::Read:
      return PlayerError::platform(fmt::format("Error reading {}: {}", name, failure.reason));
    case Stage::Decode:
      break;
  }
  return PlayerError::platform(fmt::format("Error parsing {}: {}", name, failure.reason));
}

PlayerError load_error(std::string_view name, const runtime::RuntimeError& error) {
  return PlayerError::platform(fmt::format("Error loading {}: {}", name, error.format_message()));
}

}  // namespace

PlayerResult<std::string> Player::save_game(std::int32_t slot) {
  // Without a map on the stack no game runs: a save would fill the slot
  // with whatever the title or the browser left in the state.
  if (!scenes_.contains(SceneType::Map)) {
    return std::unexpected(PlayerError::platform("No running game to save"));
  }
  runtime::GameState& game = *game_;
  scenes_.top()->prepare_save(game);
  const std::string name = vfs::save_slot_file_name(slot, false);
  lcf::Save save = scenes::build_save(game, slot);
  // The running game keeps its count; only the file counts this save.
  save.system.save_count += 1;
  if (auto written = scenes::write_save_file(game, name, save); !written) {
    return std::unexpected(save_write_error(name, written.error()));
  }
  return name;
}

PlayerResult<void> Player::load_game(std::string_view file_name) {
  runtime::GameState& game = *game_;
  const bool map_on_top = scenes_.top() != nullptr && scenes_.top()->scene_type() == SceneType::Map;
  if (!map_on_top) game.audio->fade_out_bgm(kLoadFadeMs);
  const std::string name(file_name);
  auto read = vfs::read_save_file(game.file_system, game.encoding, name, false);
  if (!read) return std::unexpected(read_error(name, read.error()));
  lcf::Save save = std::move(*read);
  clear_foreign_animation_types(save);
  const runtime::SceneRequest map = runtime::scene_requests::Map{.restore = true};
  if (map_on_top) {
    // Applied once the old map is gone: its suspend stores its interpreters
    // into the game, which must not overwrite the loaded ones. A failed load
    // leaves those stored states, and the new map plays the old game on.
    runtime::RuntimeResult<void> loaded;
    scenes_.replace(game, map, [&] { loaded = game.load_save(std::move(save)); });
    if (!loaded) return std::unexpected(load_error(file_name, loaded.error()));
    return {};
  }
  if (scenes_.contains(SceneType::Title)) scenes_.apply(game, runtime::scene_actions::PopTo{SceneType::Title});
  if (auto loaded = game.load_save(std::move(save)); !loaded) {
    return std::unexpected(load_error(file_name, loaded.error()));
  }
  scenes_.apply(game, runtime::scene_actions::Push{map});
  return {};
}

}  // namespace corvalen::player
