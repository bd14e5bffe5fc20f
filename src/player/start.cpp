// Starting to play: the launch's folders are opened, the game in the game
// folder is booted and its first scene pushed; a folder without a game
// gets the game browser.
#include <fmt/format.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "audio/service/audio_service.hpp"
#include "lcf/propagate.hpp"
#include "player/player.hpp"
#include "runtime/engine_detection.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/game_state.hpp"
#include "vfs/fs/finder.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::player {
namespace {

using runtime::scene_actions::Push;
namespace requests = runtime::scene_requests;

constexpr std::int32_t kMusicFadeMs = 800;

bool holds_game(const vfs::FileSystemView& view) {
  return vfs::is_rpg_rt_project(view) || vfs::is_xml_project(view) || vfs::is_renamed_project(view);
}

// The process's current folder, or "." when it cannot be told.
std::string current_folder() {
  // The error_code overload reports a working folder that cannot be read through `error` instead
  // of throwing.
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  return error ? std::string(".") : path.string();
}

// The folder at `path` (host path) through the root view.
std::optional<vfs::FileSystemView> open_folder(const vfs::GameFileSystem& files, std::string_view path) {
  return files.root_view.open_archive_view(vfs::join_path(files.root_view.base(), path));
}

}  // namespace

// Settles the folders first and picks the first scene last. A path that cannot be opened ends the
// start with an error before boot_game runs, and so before any scene is pushed. On success one
// scene has been asked for: the browser, a battle, a loaded game, a map, the logos or the title.
PlayerResult<BootInfo> Player::start(std::optional<std::string> folder) {
  runtime::GameState& game = *game_;
  vfs::GameFileSystem& files = game.file_system;
  window_title_ = "Corvalen";
  if (launch_.save_path) {
    auto view = open_folder(files, *launch_.save_path);
    if (!view) return std::unexpected(PlayerError::platform(fmt::format("Invalid --save-path {}", *launch_.save_path)));
    files.configured_save_view = std::move(*view);
  }
  if (launch_.language_path) {
    auto view = open_folder(files, *launch_.language_path);
    if (!view)
      return std::unexpected(PlayerError::platform(fmt::format("Invalid --language-path {}", *launch_.language_path)));
    files.language_view = std::move(*view);
  }
  // The caller's folder wins over the launch's project path, which wins over the current folder.
  // value_or takes a ready value, so current_folder() runs even when the launch has a path, but
  // not when the caller gave a folder.
  const std::string path = vfs::normalize_path(folder ? *folder : launch_.project_path.value_or(current_folder()));
  auto view = open_folder(files, path);
  if (!view) return std::unexpected(PlayerError::platform(fmt::format("Invalid --project-path {}", path)));
  // A package is looked for only when the folder itself holds no game, and it replaces the view
  // only when it holds one. Otherwise the view stays on the folder, which the browser branch
  // needs.
  if (!holds_game(*view)) {
    if (auto package = vfs::find_game_package(*view); package && holds_game(*package)) view = std::move(package);
  }
  // Set before the branch below, so both the browser and boot_game find the chosen folder here.
  files.game_view = *view;

  // Asked again because the view may be a package by now.
  if (!holds_game(*view)) {
    scenes_.apply(game, Push{requests::GameBrowser{}});
    // Only the screen size is filled in; the other fields keep their defaults, which tells this
    // result apart from the full one at the end.
    BootInfo browser;
    browser.width = game.screen_width;
    browser.height = game.screen_height;
    return browser;
  }
  CORVALEN_RETURN_IF_ERROR(boot_game());
  const bool logos = game.user_config.player.startup_logos.value != 0;
  // The first match wins. A launch with load_game_id 3 and start_map_id 5 loads slot 3 and ignores
  // the map, and a start map skips both the logos and the title.
  if (game.battle_test.enabled) {
    CORVALEN_RETURN_IF_ERROR(start_battle_test());
  } else if (launch_.load_game_id) {
    CORVALEN_RETURN_IF_ERROR(load_game(vfs::save_slot_file_name(*launch_.load_game_id, false)));
  } else if (game.game_config.new_game.value || launch_.start_map_id) {
    start_new_game();
  } else if (logos && !launch_.hide_title) {
    scenes_.apply(game, Push{requests::Logo{}});
  } else if (game.title_screen_enabled) {
    scenes_.apply(game, Push{requests::Title{}});
  } else {
    start_new_game();
  }
  return BootInfo{
      .game_title = game_title_,
      .encoding = game.encoding,
      .patches = active_patch_names(),
      .engine = static_cast<std::uint32_t>(game.engine_flags),
      .width = game.screen_width,
      .height = game.screen_height,
      .game_found = true,
      .xml_project = xml_project_,
      .ini_screen_size = ini_screen_size_,
  };
}

// The actors are created before the party, which is set up from them, and the map scene is pushed
// last, once party and position are settled.
void Player::start_new_game() {
  runtime::GameState& game = *game_;
  game.audio->fade_out_bgm(kMusicFadeMs);
  game.system.frame_count = 0;
  // Any value other than 0 or 1 leaves the mode as it was.
  if (const std::int32_t atb = game.database.battlecommands.cext_default_atb_mode; atb == 0 || atb == 1)
    game.system.atb_mode = atb;
  runtime::create_actors(game.actors, game.database, game.engine_limits, game.engine_flags);
  game.party = runtime::GameParty{};
  runtime::setup_new_game_party(game.party, game.database, game.actors);
  // The launch's members replace the database's starting members. Only the member list is cleared;
  // whatever else the setup put into the party stays.
  if (!launch_.start_party.empty()) {
    game.party.party.clear();
    // Ids that name no actor or a member already, and those past a full
    // party, are dropped.
    for (const std::int32_t id : launch_.start_party) (void)runtime::add_party_actor(game.party, id, game.actors);
  }
  const lcf::Start& start = game.map_tree.start;
  // Map, x and y fall back one by one. With start_map_id 7 and start_x 4 alone, the party lands on
  // map 7 at x 4 and the map tree's y.
  const std::int32_t map_id = launch_.start_map_id.value_or(start.party_map_id);
  // Without a positive map id there is no teleport, but the map scene is still pushed.
  if (map_id > 0)
    game.teleport(map_id, launch_.start_x.value_or(start.party_x), launch_.start_y.value_or(start.party_y));
  scenes_.apply(game, Push{requests::Map{.restore = false}});
}

PlayerResult<void> Player::start_battle_test() {
  runtime::GameState& game = *game_;
  const runtime::BattleTestArgs& test = game.battle_test;
  // Troop ids count from 1: with 20 troops, 1 to 20 pass while 0 and 21 are errors. The sign is
  // tested first because a negative id would turn into a huge size_t.
  if (test.troop_id <= 0 || static_cast<std::size_t>(test.troop_id) > game.database.troops.size())
    return std::unexpected(PlayerError::platform(fmt::format("BattleTest: Invalid Monster Party ID {}", test.troop_id)));
  runtime::BattleRequest request{.background_name = game.database.system.battletest_background,
                                 .troop_id = test.troop_id,
                                 .terrain_id = 1,
                                 .escape_allowed = true};
  if (runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2003)) {
    request.formation = test.formation;
    request.condition = test.condition;
    // The test's own terrain counts only with formation 0; any other formation uses terrain 1.
    request.terrain_id = test.formation != 0 ? 1 : test.terrain_id;
  }
  if (test.enabled)
    runtime::setup_battle_test_party(game.party, game.database, game.actors, game.engine_limits, game.engine_flags);
  game.test_play = true;
  scenes_.apply(game, Push{requests::Battle{std::move(request)}});
  return {};
}

// The Ui is asked first. When it refuses, the game's size and its graphics stay untouched, so the
// three keep the same size.
bool Player::set_screen_size(std::int32_t width, std::int32_t height) {
  if (!ui_->set_window_size(width, height)) return false;
  runtime::GameState& game = *game_;
  game.screen_width = width;
  game.screen_height = height;
  game.graphics.resize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  return true;
}

std::vector<std::string> Player::active_patch_names() const { return runtime::active_patch_names(game_->game_config); }

}  // namespace corvalen::player
