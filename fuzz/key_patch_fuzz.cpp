// Plays the input as a key-patch script from a game folder in memory, twice
// (the second play runs the kept commands), then runs 30 per-frame steps
// with random keys held. Crashes, leaks, hangs and lists or output past
// their caps are findings.
//
// Input: the script up to the first NUL byte; after it 8 bytes per frame,
// a bit per key code 0 to 63 held (missing bytes: nothing held).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "interpreter/patch/key_patch/key_patch_script.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/music.hpp"
#include "runtime/patch/key_patch.hpp"
#include "vfs/archive/tar_fs.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace {

using namespace corvalen;

constexpr int kFrames = 30;
constexpr std::size_t kBlock = 512;

void require(bool condition) {
  if (!condition) std::abort();
}

// A TAR header block for `name` (type '0' file, '5' folder).
void add_header(vfs::Bytes& tar, std::string_view name, std::size_t size, char type) {
  vfs::Bytes header(kBlock, 0);
  std::copy(name.begin(), name.end(), header.begin());
  const auto field = [&](std::size_t at, std::size_t width, unsigned long value) {
    std::snprintf(reinterpret_cast<char*>(header.data() + at), width, "%0*lo", static_cast<int>(width - 1), value);
  };
  field(100, 8, 0644);
  field(124, 12, size);
  header[156] = static_cast<std::uint8_t>(type);
  std::copy_n("ustar", 6, header.begin() + 257);
  std::fill_n(header.begin() + 148, 8, ' ');
  unsigned long sum = 0;
  for (const auto byte : header) sum += byte;
  field(148, 7, sum);
  tar.insert(tar.end(), header.begin(), header.end());
}

// Gives `files` a game folder holding only "Sound/fuzz.script".
void mount_script(vfs::GameFileSystem& files, std::string_view script) {
  vfs::Bytes tar;
  add_header(tar, "Sound/", 0, '5');
  add_header(tar, "Sound/fuzz.script", script.size(), '0');
  tar.insert(tar.end(), script.begin(), script.end());
  tar.resize((tar.size() + kBlock - 1) / kBlock * kBlock + 2 * kBlock, 0);
  auto mounted = vfs::TarFs::from_stream("game.tar", std::nullopt, std::make_unique<vfs::MemoryReadStream>(std::move(tar)));
  require(mounted.has_value());
  files.game_view = vfs::FileSystemView::from_filesystem(*mounted);
}

// Keys by a mask of held codes for this frame and the one before.
class FuzzHost final : public runtime::KeyPatchHost {
 public:
  explicit FuzzHost(const vfs::GameFileSystem& files) : files_(files) {}
  void next_frame(std::uint64_t held) {
    before_ = held_;
    held_ = held;
  }

  const vfs::GameFileSystem& filesystem() override { return files_; }
  std::int32_t saves_script_value() override { return 0; }
  std::int32_t bgm_midi_ticks() override { return 0; }
  bool key_triggered(std::int32_t code) override { return bit(held_, code) && !bit(before_, code); }
  bool key_released(std::int32_t code) override { return !bit(held_, code) && bit(before_, code); }
  bool key_pressed(std::int32_t code) override { return bit(held_, code); }
  bool any_other_key_pressed(std::int32_t code) override {
    const std::uint64_t own = code >= 0 && code < 64 ? std::uint64_t{1} << code : 0;
    return (held_ & ~own) != 0;
  }
  std::pair<std::int32_t, std::int32_t> mouse_position() override { return {static_cast<std::int32_t>(held_), -1}; }
  bool mouse_left_pressed() override { return (held_ & 1) != 0; }
  bool mouse_right_pressed() override { return (held_ & 2) != 0; }
  void set_key_support(bool) override {}
  void exit_game() override {}
  void set_mouse_as_return(std::int32_t mode) override { require(mode >= 0 && mode <= 3); }
  void set_mouse_wheel_as_keys(std::int32_t mode) override { require(mode >= 0 && mode <= 2); }
  void log_info(std::string_view) override {}
  void log_warn(std::string_view) override {}

 private:
  static bool bit(std::uint64_t mask, std::int32_t code) { return code >= 0 && code < 64 && ((mask >> code) & 1) != 0; }

  const vfs::GameFileSystem& files_;
  std::uint64_t held_ = 0;
  std::uint64_t before_ = 0;
};

void check_caps(const runtime::KeyPatch& state) {
  require(state.key_down_events.size() <= limits::kMaxKeyPatchEvents);
  require(state.key_up_events.size() <= limits::kMaxKeyPatchEvents);
  require(state.cheats.size() <= limits::kMaxKeyPatchEvents);
  require(state.output.size() <= limits::kMaxKeyPatchOutput);
  for (const auto& cheat : state.cheats) require(cheat.codes.empty() || cheat.progress < cheat.codes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto end = input.find('\0');
  const std::string_view script = input.substr(0, end);
  std::string_view keys = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);

  vfs::GameFileSystem files;
  mount_script(files, script);
  FuzzHost host(files);
  runtime::KeyPatch state;
  lcf::Sound sound;
  sound.name = "fuzz.script";
  for (int play = 0; play < 2; ++play) {
    (void)interpreter::handle_key_patch_sound(state, sound, host);
    check_caps(state);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    std::uint64_t held = 0;
    for (int i = 0; i < 8 && !keys.empty(); ++i) {
      held = held << 8 | static_cast<std::uint8_t>(keys.front());
      keys.remove_prefix(1);
    }
    host.next_frame(held);
    state.update(host);
    check_caps(state);
  }
  return 0;
}
