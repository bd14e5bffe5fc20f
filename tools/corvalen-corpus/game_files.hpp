// Reading whole files of a game folder through its view: names are looked
// up as the engine looks them up (letter case and Unicode form ignored).
#pragma once

#include <optional>
#include <string_view>

#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::corpus {

// The whole file; PathNotFound when the folder holds no such name.
vfs::VfsResult<vfs::Bytes> read_game_file(const vfs::FileSystemView& game, std::string_view name);

// The whole file, or none when it is missing or cannot be read.
std::optional<vfs::Bytes> read_game_file_if_present(const vfs::FileSystemView& game, std::string_view name);

}  // namespace corvalen::corpus
