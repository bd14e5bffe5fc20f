// The folders the game browser offers: the sub-folders of one folder below
// the browser's root, each marked when it directly holds a game's
// database. Everything is read through the root's view, so a folder or a
// link that leads out of the root is never listed.
#pragma once

#include <string_view>
#include <vector>

#include "scenes/windows/gamelist.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::scenes {

// The entries of `folder` (relative to `root`, "" for the root itself),
// sorted by path bytes; below the root they start with ".." for the
// parent. A folder that cannot be listed gives only the "..".
std::vector<GameEntry> scan_game_directory(const vfs::FileSystemView& root, std::string_view folder);

}  // namespace corvalen::scenes
