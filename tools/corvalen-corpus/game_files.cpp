/*
 * Opens a name through the folder's view and reads its stream to the end; the optional form turns
 * an error of either step into nullopt, dropping the reason.
 */
#include "game_files.hpp"

#include <utility>

#include "lcf/propagate.hpp"

namespace corvalen::corpus {

vfs::VfsResult<vfs::Bytes> read_game_file(const vfs::FileSystemView& game, std::string_view name) {
  CORVALEN_ASSIGN_OR_RETURN(const auto opened, game.open_file(name));
  return opened.stream->read_to_end();
}

std::optional<vfs::Bytes> read_game_file_if_present(const vfs::FileSystemView& game, std::string_view name) {
  auto bytes = read_game_file(game, name);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace corvalen::corpus
