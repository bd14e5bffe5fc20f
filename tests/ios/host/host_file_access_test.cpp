// What a running game's ticks ask of the files: nothing, once the assets
// they show are cached, also with the host reading the visible text and
// the diagnostic summary every frame; a failed image, music or sound is
// not looked for again until the host refreshes the caches.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ios/audio/host_audio_service.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "ios/host/commands.hpp"
#include "ios/host/diagnostics.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/base.hpp"
#include "support/base/test_paths.hpp"
#include "support/counting_fs.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::ios::test {
namespace {

using corvalen::test::CountingFs;
using corvalen::test::counted_view;

std::string joined(const std::vector<std::string>& calls) {
  std::string out;
  for (const std::string& call : calls) out += call + "\n";
  return out;
}

class FileAccessTest : public RuntimeTest {
 protected:
  void tick() { ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1); }
  HostRuntime& runtime() { return runtime_of(*handle); }
  runtime::GameState& game() { return runtime().player()->game(); }

  // The game folder and the save folder from now on through `counting`,
  // keeping their directory caches. Both are host folders, reached through
  // the one host backend.
  void count_game_files() {
    vfs::GameFileSystem& files = game().file_system;
    ASSERT_TRUE(files.game_view);
    counting = std::make_shared<CountingFs>(files.game_view->backend());
    files.game_view = counted_view(*files.game_view, counting);
    if (files.configured_save_view) {
      ASSERT_EQ(files.configured_save_view->backend(), counting->inner());
      files.configured_save_view = counted_view(*files.configured_save_view, counting);
    }
    counting->reset();
  }

  // The demo game started on its start map.
  void start_demo() {
    RuntimeConfig config = make_config(demo.c_str(), save_root.c_str());
    config.new_game = 1;
    config.seed = 1;
    handle = create(config);
    ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << qmcorvalen_last_error(nullptr);
  }

  HandlePtr handle;
  std::shared_ptr<CountingFs> counting;
  std::string demo = (corvalen::test::test_data_dir() / "games" / "demo").string();
};

TEST_F(FileAccessTest, DemoTicksWithTheVisibleTextTouchNoFile) {
  ASSERT_NO_FATAL_FAILURE(start_demo());
  runtime().set_text_layout_tracking(true);
  std::uint64_t serial = 0;
  char source[64];
  char text[256];
  const auto visible_text = [&] {
    return get_visible_text(handle.get(), &serial, source, sizeof source, text, sizeof text);
  };
  // The map with its sprites and picture, then the elder's message with
  // its face: every asset shown is read once here.
  for (int i = 0; i < 20; ++i) tick();
  qmcorvalen_set_key(handle.get(), static_cast<std::int32_t>(runtime::RawKey::Z), 1);
  tick();
  qmcorvalen_set_key(handle.get(), static_cast<std::int32_t>(runtime::RawKey::Z), 0);
  for (int i = 0; i < 10; ++i) tick();
  ASSERT_EQ(visible_text(), 1);

  ASSERT_NO_FATAL_FAILURE(count_game_files());
  for (int i = 0; i < 120; ++i) {
    tick();
    ASSERT_EQ(visible_text(), 1);
  }
  EXPECT_EQ(joined(counting->calls()), "");
  EXPECT_STREQ(source, "faces");
  EXPECT_TRUE(std::string(text).starts_with("Welcome to Loam.")) << text;
}

TEST_F(FileAccessTest, SaveFilesAreCountedAtTheEnginesSavesAndLoads) {
  ASSERT_NO_FATAL_FAILURE(start_demo());
  tick();
  EXPECT_EQ(runtime().diagnostic_snapshot().save_files, 0u);

  // A file someone else puts there is not looked for on every report...
  folder.write("save/Save07.lsd", "not a save");
  tick();
  EXPECT_EQ(runtime().diagnostic_snapshot().save_files, 0u);
  // ...but the engine's own save counts the folder again.
  ASSERT_EQ(run_command(runtime(), 10, 2), 0) << runtime().last_error();
  EXPECT_EQ(runtime().diagnostic_snapshot().save_files, 2u);
  ASSERT_EQ(run_command(runtime(), 11, 2), 0) << runtime().last_error();
  EXPECT_EQ(runtime().diagnostic_snapshot().save_files, 2u);
}

// Keeps one window that follows the game's System graphic.
class WindowScene final : public scenes::Scene {
 public:
  runtime::SceneType scene_type() const override { return runtime::SceneType::Map; }
  void start(const runtime::GameParts&) override {}
  runtime::SceneAction update(const runtime::GameParts& game) override {
    if (!window_) window_ = scenes::Window::with_system_graphic(game, 0, 0, 64, 64);
    window_->update(game);
    return runtime::scene_actions::None{};
  }
  void draw(const runtime::GameParts&, gfx::Bitmap&) override {}

 private:
  std::optional<scenes::Window> window_;
};

TEST_F(FileAccessTest, ASystemGraphicThatIsNoImageIsReadOnceUntilTheCachesAreRefreshed) {
  folder.write("game/System/Broken.png", "this is not a picture");
  handle = create(make_config(game_root.c_str(), save_root.c_str()));
  attach_player(*handle);
  game().file_system.game_view = vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(game_root));
  game().database.system.system_name = "Broken";
  ASSERT_NO_FATAL_FAILURE(count_game_files());
  runtime().player()->scenes().push(game(), std::make_unique<WindowScene>());
  const auto warnings = [&] {
    std::vector<std::string> texts;
    for (const runtime::GameLogRecord& record : game().log.records())
      if (record.level == lcf::LogLevel::Warning) texts.push_back(record.text);
    return texts;
  };

  for (int i = 0; i < 120; ++i) tick();
  EXPECT_EQ(counting->opens("System/Broken.png"), 1) << joined(counting->calls());
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0],
            "System/Broken cannot be loaded (image decode error: unsupported image magic header); it is not tried "
            "again until the caches are refreshed");

  ASSERT_EQ(run_command(runtime(), 13, 0), 0);
  tick();
  EXPECT_EQ(counting->opens("System/Broken.png"), 2);
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(counting->opens("System/Broken.png"), 2);
}

TEST(FailedSoundTest, AnUndecodableSoundIsOpenedOnceUntilForgotten) {
  corvalen::test::TempDir folder;
  folder.write("game/Sound/Broken.wav", "not a sound");
  folder.write("game/Music/Broken.ogg", "not music");
  const auto counting = std::make_shared<CountingFs>(std::make_shared<vfs::NativeFs>(folder / "game"));
  vfs::GameFileSystem files;
  files.game_view = vfs::FileSystemView::from_filesystem(counting);
  SharedAudio shared(audio::AudioSettings{}, 44100);
  HostAudioService audio(shared);
  runtime::GameLog log;
  runtime::SoundFiles memory;
  const runtime::SoundContext context{audio, files, log, memory};
  lcf::SaveSystem system;
  const auto play_both = [&] {
    runtime::play_sound({.name = "Broken"}, false, context);
    runtime::stop_bgm(system, audio);
    runtime::play_bgm(system, {.name = "Broken"}, context);
  };

  for (int i = 0; i < 10; ++i) play_both();
  EXPECT_EQ(counting->opens("Sound/Broken.wav"), 1) << joined(counting->calls());
  EXPECT_EQ(counting->opens("Music/Broken.ogg"), 1);
  ASSERT_EQ(log.records().size(), 2u);
  EXPECT_TRUE(log.records()[0].text.starts_with("Sound/Broken cannot be loaded (audio decode error: "))
      << log.records()[0].text;
  EXPECT_TRUE(log.records()[1].text.starts_with("Music/Broken cannot be loaded (audio decode error: "))
      << log.records()[1].text;
  EXPECT_EQ(system.current_music.name, "Broken");

  memory.clear();
  play_both();
  EXPECT_EQ(counting->opens("Sound/Broken.wav"), 2);
  EXPECT_EQ(counting->opens("Music/Broken.ogg"), 2);
}

}  // namespace
}  // namespace corvalen::ios::test
