#include "game_files.hpp"

#include <utility>

namespace corvalen::corpus {

vfs::VfsResult<vfs::Bytes> read_game_file(const vfs::FileSystemView& game, std::string_view name) {
  auto opened = game.open_file(name);
  if (!opened) return std::unexpected(std::move(opened.error()));
  return opened->stream->read_to_end();
}

std::optional<vfs::Bytes> read_game_file_if_present(const vfs::FileSystemView& game, std::string_view name) {
  auto bytes = read_game_file(game, name);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace corvalen::corpus
