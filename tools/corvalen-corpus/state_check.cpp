/*
 * Boots two game states from the same folder and passes saves through both. Booting has to succeed
 * before a check, since it creates the states that the check dereferences; they are then reused
 * from save to save. The verdict compares the two saves made by the states with each other, not
 * with the save that came in.
 */
#include "state_check.hpp"

#include <fmt/format.h>

#include <utility>

#include "lcf/environment.hpp"
#include "lcf/propagate.hpp"
#include "runtime/game_opener.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::corpus {
namespace {

// The detail is left out when empty, so that no colon ends the message.
std::string open_failure_text(const runtime::GameOpenFailure& failure) {
  return failure.detail.empty() ? fmt::format("cannot open the game ({})", failure.file)
                                : fmt::format("cannot open the game ({}): {}", failure.file, failure.detail);
}

}  // namespace

std::expected<void, std::string> boot_game_state(runtime::GameState& state, const vfs::FileSystemView& game) {
  auto opened = runtime::open_game(game, lcf::process_environment());
  if (!opened) return std::unexpected(open_failure_text(opened.error()));
  state.database = std::move(opened->database);
  state.map_tree = std::move(opened->map_tree);
  state.game_config = std::move(opened->config);
  state.encoding = opened->encoding;
  state.engine_flags = static_cast<std::int32_t>(opened->engine_flags);
  // Opening gave no flags, so the database decides; it must already have been moved into the state
  // here.
  if (state.engine_flags == 0) {
    state.engine_flags = state.database.system.ldb_id == lcf::kLdbId2003 ? runtime::engine_flags::kRpg2003
                                                                         : runtime::engine_flags::kRpg2000;
  }
  state.file_system.file_aliases = opened->aliases;
  state.file_system.game_view = std::move(opened->view);
  if (auto reset = state.reset_game_data(); !reset) return std::unexpected(reset.error().format_message());
  return {};
}

std::expected<StateCheck, std::string> StateCheck::boot(const vfs::FileSystemView& game) {
  StateCheck check;
  check.first_ = std::make_unique<runtime::GameState>();
  check.second_ = std::make_unique<runtime::GameState>();
  // Each state opens the game for itself, because boot_game_state moves the opened data into the
  // state it fills.
  CORVALEN_RETURN_IF_ERROR(boot_game_state(*check.first_, game));
  CORVALEN_RETURN_IF_ERROR(boot_game_state(*check.second_, game));
  return check;
}

FileOutcome StateCheck::check(const std::string& name, const lcf::Save& save) {
  std::string label = fmt::format("{} (game state)", name);
  // Moves the label away, so it can serve one call; each use returns at once.
  const auto failed = [&](std::string message) {
    return FileOutcome{std::move(label), FileOutcome::Kind::Failed, std::move(message)};
  };
  if (auto loaded = first_->load_save(save); !loaded) return failed(fmt::format("loading: {}", loaded.error()));
  // Both saves made get the slot and timestamp of the incoming save, so that these cannot make
  // them differ.
  const lcf::Save first = first_->make_save(save.system.save_slot, save.title.timestamp);
  if (auto loaded = second_->load_save(first); !loaded)
    return failed(fmt::format("loading the save made: {}", loaded.error()));
  if (second_->make_save(save.system.save_slot, save.title.timestamp) != first)
    return failed("saving, loading and saving again changed the save");
  return FileOutcome{std::move(label)};
}

}  // namespace corvalen::corpus
