#include "runtime/state/event_file.hpp"

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::runtime {

bool write_event_file(GameState& state, std::string_view name, std::span<const std::uint8_t> bytes) {
  const auto written = [&]() -> vfs::VfsResult<void> {
    CORVALEN_ASSIGN_OR_RETURN(auto file, state.file_system.create_save_file(name, vfs::SaveFilePurpose::EventCommand));
    CORVALEN_RETURN_IF_ERROR(file.writer()->write_all(bytes));
    return file.commit();
  }();
  if (written) return true;
  state.log.log(lcf::LogLevel::Warning, fmt::format("file {} not written: {}", name, written.error()));
  return false;
}

}  // namespace corvalen::runtime
