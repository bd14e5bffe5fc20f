/*
 * Fills the two temporary folders, puts the small game into the made state and then hangs the
 * recording audio and the views of both folders on it. The named sounds come last, on the database
 * that is installed by then.
 */
#include "scenes/screen_game.hpp"

#include <memory>

#include "runtime/state/game_state.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::scenes::test {

ScreenGame::ScreenGame(const Files& files, const Files& saves)
    : made(corvalen::test::clocked_state()), parts(*made.state) {
  for (const auto& [name, content] : files) game_dir.write(name, content);
  for (const auto& [name, content] : saves) save_dir.write(name, content);
  EXPECT_TRUE(corvalen::test::install_state_game(*made.state).has_value());
  auto recording = std::make_unique<corvalen::test::RecordingAudio>();
  // Kept as a plain pointer before the move, since the game owns the audio from there on.
  audio = recording.get();
  game().audio = std::move(recording);
  made.state->file_system.game_view = vfs::FileSystemView::from_filesystem(
      std::make_shared<vfs::NativeFs>(game_dir.path(), std::nullopt));
  made.state->file_system.configured_save_view =
      vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(save_dir.path(), std::nullopt));
  name_system_sounds();
}

ScreenGame::~ScreenGame() = default;

runtime::EngineLimits& ScreenGame::limits() { return made.state->engine_limits; }

}  // namespace corvalen::scenes::test
