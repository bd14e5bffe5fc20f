/*
 * Hands the bytes to the file system's save writer marked as an event command's file, and reduces
 * the outcome to a bool: the error's text goes only to the log.
 */
#include "runtime/state/event_file.hpp"

#include <fmt/format.h>

#include "runtime/base/game_log.hpp"
#include "runtime/state/game_parts.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::runtime {

bool write_event_file(const GameParts& state, std::string_view name, std::span<const std::uint8_t> bytes) {
  const auto written = state.file_system.write_save_file(name, vfs::SaveFilePurpose::EventCommand, bytes);
  if (written) return true;
  state.log.log(lcf::LogLevel::Warning, fmt::format("file {} not written: {}", name, written.error()));
  return false;
}

}  // namespace corvalen::runtime
