// Saves taken through the game state: each save of a game is loaded into a
// booted GameState, saved, loaded into a second state of the same game and
// saved again; the two saves must be equal. This is what the player does
// with every save it loads and writes, checked on saves it did not write.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "data_file_check.hpp"
#include "lcf/save/save.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::corpus {

// Boots the game folder into `state` as the player does: its data,
// configuration, encoding and engine flags, the folder mounted, then the
// data reset. The error is a text naming what failed.
std::expected<void, std::string> boot_game_state(runtime::GameState& state, const vfs::FileSystemView& game);

class StateCheck {
 public:
  // Two states of the game; the error of the boot when it fails.
  static std::expected<StateCheck, std::string> boot(const vfs::FileSystemView& game);

  // The outcome of one save, named "`name` (game state)".
  FileOutcome check(const std::string& name, const lcf::Save& save);

 private:
  std::unique_ptr<runtime::GameState> first_;
  std::unique_ptr<runtime::GameState> second_;
};

}  // namespace corvalen::corpus
