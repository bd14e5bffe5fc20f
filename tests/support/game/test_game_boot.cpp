/*
 * Mounts a test game's folder through the native file system and boots the state from that view.
 */
#include "support/game/test_game_boot.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "state_check.hpp"
#include "support/base/test_paths.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::test {

void boot_test_game(runtime::GameState& state, std::string_view name) {
  const auto folder = test_data_dir() / "games" / std::string(name);
  const auto view = vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(folder.string()));
  const auto booted = corpus::boot_game_state(state, view);
  // ASSERT_TRUE leaves only this function, so the caller's code still runs on after a failed boot.
  ASSERT_TRUE(booted.has_value()) << booted.error();
}

}  // namespace corvalen::test
