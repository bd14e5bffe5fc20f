/*
 * Turns the running game into a save file in three steps: build_save makes the save and stamps it,
 * write_save_file encodes it and writes it out, and write_save_slot wraps both for a numbered slot
 * and logs a failure. Each step reports failure to its caller by return value, with the stage and
 * reason kept until the log line.
 */
#include "scenes/save_slots/save_slots.hpp"

#include <fmt/format.h>

#include <utility>

#include "lcf/error_format.hpp"
#include "lcf/save/lsd.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::scenes {
namespace {

constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

double save_timestamp(std::chrono::nanoseconds wall) {
  // floor rounds down for times before the epoch too, where a plain cast would round towards zero.
  // For example, 129600.7 seconds count as 129600, or 1.5 days, and give 25570.5.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(wall).count();
  return kUnixEpochDays + static_cast<double>(seconds) / kSecondsPerDay;
}

lcf::Save build_save(runtime::GameState& game, std::int32_t slot) {
  lcf::Save save = game.make_save(slot, save_timestamp(game.time_source().wall_now()));
  save.cext_data.version = kSaveLayoutVersion;
  return save;
}

std::expected<void, SaveWriteFailure> write_save_file(const runtime::GameState& game, const std::string& name,
                                                      const lcf::Save& save) {
  using Stage = SaveWriteFailure::Stage;
  const bool engine_2003 = runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2003);
  const auto bytes = lcf::write_lsd(save, engine_2003, game.encoding);
  // Encoding finishes before the file is created, so a save that can't be encoded never reaches
  // the save folder.
  if (!bytes) return std::unexpected(SaveWriteFailure{Stage::Encode, fmt::format("{}", bytes.error())});
  auto writer = game.file_system.create_save_file(name, vfs::SaveFilePurpose::Saves);
  if (!writer) return std::unexpected(SaveWriteFailure{Stage::Create, writer.error().format_message()});
  // A failed write leaves the writer uncommitted: dropping it keeps the old file.
  if (auto written = writer->writer()->write_all(*bytes); !written) {
    return std::unexpected(SaveWriteFailure{Stage::Write, written.error().format_message()});
  }
  // Written bytes count only once committed; a failed commit is reported as the Write stage, like
  // a failed write.
  if (auto committed = writer->commit(); !committed) {
    return std::unexpected(SaveWriteFailure{Stage::Write, committed.error().format_message()});
  }
  return {};
}

bool write_save_slot(runtime::GameState& game, std::int32_t slot) {
  // Both fields are set before build_save runs, so the save is made from the updated state.
  game.system.save_count += 1;
  game.system.save_slot = slot;
  const std::string name = vfs::save_slot_file_name(slot, false);
  if (auto written = write_save_file(game, name, build_save(game, slot)); !written) {
    game.log.log(lcf::LogLevel::Warning, fmt::format("Could not write {}: {}", name, written.error().reason));
    return false;
  }
  return true;
}

}  // namespace corvalen::scenes
